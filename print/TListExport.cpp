/*
 * Turns a table of strings into the bytes of a text file or the cells of a workbook, and writes
 * either one. The text is built whole before its encoding is chosen, so a single character can
 * change the encoding of the entire file. Short rows are allowed: a missing cell reads as empty.
 */
#include "print/TListExport.h"

#include "appui/TLangHost.h"
#include "platform/CodePage.h"
#include "platform/TSafeFile.h"
#include "platform/TXlsxWriter.h"

namespace TListExport {

QByteArray TextBytes(const std::vector<QStringList>& rows, int cols, int langIndex)
{
    const QString dashes(DashCount, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    const QStringList headers = rows.empty() ? QStringList() : rows[0];
    for (size_t r = 1; r < rows.size(); ++r) {
        text += dashes + crlf;
        // Column 0 is skipped. With cols 3, an item gives a dash line and two "header = cell"
        // lines.
        for (int c = 1; c < cols; ++c)
            text += headers.value(c) + QStringLiteral(" = ") + rows[r].value(c) + crlf;
    }
    // The closing line has no line end.
    text += dashes;
    const QString page = TextCodePage(text, langIndex);
    if (page.isEmpty())
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return CodePage::ToCodePage(text, page);
}

QByteArray TextBytes(const std::vector<QStringList>& rows, int cols)
{
    return TextBytes(rows, cols, TLangHost::LangIndex());
}

QString TextCodePage(const QString& text, int langIndex)
{
    static const char* const LangPages[] = {"CP950", "CP936", "CP1252", "CP1251"};
    const auto holds = [&text](const QString& page) {
        // A page holds the text only if converting there and back returns it unchanged.
        return CodePage::FromCodePage(CodePage::ToCodePage(text, page), page) == text;
    };
    const QString legacy = CodePage::LegacyName();
    if (holds(legacy))
        return legacy;
    if (langIndex >= 0 && langIndex < 4) {
        const QString lang = QString::fromLatin1(LangPages[langIndex]);
        // A language page equal to the legacy one has already failed and is not tried twice.
        if (lang != legacy && holds(lang))
            return lang;
    }
    return {};
}

std::vector<std::vector<QString>> SheetCells(const std::vector<QStringList>& rows, int cols)
{
    // A negative cols counts as 0 and gives empty rows.
    std::vector<std::vector<QString>> cells(rows.size(), std::vector<QString>(size_t(std::max(cols, 0))));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int j = 0; j < cols; ++j)
            cells[i][size_t(j)] = rows[i].value(j);
        // The number replaces whatever the listing had in column 0; row 0 keeps its header.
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
