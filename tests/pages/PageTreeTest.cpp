// The page tree on a shown main window: nodes, the refusal rule, choosing and the pop-up
// commands through the page manager, the title dialog, docking and closing. Rendered to
// PageTree.png beside the test program.
#include "appui/ShowMsg.h"
#include "pages/TImagePage.h"
#include "pages/TPgListFrm.h"
#include "platform/IniFile.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmEdit.h"
#include "shell/TToolWinPlace.h"
#include "pages/TPageCanvas.h"
#include "support/EventCount.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <optional>

namespace {

class PageTree : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return QMessageBox::Yes;
        });
        Frm = std::make_unique<TPgListFrm>(nullptr, &Main().PgListHost());
        PgListFrm = Frm.get();
        for (int i = 0; i < 3; ++i)
            AddPage(PageBlocks::Clock(quint16(2 + i), 2), QStringLiteral("P%1").arg(i));
        Frm->ShowPage(1);
        Main().show();
        Main().MmTreeView->setChecked(true);
        Main().ShowPageTree();
        Tree = FrameTreeView;
        ASSERT_NE(Tree, nullptr);
        Tree->show();
        Tree->RefreshTree();
    }
    void TearDown() override
    {
        Frm.reset();
        PageTest::TearDown();
    }

    QTreeWidgetItem* Node(int page) const { return Tree->PagesRoot()->child(page); }
    void Click(QTreeWidgetItem* node)
    {
        QTreeWidget* t = Tree->TreeViewPage;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(node).center());
    }
    QStringList NodeTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Tree->PagesRoot()->childCount(); ++i)
            texts << Node(i)->text(0);
        return texts;
    }

    std::unique_ptr<TPgListFrm> Frm;
    TFrameTreeView* Tree = nullptr;
};

}

TEST_F(PageTree, ShowsThePagesAndMarksTheActiveOne)
{
    ASSERT_EQ(Tree->TreeViewPage->topLevelItemCount(), 2);
    EXPECT_EQ(Tree->PagesRoot()->text(0), MsgText(269));
    EXPECT_EQ(Tree->StartRoot()->text(0), MsgText(270));
    EXPECT_EQ(Tree->StartRoot()->childCount(), 0);
    EXPECT_EQ(NodeTexts(), (QStringList{"0:P0", "1:P1", "2:P2"}));
    EXPECT_TRUE(Tree->PagesRoot()->isExpanded());
    // Focused, but the refusal rule keeps it unselected.
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(1));
    EXPECT_FALSE(Node(1)->isSelected());
    EXPECT_EQ(Tree->SelPageNo, 1);
    EXPECT_FALSE(Tree->TreeViewPage->editTriggers() & QAbstractItemView::DoubleClicked);
    EXPECT_TRUE(Tree->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("PageTree.png")));

    // Restoring the docked windows shows the pages of now, and a new language the roots' texts.
    AddPage(PageBlocks::Clock(9, 2), QStringLiteral("P3"));
    Main().LoadDockLayout();
    EXPECT_EQ(NodeTexts().size(), 4);
    Tree->PagesRoot()->setText(0, QString());
    Main().MmLangChtClick(Main().MmLangRus);
    EXPECT_EQ(Tree->PagesRoot()->text(0), MsgText(269));
    Main().MmLangChtClick(Main().MmLangEng);

    // With the page tree command off, a rebuild changes nothing.
    Main().MmTreeView->setChecked(false);
    Main().PgDataList.pop_back();
    Tree->RefreshTree();
    EXPECT_EQ(NodeTexts().size(), 4);
}

