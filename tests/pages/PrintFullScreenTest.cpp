// Edit command routing by edit mode, the print commands with a stand-in print settings
// dialog, and the full-screen view, rendered to FullScreen.png beside the test program.
#include "KivObj/KivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TDeviceTexts.h"
#include "shell/TFormFullScreen.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QtTest/QTest>

namespace {

class PrintView : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        A = AddPage(PageBlocks::FullPage());
        Page = OpenPage(A);
        Page->FormActivate(Page);
        TVhm::PrnSetMaker = [this](TVhm&, int scope) {
            Scopes << scope;
            BlockAtPrint = Block(A);
        };
    }
    void TearDown() override
    {
        TVhm::PrnSetMaker = {};
        PageTest::TearDown();
    }

    QList<int> Scopes;
    QByteArray BlockAtPrint;
    int A = 0;
    THmPage* Page = nullptr;
};

}

TEST_F(PrintView, PrintCompilesAModifiedPageFirstAndAsksForItsScope)
{
    TVhm& v = Main();
    const QByteArray before = Block(A);
    Page->ObjList->front()->Left += 8;
    v.Modified = true;
    v.TbPrint->trigger();
    EXPECT_EQ(Scopes, QList<int>{3});
    EXPECT_NE(BlockAtPrint, before);
    EXPECT_EQ(v.TbPrint->toolTip(), v.MmPrintmmPg->text().remove('&'));

    // In edit mode 1 the scope is the start-up page, and the normal page is left alone.
    Page->ObjList->front()->Left += 8;
    const QByteArray stored = Block(A);
    v.EditMode = 1;
    v.TbPrint->trigger();
    v.MmPrintStartPg->trigger();
    EXPECT_EQ(Scopes, (QList<int>{3, 1, 1}));
    EXPECT_EQ(Block(A), stored);
    EXPECT_EQ(v.TbPrint->toolTip(), v.MmPrintStartPg->text().remove('&'));
}

TEST_F(PrintView, CommandsWithoutATargetDoNothing)
{
    TVhm& v = Main();
    Page->SelList = {Page->ObjList->front().get()};
    v.EditMode = 2;
    for (QAction* act : {v.TbDel, v.TbCut, v.TbUndo, v.MmCopyAll, v.MmFullScrnNpoint})
        act->trigger();
    v.MmDelClick(v.MmDel);
    EXPECT_EQ(Page->ObjCount(), 6);
    EXPECT_TRUE(Page->UndoList.empty());
    // Keys reach the page only in edit mode 3.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&v, &del);
    EXPECT_EQ(Page->ObjCount(), 6);
    v.EditMode = 3;
    QCoreApplication::sendEvent(&v, &del);
    EXPECT_EQ(Page->ObjCount(), 5);
    EXPECT_FALSE(v.TbState_Box->isEnabled());
}

TEST_F(PrintView, FullScreenShowsThePageBeingEdited)
{
    TVhm& v = Main();
    // An edit not yet stored shows: the page is compiled first.
    Page->ObjList->front()->Left += 40;
    int shown = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& view = dynamic_cast<TFormFullScreen&>(d);
        ++shown;
        EXPECT_EQ(v.FormFullScreen, &view);
        EXPECT_EQ(view.Tag, 1);
        EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(view.geometry(), v.screen()->geometry());
        EXPECT_EQ(view.Picture.size(), Page->ClientSize());
        EXPECT_EQ(view.Picture.size(), Page->ClientPicture().size());
        // The page shows whole, the unstored edit included; the device texts (the stored
        // addresses, "$" forms among them) add ink over it, each on its own white ground.
        const QImage shownPic = view.Picture.convertToFormat(QImage::Format_RGB32);
        const QImage pagePic = Page->ClientPicture().convertToFormat(QImage::Format_RGB32);
        QFont font = view.font();
        font.setPointSize(TDeviceTexts::PointSize(Page->Zoom));
        const QFontMetrics fm(font, &view.Picture);
        std::vector<TKivObj*> objs;
        for (const auto& o : *Page->ObjList)
            objs.push_back(o.get());
        QRegion grounds;
        for (const auto& t : TDeviceTexts::Layout(
                 objs, Page->ClientSize(), [&fm](const QString& s) { return QSize(fm.horizontalAdvance(s), fm.height()); },
                 TDeviceTexts::StoredTexts(*DevInfo)))
            grounds += QRect(t.At, QSize(fm.horizontalAdvance(t.Text), fm.height()));
        int pageInk = 0, extraInk = 0;
        for (int y = 0; y < pagePic.height(); ++y)
            for (int x = 0; x < pagePic.width(); ++x) {
                const bool inked = qGray(pagePic.pixel(x, y)) < 128;
                const bool shownInked = qGray(shownPic.pixel(x, y)) < 128;
                pageInk += inked && shownInked;
                extraInk += !inked && shownInked;
                if (!grounds.contains(QPoint(x, y))) {
                    EXPECT_FALSE(inked && !shownInked) << x << "," << y;
                }
            }
        EXPECT_GT(pageInk, 0);
        EXPECT_GT(extraInk, 0);
        view.show();
        EXPECT_TRUE(view.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("FullScreen.png")));
        // A key closes it.
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
        return int(QDialog::Accepted);
    });
    v.MmFullScrnNpoint->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(v.FormFullScreen, nullptr);
}
