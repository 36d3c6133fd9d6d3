#include "print/TListExport.h"

#include "platform/CodePage.h"
#include "platform/TSafeFile.h"
#include "platform/TXlsxWriter.h"

namespace TListExport {

QByteArray TextBytes(const std::vector<QStringList>& rows, int cols)
{
    const QString dashes(DashCount, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    const QStringList headers = rows.empty() ? QStringList() : rows[0];
    for (size_t r = 1; r < rows.size(); ++r) {
        text += dashes + crlf;
        for (int c = 1; c < cols; ++c)
            text += headers.value(c) + QStringLiteral(" = ") + rows[r].value(c) + crlf;
    }
    // The closing line has no line end.
    text += dashes;
    return CodePage::ToLegacy(text);
}

std::vector<std::vector<QString>> SheetCells(const std::vector<QStringList>& rows, int cols)
{
    std::vector<std::vector<QString>> cells(rows.size(), std::vector<QString>(size_t(std::max(cols, 0))));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < cols; ++j)
            cells[i][size_t(j)] = rows[i].value(j);
        if (i > 0 && cols > 0)
            cells[i][0] = QString::number(i);
    }
    return cells;
}

bool WriteText(const QString& path, const std::vector<QStringList>& rows, int cols, QString* error)
{
    return TSafeFile::Write(path, TextBytes(rows, cols), error);
}

bool WriteSheet(const QString& path, const std::vector<QStringList>& rows, int cols, QString* error)
{
    return TXlsxWriter::WriteStrings(path, SheetCells(rows, cols), error);
}

}