TEST_F(PageTree, ChoosingANodeOpensItsPage)
{
    // The active page's node is refused.
    Click(Node(1));
    EXPECT_FALSE(Node(1)->isSelected());
    EXPECT_EQ(HmPage->PageNo, 1);
    Click(Node(2));
    ASSERT_NE(HmPage, nullptr);
    EXPECT_EQ(HmPage->PageNo, 2);
    EXPECT_EQ(Tree->SelPageNo, 2);
    EXPECT_EQ(Main().EditMode, 3);
    EXPECT_EQ(Node(2)->text(0), "2:P2");
    // The roots stay choosable whichever page is active.
    Click(Tree->PagesRoot());
    EXPECT_TRUE(Tree->PagesRoot()->isSelected());
    EXPECT_EQ(HmPage->PageNo, 2);
    Click(Tree->StartRoot());
    EXPECT_TRUE(Tree->StartRoot()->isSelected());
    EXPECT_EQ(Main().EditMode, 1);
    ASSERT_NE(FirstPage, nullptr);
    EXPECT_TRUE(FirstPage->isVisible());

    // Docking by the maximise command: the start-up page ignores the release that follows.
    Tree->setFloating(true);
    Tree->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(Tree->isFloating());
    EXPECT_EQ(FirstPage->IgnoreMouse, 1);
}

TEST_F(PageTree, PopUpOpensTheRightClickedPageAndSetsItsItems)
{
    Frm->ShowPage(0);
    Tree->PopupMenuPopup(Node(2));
    EXPECT_EQ(HmPage->PageNo, 2);
    EXPECT_EQ(Tree->SelPageNo, 2);
    for (QAction* act : {Tree->MmAdd, Tree->MmIns, Tree->MmEdit, Tree->MmDel, Tree->MmOpenAll})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();
    Tree->PopupMenuPopup(Tree->PagesRoot());
    EXPECT_TRUE(Tree->MmAdd->isEnabled());
    EXPECT_TRUE(Tree->MmOpenAll->isEnabled());
    EXPECT_FALSE(Tree->MmIns->isEnabled());
    EXPECT_FALSE(Tree->MmEdit->isEnabled());
    EXPECT_FALSE(Tree->MmDel->isEnabled());
    Tree->PopupMenuPopup(Tree->StartRoot());
    for (QAction* act : {Tree->MmAdd, Tree->MmIns, Tree->MmEdit, Tree->MmDel, Tree->MmOpenAll})
        EXPECT_FALSE(act->isEnabled());

    // One page left: it cannot be deleted from the tree.
    Main().PgDataList.resize(1);
    Tree->RefreshTree();
    Tree->PopupMenuPopup(Node(0));
    EXPECT_FALSE(Tree->MmDel->isEnabled());
    EXPECT_TRUE(Tree->MmIns->isEnabled());
}

TEST_F(PageTree, InsertAndDeleteActOnTheChosenPage)
{
    Tree->PopupMenuPopup(Node(2));
    Tree->MmIns->trigger();
    ASSERT_EQ(Main().PgDataList.size(), 4u);
    EXPECT_EQ(Main().PgDataList[2]->Title, "");
    EXPECT_EQ(HmPage->PageNo, 2);
    EXPECT_EQ(NodeTexts(), (QStringList{"0:P0", "1:P1", "2:", "3:P2"}));

    Tree->PopupMenuPopup(Node(3));
    Messages.clear();
    Tree->MmDel->trigger();
    EXPECT_EQ(Messages, QStringList{MsgText(72)});
    EXPECT_EQ(NodeTexts(), (QStringList{"0:P0", "1:P1", "2:"}));

    // Add from the tree appends a page and the tree shows it.
    Tree->MmAdd->trigger();
    EXPECT_EQ(NodeTexts(), (QStringList{"0:P0", "1:P1", "2:", "3:"}));
    EXPECT_EQ(HmPage->PageNo, 3);
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(3));
}

TEST_F(PageTree, OpenAllFromTheTree)
{
    Tree->PopupMenuPopup(Node(0));
    Tree->MmOpenAll->trigger();
    QList<int> open;
    for (THmPage* p : Main().PgFormList)
        open << p->PageNo;
    EXPECT_EQ(open, (QList<int>{0, 1, 2}));
    EXPECT_EQ(HmPage->PageNo, 2);
}

