// The page tree and the inspector where a user expects them: docked at the right on a new
// settings folder, a saved layout back as saved at every start and open, floating ones
// above the main window and on the screen, and the View commands that always show them.
// These run offscreen and again under a virtual X display (test "user_windows_on_x11").
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/ui/UiSeams.h"
#include "print/TPagePropList.h"
#include "print/TSaveAsDlg.h"
#include "shell/TDocOpener.h"
#include "shell/TVhm.h"
#include "shell/TVhmListings.h"
#include "shell/WinMain.h"
#include "support/TestEnv.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

void WriteUserFile(const char* name, const QByteArray& text)
{
    QFile f(AppFolders::UserFile(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QRect Avail()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A floating tool window the user can see: on the screen and kept above the main window.
void ExpectFloatingOnScreen(QDockWidget* w, const char* what)
{
    ASSERT_TRUE(w) << what;
    EXPECT_TRUE(w->isVisible()) << what;
    EXPECT_TRUE(w->isFloating()) << what;
    EXPECT_TRUE(Avail().contains(w->frameGeometry()))
        << what << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " on "
        << Avail().x() << "," << Avail().y() << " " << Avail().width() << "x" << Avail().height();
    ASSERT_TRUE(w->windowHandle()) << what;
    EXPECT_EQ(w->windowHandle()->transientParent(), Vhm->windowHandle()) << what;
}

class UserWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Project(); });
    }
    void TearDown() override
    {
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
    }
    QString Project() const { return Dir.filePath(QStringLiteral("Demo.kve")); }
    static void Start(const QString& cmdLine = QString())
    {
        StartUp(cmdLine, 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        Settle(150);
    }
    static void Stop()
    {
        Vhm->close();
        FreeAutoForms();
        QCoreApplication::processEvents();
    }
    QTemporaryDir Dir;
    QStringList Boxes;
};

struct TLayout {
    const char* Name;
    QByteArray LocIni;  // the user's Loc.ini before the start; empty: none
    bool Floating;
    bool TreeOnTop;
    int TreeHeight, InspectorHeight;  // saved heights of docked windows; 0: not saved
};

QByteArray Docked(int treeTop, int treeHeight, int inspectorTop, int inspectorHeight)
{
    return QStringLiteral("[TreeViewPage]\r\nVisible=1\r\nLocation=0\r\nLeft=500\r\nTop=%1\r\nWidth=250\r\nHeight=%2\r\n"
                          "[ObjInspector]\r\nVisible=1\r\nLocation=0\r\nLeft=500\r\nTop=%3\r\nWidth=250\r\nHeight=%4\r\n")
        .arg(treeTop)
        .arg(treeHeight)
        .arg(inspectorTop)
        .arg(inspectorHeight)
        .toLatin1();
}

const QByteArray FloatingBoth =
    "[TreeViewPage]\r\nVisible=1\r\nLocation=1\r\nLeft=40\r\nTop=60\r\nWidth=220\r\nHeight=260\r\n"
    "[ObjInspector]\r\nVisible=1\r\nLocation=1\r\nLeft=-3000\r\nTop=90\r\nWidth=240\r\nHeight=300\r\n";

// Where both windows are after a start and each open, and what Loc.ini then holds.
void CheckLayout(const TLayout& c, const char* when)
{
    SCOPED_TRACE(std::string(c.Name) + ", " + when);
    QDockWidget* tree = Vhm->PageTreeWindow();
    QDockWidget* inspector = Vhm->ObjInspectorWindow();
    ASSERT_TRUE(tree);
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(Vhm->MmTreeView->isChecked());
    EXPECT_TRUE(Vhm->MmObjInspector->isChecked());
    if (c.Floating) {
        ExpectFloatingOnScreen(tree, "tree");
        ExpectFloatingOnScreen(inspector, "inspector");
        return;
    }
    for (QDockWidget* w : {tree, inspector}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isFloating());
        EXPECT_EQ(Vhm->dockWidgetArea(w), Qt::RightDockWidgetArea);
        // At the right of the pages, not over the menus or the tool bars.
        EXPECT_GT(w->x(), Vhm->centralWidget()->x() + Vhm->centralWidget()->width() - 1);
        EXPECT_GE(w->y(), Vhm->centralWidget()->y());
    }
    QDockWidget* upper = c.TreeOnTop ? tree : inspector;
    QDockWidget* lower = c.TreeOnTop ? inspector : tree;
    EXPECT_LT(upper->geometry().bottom(), lower->y());
    EXPECT_FALSE(upper->geometry().intersects(lower->geometry()));
    const int upperHeight = c.TreeOnTop ? c.TreeHeight : c.InspectorHeight;
    const int lowerHeight = c.TreeOnTop ? c.InspectorHeight : c.TreeHeight;
    if (upperHeight > 0) {
        EXPECT_NEAR(upper->height(), upperHeight, 12);
        EXPECT_NEAR(lower->height(), lowerHeight, 12);
    } else {
        // The default: the tree a third, the inspector the rest.
        EXPECT_GT(lower->height(), upper->height());
        EXPECT_GT(upper->height(), 80);
    }
}

}

