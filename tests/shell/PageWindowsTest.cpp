// Page windows as a user meets them through the menus: sized to their page at every zoom,
// the main window's state following the active page, transfers holding the menus, the
// help window. These run offscreen and again under a virtual X display of 1366 x 768
// (test "page_windows_on_x11").
#include "support/WaitUntil.h"
#include "devices/TDeviceInfo.h"
#include "inspector/TDlgProp.h"
#include "KivObj/TKivObj.h"
#include "link/TLinkSession.h"
#include "link/TPortList.h"
#include "link/ui/TComProgBar.h"
#include "pages/PgDataStr.h"
#include "pages/TPageLabel.h"
#include "pages/THmPage.h"
#include "pages/TPageCanvas.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmPLCAddrMap.h"
#include "shell/TDocOpener.h"
#include "shell/TFrameTreeView.h"
#include "shell/THelpWnd.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/TPtyPair.h"
#include "support/TestEnv.h"
#include "support/shell/NewFromMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QString Shots()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/PageWindows-");
}

class PageWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        TVhm::SystemLangId = [] { return 1033; };
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        // Documents the desktop would open are only noted.
        TDocOpener::SetHook([this](const QUrl& url) {
            Opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        TVhm::SelectModel = nullptr;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
        TDocOpener::SetHook(nullptr);
        TVhm::SystemLangId = &LangId::SystemDefault;
    }
    static void Start(const QString& cmdLine = QString())
    {
        StartUp(cmdLine, 0);
        QElapsedTimer t;
        t.start();
        while (!(Vhm && Vhm->isVisible()) && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Settle();
        ASSERT_TRUE(Vhm && Vhm->isVisible());
        // As large as the screen lets it be, as a user works on a laptop. Without a window
        // manager nothing maximises it: it is given the screen's free area itself.
        Vhm->showMaximized();
        Settle(200);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (Vhm->frameGeometry().width() < screen.width() * 9 / 10) {
            Vhm->setGeometry(screen);
            Settle(200);
        }
    }
    static void Shot(const char* name)
    {
        Vhm->grab().save(Shots() + QLatin1String(name) + QLatin1Char('-') + QGuiApplication::platformName()
                         + QStringLiteral(".png"));
    }
    QStringList Boxes;
    QStringList Opened;
};

// The window shows its whole page, with no grey beside it and no scroll bar, or where the
// area is too small, takes the whole area on that side and scrolls there only.
void ExpectFitsItsPage(THmPage* page)
{
    ASSERT_TRUE(page);
    QScrollArea* s = page->Scroller();
    ASSERT_TRUE(s);
    const QSize canvas = page->Canvas()->size();
    const QSize view = s->viewport()->size();
    const QSize room = Vhm->MdiArea->viewport()->size();
    EXPECT_EQ(canvas, page->ClientSize());
    const bool hbar = s->horizontalScrollBar()->isVisible(), vbar = s->verticalScrollBar()->isVisible();
    EXPECT_EQ(hbar, canvas.width() > view.width()) << "zoom " << page->Zoom;
    EXPECT_EQ(vbar, canvas.height() > view.height()) << "zoom " << page->Zoom;
    EXPECT_LE(view.width(), canvas.width()) << "grey right of the page at zoom " << page->Zoom;
    EXPECT_LE(view.height(), canvas.height()) << "grey below the page at zoom " << page->Zoom;
    if (hbar) {
        EXPECT_EQ(page->width(), room.width());
    }
    if (vbar) {
        EXPECT_EQ(page->height(), room.height());
    }
    EXPECT_TRUE(QRect(QPoint(), room).contains(page->geometry()));
}

TEST_F(PageWindows, NewAddedAndZoomedPagesFitTheirWindows)
{
    Start();
    NewFromMenu();
    ASSERT_EQ(Vhm->PgFormList.size(), 1);
    THmPage* first = Vhm->PgFormList[0];
    ASSERT_TRUE(DevInfo);
    EXPECT_EQ(first->Zoom, int(DevInfo->Default_PageSize));
    {
        SCOPED_TRACE("new");
        ExpectFitsItsPage(first);
        // At the model's zoom the page fits the area whole: no scroll bar at all.
        EXPECT_FALSE(first->Scroller()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(first->Scroller()->verticalScrollBar()->isVisible());
    }
    Shot("new-page");

    Vhm->MmAddPg->trigger();
    Settle();
    ASSERT_EQ(Vhm->PgFormList.size(), 2);
    THmPage* added = Vhm->PgFormList[1];
    EXPECT_EQ(HmPage, added);
    {
        SCOPED_TRACE("added");
        ExpectFitsItsPage(added);
        EXPECT_FALSE(added->Scroller()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(added->Scroller()->verticalScrollBar()->isVisible());
    }

    // Out to 1, in to the largest the screen allows, back to the model's zoom.
    const int start = added->Zoom;
    while (Vhm->TbZoomOut->isEnabled() && added->Zoom > 1) {
        Vhm->TbZoomOut->trigger();
        Settle();
        SCOPED_TRACE("zoomed out");
        ExpectFitsItsPage(added);
    }
    EXPECT_EQ(added->Zoom, 1);
    Shot("zoomed-out");
    while (Vhm->TbZoomIn->isEnabled()) {
        Vhm->TbZoomIn->trigger();
        Settle();
        SCOPED_TRACE("zoomed in");
        ExpectFitsItsPage(added);
    }
    EXPECT_GT(added->Zoom, start);
    while (added->Zoom > start) {
        Vhm->TbZoomOut->trigger();
        Settle();
    }
    SCOPED_TRACE("back");
    ExpectFitsItsPage(added);
    EXPECT_FALSE(added->Scroller()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(added->Scroller()->verticalScrollBar()->isVisible());
}

// Pages added one after another, in windows side by side and with one maximised: each new
// window comes up with its title, drawn as a title set on a shown window is, and answers at
// its title bar; a maximised one gives its title to the main window.
TEST_F(PageWindows, ANewPageWindowComesUpWithItsTitle)
{
    Start();
    NewFromMenu();
    const auto added = [] {
        const qsizetype before = Vhm->PgFormList.size();
        Vhm->MmAddPg->trigger();
        Settle();
        EXPECT_EQ(Vhm->PgFormList.size(), before + 1);
        return HmPage;
    };
    for (int round = 0; round < 2; ++round) {
        THmPage* page = added();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->windowTitle(), TPageLabel::Of(page->PageNo, page->Title));
        EXPECT_FALSE(Vhm->windowTitle().contains(page->windowTitle()));
        const QImage shown = page->grab().toImage();
        const QString title = page->windowTitle();
        page->setWindowTitle(title + QStringLiteral(" "));
        page->setWindowTitle(title);
        Settle();
        EXPECT_EQ(page->grab().toImage(), shown) << "round " << round;
    }
    // A double click on the title bar maximises the window: its title bar answers.
    THmPage* page = HmPage;
    const QPoint title(page->width() / 2, 10);
    QTest::mouseMove(page, title);
    QTest::mousePress(page, Qt::LeftButton, {}, title);
    QTest::mouseRelease(page, Qt::LeftButton, {}, title);
    QTest::mouseDClick(page, Qt::LeftButton, {}, title);
    Settle();
    ASSERT_TRUE(page->isMaximized());
    THmPage* more = added();
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isMaximized());
    EXPECT_TRUE(Vhm->windowTitle().contains(QLatin1Char('[') + more->windowTitle() + QLatin1Char(']')))
        << Vhm->windowTitle().toStdString();
}

// The demo project: an object of page 0 selected, then page 1 opened from the page tree.
TEST_F(PageWindows, PageSwitchByTheTreeShowsTheNewPagesState)
{
    Start(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")));
    ASSERT_FALSE(Vhm->PgDataList.empty());
    ASSERT_GE(Vhm->PgDataList.size(), 2u);
    if (!Vhm->MmTreeView->isChecked())
        Vhm->MmTreeView->trigger();
    if (!Vhm->MmObjInspector->isChecked())
        Vhm->MmObjInspector->trigger();
    Settle();
    ASSERT_TRUE(FrameTreeView);
    auto* inspector = qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow());
    ASSERT_TRUE(inspector);

    THmPage* page0 = HmPage;
    ASSERT_TRUE(page0 && page0->ObjList);
    ASSERT_EQ(page0->PageNo, 0);
    TKivObj* picked = nullptr;
    for (const auto& o : *page0->ObjList)
        if (o->InfoTxt.startsWith(QStringLiteral("Numeric display")) && !picked)
            picked = o.get();
    ASSERT_TRUE(picked) << "no numeric display on page 0";
    const QPoint at(picked->Left + picked->Width / 2, picked->Top + picked->Height / 2);
    QTest::mousePress(page0->Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(page0->Canvas(), Qt::LeftButton, {}, at);
    Settle();
    ASSERT_EQ(page0->SelList.size(), 1u);
    EXPECT_TRUE(Vhm->TbDel->isEnabled());
    EXPECT_TRUE(Vhm->VhmStaBar->PanelText(1).startsWith(QStringLiteral("Numeric display")));
    EXPECT_EQ(inspector->ShownObj, picked);
    // An edit on page 0, so that its undo list is not empty.
    QTest::keyClick(page0->Canvas(), Qt::Key_Right);
    Settle();
    EXPECT_TRUE(Vhm->MmUndo->isEnabled());

    QTreeWidgetItem* item = nullptr;
    QTreeWidgetItem* root = FrameTreeView->PagesRoot();
    ASSERT_TRUE(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).startsWith(QStringLiteral("1:")))
            item = root->child(i);
    ASSERT_TRUE(item);
    QTreeWidget* tree = FrameTreeView->TreeViewPage;
    tree->scrollToItem(item);
    const QPoint on = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, on);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, on);
    Settle(200);

    ASSERT_TRUE(HmPage);
    EXPECT_EQ(HmPage->PageNo, 1);
    EXPECT_TRUE(HmPage->SelList.empty());
    for (QAction* act : {Vhm->TbDel, Vhm->MmDel, Vhm->TbCut, Vhm->MmCut, Vhm->TbCopy, Vhm->MmCopy, Vhm->MmUndo,
                         Vhm->TbUndo})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_FALSE(Vhm->TbFont_Box->isEnabled());
    EXPECT_EQ(Vhm->TbFont_Box->currentIndex(), -1);
    EXPECT_EQ(Vhm->VhmStaBar->PanelText(1), QString());
    EXPECT_EQ(inspector->ShownObj, nullptr);
    Shot("page-switch");

    // Back to page 0 by the tool bar: its own state again, nothing selected after its release.
    Vhm->TbPrePg->trigger();
    Settle();
    EXPECT_EQ(HmPage->PageNo, 0);
    EXPECT_EQ(Vhm->TbDel->isEnabled(), !HmPage->SelList.empty());
    EXPECT_EQ(inspector->ShownObj, HmPage->SelList.size() == 1 ? HmPage->SelList.front() : nullptr);
}

