// The device address texts of the full-screen view: which objects show which texts, where
// they go at the page's right and bottom edges, their size by zoom, and the view drawing
// them over the page. Rendered to FullScreenTexts.png beside the test program.
#include "KivObj/KivObj.h"
#include "pages/TDeviceTexts.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRefs.h"
#include "shell/TFormFullScreen.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QtTest/QTest>

namespace {

// The texts the objects of these cases carry beside their addresses.
QString HeldText(TKivObj& o, int i)
{
    const auto r = TObjRefs::Of(o)[size_t(i)];
    return r.Txt ? *r.Txt : QString();
}

class DeviceTexts : public PageTest {
protected:
    // An object of type t at (x, y) whose references carry the texts "A<t>", "R<t>", "N<t>";
    // read and notify devices in use as asked.
    TKivObj* Make(int t, int x, int y, bool rd = false, bool call = false)
    {
        auto o = TObjFactory::CreateObj(TKivObjType(t), TPageEnv::FromProject(), {});
        if (!o)
            return nullptr;
        o->Left = x;
        o->Top = y;
        auto refs = TObjRefs::Of(*o);
        const char* names[] = {"A", "R", "N"};
        for (int i = 0; i < 3; ++i)
            if (refs[i].Txt)
                *refs[i].Txt = QStringLiteral("%1%2").arg(QLatin1String(names[i])).arg(t);
        if (refs[1].Used)
            *refs[1].Used = rd;
        if (refs[2].Used)
            *refs[2].Used = call;
        Objs.push_back(std::move(o));
        return Objs.back().get();
    }
    std::vector<TDeviceTexts::TText> Layout(const QSize& page = {512, 256})
    {
        std::vector<TKivObj*> objs;
        for (auto& o : Objs)
            objs.push_back(o.get());
        // 6 pixels a character, 10 a line.
        return TDeviceTexts::Layout(objs, page, [](const QString& s) { return QSize(6 * int(s.size()), 10); },
                                     HeldText);
    }

    std::vector<std::unique_ptr<TKivObj>> Objs;
};

}

TEST_F(DeviceTexts, OnlyObjectsWithDevicesGetTexts)
{
    struct TCase {
        int Type;
        int Texts;
    };
    const TCase cases[] = {{22, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 1}, {10, 1}, {12, 1}, {14, 1}, {15, 1},
                           {16, 1}, {18, 1}, {13, 3}, {23, 3}, {1, 0}, {5, 0}, {7, 0}, {11, 0}, {17, 0}, {19, 0},
                           {24, 0}};
    for (const TCase& c : cases) {
        TKivObj* o = Make(c.Type, 0, 0, true, true);
        ASSERT_NE(o, nullptr) << c.Type;
        const QStringList texts = TDeviceTexts::TextsOf(*o, HeldText);
        EXPECT_EQ(int(texts.size()), c.Texts) << c.Type;
        if (!texts.isEmpty()) {
            EXPECT_EQ(texts[0], QStringLiteral("A%1").arg(c.Type)) << c.Type;
        }
    }
    EXPECT_EQ(TDeviceTexts::PointSize(1), 6);
    for (int zoom : {2, 4, 8, 16})
        EXPECT_EQ(TDeviceTexts::PointSize(zoom), 12) << zoom;
}

TEST_F(DeviceTexts, TextsStayInsideThePageAtItsRightAndBottomEdges)
{
    Make(22, 500, 10);   // "A22" is 18 wide: ends exactly at the right edge
    Make(3, 20, 250);    // 10 high: ends exactly at the bottom edge
    Make(13, 40, 250, true, true);
    Make(23, 100, 20, false, true);
    Make(22, 60, 60);    // room enough: where the object is
    const auto t = Layout();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].Text, "A22");
    EXPECT_EQ(t[0].At, QPoint(512 - 18, 10));
    EXPECT_EQ(t[1].At, QPoint(20, 246));
    // The button's three lines end at the bottom edge: the first at H - 3h - 2.
    EXPECT_EQ(t[2].Text, "A13");
    EXPECT_EQ(t[2].At, QPoint(40, 256 - 32));
    EXPECT_EQ(t[3].Text, "R13");
    EXPECT_EQ(t[3].At, QPoint(40, 256 - 32 + 11));
    EXPECT_EQ(t[4].Text, "N13");
    EXPECT_EQ(t[4].At, QPoint(40, 256 - 32 + 22));
    EXPECT_EQ(t[4].At.y() + 10, 256);
    // A numeric input without a read device: its notify text keeps the third line.
    EXPECT_EQ(t[5].Text, "A23");
    EXPECT_EQ(t[6].Text, "N23");
    EXPECT_EQ(t[6].At, QPoint(100, 42));
    EXPECT_EQ(t[7].At, QPoint(60, 60));
}

TEST_F(DeviceTexts, TheViewWritesThemOnlyForNormalPagesWithTagOne)
{
    TVhm& v = Main();
    const int a = AddPage(PageBlocks::FullPage());
    THmPage* page = new THmPage(v.MdiArea);
    page->PageNo = a;
    v.PgFormList.append(page);
    page->FormActivate(page);
    // The test project's controller has no device tables: the texts are set here.
    for (const auto& o : *page->ObjList)
        if (const auto refs = TObjRefs::Of(*o); refs[0].Txt)
            *refs[0].Txt = QStringLiteral("D%1").arg(o->ObjType * 100);
    const QImage plain = page->ClientPicture().convertToFormat(QImage::Format_RGB32);

    auto drawn = [&](int tag, int mode) {
        TFormFullScreen view(&v);
        view.Tag = tag;
        view.SetPicture(plain);
        view.DrawDeviceTexts(mode, page);
        return view.Picture.convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(drawn(0, 3), plain);
    EXPECT_EQ(drawn(1, 1), plain);
    EXPECT_EQ(drawn(1, 2), plain);
    EXPECT_NE(drawn(1, 3), plain);

    // Through the command, shown and closed by a click on the picture.
    int shown = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& view = dynamic_cast<TFormFullScreen&>(d);
        ++shown;
        EXPECT_NE(view.Picture.convertToFormat(QImage::Format_RGB32), plain);
        view.show();
        EXPECT_TRUE(view.windowState() & Qt::WindowFullScreen);
        EXPECT_FALSE(view.ImgPage->pixmap().isNull());
        EXPECT_TRUE(view.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("FullScreenTexts.png")));
        QTest::mouseClick(view.ImgPage, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(view.isVisible());
        return view.result();
    });
    v.MmFullScrnNpoint->trigger();
    EXPECT_EQ(shown, 1);
}
