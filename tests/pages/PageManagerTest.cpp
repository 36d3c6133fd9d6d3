// The page manager: list, preview, add, insert, delete, drag-move and open-all keep the page
// list, the blocks, the list entries, the page windows and the macro texts in step.
// Rendered to PageManager.png beside the test program.
#include "appui/ShowMsg.h"
#include "macros/TMacroTextStore.h"
#include "pages/TImagePage.h"
#include "pages/TPageLabel.h"
#include "pages/TPgListFrm.h"
#include "pages/TPgListHost.h"
#include "support/pages/PageFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

// ---- Labels and renumbering rules ------------------------------------------------------------

struct TLabelCase {
    // The text is raw input and may be malformed: "012:Motor" still yields number 12, yet it is
    // not the label Of makes for page 12.
    const char* Label;
    // Holds -1 where no number stands before the colon. "-1:t" also gives -1, so this value alone
    // does not tell the two apart.
    int No;
    const char* Title;
};

class PageLabel : public ::testing::TestWithParam<TLabelCase> {};

// Checks three functions against each other. LeadingNo and TitlePart take a label apart, and Is
// must agree with comparing the label to what Of builds. The expected answer of Is comes from Of
// itself, so a change to the label format has to be made in both.
TEST_P(PageLabel, SplitsAtTheFirstColon)
{
    const auto& c = GetParam();
    EXPECT_EQ(TPageLabel::LeadingNo(c.Label), c.No) << c.Label;
    EXPECT_EQ(TPageLabel::TitlePart(c.Label), QString::fromUtf8(c.Title)) << c.Label;
    // A label is recognised only where it is exactly what Of makes.
    const QString title = QString::fromUtf8(c.Title);
    // The numbers cover one, two, three and ten digits up to the largest int. With "12:Motor",
    // only 12 can match; 120 shares its first digits and must not.
    for (const int no : {0, 3, 9, 10, 12, 120, 2147483647})
        EXPECT_EQ(TPageLabel::Is(QString::fromUtf8(c.Label), no, title),
                  QString::fromUtf8(c.Label) == TPageLabel::Of(no, title))
            << c.Label << " " << no;
    // -1 is also what LeadingNo gives for a label without a number, so Is must not take "x:title"
    // for a label of page -1.
    EXPECT_EQ(TPageLabel::Is(QString::fromUtf8(c.Label), -1, title), QString::fromUtf8(c.Label) == TPageLabel::Of(-1, title));
}

INSTANTIATE_TEST_SUITE_P(Cases, PageLabel, ::testing::Values(
    TLabelCase{"3:", 3, ""},
    TLabelCase{"12:Motor", 12, "Motor"},
    TLabelCase{"0:a:b:c", 0, "a:b:c"},   // a title may hold colons itself
    TLabelCase{"x:title", -1, "title"},  // no number before the colon
    TLabelCase{"", -1, ""},
    TLabelCase{"10:", 10, ""},
    TLabelCase{"120:Motor", 120, "Motor"},
    TLabelCase{"012:Motor", 12, "Motor"},  // not how a number is written
    TLabelCase{"-1:t", -1, "t"}));

// MovedNo takes a page's number, the number moved from and the number moved to, and gives the
// number that page has afterwards. Pages outside the span between the two keep theirs.
TEST(PageLabelRules, MovesRenumberOnlyThePagesBetween)
{
    // Page 4 onto position 1 of pages 0-5.
    const int moved[] = {0, 2, 3, 4, 1, 5};
    // Moving up the list pushes the pages passed one further down: 1, 2 and 3 become 2, 3 and 4,
    // while 0 and 5 stay.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(TPageLabel::MovedNo(c, 4, 1), moved[c]) << c;
    // Page 1 onto position 4.
    const int back[] = {0, 4, 1, 2, 3, 5};
    // The other direction closes the gap instead: 2, 3 and 4 become 1, 2 and 3.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(TPageLabel::MovedNo(c, 1, 4), back[c]) << c;
    // Of does not escape a colon in the title. Reading back still works because the split is at
    // the first colon, which ends the number.
    EXPECT_EQ(TPageLabel::Of(7, QStringLiteral("a:b")), QStringLiteral("7:a:b"));
    EXPECT_TRUE(TPageLabel::TitleAllowed(QStringLiteral("Pump: 2")));
    EXPECT_FALSE(TPageLabel::TitleAllowed(QStringLiteral("two\nlines")));
    EXPECT_FALSE(TPageLabel::TitleAllowed(QStringLiteral("cr\r")));
    // This is a string of one zero character, not an empty string.
    EXPECT_FALSE(TPageLabel::TitleAllowed(QString(QChar(0))));
}