// Where a tool window stands, as the user sees it.
struct TToolPlace {
    bool Shown = false;
    bool Floating = false;
    Qt::DockWidgetArea Area = Qt::NoDockWidgetArea;
    QRect Geometry;
    QString Font;
    bool operator==(const TToolPlace&) const = default;
};

TToolPlace PlaceOf(const QDockWidget* w)
{
    if (!w)
        return {};
    return {w->isVisible(), w->isFloating(), Vhm->dockWidgetArea(const_cast<QDockWidget*>(w)), w->geometry(),
            w->font().toString()};
}

std::ostream& operator<<(std::ostream& os, const TToolPlace& p)
{
    return os << (p.Shown ? "shown " : "hidden ") << (p.Floating ? "floating " : "docked ") << int(p.Area) << ' '
              << p.Geometry.x() << ',' << p.Geometry.y() << ' ' << p.Geometry.width() << 'x' << p.Geometry.height()
              << ' ' << p.Font.toStdString();
}

// The first object of page 0 clicked on, as a user selects it.
// Where the page tree and the inspector stand once they stay put: the inspector's rows for
// a clicked object may widen the docked column a moment later, longer on a loaded machine.
std::pair<TToolPlace, TToolPlace> SteadyToolPlaces()
{
    std::pair<TToolPlace, TToolPlace> last;
    int still = 0;
    WaitUntil([&] {
        const std::pair now{PlaceOf(Vhm->PageTreeWindow()), PlaceOf(Vhm->ObjInspectorWindow())};
        still = now == last ? still + 1 : 0;
        last = now;
        Settle(40);
        return still >= 3;
    });
    return last;
}

