#pragma once
#include <QLocale>

// Windows language identifiers (LANGID) for the locales the editor distinguishes.
namespace LangId {
// The identifier of a locale: 1028 zh-TW, 2052 zh-CN, 3076 zh-HK, 4100 zh-SG, 5124 zh-MO,
// 1041 ja, 1042 ko, 1049 ru, 1033 en-US, ...; a language without a listed territory
// gets its primary identifier in sublanguage 1.
int FromLocale(const QLocale& locale);
// The system's default language identifier.
int SystemDefault();
}
