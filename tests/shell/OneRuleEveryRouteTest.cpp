// One rule on every route that does the same thing, on the demo project as a user has it:
// whatever command lets go of the selection empties it everywhere; the commands follow the
// edit mode and the page windows whatever changed them; the page tree opens the page of
// its current node again once that page's window was closed.
#include "KivObj/TKivObj.h"
#include "inspector/TDlgProp.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPageCanvas.h"
#include "pages/TPgListFrm.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/TestEnv.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OneRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        // Every question is answered No, every dialog turned down: each command stops at its
        // first question, after it let go of the selection.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
        UiSeams::SetExecHook([](QDialog&) { return int(QDialog::Rejected); });
        UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });
        StartUp(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")), 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        if (!Vhm->MmTreeView->isChecked())
            Vhm->MmTreeView->trigger();
        if (!Vhm->MmObjInspector->isChecked())
            Vhm->MmObjInspector->trigger();
        Settle();
        ASSERT_TRUE(FrameTreeView && Inspector() && PgListFrm);
    }
    void TearDown() override
    {
        if (Vhm)
            Vhm->Modified = false;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
    }
    static TDlgProp* Inspector() { return qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow()); }
    static QTreeWidgetItem* PageNode(int n) { return FrameTreeView->PagesRoot()->child(n); }
    // The demo again, on page 0.
    static void Reopen()
    {
        Vhm->Modified = false;
        Vhm->MmOpen->trigger();
        Settle();
        if (!HmPage || HmPage->PageNo != 0)
            PgListFrm->ShowPage(0);
        Settle();
    }
    // Clicks p on the page as the user does (press, release).
    static void Click(THmPage& page, QPoint p)
    {
        QTest::mousePress(page.Canvas(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(page.Canvas(), Qt::LeftButton, {}, p);
        Settle(20);
    }
    // A click at the middle of an object selects it alone.
    static TKivObj* ClickObject(THmPage& page)
    {
        if (!page.ObjList)
            return nullptr;
        for (const auto& o : *page.ObjList)
            if (o->ObjType != 17 && o->Width > 4 && o->Height > 4) {
                Click(page, QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2));
                return o.get();
            }
        return nullptr;
    }
    static bool Enabled(QAction* a) { return a->isEnabled(); }

    QStringList Boxes;
};

}