TKivObj* ClickFirstObject()
{
    THmPage* page = HmPage;
    if (!page || !page->ObjList || page->ObjList->empty())
        return nullptr;
    TKivObj* o = page->ObjList->front().get();
    const QPoint at(o->Left + o->Width / 2, o->Top + o->Height / 2);
    QTest::mousePress(page->Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(page->Canvas(), Qt::LeftButton, {}, at);
    Settle();
    return page->SelList.size() == 1 ? page->SelList.front() : nullptr;
}

// A project opened over another from the recent files: its page tree and inspector stand
// where new ones would, as large, and show the new project; the inspector has let go of
// the object of the page window that went and follows the new page's selection.
TEST_F(PageWindows, AProjectOpenedOverAnotherHasItsToolWindowsAsNewOnes)
{
    struct TCase {
        const char* Name;
        const char* Loc;
    };
    const TCase cases[] = {
        {"both docked", "[TreeViewPage]\nVisible=1\nLocation=0\nWidth=200\n"
                        "[ObjInspector]\nVisible=1\nLocation=0\nWidth=260\n"},
        {"inspector docked narrower than its rows", "[TreeViewPage]\nVisible=1\nLocation=0\nWidth=200\n"
                                                    "[ObjInspector]\nVisible=1\nLocation=0\nWidth=90\n"},
        {"tree docked, inspector floating", "[TreeViewPage]\nVisible=1\nLocation=0\nWidth=220\n"
                                            "[ObjInspector]\nVisible=1\nLocation=1\nLeft=700\nTop=300\n"
                                            "Width=300\nHeight=380\n"},
        {"both floating", "[TreeViewPage]\nVisible=1\nLocation=1\nLeft=900\nTop=60\nWidth=240\nHeight=500\n"
                          "[ObjInspector]\nVisible=1\nLocation=1\nLeft=40\nTop=200\nWidth=280\nHeight=400\n"},
        {"tree floating, inspector off", "[TreeViewPage]\nVisible=1\nLocation=1\nLeft=900\nTop=60\n"
                                         "Width=240\nHeight=500\n[ObjInspector]\nVisible=0\nLocation=0\n"},
    };
    const QString other = TestEnv::ProjectCopy(QStringLiteral("Old140.kve"));
    // The language file gives the main window and its tool windows a face of its own; a
    // floating window does not take it from the main window by itself.
    const QFont appFont = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(appFont); });
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 13));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            QFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
            ASSERT_TRUE(loc.open(QIODevice::WriteOnly));
            loc.write(c.Loc);
        }
        Start(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")));
        QPointer<QDockWidget> tree = Vhm->PageTreeWindow();
        QPointer<QDockWidget> inspector = Vhm->ObjInspectorWindow();
        ASSERT_TRUE(tree);
        ASSERT_EQ(bool(inspector), Vhm->MmObjInspector->isChecked());
        TKivObj* picked = ClickFirstObject();
        ASSERT_TRUE(picked);
        if (auto* d = qobject_cast<TDlgProp*>(inspector.data())) {
            EXPECT_EQ(d->ShownObj, picked);
        }

        Vhm->AddRecentFile(other);
        Vhm->MmFile1->trigger();
        Settle();
        ASSERT_EQ(Vhm->PrjName, QStringLiteral("Old140"));
        ASSERT_TRUE(HmPage);
        EXPECT_EQ(Vhm->PageTreeWindow(), tree.data());
        EXPECT_EQ(Vhm->ObjInspectorWindow(), inspector.data());
        ASSERT_TRUE(FrameTreeView);
        QTreeWidgetItem* root = FrameTreeView->PagesRoot();
        ASSERT_TRUE(root);
        ASSERT_EQ(size_t(root->childCount()), Vhm->PgDataList.size());
        for (int i = 0; i < root->childCount(); ++i)
            EXPECT_EQ(root->child(i)->text(0), TPageLabel::Of(i, Vhm->PgDataList[size_t(i)]->Title));
        EXPECT_EQ(FrameTreeView->TreeViewPage->currentItem(), root->child(HmPage->PageNo));
        auto* d = qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow());
        if (d) {
            EXPECT_EQ(d->Page(), HmPage);
            EXPECT_EQ(d->ShownObj, nullptr);
            EXPECT_TRUE(d->Grid().Items.empty());
            d->FormActivate();  // reads nothing of the page that went
        }
        const TToolPlace treeKept = PlaceOf(Vhm->PageTreeWindow());
        const TToolPlace inspectorKept = PlaceOf(Vhm->ObjInspectorWindow());
        EXPECT_TRUE(treeKept.Shown);
        picked = ClickFirstObject();
        ASSERT_TRUE(picked);
        if (d) {
            EXPECT_EQ(d->ShownObj, picked);
            EXPECT_FALSE(d->Grid().Items.empty());
        }

        // The same open with tool windows made anew.
        delete Vhm->PageTreeWindow();
        delete Vhm->ObjInspectorWindow();
        Vhm->AddRecentFile(other);
        Vhm->MmFile1->trigger();
        Settle();
        ASSERT_NE(Vhm->PageTreeWindow(), nullptr);
        EXPECT_EQ(PlaceOf(Vhm->PageTreeWindow()), treeKept);
        EXPECT_EQ(PlaceOf(Vhm->ObjInspectorWindow()), inspectorKept);
        FreeAutoForms();
        QCoreApplication::processEvents();
    }

    // Taken down floating, put up docked (their places changed meanwhile): docked as new ones.
    {
        QFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
        ASSERT_TRUE(loc.open(QIODevice::WriteOnly));
        loc.write(cases[3].Loc);
    }
    Start(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")));
    ASSERT_TRUE(Vhm->PageTreeWindow() && Vhm->ObjInspectorWindow());
    ASSERT_TRUE(Vhm->PageTreeWindow()->isFloating());
    Vhm->SaveDockLayout();
    {
        IniFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
        for (const char* section : {"TreeViewPage", "ObjInspector"})
            loc.WriteBool(QLatin1String(section), QStringLiteral("Location"), false);
        ASSERT_TRUE(loc.UpdateFile());
    }
    Vhm->LoadDockLayout();
    Settle();
    const TToolPlace tree = PlaceOf(Vhm->PageTreeWindow()), inspector = PlaceOf(Vhm->ObjInspectorWindow());
    EXPECT_FALSE(tree.Floating);
    EXPECT_EQ(tree.Area, Qt::RightDockWidgetArea);
    EXPECT_FALSE(inspector.Floating);
    delete Vhm->PageTreeWindow();
    delete Vhm->ObjInspectorWindow();
    Vhm->LoadDockLayout();
    Settle();
    EXPECT_EQ(PlaceOf(Vhm->PageTreeWindow()), tree);
    EXPECT_EQ(PlaceOf(Vhm->ObjInspectorWindow()), inspector);
    FreeAutoForms();
    QCoreApplication::processEvents();
}