// ---- The window on a project -----------------------------------------------------------------

namespace {

// Runs the real manager window on the project of the base fixture. Message boxes are answered by a
// hook, and the helpers read windows, list entries and page data separately, so a test can tell
// which of them fell out of step.
class PageManager : public PageTest {
protected:
    // The base goes first because the manager is built on the host taken from Main().
    void SetUp() override
    {
        PageTest::SetUp();
        // The hook reads Answer when a box comes up, not when it is installed, so a test can
        // switch between Yes and No halfway through.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            Captions << c.Caption;
            return Answer;
        });
        // Frm owns the window; the global PgListFrm is a plain pointer to the same object.
        Frm = std::make_unique<TPgListFrm>(nullptr, &Main().PgListHost());
        PgListFrm = Frm.get();
    }
    // The reverse order of SetUp: the manager is destroyed while the project it was built on still
    // stands.
    void TearDown() override
    {
        Frm.reset();
        PageTest::TearDown();
    }

    // Pages 0..n-1 titled "P0".."Pn-1"; page i holds a clock at x = 2 + i, so its block tells it apart.
    void MakePages(int n)
    {
        // Page 4, for example, gets Clock(6, 2). Tests compare blocks with such a clock to see
        // which page ended up under a number, and whether an edit has reached the block.
        for (int i = 0; i < n; ++i)
            AddPage(PageBlocks::Clock(quint16(2 + i), 2), QStringLiteral("P%1").arg(i));
    }
    // Looks a window up by its present number, so after an insert, delete or move the same number
    // may give another window. The result is null when no window is open for the page.
    THmPage* Window(int pageNo)
    {
        for (THmPage* p : Main().PgFormList)
            if (p->PageNo == pageNo)
                return p;
        return nullptr;
    }
    // Keeps the order of PgFormList, so comparing the result checks the order of the windows as
    // well as which pages are open.
    QList<int> WindowNos()
    {
        QList<int> nos;
        for (THmPage* p : Main().PgFormList)
            nos << p->PageNo;
        return nos;
    }
    QStringList Entries()
    {
        QStringList list;
        for (int i = 0; i < Frm->PgListBx->count(); ++i)
            list << Frm->PgListBx->item(i)->text();
        return list;
    }
    // Read from the page data, where the index is the page number, and thus independent of what
    // the list box shows.
    QStringList Titles()
    {
        QStringList list;
        for (const auto& e : Main().PgDataList)
            list << e->Title;
        return list;
    }
    // Windows open for the given pages, in page order, none active.
    void OpenWindows(std::initializer_list<int> pages)
    {
        // HmPage is the window of the last page given once this is done; tests rely on that when
        // they edit an object through HmPage.
        for (int n : pages)
            Frm->ShowPage(n);
    }
    // Presses on one entry, moves and releases on another. Both entries must be in view, because
    // the points are positions in the viewport.
    void Drag(int from, int to)
    {
        QWidget* vp = Frm->PgListBx->viewport();
        const QPoint a = Frm->PgListBx->visualItemRect(Frm->PgListBx->item(from)).center();
        const QPoint b = Frm->PgListBx->visualItemRect(Frm->PgListBx->item(to)).center();
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        // A move is caused by no button, so the held left button goes into the button state; that
        // is what marks the move as part of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(b), vp->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    }

    std::unique_ptr<TPgListFrm> Frm;
    QMessageBox::StandardButton Answer = QMessageBox::Yes;
    QStringList Captions;
};

}

