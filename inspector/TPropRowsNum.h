#pragma once
#include "inspector/TPropTypeRows.h"

#include <QList>
#include <vector>

// The rows of the numeric displays (types 22 and 2, table "ObjVal") and the numeric inputs
// (types 23 and 20, table "ObjSetVal").
namespace PropRowsNum {

// The rows after the position rows, by table.
std::vector<quint8> ValKinds();
std::vector<quint8> SetValKinds();

// False when the object is none of the four types.
bool Fill(TPropGrid& grid, TKivObj& obj, const TPropTypeRows::TEnv& env, bool formatChanged);
bool Apply(TPropGrid& grid, TKivObj& obj, const TPropTypeRows::TEnv& env);
// The refusal of a text typed into a limit row, in the words of the object's dialog, by
// the rule that dialog refuses with; empty when it takes it or the row has no such rule.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TPropTypeRows::TEnv& env);

// The page's function-key booking of a numeric input or a button: the rows chose key
// (assigned false: the object's key is released), the object holds refKey. Keys are booked
// in the page's PgBtnKeyUsed; PgFunKeyUsed marks those of the page's own key settings.
struct TKeyRules {
    int KeyCount = 0;         // bounds the search for a free key when the chosen one is taken
    QList<int> Ignored;       // change nothing unless the up and down keys may serve objects
    QList<int> UpDown;        // refused under the same rule
    QList<int> SearchUpDown;  // skipped by the search under the same rule
    QList<int> Refused;       // refused and skipped whatever
    bool ReleaseRefused = false;  // a taken key among Refused releases the object's key
};
void BookKey(quint8& refKey, bool assigned, int key, const TKeyRules& rules, const TPropTypeRows::TEnv& env);

}