// A refused project file leaves the open project as it was, its page tree and inspector
// included: they stand where they stood and show it.
TEST_F(PageWindows, ARefusedFileLeavesTheToolWindowsOfTheOpenProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString refused = dir.filePath(QStringLiteral("Short.kve"));
    {
        QFile f(refused);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KIV");
    }
    Start(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")));
    ASSERT_TRUE(Vhm->PageTreeWindow() && Vhm->ObjInspectorWindow());
    TKivObj* picked = ClickFirstObject();
    ASSERT_TRUE(picked);
    const auto [tree, inspector] = SteadyToolPlaces();
    EXPECT_TRUE(tree.Shown);
    const size_t pages = Vhm->PgDataList.size();

    Vhm->AddRecentFile(refused);
    Boxes.clear();
    Vhm->MmFile1->trigger();
    Settle();
    EXPECT_FALSE(Boxes.isEmpty());
    EXPECT_EQ(Vhm->PrjName, QStringLiteral("Demo"));
    EXPECT_EQ(Vhm->PgDataList.size(), pages);
    const auto [treeAfter, inspectorAfter] = SteadyToolPlaces();
    EXPECT_EQ(treeAfter, tree);
    EXPECT_EQ(inspectorAfter, inspector);
    ASSERT_TRUE(FrameTreeView && FrameTreeView->PagesRoot());
    EXPECT_EQ(size_t(FrameTreeView->PagesRoot()->childCount()), pages);
    if (auto* d = qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow())) {
        EXPECT_EQ(d->Page(), HmPage);
        EXPECT_EQ(ClickFirstObject(), d->ShownObj);
    }
}