TEST_F(PageManager, ShowingListsEveryPageAndPreviewsTheActiveOne)
{
    MakePages(3);
    // Gives the previewed page plenty to draw, for the count of black pixels below.
    Block(1) = PageBlocks::FullPage();
    Main().PgDataList[2]->Title = QStringLiteral("Pump: 2");
    Frm->ShowPage(1);
    Frm->show();
    EXPECT_EQ(Entries(), (QStringList{"0:P0", "1:P1", "2:Pump: 2"}));
    EXPECT_EQ(Frm->PgListBx->currentRow(), 1);
    EXPECT_EQ(Frm->PgTitleTxt->text(), "P1");
    // Model 0: 128 x 64 panel pixels of 2 x 2 dots, previewed at zoom 1.
    EXPECT_EQ(Frm->ImgPage->size(), QSize(256, 128));
    // The frame is 20 wider and 24 taller than the picture in it.
    EXPECT_EQ(Frm->GpView->size(), QSize(276, 152));
    EXPECT_TRUE(Frm->GpView->isVisible());
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to reach the edge; the
    // window ends 6 pixels below that.
    EXPECT_EQ(Frm->height(), Frm->GpView->geometry().bottom() + 1 + 6);
    // Counts what was really drawn: a preview of the right size but left blank would pass the size
    // checks.
    int black = 0;
    for (int y = 0; y < Frm->Preview.height(); ++y)
        for (int x = 0; x < Frm->Preview.width(); ++x)
            black += Frm->Preview.pixelColor(x, y) == Qt::black;
    EXPECT_GT(black, 100);
    EXPECT_TRUE(Frm->windowFlags() & Qt::WindowStaysOnTopHint);
    Frm->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("PageManager.png"));

    // A click on an entry previews it and shows its title; below the last entry nothing is chosen.
    QWidget* vp = Frm->PgListBx->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, Frm->PgListBx->visualItemRect(Frm->PgListBx->item(2)).center());
    EXPECT_EQ(Frm->PgTitleTxt->text(), "Pump: 2");
    // Four pixels above the viewport's bottom edge lies below the third and last entry.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(20, vp->height() - 4));
    EXPECT_TRUE(Frm->PgTitleTxt->text().isEmpty());
    EXPECT_FALSE(Frm->PgTitleTxt->isEnabled());
    // A double click opens the page.
    QTest::mouseDClick(vp, Qt::LeftButton, {}, Frm->PgListBx->visualItemRect(Frm->PgListBx->item(0)).center());
    Frm->PgListBx->setCurrentRow(0);
    Frm->PgListBxDblClick(Frm->PgListBx);
    ASSERT_NE(HmPage, nullptr);
    EXPECT_EQ(HmPage->PageNo, 0);
    // Page 0 was opened after page 1 but stands before it, and opening it by double click and by
    // handler leaves one window.
    EXPECT_EQ(WindowNos(), (QList<int>{0, 1}));
}

TEST_F(PageManager, TheViewCommandStoresTheActivePageAndShowsTheManager)
{
    MakePages(2);
    OpenWindows({1});
    // Changes the object, not the block. Modified is set by hand because writing the field
    // directly reports nothing.
    HmPage->ObjList->front()->Left += 8;
    Main().Modified = true;
    int shown = 0;
    // Takes the place of the modal loop, so the checks inside run while the command is still under
    // way.
    UiSeams::SetExecHook([&](QDialog& d) {
        EXPECT_EQ(&d, Frm.get());
        d.show();
        ++shown;
        EXPECT_EQ(Entries(), (QStringList{"0:P0", "1:P1"}));
        EXPECT_EQ(Frm->PgListBx->currentRow(), 1);
        // The block differs from the clock MakePages wrote, so the edit was stored before the
        // manager came up.
        EXPECT_NE(Block(1), PageBlocks::Clock(3, 2));
        // OK opens the selected page and closes the manager.
        Frm->PgListBx->setCurrentRow(0);
        Frm->PgOK->click();
        EXPECT_FALSE(Frm->isVisible());
        return int(QDialog::Accepted);
    });
    Main().MmViewPg->trigger();
    // Without this count the test would pass if the hook, and the checks in it, never ran.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(HmPage->PageNo, 0);
}