// A command that lets go of the selection (Write to Panel answered either way, every page
// tree command, the PLC type, Add page, the pages root, a click on the page's ground): the
// page's selection list is empty, no object keeps its handles, the inspector shows
// nothing, and the edit commands and step buttons are off, so nothing moves the object
// that was selected.
TEST_F(OneRule, DeselectingEmptiesTheSelectionEveryRoute)
{
    const struct {
        const char* Name;
        std::function<void()> Run;
    } routes[] = {
        {"Write to Panel, not compiled: No", [] { Vhm->Compiled = false; Vhm->MmComWrt->trigger(); }},
        {"Write to Panel, compiled: No",
         [] {
             Vhm->CompileAll();
             ASSERT_TRUE(Vhm->BuildImage());
             Vhm->Compiled = true;
             Vhm->MmComWrt->trigger();
         }},
        {"page tree: add", [] { FrameTreeView->MmAdd->trigger(); }},
        {"page tree: insert", [] { FrameTreeView->MmIns->trigger(); }},
        {"page tree: edit title", [] { FrameTreeView->MmEdit->trigger(); }},
        {"page tree: delete, No", [] { FrameTreeView->MmDel->trigger(); }},
        {"page tree: open all", [] { FrameTreeView->MmOpenAll->trigger(); }},
        {"page tree: the pages root", [] { FrameTreeView->TreeViewPageChange(FrameTreeView->PagesRoot()); }},
        {"Change PLC type", [] { Vhm->MmPLCSet->trigger(); }},
        {"Add page", [] { Vhm->MmAddPg->trigger(); }},
        {"a click on the page's ground", [] { Click(*HmPage, QPoint(HmPage->Canvas()->width() - 2, HmPage->Canvas()->height() - 2)); }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        ASSERT_NO_FATAL_FAILURE(Reopen());
        ASSERT_TRUE(HmPage);
        THmPage* page = HmPage;
        TKivObj* o = ClickObject(*page);
        ASSERT_TRUE(o);
        ASSERT_EQ(page->SelList, std::vector<TKivObj*>{o});
        ASSERT_TRUE(o->Selected);
        ASSERT_EQ(Inspector()->ShownObj, o);
        ASSERT_TRUE(Enabled(Vhm->TbDel));
        const int left = o->Left;

        route.Run();
        Settle(20);
        EXPECT_TRUE(page->SelList.empty());
        EXPECT_EQ(page->CurObj, nullptr);
        if (page->ObjList) {
            for (const auto& each : *page->ObjList)
                EXPECT_FALSE(each->Selected) << each->InfoTxt.toStdString();
        }
        EXPECT_EQ(Inspector()->ShownObj, nullptr);
        for (QAction* act : {Vhm->TbDel, Vhm->TbCut, Vhm->TbCopy, Vhm->MmDel, Vhm->MmCut, Vhm->MmCopy,
                             Vhm->TbStepUp, Vhm->TbStepDown, Vhm->TbStepLeft, Vhm->TbStepRight})
            EXPECT_FALSE(Enabled(act)) << act->objectName().toStdString();
        if (HmPage == page && page->ObjList) {
            for (int i = 0; i < 6; ++i)
                Vhm->TbStepRight->trigger();
            EXPECT_EQ(o->Left, left);
        }
    }
}

// After every change of the active window or of the edit mode, the commands that follow
// them are as the state of now gives them, however it was reached: converting the PLC type
// and the panel model and the function keys act on normal pages only; without a window to
// act on, nothing can be zoomed or placed.
TEST_F(OneRule, CommandsFollowTheActiveWindowAndModeEveryRoute)
{
    const auto onPages = [] {
        EXPECT_EQ(Vhm->EditMode, 3);
        for (QAction* act : {Vhm->MmPLCSet, Vhm->MmKivSet, Vhm->MmFunKeySet})
            EXPECT_TRUE(Enabled(act)) << act->objectName().toStdString();
    };
    const auto onStartScreen = [] {
        EXPECT_EQ(Vhm->EditMode, 1);
        for (QAction* act : {Vhm->MmPLCSet, Vhm->MmKivSet, Vhm->MmFunKeySet})
            EXPECT_FALSE(Enabled(act)) << act->objectName().toStdString();
        // The start-up screen takes static texts and shapes.
        EXPECT_TRUE(Enabled(Vhm->TbStTxt));
        EXPECT_TRUE(Enabled(Vhm->TbRect));
    };
    const auto noWindow = [] {
        EXPECT_FALSE(Vhm->EditedPage());
        // With no start-up screen up, converting and keying act on the pages again.
        for (QAction* act : {Vhm->MmPLCSet, Vhm->MmKivSet, Vhm->MmFunKeySet})
            EXPECT_TRUE(Enabled(act)) << act->objectName().toStdString();
        for (QAction* act : {Vhm->TbZoomIn, Vhm->TbZoomOut})
            EXPECT_FALSE(Enabled(act)) << act->objectName().toStdString();
        for (QToolBar* bar : {Vhm->ObjToolBar, Vhm->GeomToolBar})
            for (QAction* act : bar->actions()) {
                if (!act->isSeparator() && act->isVisible()) {
                    EXPECT_FALSE(Enabled(act)) << act->objectName().toStdString();
                }
            }
    };
    // Every window of the work area closed with its X: the page windows and the start-up
    // screen alike.
    const auto closeAll = [] {
        for (QMdiSubWindow* window : Vhm->MdiArea->subWindowList())
            window->close();
        Settle();
    };
    const struct {
        const char* Name;
        std::function<void()> Run;
        std::function<void()> Check;
    } routes[] = {
        {"start-up screen from the menu", [] { Vhm->MmStartPg->trigger(); }, onStartScreen},
        {"back to the page by clicking its window",
         [] {
             Vhm->MmStartPg->trigger();
             Settle();
             ASSERT_TRUE(HmPage);
             QTest::mouseClick(HmPage->Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
         },
         onPages},
        {"back to the page through the tree",
         [] {
             FrameTreeView->TreeViewPageChange(FrameTreeView->StartRoot());
             Settle();
             FrameTreeView->TreeViewPageChange(PageNode(1));
         },
         onPages},
        {"back to the page by the Pages command",
         [] {
             Vhm->MmStartPg->trigger();
             Settle();
             Vhm->MmKveClick(nullptr);
         },
         onPages},
        {"back to the same page by a click in the tree",
         [] {
             Vhm->MmStartPg->trigger();
             Settle();
             QTreeWidget* tree = FrameTreeView->TreeViewPage;
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(PageNode(0)).center());
         },
         [&] {
             onPages();
             EXPECT_EQ(Vhm->MdiArea->currentSubWindow(), HmPage);
             EXPECT_EQ(HmPage->PageNo, 0);
         }},
        {"back to the same page by Enter in the tree",
         [] {
             Vhm->MmStartPg->trigger();
             Settle();
             QTreeWidget* tree = FrameTreeView->TreeViewPage;
             tree->setFocus();
             tree->setCurrentItem(PageNode(0), 0, QItemSelectionModel::NoUpdate);
             QTest::keyClick(tree, Qt::Key_Return);
         },
         [&] {
             onPages();
             EXPECT_EQ(Vhm->MdiArea->currentSubWindow(), HmPage);
         }},
        {"the start-up screen closed over the page", [] {
             Vhm->MmStartPg->trigger();
             Settle();
             ASSERT_TRUE(FirstPage);
             FirstPage->close();
         },
         onPages},
        {"every page window closed", closeAll, noWindow},
        {"every window closed after the start-up screen",
         [&] {
             Vhm->MmStartPg->trigger();
             Settle();
             PgListFrm->ShowPage(0);
             Settle();
             closeAll();
         },
         noWindow},
        {"the active page window closed, another left open",
         [] {
             PgListFrm->ShowPage(1);
             Settle();
             ASSERT_GE(Vhm->PgFormList.size(), 2);
             THmPage* active = HmPage;
             active->close();
         },
         [] {
             if (Vhm->EditedPage()) {
                 EXPECT_TRUE(Enabled(Vhm->TbStTxt));
             } else {
                 EXPECT_FALSE(Enabled(Vhm->TbStTxt));
                 EXPECT_FALSE(Enabled(Vhm->TbZoomIn) && Enabled(Vhm->TbZoomOut));
             }
         }},
        {"a page opened again after every window closed",
         [&] {
             closeAll();
             PgListFrm->ShowPage(0);
         },
         [&] {
             onPages();
             EXPECT_TRUE(Enabled(Vhm->TbStTxt));
             EXPECT_TRUE(Enabled(Vhm->TbRect));
             EXPECT_TRUE(Enabled(Vhm->TbZoomIn) || Enabled(Vhm->TbZoomOut));
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        ASSERT_NO_FATAL_FAILURE(Reopen());
        ASSERT_TRUE(HmPage);
        route.Run();
        Settle();
        route.Check();
        // A modal box opened and closed runs the main window's own activation: it agrees.
        Vhm->FormActivate(Vhm);
        route.Check();
    }
}

// The page tree opens the page of its current node again by a click or Enter once that
// page's window was closed; on the node of the page open and active they change nothing.
TEST_F(OneRule, PageTreeReopensTheCurrentPageEveryRoute)
{
    QTreeWidget* tree = FrameTreeView->TreeViewPage;
    const auto click = [tree](QTreeWidgetItem* node) {
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    const auto enter = [tree](QTreeWidgetItem*) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
    };
    const auto doubleClick = [tree](QTreeWidgetItem* node) {
        const QPoint at = tree->visualItemRect(node).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    const struct {
        const char* Name;
        std::function<void(QTreeWidgetItem*)> Act;
    } routes[] = {{"a click", click}, {"Enter", enter}, {"a double click", doubleClick}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        ASSERT_NO_FATAL_FAILURE(Reopen());
        for (const int n : {0, 1}) {
            SCOPED_TRACE(n);
            // Page n chosen in the tree from the other page, then the only window open.
            for (QMdiSubWindow* window : Vhm->MdiArea->subWindowList())
                window->close();
            Settle();
            PgListFrm->ShowPage(1 - n);
            Settle();
            FrameTreeView->RefreshTree();
            click(PageNode(n));
            Settle();
            for (QMdiSubWindow* window : Vhm->MdiArea->subWindowList())
                if (window != HmPage)
                    window->close();
            Settle();
            ASSERT_TRUE(HmPage);
            ASSERT_EQ(HmPage->PageNo, n);
            ASSERT_EQ(tree->currentItem(), PageNode(n));
            ASSERT_TRUE(PageNode(n)->isSelected());
            // On the page open and active: nothing opens, nothing closes.
            const qsizetype open = Vhm->PgFormList.size();
            route.Act(PageNode(n));
            Settle();
            EXPECT_EQ(Vhm->PgFormList.size(), open);
            EXPECT_EQ(HmPage->PageNo, n);
            // Its window closed with its X: the node opens it again.
            HmPage->close();
            Settle();
            ASSERT_FALSE(HmPage && HmPage->PageNo == n);
            ASSERT_EQ(tree->currentItem(), PageNode(n));
            route.Act(PageNode(n));
            Settle();
            ASSERT_TRUE(HmPage);
            EXPECT_EQ(HmPage->PageNo, n);
            EXPECT_TRUE(HmPage->isVisible());
            EXPECT_EQ(Vhm->EditMode, 3);
        }
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    }
}