// What the commands and the named controls of the main window show: on or off, shown or
// hidden, checked or not.
QStringList CommandStates()
{
    QStringList out;
    for (const QAction* a : Vhm->findChildren<QAction*>())
        out << QStringLiteral("%1 %2 %3%4%5").arg(a->objectName(), a->text()).arg(int(a->isEnabled())).arg(int(a->isVisible())).arg(int(a->isChecked()));
    for (const QWidget* w : Vhm->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            out << QStringLiteral("%1 %2%3").arg(w->objectName()).arg(int(w->isEnabled())).arg(int(w->isVisible()));
    out.sort();
    return out;
}

// An open leaves every command as the opened project sets it, whether a project with an
// object selected was open before or none.
TEST_F(PageWindows, AnOpenSetsEveryCommandWhateverWasOpenBefore)
{
    const QString other = TestEnv::ProjectCopy(QStringLiteral("Old140.kve"));
    Start(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")));
    ASSERT_TRUE(ClickFirstObject());
    EXPECT_TRUE(Vhm->TbDel->isEnabled());
    Vhm->AddRecentFile(other);
    Vhm->MmFile1->trigger();
    Settle();
    ASSERT_EQ(Vhm->PrjName, QStringLiteral("Old140"));
    const QStringList overAProject = CommandStates();

    Vhm->MmClosePrj->trigger();
    Settle();
    ASSERT_TRUE(Vhm->PgDataList.empty());
    Vhm->AddRecentFile(other);
    Vhm->MmFile1->trigger();
    Settle();
    ASSERT_EQ(Vhm->PrjName, QStringLiteral("Old140"));
    EXPECT_EQ(CommandStates(), overAProject);
}

// A transfer holds the command menus and tool bars until it ends, through the main
// window's activation, and the progress window says what it waits for.
TEST_F(PageWindows, TransferHoldsTheMenusAndSaysWhatItWaitsFor)
{
    Start();
    NewFromMenu();
    ASSERT_FALSE(Vhm->PgFormList.isEmpty());
    const QList<QAction*> menus = {Vhm->Mmfile, Vhm->MmEdit, Vhm->MmView, Vhm->MmCompile, Vhm->MmEle,
                                   Vhm->MmPageSet, Vhm->MmGlobalSet, Vhm->MmCom, Vhm->MmSetting};
    auto* bar = new TComProgBar(Vhm, Vhm->ProgressHeld());
    ComProgBar = bar;
    bar->show();
    Settle();
    auto expectHeld = [&](const char* when) {
        for (QAction* act : menus)
            EXPECT_FALSE(act->isEnabled()) << when << ": " << act->objectName().toStdString();
        for (QToolBar* tb : {Vhm->EditToolBar, Vhm->ObjToolBar, Vhm->GeomToolBar})
            EXPECT_FALSE(tb->isEnabled()) << when << ": " << tb->objectName().toStdString();
        EXPECT_TRUE(Vhm->MmReadMe->isEnabled()) << when;
    };
    expectHeld("shown");
    // The main window activated again (the user clicks it) and a page window activated.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Vhm, &activate);
    Vhm->FormActivate(Vhm);
    expectHeld("main window activated");
    Vhm->PgFormList[0]->FormActivate(Vhm->PgFormList[0]);
    expectHeld("page activated");
    bar->close();
    ComProgBar = nullptr;
    Settle();
    Vhm->FormActivate(Vhm);
    for (QAction* act : menus)
        EXPECT_TRUE(act->isEnabled()) << "after: " << act->objectName().toStdString();
}

// An upload that finds no panel: the progress window names what it waits for from the
// start; the menus stay held until the time-out ends it, and the emptied project leaves
// the title without a name.
TEST_F(PageWindows, UploadWaitShowsItsTextAndHoldsTheMenus)
{
    TPtyPair pty(true);
    ASSERT_TRUE(pty.Ok());
    const QByteArray oldPorts = qgetenv("KIVEDIT_PORTS");
    qputenv("KIVEDIT_PORTS", pty.SlavePath().toUtf8());
    const int oldWait = TVhm::ModemWaitMs;
    TVhm::ModemWaitMs = 20;
    const TLinkTimes oldTimes = TVhm::LinkTimes;
    TVhm::LinkTimes = TLinkTimes{400, 0};
    Start();
    NewFromMenu();
    ASSERT_TRUE(Vhm->windowTitle().startsWith(Vhm->PrjName + QStringLiteral(" - ")));
    Vhm->ComPortNo = TPortList::NumberOf(pty.SlavePath());
    ASSERT_GT(Vhm->ComPortNo, 0);

    Vhm->MmComRead->trigger();
    ASSERT_TRUE(ComProgBar);
    EXPECT_TRUE(ComProgBar->Ratio_Lab->text().contains(pty.SlavePath().section(u'/', -1)))
        << ComProgBar->Ratio_Lab->text().toStdString();
    EXPECT_EQ(ComProgBar->ComBar->maximum(), 0) << "a busy bar while nothing moves";
    ComProgBar->grab().save(Shots() + QStringLiteral("upload-wait-") + QGuiApplication::platformName()
                            + QStringLiteral(".png"));
    EXPECT_FALSE(Vhm->Mmfile->isEnabled());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Vhm, &activate);
    EXPECT_FALSE(Vhm->Mmfile->isEnabled());
    EXPECT_FALSE(Vhm->MmSetting->isEnabled());
    QElapsedTimer t;
    t.start();
    while (ComProgBar && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(ComProgBar);
    EXPECT_TRUE(Vhm->Mmfile->isEnabled());
    EXPECT_TRUE(Vhm->PgDataList.empty());
    EXPECT_EQ(Vhm->windowTitle(), Vhm->AppTitle);

    TVhm::LinkTimes = oldTimes;
    TVhm::ModemWaitMs = oldWait;
    qputenv("KIVEDIT_PORTS", oldPorts);
}

// A recent file that no longer exists empties the project: the title loses its name.
TEST_F(PageWindows, MissingRecentFileLeavesTheTitleWithoutAProject)
{
    Start();
    NewFromMenu();
    ASSERT_TRUE(Vhm->windowTitle().startsWith(Vhm->PrjName + QStringLiteral(" - ")));
    Vhm->AddRecentFile(AppFolders::UserFile(QStringLiteral("gone/Missing.kve")));
    Vhm->MmFile1->trigger();
    Settle();
    EXPECT_TRUE(Vhm->PgDataList.empty());
    EXPECT_EQ(Vhm->windowTitle(), Vhm->AppTitle);
}

// Help (F1) shows the guide of the language in the editor's help window; Russian reads English.
TEST_F(PageWindows, HelpShowsTheGuideOfTheLanguage)
{
    Start();
    EXPECT_EQ(Vhm->KveHelp->shortcut(), QKeySequence(Qt::Key_F1));
    struct TCase {
        int Lang;
        const char* File;
        const char* Heading;
    };
    for (const TCase& c : {TCase{2, "KivEditor160_EN.chm", "KivEditor user guide"},
                           TCase{0, "KivEditor160_TC.chm", "KivEditor 使用說明"},
                           TCase{1, "KivEditor160_SC.chm", "KivEditor 使用说明"},
                           TCase{3, "KivEditor160_EN.chm", "KivEditor user guide"}}) {
        SCOPED_TRACE(c.Lang);
        Vhm->LangIndex = c.Lang;
        Vhm->KveHelp->trigger();
        Settle();
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
        auto* wnd = Vhm->findChild<THelpWnd*>();
        ASSERT_TRUE(wnd);
        EXPECT_TRUE(wnd->isVisible());
        EXPECT_TRUE(wnd->ShownFile().endsWith(QLatin1String(c.File)));
        EXPECT_TRUE(wnd->HelpText->toPlainText().contains(QString::fromUtf8(c.Heading)));
        EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(QRect(QPoint(), wnd->frameGeometry().size())));
        if (c.Lang == 2) {
            // Its contents lead to the sections.
            wnd->HelpText->scrollToAnchor(QStringLiteral("compile"));
            wnd->grab().save(Shots() + QStringLiteral("help-") + QGuiApplication::platformName()
                             + QStringLiteral(".png"));
        }
        EXPECT_EQ(Vhm->findChildren<THelpWnd*>().size(), 1);
    }
    // The change log is a PDF of the program folder, opened by the desktop.
    Vhm->LangIndex = 2;
    Vhm->Change1->trigger();
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].endsWith(QStringLiteral("KivEditor160_change_EN.pdf")));
    QFile pdf(Opened[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// An open guide follows a language switch as every window does: the new language's guide
// under its own title, not the old one under the bare program name.
TEST_F(PageWindows, HelpFollowsTheLanguageSwitch)
{
    Start();
    Vhm->MmLangChtClick(Vhm->MmLangEng);
    Vhm->KveHelp->trigger();
    Settle();
    QPointer<THelpWnd> wnd = Vhm->findChild<THelpWnd*>();
    ASSERT_TRUE(wnd);
    const QString english = wnd->windowTitle();
    for (QAction* lang : {Vhm->MmLangCht, Vhm->MmLangChs, Vhm->MmLangEng}) {
        SCOPED_TRACE(Tag(lang));
        Vhm->MmLangChtClick(lang);
        Settle();
        ASSERT_TRUE(wnd);
        EXPECT_TRUE(wnd->ShownFile().endsWith(TDocOpener::HelpFile(Tag(lang)))) << wnd->ShownFile().toStdString();
        EXPECT_EQ(wnd->windowTitle(), wnd->HelpText->documentTitle());
        EXPECT_FALSE(wnd->windowTitle().isEmpty());
        EXPECT_NE(wnd->windowTitle(), QStringLiteral("KivEditor"));
    }
    EXPECT_EQ(wnd->windowTitle(), english);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}

// Choosing the language already shown loads nothing again: a caption set since stays (the
// next switch does set it).
TEST_F(PageWindows, SameLanguageChoiceLeavesTextsAlone)
{
    Start();
    Vhm->MmLangChtClick(Vhm->MmLangEng);
    const QString help = Vhm->KveHelp->text();
    Vhm->KveHelp->setText(QStringLiteral("marker"));
    Vhm->MmLangChtClick(Vhm->MmLangEng);
    EXPECT_EQ(Vhm->KveHelp->text(), QStringLiteral("marker"));
    EXPECT_TRUE(Vhm->MmLangEng->isChecked());
    Vhm->MmLangChtClick(Vhm->MmLangCht);
    EXPECT_NE(Vhm->KveHelp->text(), QStringLiteral("marker"));
    Vhm->MmLangChtClick(Vhm->MmLangEng);
    EXPECT_EQ(Vhm->KveHelp->text(), help);
}

// The drive-parameter controller brings its tool button at once, and takes it away again.
TEST_F(PageWindows, DriveParameterButtonFollowsThePlcType)
{
    Start();
    NewFromMenu();
    ASSERT_TRUE(DevInfo);
    EXPECT_FALSE(Vhm->TbQuickKey->isVisible());
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
        return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    for (int code : {200, 3}) {
        SCOPED_TRACE(code);
        int shown = -1;
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* dlg = qobject_cast<TFrmPLCAddrMap*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            shown = dlg->CB_PLCType->findText(
                DevInfo->MachineNames.value(DevInfo->MachineKeys.indexOf(QStringLiteral("M%1").arg(code))));
            dlg->CB_PLCType->setCurrentIndex(shown);
            dlg->BtnOK->click();
            return d.result();
        });
        Vhm->MmPLCSet->trigger();
        Settle();
        ASSERT_GE(shown, 0);
        EXPECT_EQ(Vhm->PlcType, code);
        EXPECT_EQ(Vhm->TbQuickKey->isVisible(), code == 200);
    }
}

}
