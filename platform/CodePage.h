#pragma once
#include <QByteArray>
#include <QString>

// The legacy ("ANSI") code page that narrow texts in project records and old data files
// use. It follows the system locale as on the panel makers' desktops and can be forced
// with KIVEDIT_CODEPAGE (an iconv name such as CP950).
namespace CodePage {
QString LegacyName();

// While one lives on a thread, the legacy code page there is the one of the time the
// outermost hold began: a batch command that converts thousands of texts (Compile All)
// works it out once. The code page is forced or changes between commands, not inside one.
class THold final {
public:
    THold();
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
};

QString LegacyNameForLocale(const QString& localeName);  // "zh_TW" -> "CP950"
// Whether ASCII text stands as it is in the legacy code page, both ways.
bool LegacyKeepsAscii();
// Characters the code page cannot hold become '?', as the Windows conversion does.
QByteArray ToLegacy(const QString& text);
// Bytes that are not valid in the code page become U+FFFD.
QString FromLegacy(const QByteArray& bytes);
QByteArray ToCodePage(const QString& text, const QString& codePage);
QString FromCodePage(const QByteArray& bytes, const QString& codePage);
}