TEST_F(PageTree, TitleDialogRetitlesTheChosenPage)
{
    Main().PgDataList[2]->Title = QStringLiteral("Tank: level");
    Tree->RefreshTree();
    Tree->SelPageNo = 2;  // chosen, while page 1 stays the active page
    Main().Modified = false;
    int runs = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& edit = dynamic_cast<TFrmEdit&>(d);
        edit.show();
        EXPECT_TRUE(edit.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("FrmEdit.png")));
        ++runs;
        // The whole title, colon and all.
        EXPECT_EQ(edit.EdtText->text(), "Tank: level");
        edit.EdtText->setText(QStringLiteral("two\nlines"));
        EXPECT_FALSE(edit.BtnOKClick(edit.BtnOK));
        EXPECT_EQ(Messages.back(), MsgText(760));
        edit.EdtText->setText(QStringLiteral("Mixer: 2"));
        EXPECT_TRUE(edit.BtnOKClick(edit.BtnOK));
        return int(QDialog::Accepted);
    });
    Tree->MmEdit->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Main().PgDataList[2]->Title, "Mixer: 2");
    EXPECT_EQ(Main().PgDataList[1]->Title, "P1");
    EXPECT_EQ(Node(2)->text(0), "2:Mixer: 2");
    EXPECT_EQ(HmPage->windowTitle(), "1:P1");
    EXPECT_TRUE(Main().Modified);

    // With the window of that page open it is retitled too.
    Frm->ShowPage(2);
    Tree->SelPageNo = 2;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& edit = dynamic_cast<TFrmEdit&>(d);
        edit.EdtText->setText(QStringLiteral("Mixer"));
        edit.BtnOK->click();
        return edit.result();
    });
    Tree->MmEdit->trigger();
    EXPECT_EQ(HmPage->windowTitle(), "2:Mixer");
    EXPECT_EQ(HmPage->Title, "Mixer");
}

TEST_F(PageTree, MaximisingDocksItOnTheRight)
{
    Tree->setFloating(true);
    HmPage->IgnoreMouse = 0;
    Tree->setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(Tree->isFloating());
    EXPECT_EQ(Main().dockWidgetArea(Tree), Qt::RightDockWidgetArea);
    EXPECT_FALSE(Tree->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(HmPage->IgnoreMouse, 1);
}

TEST_F(PageTree, FocusGivesThePointerToolAndAPagePressMarksItsNode)
{
    Main().activateWindow();
    HmPage->IgnoreMouse = 1;
    Main().TbStTxt->trigger();
    ASSERT_FALSE(Main().tbPointTo->isChecked());
    Tree->TreeViewPage->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Main().tbPointTo->isChecked());
    EXPECT_EQ(HmPage->IgnoreMouse, 0);

    // Page 2 activated by other means, then pressed: the tree marks it.
    THmPage* two = Frm->ShowPage(2);
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(1));
    Tree->TreeViewPage->setFocus();
    two->Canvas()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(2));
    EXPECT_EQ(Tree->SelPageNo, 2);
}

