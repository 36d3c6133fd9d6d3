#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The page property listing as files: a text file of one block per item (a dash line, then
// "header = cell" for every column after the fixed one) with CR LF line ends, or a workbook
// holding the table cell for cell, every cell a text.
namespace TListExport {

inline constexpr int DashCount = 62;

// The text file's encoding: the legacy code page when it holds every character, else the
// code page of the editor's language (0 Traditional Chinese, 1 Simplified, 2 English,
// 3 Russian) when that does, else UTF-8 behind a byte-order mark; no character is lost.
QString TextCodePage(const QString& text, int langIndex);
// Rows[0] holds the headers; every further row is one item. Without a language, the
// editor's own.
QByteArray TextBytes(const std::vector<QStringList>& rows, int cols, int langIndex);
QByteArray TextBytes(const std::vector<QStringList>& rows, int cols);
// The sheet's cells, A1 being [0][0]: the listing's row i, column j at [i][j], and column A
// of every item row holding the item's number.
std::vector<std::vector<QString>> SheetCells(const std::vector<QStringList>& rows, int cols);

// Written beside the target and renamed over it only when complete: false (the reason in
// error) leaves an existing file as it was.
bool WriteText(const QString& path, const std::vector<QStringList>& rows, int cols, QString* error = nullptr);
bool WriteSheet(const QString& path, const std::vector<QStringList>& rows, int cols, QString* error = nullptr);

}