TEST_F(PageManager, WithoutPagesThePreviewHides)
{
    Frm->show();
    EXPECT_FALSE(Frm->GpView->isVisible());
    // With the preview hidden the window shrinks to end 6 pixels below the list.
    EXPECT_EQ(Frm->height(), Frm->PgListBx->geometry().bottom() + 1 + 6);
    EXPECT_EQ(Frm->ShowPage(0), nullptr);
    // Closing with no pages closes the project.
    Answer = QMessageBox::No;
    // A name is set so that finding it empty afterwards proves the project was closed.
    Main().PrjName = QStringLiteral("Gone");
    Frm->PgBxClose->click();
    EXPECT_TRUE(Main().PrjName.isEmpty());
    EXPECT_FALSE(Frm->isVisible());
}

TEST_F(PageManager, InsertBeforeTwoTakesTheOldWindowsPlace)
{
    MakePages(5);
    OpenWindows({1, 2, 4});
    Frm->show();
    Frm->PgListBx->setCurrentRow(2);
    Frm->InsBtn->click();
    EXPECT_EQ(Main().PgDataList.size(), 6u);
    EXPECT_EQ(Titles(), (QStringList{"P0", "P1", "", "P2", "P3", "P4"}));
    // The windows of pages 2 and 4 become 3 and 5, and the new page's window comes in as 2.
    EXPECT_EQ(WindowNos(), (QList<int>{1, 2, 3, 5}));
    ASSERT_NE(HmPage, nullptr);
    EXPECT_EQ(HmPage->PageNo, 2);
    // Index 1 is where the old page 2's window stood before the insert.
    EXPECT_EQ(Main().PgFormList[1], HmPage);
    EXPECT_EQ(Window(3)->windowTitle(), "3:P2");
    EXPECT_EQ(Window(5)->windowTitle(), "5:P4");
    EXPECT_EQ(Window(1)->windowTitle(), "1:P1");
    EXPECT_EQ(HmPage->windowTitle(), "2:");
    EXPECT_EQ(Entries()[2], "2:");
    EXPECT_EQ(Entries()[3], "3:P2");
    EXPECT_EQ(Frm->PgListBx->currentRow(), 2);
    EXPECT_TRUE(Main().Modified);
    // The old page 2 kept its block: its clock is still at x = 4.
    EXPECT_EQ(Block(3), PageBlocks::Clock(4, 2));
    // Each window still shows its own page when activated again.
    Window(5)->FormActivate(Window(5));
    // The window now numbered 5 shows the old page 4, whose clock is at x = 2 + 4 = 6; a panel
    // pixel takes 4 window pixels, which gives 24.
    EXPECT_EQ(HmPage->ObjList->front()->Left, 6 * 2 * 2);
}