// The focus the tree takes back (a box's closing over it gives it back) puts the arrow on
// the page a tool's cursor left there, and tells a page that shows the arrow already of no
// change of its cursor.
TEST_F(PageTree, FocusBackInTheTreeLeavesAnArrowOnThePageUntold)
{
    struct TCursorChanges : QObject {
        int Seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Seen += e->type() == QEvent::CursorChange;
            return false;
        }
    } changes;
    Main().activateWindow();
    TPageCanvas* canvas = HmPage->Canvas();
    canvas->installEventFilter(&changes);
    struct TCase {
        const char* Name;
        std::optional<Qt::CursorShape> Before;  // none: the page's cursor never set
        int Told;
    };
    const TCase cases[] = {
        {"never set", std::nullopt, 1},
        {"a tool's cross", Qt::CrossCursor, 1},
        {"an object's zone", Qt::SizeFDiagCursor, 1},
        {"the arrow already", Qt::ArrowCursor, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        canvas->setFocus();
        canvas->unsetCursor();
        if (c.Before)
            canvas->setCursor(*c.Before);
        QCoreApplication::processEvents();
        changes.Seen = 0;
        Tree->TreeViewPage->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(Main().tbPointTo->isChecked());
        EXPECT_TRUE(canvas->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(changes.Seen, c.Told);
    }
    canvas->removeEventFilter(&changes);
}

// Choosing a page by a click on its node, the tree rebuilt as the page takes the focus,
// keeps every node as it was: none is made anew, none told of a change. A retitled page
// changes its own node alone.
TEST_F(PageTree, AChoiceRebuildsNoUnchangedNode)
{
    Main().activateWindow();
    QCoreApplication::processEvents();
    auto nodes = [this] {
        std::vector<QTreeWidgetItem*> all{Tree->PagesRoot(), Tree->StartRoot()};
        for (int i = 0; i < Tree->PagesRoot()->childCount(); ++i)
            all.push_back(Node(i));
        return all;
    };
    const std::vector<QTreeWidgetItem*> before = nodes();
    QAbstractItemModel* model = Tree->TreeViewPage->model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    Click(Node(2));
    ASSERT_EQ(HmPage->PageNo, 2);
    QCoreApplication::processEvents();
    // The mark moved away, then the page takes the focus from the tree: the rebuild marks
    // the page again.
    Tree->TreeViewPage->setCurrentItem(Node(0), 0, QItemSelectionModel::NoUpdate);
    Tree->TreeViewPage->setFocus();
    HmPage->Canvas()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(2));
    EXPECT_EQ(nodes(), before);
    EXPECT_EQ(changed.count() + inserted.count() + removed.count() + reset.count(), 0);

    Main().PgDataList[1]->Title = QStringLiteral("Mixer");
    Tree->RefreshTree();
    EXPECT_EQ(nodes(), before);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model->index(1, 0, model->index(0, 0)));
    EXPECT_EQ(NodeTexts(), (QStringList{"0:P0", "1:Mixer", "2:P2"}));
    EXPECT_EQ(inserted.count() + removed.count() + reset.count(), 0);
}

// The focus coming to the tree and going back to the page changes the look of the current
// node alone (its focus frame): only that node is painted again, not the whole list, and the
// rebuild as the page takes the focus paints no node of a tree marked as it was.
TEST_F(PageTree, AFocusChangePaintsTheCurrentNodeAlone)
{
    Main().activateWindow();
    HmPage->Canvas()->setFocus();
    QCoreApplication::processEvents();
    struct TPaints : QObject {
        QRegion Painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                Painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } paints;
    QTreeWidget* t = Tree->TreeViewPage;
    t->viewport()->installEventFilter(&paints);
    // The scroll bars look the same with or without the focus.
    TEventCount barPaints(QEvent::Paint);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->verticalScrollBar()->installEventFilter(&barPaints);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(t->verticalScrollBar()->isVisible());
    ASSERT_EQ(t->currentItem(), Node(1));
    const QRect current = t->visualItemRect(Node(1));
    for (const bool toTree : {true, false}) {
        paints.Painted = QRegion();
        barPaints.Count = 0;
        if (toTree)
            t->setFocus();
        else
            HmPage->Canvas()->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(t->hasFocus(), toTree);
        const QRect painted = paints.Painted.boundingRect();
        EXPECT_FALSE(paints.Painted.isEmpty()) << "to the tree " << toTree;
        EXPECT_TRUE(current.contains(painted)) << "to the tree " << toTree << ": " << painted.x() << ','
                                               << painted.y() << ' ' << painted.width() << 'x' << painted.height();
        EXPECT_EQ(barPaints.Count, 0) << "to the tree " << toTree;
    }
    EXPECT_EQ(t->currentItem(), Node(1));
}

