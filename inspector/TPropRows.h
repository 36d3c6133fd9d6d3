#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

class TPropGrid;

// The inspector's row tables: which file and table hold an object type's rows, the kinds
// its fill and apply routines expect in each place, and the loader that reads them.
namespace PropRows {

// The row table file of a user language: 0 Traditional Chinese, 1 Simplified Chinese,
// 2 English, 3 Russian (4 too, as older settings number it); English for any other.
QString DbFile(int langIndex);
// The table of an object type; types without rows of their own (10, 11, 21, 25) use the
// static text's table for its position rows only; none for a type never shown.
QString TableName(int objType);
// The row kinds of an object type in table order: the five position rows first.
std::vector<quint8> Kinds(int objType);

// Fills the grid with the type's rows read from the file: the table in PropID order,
// exactly the rows the type has. False, with the grid emptied and a reason for the
// log, when the file cannot be opened or its rows are not the type's.
bool Load(TPropGrid& grid, const QString& dbPath, int objType, QString* why);

}