TEST_F(UserWindows, ToolWindowLayoutsComeBackAtEveryStartAndOpen)
{
    const TLayout cases[] = {
        {"new settings folder", QByteArray(), false, true, 0, 0},
        {"Kve.ini only, Loc.ini of tool bars", "[ToolBar1]\r\nVisible=1\r\nLocation=0\r\nLeft=0\r\nTop=0\r\n", false, true, 0, 0},
        {"saved docked", Docked(144, 180, 330, 260), false, true, 180, 260},
        {"saved docked, inspector on top", Docked(400, 200, 144, 240), false, false, 200, 240},
        {"saved floating, one off screen", FloatingBoth, true, true, 0, 0},
    };
    for (const TLayout& c : cases) {
        for (bool cmdLine : {true, false}) {
            SCOPED_TRACE(cmdLine ? "command line" : "File > Open");
            QFile::remove(AppFolders::UserFile(QStringLiteral("Loc.ini")));
            if (!c.LocIni.isEmpty())
                WriteUserFile("Loc.ini", c.LocIni);
            Start(cmdLine ? Project() : QString());
            if (!cmdLine) {
                Vhm->TbOpenClick(Vhm->MmOpen);
                Settle(100);
            }
            ASSERT_FALSE(Vhm->PgFormList.isEmpty());
            CheckLayout(c, "first");
            // Opening again keeps what is shown, sizes included.
            for (int round = 0; round < 2; ++round) {
                Vhm->TbOpenClick(Vhm->MmOpen);
                Settle(100);
                CheckLayout(c, "after File > Open");
            }
            Stop();
            // Loc.ini now holds what was shown: a start gives it back.
            const IniFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
            EXPECT_EQ(loc.ReadBool("TreeViewPage", "Location", true), c.Floating);
            Start(Project());
            CheckLayout(c, "after a restart");
            Stop();
        }
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}

// Unticked and ticked again, before and after a restart: the window shows every time.
TEST_F(UserWindows, ViewCommandsShowTheirWindowEveryTime)
{
    struct TItem {
        QAction* TVhm::*Item;
        QDockWidget* (TVhm::*Window)() const;
        void (TVhm::*Click)(QObject*);
    };
    for (const TItem& t : {TItem{&TVhm::MmTreeView, &TVhm::PageTreeWindow, &TVhm::MmTreeViewClick},
                           TItem{&TVhm::MmObjInspector, &TVhm::ObjInspectorWindow, &TVhm::MmObjInspectorClick}}) {
        for (const char* loc : {"", "docked", "floating"}) {
            SCOPED_TRACE(loc);
            QFile::remove(AppFolders::UserFile(QStringLiteral("Loc.ini")));
            if (QByteArray(loc) == "docked")
                WriteUserFile("Loc.ini", Docked(144, 180, 330, 260));
            else if (QByteArray(loc) == "floating")
                WriteUserFile("Loc.ini", FloatingBoth);
            Start(Project());
            QAction* item = Vhm->*t.Item;
            ASSERT_TRUE(item->isChecked());
            for (int round = 0; round < 3; ++round) {
                (Vhm->*t.Click)(item);
                EXPECT_FALSE(item->isChecked());
                EXPECT_FALSE((Vhm->*t.Window)());
                (Vhm->*t.Click)(item);
                Settle();
                EXPECT_TRUE(item->isChecked());
                ASSERT_TRUE((Vhm->*t.Window)());
                EXPECT_TRUE((Vhm->*t.Window)()->isVisible()) << round;
            }
            // Hidden at exit: hidden after the next start, and shown when ticked.
            (Vhm->*t.Click)(item);
            Stop();
            Start(Project());
            item = Vhm->*t.Item;
            EXPECT_FALSE(item->isChecked());
            EXPECT_FALSE((Vhm->*t.Window)());
            (Vhm->*t.Click)(item);
            Settle();
            ASSERT_TRUE((Vhm->*t.Window)());
            EXPECT_TRUE((Vhm->*t.Window)()->isVisible());
            if (QByteArray(loc) == "floating")
                ExpectFloatingOnScreen((Vhm->*t.Window)(), "ticked");
            Stop();
        }
    }
}

// A window that started maximised from its settings is restored onto the screen, and the
// settings keep the size it is restored to.
TEST_F(UserWindows, RestoredWindowLiesOnScreen)
{
    const QRect avail = Avail();
    WriteUserFile("Kve.ini", QStringLiteral("[Version]=150\r\n[COM]=1\r\n[Baud]=9600\r\n[WindowState]=2\r\n"
                                            "[Width]=%1\r\n[Height]=%2\r\n[Path]=\r\n[BmpPath]=\r\n[Files]=0\r\n")
                                 .arg(avail.width())
                                 .arg(avail.height() - 19)
                                 .toLatin1());
    Start();
    EXPECT_TRUE(Vhm->isMaximized());
    Vhm->showNormal();
    Settle(150);
    // Placed after the window system's resize: a loaded machine may take longer.
    WaitUntil([&] { return avail.contains(Vhm->frameGeometry()); });
    EXPECT_FALSE(Vhm->isMaximized());
    EXPECT_TRUE(avail.contains(Vhm->frameGeometry()))
        << Vhm->x() << "," << Vhm->y() << " " << Vhm->width() << "x" << Vhm->height() << " on " << avail.x() << ","
        << avail.y() << " " << avail.width() << "x" << avail.height();
    Vhm->showMaximized();
    Settle(150);
    const QSize normal = Vhm->normalGeometry().size();
    Stop();
    QFile kve(AppFolders::UserFile("Kve.ini"));
    ASSERT_TRUE(kve.open(QIODevice::ReadOnly));
    const QByteArray text = kve.readAll();
    EXPECT_TRUE(text.contains("[Width]=" + QByteArray::number(normal.width()) + "\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("[WindowState]=2")) << text.constData();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 OpenLimitMs = 4000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr qint64 OpenLimitMs = 4000;
#else
constexpr qint64 OpenLimitMs = 1000;
#endif
#else
constexpr qint64 OpenLimitMs = 1000;
#endif

// Loc.ini from outside: a tool window of any size and place is shown at most as large as
// the screen, on it, at once, and written back so.
TEST(LocIniSaveFaults, ToolWindowPlacesAreBoundToTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TestEnv::CopyDemo(dir.path()));
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::No; });
    struct TCase {
        const char* Name;
        int Left, Top, Width, Height;
    };
    for (const TCase& c : {TCase{"huge", -1910, -2508, 100000, 100000}, TCase{"int extremes", INT_MIN, INT_MAX, INT_MAX, INT_MAX},
                           TCase{"negative size", 5000, 5000, -40, -7}}) {
        SCOPED_TRACE(c.Name);
        QFile::remove(AppFolders::UserFile(QStringLiteral("Kve.ini")));
        WriteUserFile("Loc.ini", QStringLiteral("[TreeViewPage]\r\nVisible=1\r\nLocation=1\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n"
                                                "[ObjInspector]\r\nVisible=1\r\nLocation=0\r\nLeft=0\r\nTop=0\r\nWidth=%3\r\nHeight=%4\r\n"
                                                "[ToolBar2]\r\nVisible=1\r\nLocation=1\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                                     .arg(c.Left)
                                     .arg(c.Top)
                                     .arg(c.Width)
                                     .arg(c.Height)
                                     .toLatin1());
        QElapsedTimer t;
        t.start();
        StartUp(dir.filePath(QStringLiteral("Demo.kve")), 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        EXPECT_LT(t.elapsed(), 5000);
        Settle(100);
        const QRect avail = Avail();
        QDockWidget* tree = Vhm->PageTreeWindow();
        ExpectFloatingOnScreen(tree, "tree");
        QDockWidget* inspector = Vhm->ObjInspectorWindow();
        ASSERT_TRUE(inspector);
        EXPECT_LE(inspector->width(), avail.width());
        EXPECT_LE(Vhm->ObjToolBar->width(), avail.width());
        // An open with this Loc.ini answers within a second (more under the sanitizers).
        UiSeams::SetFileHook([&](const UiSeams::TFileCall&) { return dir.filePath(QStringLiteral("Demo.kve")); });
        t.restart();
        Vhm->TbOpenClick(Vhm->MmOpen);
        Settle(0);
        EXPECT_LT(t.elapsed(), OpenLimitMs);
        ExpectFloatingOnScreen(Vhm->PageTreeWindow(), "tree after File > Open");
        Vhm->close();
        FreeAutoForms();
        QCoreApplication::processEvents();
        const IniFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
        const QRect saved(loc.ReadInteger("TreeViewPage", "Left", 0), loc.ReadInteger("TreeViewPage", "Top", 0),
                          loc.ReadInteger("TreeViewPage", "Width", 0), loc.ReadInteger("TreeViewPage", "Height", 0));
        EXPECT_TRUE(avail.contains(saved)) << saved.x() << "," << saved.y() << " " << saved.width() << "x" << saved.height();
        EXPECT_LE(loc.ReadInteger("ObjInspector", "Width", 0), avail.width());
        EXPECT_LE(loc.ReadInteger("ToolBar2", "Width", 0), avail.width());
    }
    UiSeams::ResetHooks();
}

// A document the desktop cannot open (no PDF viewer, no launcher): the user is told so,
// with the file's full path, for the change log and for a saved text export alike.
TEST_F(UserWindows, DocumentOpenerNamesTheFileItCannotOpen)
{
    QList<QUrl> asked;
    TDocOpener::SetHook([&](const QUrl& url) {
        asked << url;
        return false;
    });
    Start();
    struct TCase {
        const char* Name;
        std::function<void()> Open;
        QString File;
    };
    const QString text = Dir.filePath(QStringLiteral("Listing.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    const TCase cases[] = {
        {"change log", [] { Vhm->Change1Click(Vhm->Change1); },
         TDocOpener::FindInstalled(TDocOpener::ChangeLogFile(Vhm->LangIndex))},
        {"text export", [&] { TDocOpener::Open(QUrl::fromLocalFile(text)); }, text},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.File.isEmpty());
        Boxes.clear();
        asked.clear();
        c.Open();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].toLocalFile(), c.File);
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_EQ(Boxes[0], TDocOpener::CannotOpenText(c.File));
        EXPECT_TRUE(Boxes[0].contains(QDir::toNativeSeparators(QFileInfo(c.File).absoluteFilePath())));
    }
    // Opened: nothing to say.
    TDocOpener::SetHook([](const QUrl&) { return true; });
    Boxes.clear();
    Vhm->Change1Click(Vhm->Change1);
    EXPECT_TRUE(Boxes.isEmpty());
    TDocOpener::SetHook(nullptr);
}

// Each file dialog starts in the folder last used for its kind of file, before and after
// a restart, else in the documents folder; never in the program folder.
TEST_F(UserWindows, FileDialogsStartWhereTheUserLastWas)
{
    QFile::remove(AppFolders::UserFile(QStringLiteral("Folders.ini")));
    TDocOpener::SetHook([](const QUrl&) { return true; });
    QStringList starts;
    QString answer;
    Start(Project());
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        starts << c.Dir;
        return answer;
    });
    struct TCase {
        const char* Name;
        std::function<void()> Run;
        const char* File;
    };
    const TCase cases[] = {
        {"page text", [] { Vhm->MmPage1SaveClick(Vhm->MmPage1Save); }, "text/Page.txt"},
        {"page picture", [] { Vhm->MmImageToFileClick(Vhm->MmImageToFile); }, "pictures/Page.bmp"},
        {"listing export",
         [] {
             TPagePropList list(PagePropEnv(*Vhm));
             TSaveAsDlg dlg(Vhm, list);
             dlg.SetFormat(TSaveAsDlg::TextFile);
             dlg.OKBtnClick(nullptr);
         },
         "lists/Demo.txt"},
    };
    // A dialog starts at a folder, or at a file name in it.
    auto In = [](const QString& start, const QString& folder) {
        return start == folder || start.startsWith(folder + u'/');
    };
    const QString app = QDir::cleanPath(Vhm->AppDir);
    const QString docs = AppFolders::DocumentsDir();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Dir.filePath(QLatin1String(c.File));
        QDir().mkpath(QFileInfo(file).absolutePath());
        answer.clear();
        starts.clear();
        c.Run();
        ASSERT_EQ(starts.size(), 1);
        EXPECT_TRUE(starts[0].startsWith(docs)) << starts[0].toStdString();
        EXPECT_FALSE(starts[0].startsWith(app)) << starts[0].toStdString();
        answer = file;
        c.Run();
        EXPECT_TRUE(QFileInfo::exists(file));
        answer.clear();
        starts.clear();
        c.Run();
        ASSERT_EQ(starts.size(), 1);
        EXPECT_TRUE(In(starts[0], QFileInfo(file).absolutePath())) << starts[0].toStdString();
    }
    Stop();
    Start(Project());
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " after a restart");
        starts.clear();
        c.Run();
        ASSERT_EQ(starts.size(), 1);
        EXPECT_TRUE(In(starts[0], QFileInfo(Dir.filePath(QLatin1String(c.File))).absolutePath()))
            << starts[0].toStdString();
    }
    // File > New proposes the folder projects were last opened from.
    EXPECT_EQ(Vhm->PrjFolder(), QDir::cleanPath(Dir.path()));
    TDocOpener::SetHook(nullptr);
}