TEST_F(PageTree, ClosingSavesItsPlaceAndUnchecksTheCommand)
{
    QPointer<TFrameTreeView> tree = Tree;
    Tree->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.isNull());
    EXPECT_EQ(FrameTreeView, nullptr);
    EXPECT_FALSE(Main().MmTreeView->isChecked());
    const IniFile loc = TToolWinPlace::OpenLocIni();
    EXPECT_TRUE(loc.SectionExists(QStringLiteral("TreeViewPage")));
    EXPECT_FALSE(loc.ReadBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), true));
    // Page structure changes go on without a tree.
    Frm->RefillList();
    Frm->PgListBx->setCurrentRow(0);
    Frm->InsBtnClick(Frm->InsBtn);
    EXPECT_EQ(Main().PgDataList.size(), 4u);
}

// Open all over pages that each reach the object limit: the limit is told once, every
// page still stops its tools.
TEST_F(PageTree, OpenAllOverFullPagesWarnsOnceAsUserSet)
{
    QByteArray full;
    for (int i = 0; i < 96; ++i)
        full += PageBlocks::Lamp(quint16((i % 8) * 16), quint16((i / 8 % 4) * 16));  // on a small screen
    for (int i = 0; i < 3; ++i)
        Main().PgDataList[size_t(i)]->PgData = full;
    for (int i = 0; i < 4; ++i)
        AddPage(full, QStringLiteral("Full %1").arg(i));
    Tree->RefreshTree();
    Messages.clear();
    Tree->PopupMenuPopup(Tree->PagesRoot());  // the pop-up of the pages' root
    Tree->MmOpenAll->trigger();
    EXPECT_EQ(Main().PgFormList.size(), 7);
    EXPECT_EQ(Messages, QStringList{MsgText(379)});
    ASSERT_TRUE(HmPage && HmPage->ObjList);
    EXPECT_EQ(HmPage->ObjList->size(), 96u);
    EXPECT_EQ(HmPage->PasteForbidden, 1);
    EXPECT_FALSE(Main().TbVal->isEnabled());

    // Going back to a page already told keeps quiet; a page that fell below the limit and
    // reaches it again tells it again.
    Main().PgFormList[0]->FormActivate(Main().PgFormList[0]);
    EXPECT_EQ(Messages.size(), 1);
    THmPage* first = HmPage;
    first->ObjList->pop_back();
    first->ObjNumberCheck(first);
    EXPECT_TRUE(Main().TbVal->isEnabled());
    ASSERT_NE(first->AddObj(3, 0, 0), nullptr);
    EXPECT_EQ(Messages, (QStringList{MsgText(379), MsgText(379)}));
}

// A full page chosen for the first time is up in its window, whole and active, when the
// object limit box comes, and the box comes once.
TEST_F(PageTree, FirstVisitOfAFullPageShowsItBeforeTheLimitBox)
{
    QByteArray full;
    for (int i = 0; i < 96; ++i)
        full += PageBlocks::Lamp(quint16((i % 8) * 16), quint16((i / 8 % 4) * 16));
    AddPage(full, QStringLiteral("Full"));
    Tree->RefreshTree();
    struct TSeen {
        QString Text;
        int PageNo = -1;
        bool Shown = false, Active = false;
        size_t Objects = 0;
    };
    QList<TSeen> seen;
    UiSeams::SetMsgBoxHook([&seen, this](const UiSeams::TMsgBoxCall& c) {
        TSeen s{c.Text};
        if (HmPage) {
            s.PageNo = HmPage->PageNo;
            s.Shown = HmPage->isVisible();
            s.Active = Main().MdiArea->activeSubWindow() == HmPage;
            s.Objects = HmPage->ObjList ? HmPage->ObjList->size() : 0;
        }
        seen << s;
        return QMessageBox::Ok;
    });
    Click(Node(3));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Text, MsgText(379));
    EXPECT_EQ(seen[0].PageNo, 3);
    EXPECT_TRUE(seen[0].Shown);
    EXPECT_TRUE(seen[0].Active);
    EXPECT_EQ(seen[0].Objects, 96u);
    EXPECT_EQ(Tree->TreeViewPage->currentItem(), Node(3));
}

