/*
 * Turns a language index into the names used to look up its texts, with plain switches that keep
 * no state, so the functions can be called in any order. An index outside the listed cases takes
 * the default branch instead of failing.
 */
#include "appui/TLangTable.h"

QString TLangTable::LanFileName(int langIndex)
{
    switch (langIndex) {
    case 0: return QStringLiteral("DATA1CHt.Lan");
    case 1: return QStringLiteral("DATA2Chs.Lan");
    case 3: return QStringLiteral("DATA4Rus.Lan");
    default: return QStringLiteral("DATA3Enu.Lan");
    }
}

QString TLangTable::MsgColumn(int langIndex)
{
    switch (langIndex) {
    case 0: return QStringLiteral("MsgCht");
    case 1: return QStringLiteral("MsgChs");
    case 3: return QStringLiteral("MsgRus");
    default: return QStringLiteral("MsgEnu");
    }
}

QString TLangTable::HelpSuffix(int langIndex)
{
    // Russian has no case here, so index 3 gets EN just as English does.
    switch (langIndex) {
    case 0: return QStringLiteral("TC");
    case 1: return QStringLiteral("SC");
    default: return QStringLiteral("EN");
    }
}

QString TLangTable::WriteLanSuffix(int langIndex)
{
    switch (langIndex) {
    case 0: return QStringLiteral(".CHT");
    case 1: return QStringLiteral(".CHS");
    case 2: return QStringLiteral(".ENU");
    default: return {};
    }
}

QString TLangTable::ToolkitLocale(int langIndex)
{
    switch (langIndex) {
    case 0: return QStringLiteral("zh_TW");
    case 1: return QStringLiteral("zh_CN");
    case 3: return QStringLiteral("ru");
    default: return {};
    }
}

int TLangTable::FromSystemLangId(int langId, int storedIndex)
{
    switch (langId) {
    case 1028: return 0;
    case 2052:
    case 3076:
    case 4100: return 1;
    // The caller's value comes back untouched: a stored -1 stays -1, and the other functions then
    // take their default branches.
    case 1041:
    case 1042:
    case 1049:
    case 2066: return storedIndex;
    default: return 2;
    }
}
