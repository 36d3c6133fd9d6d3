#pragma once
#include <QString>

// What the language index chooses: 0 Traditional Chinese, 1 Simplified Chinese, 2 English,
// 3 Russian; 4, negative and any other value read English texts and messages.
class TLangTable final {
public:
    static QString LanFileName(int langIndex);     // "DATA1CHt.Lan" ...
    static QString MsgColumn(int langIndex);       // "MsgCht" ...
    static QString HelpSuffix(int langIndex);      // "TC", "SC" or "EN"
    static QString WriteLanSuffix(int langIndex);  // ".CHT", ".CHS", ".ENU"; empty otherwise
    // The toolkit's own translation of the language ("zh_TW", "zh_CN", "ru"); empty for
    // English, whose texts the toolkit holds itself.
    static QString ToolkitLocale(int langIndex);
    // The index for a system language identifier when the stored index is negative:
    // Traditional Chinese 0, Simplified Chinese 1, Japanese, Korean and Russian keep the
    // stored negative value (English texts, nothing checked), everything else English (2).
    static int FromSystemLangId(int langId, int storedIndex);
};
