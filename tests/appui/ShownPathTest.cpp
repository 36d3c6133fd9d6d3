// A path in a message shows every character it holds: what would break the message's lines
// or show as nothing comes as an escape, everything else as it is.
#include "appui/ShowMsg.h"

#include <gtest/gtest.h>

namespace {

struct TShownCase {
    const char16_t* Path;
    const char* Shown;
};

class ShownPath : public ::testing::TestWithParam<TShownCase> {};

TEST_P(ShownPath, ShowsEveryCharacterOfAName)
{
    const TShownCase& c = GetParam();
    const QString shown = ::ShownPath(QString::fromUtf16(c.Path));
    EXPECT_EQ(shown.toStdString(), c.Shown);
    // Nothing of it breaks a line or hides, whatever the name held.
    for (const QChar ch : shown) {
        EXPECT_NE(ch.category(), QChar::Other_Control) << c.Shown;
        EXPECT_NE(ch.category(), QChar::Separator_Line) << c.Shown;
        EXPECT_NE(ch.category(), QChar::Separator_Paragraph) << c.Shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownPath, ::testing::Values(
    TShownCase{u"/home/u/Demo.kve", "/home/u/Demo.kve"},                  // as it is
    TShownCase{u"/home/u/De\tmo.kve", "/home/u/De\\tmo.kve"},             // a tab
    TShownCase{u"/home/u/De\nmo.kve", "/home/u/De\\nmo.kve"},             // a line end
    TShownCase{u"/home/u/De\r\nmo.kve", "/home/u/De\\r\\nmo.kve"},        // a Windows line end
    TShownCase{u"/home/u/a\x1b[2Jb.kve", "/home/u/a\\x1b[2Jb.kve"},       // an escape sequence
    TShownCase{u"/home/u/a\x7f\x85.kve", "/home/u/a\\x7f\\x85.kve"},      // delete, next line
    TShownCase{u"/home/u/a\u2028b\u2029.kve", "/home/u/a\\u2028b\\u2029.kve"},  // line and paragraph separators
    TShownCase{u"/home/u/a\\b \u00e9\u5c08\u6848.kve", "/home/u/a\\b \xc3\xa9\xe5\xb0\x88\xe6\xa1\x88.kve"},  // a backslash, a space, other scripts
    TShownCase{u"", ""}));

}

TEST(ShownPaths, ShowsEachPathOnALineOfItsOwn)
{
    EXPECT_EQ(ShownPaths({QStringLiteral("/a/De\tmo.kve.Jnl"), QStringLiteral("/a/x\ny")}).toStdString(),
              "/a/De\\tmo.kve.Jnl\n/a/x\\ny");
}
