/*
 * Maps a locale to a Windows language identifier through a constant table keyed by language and
 * territory. The lookup goes from exact to general: the language with its territory, then the
 * language's default row, then US English, so it yields an identifier for every locale. The system
 * default runs the same lookup on the system's locale.
 */
#include "platform/LangId.h"

namespace {
struct TLangRow {
    QLocale::Language Language;
    QLocale::Territory Territory;  // AnyTerritory: the language's default
    int Id;
};

// Territory rows first, then the language's default row.
constexpr TLangRow LangRows[] = {
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::HongKong, 3076},
    {QLocale::Chinese, QLocale::Singapore, 4100},
    {QLocale::Chinese, QLocale::Macao, 5124},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::AnyTerritory, 2070},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 1058},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},
    {QLocale::Vietnamese, QLocale::AnyTerritory, 1066},
    {QLocale::Thai, QLocale::AnyTerritory, 1054},
};
}

namespace LangId {

int FromLocale(const QLocale& locale)
{
    QLocale::Territory territory = locale.territory();
    // A Traditional Chinese locale without a territory is Taiwan's.
    if (locale.language() == QLocale::Chinese && territory == QLocale::AnyTerritory
        && locale.script() == QLocale::TraditionalChineseScript)
        territory = QLocale::Taiwan;
    // Exact pairs get a full pass of their own, so a default row cannot win early wherever it
    // stands in the table: Portuguese in Brazil gives 1046, in Portugal it falls through to 2070.
    for (const TLangRow& row : LangRows)
        if (row.Language == locale.language() && row.Territory == territory)
            return row.Id;
    // German in Austria has no row of its own and gets 1031 here.
    for (const TLangRow& row : LangRows)
        if (row.Language == locale.language() && row.Territory == QLocale::AnyTerritory)
            return row.Id;
    // The language has no row at all, as with Swedish.
    return 1033;
}

// Nothing is cached here: each call asks for the system locale again.
int SystemDefault() { return FromLocale(QLocale::system()); }

}
