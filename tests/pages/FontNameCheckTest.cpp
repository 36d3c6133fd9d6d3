#include "KivObj/TPanelFont.h"
#include "KivObj/TStTxt.h"
#include "pages/TFontNameCheck.h"

#include <QFile>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

// A face only an application font provides: DejaVu Sans with its family name changed (in the
// name table's one-byte and UTF-16 records alike).
QByteArray RenamedFace(const QByteArray& from, const QByteArray& to)
{
    QFile f(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = f.readAll();
    auto wide = [](const QByteArray& s) {
        QByteArray w;
        for (const char c : s)
            w.append('\0').append(c);
        return w;
    };
    data.replace(from, to);
    data.replace(wide(from), wide(to));
    return data;
}

} // namespace

// The answer for a name is kept until the font database changes: a face that comes or goes
// afterwards is seen at once.
TEST(FontNameCheck, InstalledFollowsTheFontDatabase)
{
    const QByteArray face = RenamedFace("DejaVu Sans", "Kivtest Fnt");
    if (face.isEmpty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const QString name = QStringLiteral("Kivtest Fnt");
    EXPECT_TRUE(TFontNameCheck::Installed(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(TFontNameCheck::Installed(QStringLiteral("dejavu sans bold")));  // a leading part
    EXPECT_FALSE(TFontNameCheck::Installed(name));
    EXPECT_FALSE(TFontNameCheck::Installed(name));

    TStTxt obj;
    obj.ObjFont.setFamily(name);
    obj.ObjFont.setPointSize(9);
    QFont main(QStringLiteral("DejaVu Serif"));
    main.setPointSize(11);

    const int id = QFontDatabase::addApplicationFontFromData(face);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(name));
    EXPECT_TRUE(TFontNameCheck::Installed(name));
    EXPECT_TRUE(TFontNameCheck::Installed(QStringLiteral("KIVTEST FNT Narrow")));
    EXPECT_FALSE(TFontNameCheck::Apply(obj, 105, main));
    EXPECT_EQ(obj.ObjFont.family(), name);

    QFontDatabase::removeApplicationFont(id);
    EXPECT_FALSE(TFontNameCheck::Installed(name));
    EXPECT_TRUE(TFontNameCheck::Apply(obj, 105, main));
    EXPECT_EQ(obj.ObjFont.family(), main.family());
    EXPECT_EQ(obj.ObjFont.pointSize(), 9);
}

// The panel fonts' faces are the editor's own: an object in one keeps its face when written,
// whatever the desktop has installed, so it looks the same once read back.
TEST(FontNameCheck, ThePanelFontsFacesAreKeptInstalledOrNot)
{
    QFont main(QStringLiteral("DejaVu Serif"));
    main.setPointSize(11);
    for (int n = 0; n < TPanelFont::Count; ++n) {
        TStTxt obj;
        obj.ObjFont = TPanelFont::Font(n);
        const QString face = obj.ObjFont.family();
        EXPECT_TRUE(TFontNameCheck::Installed(face)) << n;
        EXPECT_TRUE(TFontNameCheck::Installed(face.toUpper())) << n;
        EXPECT_FALSE(TFontNameCheck::Apply(obj, 105, main)) << n;
        EXPECT_EQ(obj.ObjFont.family(), face) << n;
        EXPECT_EQ(TPanelFont::Of(obj.ObjFont), TPanelFont::Get(n)) << n;
    }
}