namespace {
// The window's map state as the X server holds it ("IsViewable", "IsUnMapped"); empty off X,
// where Qt's own state is all there is.
QString XMapState(QWidget* w)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
    if (!p.waitForFinished(3000))
        return QStringLiteral("no answer");
    static const QRegularExpression state(QStringLiteral("Map State:\\s*(\\w+)"));
    const QRegularExpressionMatch m = state.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("unknown");
}
}

// Both tool windows saved floating, the project on the command line, many starts: each time
// both are on screen, as the window system has them, not only as Qt believes. Under a window
// manager (test "tool_windows_under_wm") this is where a window put up before its owner was
// lost now and then.
TEST_F(UserWindows, FloatingToolWindowsShowAtEveryStartAsUserSet)
{
    const QByteArray floating =
        "[TreeViewPage]\r\nVisible=1\r\nLocation=1\r\nLeft=900\r\nTop=80\r\nWidth=220\r\nHeight=260\r\n"
        "[ObjInspector]\r\nVisible=1\r\nLocation=1\r\nLeft=1000\r\nTop=360\r\nWidth=300\r\nHeight=340\r\n";
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    const int starts = onX ? 15 : 3;
    for (int i = 0; i < starts; ++i) {
        SCOPED_TRACE(i);
        WriteUserFile("Loc.ini", floating);
        Start(Project());
        for (QDockWidget* w : {Vhm->PageTreeWindow(), Vhm->ObjInspectorWindow()}) {
            ASSERT_TRUE(w);
            const char* what = w == Vhm->PageTreeWindow() ? "tree" : "inspector";
            QString state;
            EXPECT_TRUE(WaitUntil([&] {
                state = XMapState(w);
                return w->isVisible() && (state.isEmpty() || state == QLatin1String("IsViewable"));
            }, 3000)) << what << " " << state.toStdString();
            ExpectFloatingOnScreen(w, what);
        }
        EXPECT_TRUE(Vhm->MmTreeView->isChecked());
        EXPECT_TRUE(Vhm->MmObjInspector->isChecked());
        Stop();
        const IniFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
        for (const char* section : {"TreeViewPage", "ObjInspector"}) {
            EXPECT_TRUE(loc.ReadBool(QLatin1String(section), QStringLiteral("Location"), false)) << section;
            EXPECT_TRUE(loc.ReadBool(QLatin1String(section), QStringLiteral("Visible"), false)) << section;
        }
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}