TEST_F(PageManager, InsertWithNothingSelectedMakesPageZero)
{
    MakePages(2);
    OpenWindows({0, 1});
    // The manager is not shown in this test, so the list is filled by a direct call.
    Frm->RefillList();
    Frm->PgListBx->setCurrentRow(-1);
    Frm->InsBtnClick(Frm->InsBtn);
    EXPECT_EQ(WindowNos(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(HmPage->PageNo, 0);
    EXPECT_EQ(Titles(), (QStringList{"", "P0", "P1"}));
    EXPECT_EQ(Window(2)->windowTitle(), "2:P1");

    // No window carries the page inserted before: the new window still goes in page order.
    Frm->RefillList();
    Frm->PgListBx->setCurrentRow(2);
    Frm->InsBtnClick(Frm->InsBtn);
    EXPECT_EQ(WindowNos(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(HmPage, Window(2));
    EXPECT_EQ(Titles(), (QStringList{"", "P0", "", "P1"}));
}

TEST_F(PageManager, DeleteDestroysTheWindowAndRenumbersTheRest)
{
    MakePages(4);
    Block(3) = PageBlocks::PageRecs() + PageBlocks::Clock(5, 2);  // holds a condition to page 7
    // A stored reference to page 3, which is page 2 once page 1 is deleted.
    Main().Prj.PgJmpAdd()->TargetPg = 3;
    TMacroTextStore& text = *Main().MacroText;
    text.SetPageFileName(1, QStringLiteral("one.mrc"));
    text.SetPageFileName(2, QStringLiteral("two.mrc"));
    OpenWindows({1, 2, 3});
    Frm->show();
    // Copied before the delete, to show that the block moves to its new number byte for byte, the
    // condition in it included.
    const QByteArray page3 = Block(3);

    // No keeps everything.
    Answer = QMessageBox::No;
    Frm->PgListBx->setCurrentRow(1);
    Frm->DelBtn->click();
    EXPECT_EQ(Main().PgDataList.size(), 4u);
    EXPECT_EQ(Captions.back(), MsgText(501));

    Answer = QMessageBox::Yes;
    // A QPointer turns null when its object is destroyed, so this tells a deleted window from one
    // merely hidden or taken off the list.
    QPointer<THmPage> gone = Window(1);
    Frm->PgListBx->setCurrentRow(1);
    Frm->DelBtn->click();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Titles(), (QStringList{"P0", "P2", "P3"}));
    EXPECT_EQ(WindowNos(), (QList<int>{1, 2}));
    EXPECT_EQ(Window(1)->windowTitle(), "1:P2");
    EXPECT_EQ(Entries(), (QStringList{"0:P0", "1:P2", "2:P3"}));
    // The row stays at 1, which is now the page that followed the deleted one.
    EXPECT_EQ(Frm->PgListBx->currentRow(), 1);
    EXPECT_EQ(Frm->PgTitleTxt->text(), "P2");
    // The last window is the active page.
    EXPECT_EQ(HmPage, Window(2));
    // Macro texts go with their pages; the deleted page's are gone.
    EXPECT_EQ(text.PageFileName(1), "two.mrc");
    EXPECT_EQ(text.PageFileName(2), "");
    // Stored page numbers are not renumbered: they may now name another page.
    EXPECT_EQ(Main().Prj.SysPgJump.back()->TargetPg, 3);
    // The old page 3 is now page 2.
    EXPECT_EQ(Block(2), page3);
    EXPECT_TRUE(Main().Modified);
}

TEST_F(PageManager, DeleteKeepsAnUnstoredEditOfTheActivePage)
{
    MakePages(3);
    OpenWindows({2});
    ASSERT_EQ(HmPage->PageNo, 2);
    // 20 window pixels are 5 panel pixels, a whole number, so the edit can pass through the block
    // without rounding.
    HmPage->ObjList->front()->Left += 20;
    Main().Modified = true;
    Frm->show();
    Frm->PgListBx->setCurrentRow(0);
    Frm->DelBtn->click();
    // The edit was stored under the page's old number before it became page 1.
    EXPECT_NE(Block(1), PageBlocks::Clock(4, 2));
    // Leaving the page and showing it again must bring back the edited place: 4 * 4 + 20 = 36.
    HmPage->FormDeactivate(nullptr);
    Frm->ShowPage(1);
    EXPECT_EQ(HmPage->ObjList->front()->Left, 4 * 4 + 20);
}

TEST_F(PageManager, DeletingTheLastEntriesSelectsTheNewLastAndThenNothing)
{
    MakePages(2);
    OpenWindows({1});
    Frm->show();
    Frm->PgListBx->setCurrentRow(1);
    Frm->DelBtn->click();
    EXPECT_EQ(Frm->PgListBx->currentRow(), 0);
    // Page 1 had the only window, so no page is active although page 0 is still in the list.
    EXPECT_EQ(HmPage, nullptr);
    Frm->PgListBx->setCurrentRow(0);
    Frm->DelBtn->click();
    EXPECT_EQ(Frm->PgListBx->count(), 0);
    EXPECT_FALSE(Frm->GpView->isVisible());
    EXPECT_TRUE(Main().PgDataList.empty());
    EXPECT_EQ(HmPage, nullptr);
    // Nothing left to delete: the title box is only disabled.
    Frm->DelBtn->click();
    EXPECT_FALSE(Frm->PgTitleTxt->isEnabled());
}

TEST_F(PageManager, DraggingPageFourOntoOneMovesItAndRenumbers)
{
    MakePages(6);
    OpenWindows({1, 2, 4, 5});
    // An edit of the active page not stored yet.
    HmPage->ObjList->front()->Top += 8;
    Main().Modified = true;
    Frm->show();

    // Refused: the selection goes back, nothing moves.
    Answer = QMessageBox::No;
    Drag(4, 1);
    EXPECT_EQ(Frm->PgListBx->currentRow(), 4);
    EXPECT_EQ(Titles(), (QStringList{"P0", "P1", "P2", "P3", "P4", "P5"}));
    EXPECT_EQ(Messages.back(), MsgText(347));

    // Onto its own entry: nothing is asked.
    const int asked = int(Messages.size());
    Drag(3, 3);
    EXPECT_EQ(Messages.size(), asked);

    Answer = QMessageBox::Yes;
    Drag(4, 1);
    EXPECT_EQ(Titles(), (QStringList{"P0", "P4", "P1", "P2", "P3", "P5"}));
    EXPECT_EQ(Entries(), (QStringList{"0:P0", "1:P4", "2:P1", "3:P2", "4:P3", "5:P5"}));
    // The dragged page brought its block along: page 4's clock is at x = 2 + 4 = 6.
    EXPECT_EQ(Block(1), PageBlocks::Clock(6, 2));
    // Windows follow their pages and stay in page order.
    EXPECT_EQ(WindowNos(), (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(Window(1)->Title, "P4");
    EXPECT_EQ(Window(2)->windowTitle(), "2:P1");
    EXPECT_EQ(Window(3)->windowTitle(), "3:P2");
    EXPECT_EQ(Window(5)->windowTitle(), "5:P5");
    // Page 5 was made with Clock(7, 2); a different block shows the edit was stored.
    EXPECT_NE(Block(5), PageBlocks::Clock(7, 2));
    EXPECT_EQ(Frm->PgListBx->currentRow(), 1);
    EXPECT_EQ(Frm->PgTitleTxt->text(), "P4");
    ASSERT_NE(HmPage, nullptr);
    EXPECT_EQ(HmPage, Window(1));
    EXPECT_EQ(HmPage->ObjList->front()->Left, 6 * 4);
    EXPECT_TRUE(Main().Modified);
}

TEST_F(PageManager, ALongListScrollsWhileADragNearsItsEdges)
{
    MakePages(40);
    Frm->show();
    QScrollBar* bar = Frm->PgListBx->verticalScrollBar();
    QWidget* vp = Frm->PgListBx->viewport();
    bar->setValue(5);
    const QPoint top = Frm->PgListBx->visualItemRect(Frm->PgListBx->item(6)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, top);
    QMouseEvent nearTop(QEvent::MouseMove, QPointF(top.x(), 3), vp->mapToGlobal(QPointF(top.x(), 3)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &nearTop);
    // One move near the top edge scrolls one step, from 5 to 4; the two near the bottom then go
    // from 4 to 6.
    EXPECT_EQ(bar->value(), 4);
    const QPointF bottom(top.x(), vp->height() - 4);
    QMouseEvent nearBottom(QEvent::MouseMove, bottom, vp->mapToGlobal(bottom), Qt::NoButton, Qt::LeftButton,
                           Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &nearBottom);
    QCoreApplication::sendEvent(vp, &nearBottom);
    EXPECT_EQ(bar->value(), 6);
    // The release lands on another entry, so the move is refused to leave the pages as they were.
    Answer = QMessageBox::No;
    QTest::mouseRelease(vp, Qt::LeftButton, {}, bottom.toPoint());
    EXPECT_EQ(Titles().front(), "P0");
}

TEST_F(PageManager, AddStopsAtTwoHundredSixtyPages)
{
    // One short of the limit: the first add makes page 259, the 260th, and after that both Add and
    // Insert are refused with the same message.
    MakePages(259);
    Frm->show();
    Frm->AddBtn->click();
    EXPECT_EQ(Main().PgDataList.size(), 260u);
    EXPECT_EQ(Entries().back(), "259:");
    EXPECT_EQ(Frm->PgListBx->currentRow(), 259);
    Messages.clear();
    Frm->AddBtn->click();
    Frm->InsBtn->click();
    EXPECT_EQ(Main().PgDataList.size(), 260u);
    EXPECT_EQ(Messages, (QStringList{MsgText(293), MsgText(293)}));
}

TEST_F(PageManager, OpenAllKeepsTheNewestSixtyWindows)
{
    MakePages(80);
    Frm->show();
    Frm->PgListBx->setCurrentRow(0);
    Frm->AllOpenBtn->click();
    QList<int> expected;
    // 80 pages less 60 windows leaves out pages 0 to 19.
    for (int i = 20; i < 80; ++i)
        expected << i;
    EXPECT_EQ(WindowNos(), expected);
    EXPECT_EQ(HmPage->PageNo, 79);
    EXPECT_FALSE(Frm->isVisible());
}

TEST_F(PageManager, TitleEditStoresTheTitleAndRetitlesTheWindow)
{
    MakePages(3);
    OpenWindows({2});
    Frm->show();
    Main().Modified = false;
    Frm->PgListBx->setCurrentRow(1);
    // Choosing a row in code is not a click, so the handler is called to load the title box.
    Frm->PgListBxClick(Frm->PgListBx);
    Frm->PgTitleTxt->clear();
    // No Enter or change of focus follows: the title is stored as it is typed. Page 1 has no
    // window, which must not matter.
    QTest::keyClicks(Frm->PgTitleTxt, "Oven");
    EXPECT_EQ(Main().PgDataList[1]->Title, "Oven");
    EXPECT_EQ(Entries()[1], "1:Oven");
    EXPECT_TRUE(Main().Modified);
    Frm->PgListBx->setCurrentRow(2);
    Frm->PgListBxClick(Frm->PgListBx);
    QTest::keyClicks(Frm->PgTitleTxt, "!");
    EXPECT_EQ(Window(2)->windowTitle(), "2:P2!");
    EXPECT_EQ(Window(2)->Title, "P2!");
}

TEST_F(PageManager, StartUpChoiceLocksTheListUntilNormalPagesReturn)
{
    MakePages(2);
    OpenWindows({1});
    // The start-up page is kept apart from the page list; its single shape is what ObjCount finds
    // below.
    Main().StartPgData = std::make_unique<PgDataStr>();
    Main().StartPgData->PgData = PageBlocks::Shape(10, 10, 40, 20);
    Frm->show();
    // The start-up screen command, while the manager is on screen, goes through its choice.
    Main().MmStartPgClick(Main().MmStartPg);
    EXPECT_EQ(Frm->PageKind(), 1);
    EXPECT_EQ(Main().EditMode, 1);
    ASSERT_NE(FirstPage, nullptr);
    EXPECT_EQ(FirstPage->windowTitle(), Main().MmStartPg->text().remove('&'));
    EXPECT_EQ(FirstPage->ObjCount(), 1);
    // While the start-up page is edited, nothing in the manager may change or open the normal
    // pages.
    for (QWidget* c : std::initializer_list<QWidget*>{Frm->PgListBx, Frm->DelBtn, Frm->AddBtn, Frm->InsBtn, Frm->PgOK,
                                                      Frm->PgBxClose, Frm->AllOpenBtn, Frm->PgTitleTxt})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // Activating a page window brings the normal pages back.
    Window(1)->FormActivate(Window(1));
    EXPECT_EQ(Frm->PageKind(), 0);
    EXPECT_TRUE(Frm->PgListBx->isEnabled());
    EXPECT_EQ(Main().EditMode, 3);
    EXPECT_EQ(Frm->PgListBx->currentRow(), 1);
}