// Choosing pages, new and opened before, with a window maximised too: every page window and
// the menu bar take repaints again afterwards (their requests are dropped only meanwhile).
TEST_F(PageTree, ChoicesLeaveEveryWindowAndTheMenuBarRepainting)
{
    AddPage(PageBlocks::Clock(9, 2), QStringLiteral("P3"));
    Tree->RefreshTree();
    QWidget* bar = Main().menuWidget();
    ASSERT_NE(bar, nullptr);
    auto allRepaint = [&] {
        bool on = bar->updatesEnabled();
        for (const QMdiSubWindow* w : Main().MdiArea->subWindowList())
            on = on && w->updatesEnabled();
        return on;
    };
    Click(Node(0));
    Click(Node(2));
    Click(Node(0));
    EXPECT_EQ(Main().MdiArea->subWindowList().size(), 3);
    EXPECT_TRUE(allRepaint());
    HmPage->showMaximized();
    Click(Node(3));
    Click(Node(1));
    EXPECT_EQ(HmPage->PageNo, 1);
    EXPECT_EQ(Main().MdiArea->subWindowList().size(), 4);
    EXPECT_TRUE(allRepaint());
}

// A page chosen again takes the active state, and the page before leaves it: both windows
// take repaints while they change (their frames show it); the others drop them meanwhile.
TEST_F(PageTree, APageChosenAgainRepaintsTheWindowsThatChangeState)
{
    Click(Node(0));
    Click(Node(2));
    THmPage* left = HmPage;
    THmPage* chosen = nullptr;
    for (THmPage* w : std::as_const(Main().PgFormList))
        if (w->PageNo == 0)
            chosen = w;
    ASSERT_NE(chosen, nullptr);
    QList<bool> repainting;
    const QObject watch;  // goes before the list: the watch ends with the test
    for (THmPage* w : {left, chosen})
        QObject::connect(w, &QMdiSubWindow::windowStateChanged, &watch, [w, &repainting] {
            repainting << w->updatesEnabled();
        });
    Click(Node(0));
    EXPECT_EQ(HmPage, chosen);
    EXPECT_GE(repainting.size(), 2);
    EXPECT_FALSE(repainting.contains(false));
}

// File > User menu pages from the start-up screen: the Objects menu stays on while the
// start-up screen is edited, a cancelled save question leaves it so, and the user menu
// that opens takes the closed project's tool windows away with the project.
TEST_F(PageTree, UserMenuFromTheStartScreenLeavesNoWindowOfTheProject)
{
    TVhm& v = Main();
    Main().MmObjInspector->setChecked(true);
    Main().ShowObjInspector();
    v.MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    FirstPage->FormActivate(FirstPage);
    v.FormActivate(&v);
    EXPECT_EQ(v.EditMode, 1);
    EXPECT_TRUE(v.MmEle->isEnabled());
    EXPECT_TRUE(v.MmStTxt->isEnabled());

    v.Modified = true;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return answer;
    });
    v.Kiv311Click(nullptr);
    v.FormActivate(&v);  // the question's box went: the main window is active again
    EXPECT_EQ(v.EditMode, 1);
    EXPECT_FALSE(v.PgDataList.empty());
    EXPECT_TRUE(v.MmEle->isEnabled());
    EXPECT_TRUE(v.PageTreeWindow());

    answer = QMessageBox::No;
    v.Kiv311Click(nullptr);
    EXPECT_EQ(v.EditMode, 2);
    EXPECT_FALSE(v.UserMenuPages.isEmpty());
    EXPECT_EQ(v.PageTreeWindow(), nullptr);
    EXPECT_EQ(v.ObjInspectorWindow(), nullptr);
    EXPECT_EQ(FrameTreeView, nullptr);
    EXPECT_EQ(FirstPage, nullptr);
    v.ClearPrj();
}
