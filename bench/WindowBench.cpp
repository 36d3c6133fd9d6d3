// What a user meets in the shown main window, started as the program starts with a project of
// 255 pages of the largest model on its command line, the first 16 holding 255 objects of
// every type, the others what the panel's memory leaves, all differing from each other: choosing a page in the page tree, a paste of
// 255 objects, a click that selects one object and shows it in the inspector, each with
// every paint it brings (page windows, frames, tree, inspector and status bar); the page
// property listing with all data, the first of the process, then later ones; and Compile
// All from the tool bar. Goals: 8 ms for a page switch or a paste, 2 ms for a selection,
// 250 ms for a listing, 80 ms for Compile All.
//
// The same actions as a user does them (BM_User*): on the X platform, when a display is
// there, mouse and key events made by the X server (its test extension's fake input), read
// by the window system's thread and seen by the window manager, each round counted until
// the window has been quiet for a quarter of a second, as the real window pays it (with
// KIV_WINDOWBENCH_QTEST, or offscreen, the test library's events through the window
// system's entry instead, counted until they are handled); a page chosen by a click on its
// node in the tree, a first visit as well as a revisit; a message box that comes up counted
// until it is up and idle (painted, offscreen) and then closed by the Enter key. Their CPU
// time is the process's, every thread's; the platform is named in the output. Goals: 2 ms for a selection, 8 ms for a paste until its
// box is up, 8 ms for a page chosen in the tree, first visit (until its box) or revisit.
//
// The project file is written by a child run of this program, so that nothing the
// measured process does before it has warmed what the first listing meets.
//
// With KIV_WINDOWBENCH_BARE it shows a bare window of the toolkit instead (none of the
// editor's code): what a pointer move and a box cost any window here, for the real-window
// driver to set beside the editor's. "none": the move paints nothing; "fill": a status
// panel's ground is painted again; "text": a status panel shows the pointer's place, as a
// label; "box": a click on the page shows a message box, the same one at each click. In
// "text", a click also shows its place in the label.
#define QTEST_QPA_MOUSE_HANDLING  // QTest mouse events enter through the window, as a user's do
#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"
#include "pages/TPgListFrm.h"
#include "project/TSysBlockWriter.h"
#include "appui/ShowMsg.h"
#include "print/TShowPagePropDlg.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QTableView>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <functional>
#include <set>
#include <tuple>
#if defined(KIV_X_INPUT)
#include "bench/XInput.h"

#include <QAbstractNativeEventFilter>
#endif
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

constexpr int Pages = 255;
constexpr int FullPages = 16;  // pages of 255 objects; the project fills the panel's memory
const char* const MakeVar = "KIV_WINDOWBENCH_MAKE";
const char* const BareVar = "KIV_WINDOWBENCH_BARE";

// The bare window's page: the pointer's moves tracked, nothing of its own painted.
class TBarePage final : public QWidget {
public:
    TBarePage(std::function<void(QPoint)> moved, std::function<void(QPoint)> clicked)
        : FMoved(std::move(moved)), FClicked(std::move(clicked))
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override { FMoved(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { FClicked(e->position().toPoint()); }
    void paintEvent(QPaintEvent*) override {}

private:
    std::function<void(QPoint)> FMoved;
    std::function<void(QPoint)> FClicked;
};

// A panel that paints its ground alone.
class TBareGround final : public QWidget {
protected:
    void paintEvent(QPaintEvent* e) override { QPainter(this).fillRect(e->rect(), palette().window()); }
};

int BareWindow(const QString& kind)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window: ") + kind);
    auto* label = new QLabel(QStringLiteral("X: 0 , Y: 0"));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setFixedSize(150, label->sizeHint().height());
    auto* ground = new TBareGround;
    ground->setFixedSize(label->size());
    QWidget* panel = kind == QStringLiteral("fill") ? static_cast<QWidget*>(ground) : label;
    window.statusBar()->addWidget(panel);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bare box"),
                    QStringLiteral("The panel's object limit has been reached. Remove objects or settings "
                                   "before adding new ones."),
                    QMessageBox::Ok, &window);
    window.setCentralWidget(new TBarePage(
        [&](QPoint at) {
            if (kind == QStringLiteral("text"))
                label->setText(QStringLiteral("X: %1 , Y: %2").arg(at.x()).arg(at.y()));
            else if (kind == QStringLiteral("fill"))
                ground->update();
        },
        [&](QPoint at) {
            if (kind == QStringLiteral("box"))
                box.exec();
            else if (kind == QStringLiteral("text"))
                label->setText(QStringLiteral("Click: %1 , %2").arg(at.x()).arg(at.y()));
        }));
    window.resize(800, 600);
    window.move(0, 0);
    window.show();
    return QApplication::exec();
}

// The child run: the project written to the path given, then the child ends.
int MakeProject(const QString& file)
{
    UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
    auto* vhm = new TVhm;
    vhm->PrjName = QFileInfo(file).completeBaseName();
    BenchPages::UseModel(BenchPages::LargeModel);
    // A controller of the model's machine list, as a new project gets one: the project opens
    // without a box about itself.
    if (const auto dev = TVhm::MakeDevInfo(0, BenchPages::LargeModel, false); !dev->MachineKeys.isEmpty()) {
        vhm->PlcType = dev->MachineKeys.front().mid(1).toInt();
        DevInfo->LoadDevTable(vhm->PlcType);
    }
    // The first pages full, the others cut to what memory is left (nearly all of it).
    const qint64 free = TPageEnv::FromProject().ImageCapacity() - TSysBlockWriter::SysToImage(vhm->Prj).size();
    qint64 left = qint64(double(free) * 0.98);
    vhm->PgDataList.clear();
    for (int i = 0; i < Pages; ++i) {
        auto entry = std::make_unique<PgDataStr>();
        entry->Title = QStringLiteral("Page %1").arg(i);
        const QByteArray page = BenchPages::MixedPage(i * DevInfo->ObjNumber);
        entry->PgData = i < FullPages ? page : BenchPages::Cut(page, left / (Pages - i));
        left -= entry->PgData.size();
        vhm->PgDataList.push_back(std::move(entry));
    }
    vhm->EditMode = 3;
    vhm->SaveDlg.FileName = file;
    // Save writes the project into its folder: the one given here.
    vhm->OpenDlg.InitialDir = QFileInfo(file).absolutePath();
    vhm->HasFileName = true;
    vhm->Modified = true;
    vhm->TbSaveClick(vhm);
    return QFileInfo(file).isFile() && !vhm->Modified ? 0 : 1;
}

// With KIV_WINDOWBENCH_PAINTS set, the paints (with the pixels painted), resizes and layout
// requests of every widget in the measured parts of the loops are counted and listed at the
// end (a user benchmark's untimed steps between its rounds, and what follows its box being
// up when the opening is timed, are left out).
bool Watch = false;  // counting: the measured loop runs
struct TPaintCount : QObject {
    QMap<QString, QPair<int, qint64>> Seen;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!Watch)
            return false;
        const QString name = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)
            ++Seen[(e->type() == QEvent::Resize ? QStringLiteral("resize ") : QStringLiteral("layout ")) + name].first;
        if (e->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            auto& v = Seen[QStringLiteral("paint ") + name];
            ++v.first;
            v.second += qint64(r.width()) * r.height();
        }
        return false;
    }
    ~TPaintCount() override
    {
        for (auto it = Seen.cbegin(); it != Seen.cend(); ++it)
            fprintf(stderr, "%6d %10lld %s\n", it->first, it->second, qPrintable(it.key()));
    }
};

// Runs the events the last action posted, the paints included, until none is left.
void Settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The pages whose windows were opened in this process.
std::set<int> Visited;

struct TWindow {
    QTemporaryDir Dir;
    QString File;
    TFrameTreeView* Tree = nullptr;
};

// Started as the program starts, with the project on its command line, and shown at the
// size of a 1366 x 768 screen with the page tree and the inspector docked at its right.
TWindow* Window()
{
    static TWindow* w = nullptr;
    if (w)
        return w;
    w = new TWindow;
    w->File = w->Dir.filePath(QStringLiteral("WindowBench.kve"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(MakeVar), w->File);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(600000) || child.exitCode() != 0 || !QFileInfo(w->File).isFile()) {
        qWarning("the project could not be written (%d)", child.exitCode());
        return nullptr;
    }
    UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
    StartUp(QLatin1Char('"') + w->File + QLatin1Char('"'), 0);
    QElapsedTimer wait;
    wait.start();
    while ((!Vhm || !Vhm->isVisible()) && wait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!Vhm || int(Vhm->PgDataList.size()) != Pages) {
        qWarning("the project did not open: %d pages", Vhm ? int(Vhm->PgDataList.size()) : -1);

        return nullptr;
    }
    Vhm->setWindowState(Qt::WindowNoState);
    Vhm->setGeometry(0, 24, 1366, 720);
    if (!Vhm->MmTreeView->isChecked())
        Vhm->MmTreeViewClick(Vhm);
    if (!Vhm->MmObjInspector->isChecked())
        Vhm->MmObjInspectorClick(Vhm);
    for (QDockWidget* dock : {Vhm->PageTreeWindow(), Vhm->ObjInspectorWindow()}) {
        if (dock && dock->isFloating()) {
            dock->setFloating(false);
            Vhm->addDockWidget(Qt::RightDockWidgetArea, dock);
        }
        if (dock)
            dock->show();
    }
    // The new desktop's layout: the column 260 pixels wide, the tree above the inspector.
    if (Vhm->PageTreeWindow() && Vhm->ObjInspectorWindow()) {
        Vhm->resizeDocks({Vhm->PageTreeWindow()}, {260}, Qt::Horizontal);
        Vhm->resizeDocks({Vhm->PageTreeWindow(), Vhm->ObjInspectorWindow()}, {250, 350}, Qt::Vertical);
    }
    w->Tree = FrameTreeView;
    if (!w->Tree)
        return nullptr;
    w->Tree->RefreshTree();
    Settle();
    return w;
}

// The user's click on a page's node of the tree.
void ChoosePage(TWindow& w, int page)
{
    QTreeWidget* tree = w.Tree->TreeViewPage;
    QTreeWidgetItem* node = w.Tree->PagesRoot()->child(page);
    tree->setCurrentItem(node);
    Visited.insert(page);
}

// The measured actions, each with its paints; apart, so that a profile can take them alone
// (callgrind --toggle-collect='*WindowAction*').
[[gnu::noinline]] void WindowActionSwitch(TWindow& w, int page)
{
    ChoosePage(w, page);
    Settle();
}

[[gnu::noinline]] void WindowActionPaste()
{
    Vhm->MmPasteClick(Vhm);
    Settle();
}

void Click(QWidget* canvas, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
}

[[gnu::noinline]] void WindowActionSelect(QWidget* canvas, QPoint at)
{
    Click(canvas, at);
    Settle();
}

void Fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

// Page after page of the first ten (full pages), each opening in a window of its own over the others
// at its first choice and brought to the front at the later ones.
void BM_WindowPageSwitch(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    constexpr int Ring = 10;
    for (int i = 0; i < Ring; ++i) {
        ChoosePage(*w, i);
        Settle();
    }
    int turn = 0, wrong = 0;
    Watch = true;
    for (auto _ : state) {
        const int page = turn++ % Ring;
        WindowActionSwitch(*w, page);
        wrong += !HmPage || HmPage->PageNo != page || !HmPage->ObjList || HmPage->ObjCount() != DevInfo->ObjNumber;
    }
    if (wrong)
        Fail(state, "a chosen page was not shown whole");
    state.counters["windows"] = double(Vhm->PgFormList.size());
    state.counters["objects"] = HmPage ? double(HmPage->ObjCount()) : 0;
}

// Edit > Paste of every object of another page into an emptied page.
void BM_WindowPaste(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    ChoosePage(*w, 11);
    Settle();
    Vhm->MmSelAllClick(Vhm);
    Vhm->MmCopyClick(Vhm);
    ChoosePage(*w, 12);
    Settle();
    THmPage* page = HmPage;
    int pasted = 0;
    Watch = true;
    for (auto _ : state) {
        state.PauseTiming();
        Vhm->MmSelAllClick(Vhm);
        quint16 key = 46;
        page->FormKeyDown(key, 0);
        page->FormKeyUp(key, 0);
        page->UndoList.clear();
        page->LimitMsgArmed = 0;
        Settle();
        state.ResumeTiming();
        WindowActionPaste();
        pasted = page->ObjCount();
    }
    if (pasted != DevInfo->ObjNumber)
        Fail(state, "the paste did not bring every object");
    state.counters["objects"] = pasted;
}

// A click on one object of a full page and one on another, in turn: each selects its
// object alone and shows it in the inspector.
void BM_WindowSelect(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    ChoosePage(*w, 13);
    Settle();
    THmPage* page = HmPage;
    // The last two objects that lie on top where they are clicked (at their centres) and
    // show rows in the inspector (shapes show none).
    // KIV_WINDOWBENCH_SELECT=6,9: the last such objects of those two types instead (for a
    // profile of a pair of kinds).
    const QStringList kinds = qEnvironmentVariable("KIV_WINDOWBENCH_SELECT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<QPoint> at;
    std::vector<const TKivObj*> target;
    const auto& objs = *page->ObjList;
    for (auto it = objs.rbegin(); it != objs.rend() && at.size() < 2; ++it) {
        const TKivObj& o = **it;
        const QPoint centre(o.Left + o.Width / 2, o.Top + o.Height / 2);
        if (kinds.size() == 2 && (!kinds.contains(QString::number(o.ObjType))
                                  || (!target.empty() && target[0]->ObjType == o.ObjType)))
            continue;
        if (o.ObjType != 17 && page->Canvas()->HitTest(centre) == &o) {
            at.push_back(centre);
            target.push_back(&o);
        }
    }
    if (at.size() < 2)
        return Fail(state, "no two objects to click");
    int turn = 0, wrong = 0;
    Watch = true;
    for (auto _ : state) {
        const size_t k = size_t(turn++ % 2);
        WindowActionSelect(page->Canvas(), at[k]);
        wrong += page->SelList.size() != 1 || page->CurObj != target[k];
    }
    if (const QString shot = qEnvironmentVariable("KIV_WINDOWBENCH_SHOT"); !shot.isEmpty())
        Vhm->grab().save(shot);
    if (wrong)
        Fail(state, "a click did not select its object alone");
    state.counters["objects"] = page->ObjCount();
}

// ---- The user's way ------------------------------------------------------------------------

// The main window active again, as shortcuts and the focus need it. After a box closes the
// window manager gives it back a moment later, but now and then to no window at all, and
// offscreen nothing does: then the window is asked for, as the user's click on it would.
bool MainActive()
{
    for (int ask = 0; ask < 3; ++ask) {
        if (QApplication::activeWindow() == Vhm)
            return true;
        Vhm->raise();
        Vhm->activateWindow();
        if (QTest::qWaitForWindowActive(Vhm, 5000))
            return true;
    }
    return QApplication::activeWindow() == Vhm;
}

// What a measured round times: the action until its box is up (or the round's end when
// none comes), or the box's closing until the window is idle again.
enum class TPart { Open, Close };

// Every message box that comes up in a measured round: counted (message 379 apart) once
// it has painted, the round's timing stopped there (or started, when the closing is
// timed); then closed by the Enter key.
// ---- Input through the window system -------------------------------------------------------

#if defined(KIV_X_INPUT)
TXInput* XInput()
{
    // KIV_WINDOWBENCH_QTEST keeps the test library's input (past the X server).
    static const bool qtest = qEnvironmentVariableIsSet("KIV_WINDOWBENCH_QTEST");
    return qtest ? nullptr : TXInput::Get();
}

// The releases of keys and buttons the X server sent, as the window system's side of the
// application takes them in (whichever window they go to, a blocked one too).
struct TReleases : QAbstractNativeEventFilter {
    int Seen = 0;
    uint8_t InputExt = 0;  // the X input extension's events
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = e->response_type & 0x7f;
        if (kind == XCB_KEY_RELEASE || kind == XCB_BUTTON_RELEASE) {
            ++Seen;
        } else if (kind == XCB_GE_GENERIC) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
            // XI_KeyRelease, XI_ButtonRelease
            if (ge->extension == InputExt && (ge->event_type == 3 || ge->event_type == 5))
                ++Seen;
        }
        return false;
    }
};
TReleases& Releases()
{
    static TReleases* releases = [] {
        auto* r = new TReleases;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        static xcb_extension_t input = {"XInputExtension", 0};
        if (const auto* ext = x11 ? xcb_get_extension_data(x11->connection(), &input) : nullptr; ext && ext->present)
            r->InputExt = ext->major_opcode;
        qApp->installNativeEventFilter(r);
        return r;
    }();
    return *releases;
}
#else
struct TXInput {
    void Move(QPoint) {}
    void Button(bool) {}
    bool Key(uint32_t, bool) { return false; }
};
TXInput* XInput() { return nullptr; }
struct TReleases {
    int Seen = 0;
};
TReleases& Releases()
{
    static TReleases none;
    return none;
}
#endif

// When the last event of the application came, its quiet loop's own tick left out.
struct TEventClock : QObject {
    QElapsedTimer Clock;
    qint64 Last = 0;
    const QObject* Tick = nullptr;
    bool eventFilter(QObject* o, QEvent*) override
    {
        if (o != Tick)
            Last = Clock.elapsed();
        return false;
    }
};
TEventClock& EventClock()
{
    static TEventClock* clock = [] {
        auto* c = new TEventClock;
        c->Clock.start();
        qApp->installEventFilter(c);
        return c;
    }();
    return *clock;
}

// Until no event has come for a quarter of a second (at most two seconds): what the window
// system answers to an action (exposures, the focus, the window manager's moves, the
// timers the action started) comes after it, and the real window pays it.
void Quiet()
{
    static const qint64 QuietMs = qEnvironmentVariableIsSet("KIV_WINDOWBENCH_QUIET")
                                      ? qEnvironmentVariableIntValue("KIV_WINDOWBENCH_QUIET")
                                      : 250;
    TEventClock& clock = EventClock();
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    clock.Tick = &tick;
    clock.Last = clock.Clock.elapsed();
    const qint64 end = clock.Last + 2000;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.Clock.elapsed();
        if (now - clock.Last >= QuietMs || now >= end)
            loop.quit();
        else
            tick.start(int(QuietMs - (now - clock.Last)));
    });
    tick.start(int(QuietMs));
    loop.exec();
    clock.Tick = nullptr;
}

// Until the X server's events for the input have come in (releases counts those seen so
// far and the input's), then until the window is quiet.
void Arrive(int releases)
{
    (void)QTest::qWaitFor([releases] { return Releases().Seen >= releases; }, 2000);
    Settle();
    Quiet();
}

void UserKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {});

struct TBoxWatch : QObject {
    benchmark::State* Timed = nullptr;
    TPart Part = TPart::Open;
    bool Up1 = false;  // the round's first box is up
    int Limit = 0, Other = 0;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The editor keeps a box for the next message: each showing is seen anew.
        if (e->type() == QEvent::Hide && qobject_cast<QMessageBox*>(o))
            o->setProperty("kivSeen", false);
        if (e->type() != QEvent::Paint)
            return false;
        auto* box = qobject_cast<QMessageBox*>(o);
        if (!box || box->property("kivSeen").toBool())
            return false;
        box->setProperty("kivSeen", true);
        // Up once this paint is done.
        QTimer::singleShot(0, box, [this, box] { Up(*box); });
        return false;
    }
    void Up(QMessageBox& box)
    {
        // Through the window system, the box is up once the window manager's answers to its
        // showing have come and the window is idle (what the user waits for); its closing
        // starts from there, with the box active (the user's Enter goes to it).
        const bool x = XInput() != nullptr;
        if (x) {
            (void)QTest::qWaitFor([&box] { return box.isActiveWindow(); }, 1000);
            Quiet();
        }
        // Boxes of the steps around the measured rounds are closed, not counted.
        if (Timed) {
            if (!Up1) {
                if (Part == TPart::Open) {
                    Timed->PauseTiming();
                    Watch = false;
                } else {
                    Timed->ResumeTiming();
                    Watch = true;
                }
                CALLGRIND_TOGGLE_COLLECT;
            }
            Up1 = true;
            ++(box.text() == MsgText(379) ? Limit : Other);
        }
        // The user's Enter on its default button; a box that did not take it is closed.
        const QPointer<QMessageBox> alive = &box;
        if (x && box.isActiveWindow())
            UserKey(&box, Qt::Key_Return);
        else
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        if (alive && box.isVisible())
            box.reject();
    }
};

// A measured round of a user benchmark, apart so that a profile can find the rounds. Under
// callgrind --collect-atstart=no what the rounds' timing counts is collected, until a box
// is up (the rounds switch the collection themselves).
[[gnu::noinline]] void UserRound(const std::function<void()>& action)
{
    action();
    Settle();
}

// After a box closed: the window manager gives the activation back to the main window a
// moment later (offscreen nothing does, and under a loaded window manager now and then
// no window takes it: then it is asked for), and the window takes what that brings.
[[gnu::noinline]] bool UserBoxClosed()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() == Vhm; }, 1000);
    const bool ok = MainActive();
    Settle();
    return ok;
}

// While a user benchmark runs: real message boxes, watched; the main window active, as
// after the user's first click on it (the focus moves only inside the active window).
class TUserWay {
public:
    explicit TUserWay(benchmark::State& state, TPart part = TPart::Open) : FState(state), FPart(part)
    {
        UiSeams::SetMsgBoxHook({});
        qApp->installEventFilter(&FBoxes);
        FBoxes.Part = part;
        Ok = MainActive();
        state.SetLabel(QGuiApplication::platformName().toStdString());
    }
    ~TUserWay()
    {
        qApp->removeEventFilter(&FBoxes);
        UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
        FState.counters["379 boxes"] = benchmark::Counter(FBoxes.Limit, benchmark::Counter::kAvgIterations);
        if (FBoxes.Other)
            FState.counters["other boxes"] = benchmark::Counter(FBoxes.Other, benchmark::Counter::kAvgIterations);
    }
    TUserWay(const TUserWay&) = delete;
    TUserWay& operator=(const TUserWay&) = delete;

    // One measured round: the action and the events it posted, timed until a box is up;
    // or, timing the closing, from the box being up until the window is idle again.
    void Round(const std::function<void()>& action)
    {
        FBoxes.Timed = &FState;
        FBoxes.Up1 = false;
        const bool watch = Watch;
        if (FPart == TPart::Close)
            FState.PauseTiming();
        else
            CALLGRIND_TOGGLE_COLLECT;
        UserRound(action);
        FBoxes.Timed = nullptr;
        if (FPart == TPart::Open) {
            Watch = watch;
            if (FBoxes.Up1)
                FState.ResumeTiming();
            else
                CALLGRIND_TOGGLE_COLLECT;
            return;
        }
        if (FBoxes.Up1) {
            Ok = UserBoxClosed() && Ok;
            Watch = false;
            CALLGRIND_TOGGLE_COLLECT;
        } else {
            FState.ResumeTiming();
        }
    }
    // Outside the measured rounds, with the main window active again.
    template <class TAction>
    void Aside(TAction&& action)
    {
        FState.PauseTiming();
        // Its paints are not the round's.
        const bool watch = std::exchange(Watch, false);
        // The window manager's answers to the round before (a box's focus going and
        // coming back) are taken first.
        QTest::qWait(50);
        Ok = MainActive() && Ok;
        action();
        Settle();
        // A late answer of a loaded window manager may take the window's activation away
        // again while the steps settle: the round's keys need it.
        if (QApplication::activeWindow() != Vhm)
            Ok = MainActive() && Ok;
        Watch = watch;
        FState.ResumeTiming();
    }
    int Boxes379() const { return FBoxes.Limit; }

    bool Ok = true;

private:
    benchmark::State& FState;
    const TPart FPart;
    TBoxWatch FBoxes;
};

// The pointer moves onto the point of the widget and clicks there.
void UserClick(QWidget* w, QPoint at)
{
    if (TXInput* x = XInput()) {
        const int before = Releases().Seen;
        x->Move(w->mapToGlobal(at));
        x->Button(true);
        x->Button(false);
        Arrive(before + 1);
        return;
    }
    QTest::mouseMove(w, at);
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// A key, with Ctrl held where asked, on the widget that has the focus (w, the round makes
// sure of that before).
void UserKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods)
{
    const uint32_t sym = key == Qt::Key_Return ? 0xff0d
                         : key == Qt::Key_Delete ? 0xffff
                         : key >= Qt::Key_A && key <= Qt::Key_Z ? uint32_t('a' + (key - Qt::Key_A))
                                                                 : 0;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    if (TXInput* x = XInput(); x && sym && (mods & ~Qt::ControlModifier) == Qt::NoModifier) {
        const int before = Releases().Seen;
        if (ctrl)
            x->Key(0xffe3, true);
        if (x->Key(sym, true)) {
            x->Key(sym, false);
            if (ctrl)
                x->Key(0xffe3, false);
            Arrive(before + (ctrl ? 2 : 1));
            return;
        }
        if (ctrl)
            x->Key(0xffe3, false);
    }
    QTest::keyClick(w, key, mods);
}

bool WasVisited(int page)
{
    if (Visited.count(page))
        return true;
    for (const THmPage* p : std::as_const(Vhm->PgFormList))
        if (p->PageNo == page)
            return true;
    return false;
}

// The centre of the page's node, scrolled into view as the user would first.
QPoint NodeCentre(TWindow& w, int page)
{
    QTreeWidget* tree = w.Tree->TreeViewPage;
    QTreeWidgetItem* node = w.Tree->PagesRoot()->child(page);
    tree->scrollToItem(node);
    Settle();
    return tree->visualItemRect(node).center();
}

[[gnu::noinline]] void UserActionChoose(TWindow& w, QPoint at)
{
    UserClick(w.Tree->TreeViewPage->viewport(), at);
}

// Outside the measured rounds: the page chosen by a click on its node.
void UserChoose(TWindow& w, int page)
{
    UserActionChoose(w, NodeCentre(w, page));
    Settle();
    Visited.insert(page);
    MainActive();
}

bool Shows(int page)
{
    return HmPage && HmPage->PageNo == page && HmPage->ObjList && FrameTreeView
           && FrameTreeView->TreeViewPage->currentItem() == FrameTreeView->PagesRoot()->child(page);
}

// Pages never opened before, one per round, chosen in the tree: full pages (255 objects,
// each bringing message 379, timed until it is up, or its closing timed) or the smaller
// ones behind them.
void BM_UserPageFirstVisit(benchmark::State& state, TPart part)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    const bool full = state.range(0) != 0;
    TUserWay user(state, part);
    if (!user.Ok)
        return Fail(state, "the main window did not become active");
    int next = full ? FullPages - 1 : Pages - 1, wrong = 0;
    for (auto _ : state) {
        int page = -1;
        QPoint at;
        user.Aside([&] {
            while (next >= (full ? 0 : FullPages) && WasVisited(next))
                --next;
            page = next >= (full ? 0 : FullPages) ? next-- : -1;
            if (page >= 0)
                at = NodeCentre(*w, page);
        });
        if (page < 0)
            return Fail(state, "no page left that was never opened");
        user.Round([&] { UserActionChoose(*w, at); });
        Visited.insert(page);
        wrong += !Shows(page);
    }
    if (!user.Ok)
        Fail(state, "the main window did not become active again");
    else if (wrong)
        Fail(state, "a chosen page was not shown");
    else if (full && user.Boxes379() != int(state.iterations()))
        Fail(state, "a full page did not bring message 379 once");
    state.counters["objects"] = HmPage ? double(HmPage->ObjCount()) : 0;
}

// Page after page of the first ten (full pages), all opened before, each chosen by a
// click on its node.
void BM_UserPageChoose(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    TUserWay user(state);
    if (!user.Ok)
        return Fail(state, "the main window did not become active");
    constexpr int Ring = 10;
    std::array<QPoint, Ring> at;
    for (int i = 0; i < Ring; ++i)
        UserChoose(*w, i);
    for (int i = 0; i < Ring; ++i)
        at[size_t(i)] = NodeCentre(*w, i);
    int turn = 0, wrong = 0;
    Watch = true;
    for (auto _ : state) {
        const int page = turn++ % Ring;
        user.Round([&] { UserActionChoose(*w, at[size_t(page)]); });
        wrong += !Shows(page) || HmPage->ObjCount() != DevInfo->ObjNumber;
    }
    Watch = false;
    if (wrong)
        Fail(state, "a chosen page was not shown whole");
    state.counters["windows"] = double(Vhm->PgFormList.size());
}

[[gnu::noinline]] void UserActionPaste(QWidget* canvas)
{
    UserKey(canvas, Qt::Key_V, Qt::ControlModifier);
}

// Ctrl+V of every object of another page into a page emptied by Ctrl+A and Delete, until
// the box of message 379 (the page is full) is up, or from then until the window is idle.
void BM_UserPaste(benchmark::State& state, TPart part)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    TUserWay user(state, part);
    if (!user.Ok)
        return Fail(state, "the main window did not become active");
    UserChoose(*w, 11);
    QWidget* canvas = HmPage->Canvas();
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    UserChoose(*w, 12);
    THmPage* page = HmPage;
    canvas = page->Canvas();
    int pasted = 0, wrong = 0;
    // Timing the closing, the paints of the closing are counted.
    Watch = part == TPart::Open;
    for (auto _ : state) {
        // A click on the page (it takes the focus), Ctrl+A and Delete.
        user.Aside([&] {
            // Again where a late answer of the window manager took the keys away.
            for (int tries = 0; tries < 3 && page->ObjCount() != 0; ++tries) {
                if (tries > 0) {
                    Settle();
                    user.Ok = MainActive() && user.Ok;
                }
                QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(1, 1));
                QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(canvas, Qt::Key_Delete);
            }
        });
        wrong += page->ObjCount() != 0;
        user.Round([&] { UserActionPaste(canvas); });
        pasted = page->ObjCount();
        wrong += pasted != DevInfo->ObjNumber;
    }
    Watch = false;
    if (!user.Ok)
        Fail(state, "the main window did not become active again");
    else if (wrong)
        Fail(state, "a page was not emptied or the paste did not bring every object");
    else if (user.Boxes379() != int(state.iterations()))
        state.SkipWithError(QStringLiteral("a paste did not bring message 379 once (%1 boxes in %2 rounds)")
                                .arg(user.Boxes379())
                                .arg(state.iterations())
                                .toStdString()
                                .c_str());
    state.counters["objects"] = pasted;
    state.counters["undo"] = double(page->UndoList.size());
}

[[gnu::noinline]] void UserActionSelect(QWidget* canvas, QPoint at)
{
    UserClick(canvas, at);
}

// A click on one object of a full page and one on another, in turn, each selecting its
// object alone and showing it in the inspector; each click comes to a window that has
// been idle, as the user's do.
void BM_UserSelect(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    TUserWay user(state);
    if (!user.Ok)
        return Fail(state, "the main window did not become active");
    UserChoose(*w, 13);
    THmPage* page = HmPage;
    QWidget* canvas = page->Canvas();
    // The last two objects that lie on top in sight where they are clicked (at their
    // centres) and show rows in the inspector (shapes show none).
    // KIV_WINDOWBENCH_SELECT=6,9: the last such objects of those two types instead (for a
    // profile of a pair of kinds).
    const QStringList kinds = qEnvironmentVariable("KIV_WINDOWBENCH_SELECT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<QPoint> at;
    std::vector<const TKivObj*> target;
    const auto& objs = *page->ObjList;
    for (auto it = objs.rbegin(); it != objs.rend() && at.size() < 2; ++it) {
        const TKivObj& o = **it;
        const QPoint centre(o.Left + o.Width / 2, o.Top + o.Height / 2);
        if (kinds.size() == 2 && (!kinds.contains(QString::number(o.ObjType))
                                  || (!target.empty() && target[0]->ObjType == o.ObjType)))
            continue;
        if (o.ObjType != 17 && page->Canvas()->HitTest(centre) == &o
            && Vhm->childAt(Vhm->mapFromGlobal(canvas->mapToGlobal(centre))) == canvas) {
            at.push_back(centre);
            target.push_back(&o);
        }
    }
    if (at.size() < 2)
        return Fail(state, "no two objects to click");
    // A click that moves nothing leaves the undo list as it was (its last snapshot too).
    auto last = [page] { return page->UndoList.empty() ? nullptr : page->UndoList.back().constData(); };
    int turn = 0, wrong = 0, snapshots = 0;
    Watch = true;
    for (auto _ : state) {
        const size_t k = size_t(turn++ % 2);
        const char* before = last();
        user.Aside([] {});
        user.Round([&] { UserActionSelect(canvas, at[k]); });
        wrong += page->SelList.size() != 1 || page->CurObj != target[k];
        snapshots += last() != before;
    }
    Watch = false;
    if (wrong)
        Fail(state, "a click did not select its object alone");
    state.counters["objects"] = page->ObjCount();
    state.counters["undo snapshots"] = benchmark::Counter(snapshots, benchmark::Counter::kAvgIterations);
}

// Tools > page property listing, its Save As (the all-data listing) shown, the export
// dialog answered Cancel, and the window closed.
int ListAll()
{
    int rows = -1;
    UiSeams::SetExecHook([&rows](QDialog& dlg) {
        if (auto* list = qobject_cast<TShowPagePropDlg*>(&dlg)) {
            list->show();
            Settle();
            list->BtnSaveAs->click();
            rows = list->StrGridNormal->model()->rowCount();
            list->hide();
        } else {
            dlg.show();
            Settle();
            dlg.hide();
        }
        return int(QDialog::Rejected);
    });
    Vhm->MmPgDataSaveClick(Vhm);
    UiSeams::SetExecHook({});
    Settle();
    return rows;
}

[[gnu::noinline]] int WindowActionList() { return ListAll(); }

void RunListing(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    int rows = 0;
    for (auto _ : state)
        rows = WindowActionList();
    if (rows < FullPages * DevInfo->ObjNumber)
        Fail(state, "the listing did not hold every object");
    state.counters["rows"] = rows;
}

// The first listing of the process: run alone, as a program of its own.
void BM_WindowListingFirst(benchmark::State& state) { RunListing(state); }

void BM_WindowListing(benchmark::State& state) { RunListing(state); }

[[gnu::noinline]] void WindowActionCompileAll()
{
    Vhm->TbCompAllClick(Vhm);
    Settle();
}

// Compile All, until its closing message (answered at once).
void BM_WindowCompileAll(benchmark::State& state)
{
    TWindow* w = Window();
    if (!w)
        return Fail(state, "the project did not open");
    for (auto _ : state)
        WindowActionCompileAll();
    if (!Vhm->Compiled)
        Fail(state, "the project was not compiled");
    state.counters["pages"] = double(Vhm->PgDataList.size());
}

}

int main(int argc, char** argv)
{
    const QString make = qEnvironmentVariable(MakeVar);
    QTemporaryDir userDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The X display when there is one; else offscreen, on the screen of a 1366 x 768
        // desktop rather than the platform's 800 x 600.
        QFile screens(userDir.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1366, "height": 768,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        const QByteArray offscreen = "offscreen:configfile=" + screens.fileName().toLocal8Bit();
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? offscreen : "xcb;" + offscreen);
    }
    qputenv("XDG_CONFIG_HOME", userDir.path().toLocal8Bit());
    qputenv("HOME", userDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KIVEDIT_HOME"))
        qputenv("KIVEDIT_HOME",
                QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath().toLocal8Bit());
    if (!make.isEmpty())
        return MakeProject(make);
    if (const QString bare = qEnvironmentVariable(BareVar); !bare.isEmpty())
        return BareWindow(bare);
    std::unique_ptr<TPaintCount> paints;
    if (!qEnvironmentVariableIsEmpty("KIV_WINDOWBENCH_PAINTS")) {
        paints = std::make_unique<TPaintCount>();
        app.installEventFilter(paints.get());
    }
    benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
    // The first listing is registered first, so that it runs first in a run of every
    // benchmark, and the first visits next, while most pages were never opened; the page
    // choices run before the edits, on a project not yet modified.
    // KIV_WINDOWBENCH_ITERATIONS fixes the runs of each (for a profile).
    const int runs = qEnvironmentVariableIntValue("KIV_WINDOWBENCH_ITERATIONS");
    // The actions that bring a box have a second figure, ":close": the box's closing until
    // the window is idle again.
    auto part = [](void (*fn)(benchmark::State&, TPart), TPart p) {
        return std::function<void(benchmark::State&)>([fn, p](benchmark::State& s) { fn(s, p); });
    };
    const std::tuple<const char*, std::function<void(benchmark::State&)>, bool> marks[] = {
        {"BM_WindowListingFirst", BM_WindowListingFirst, false},
        {"BM_UserPageFirstVisit", part(BM_UserPageFirstVisit, TPart::Open), false},
        {"BM_UserPageFirstVisit:close", part(BM_UserPageFirstVisit, TPart::Close), false},
        {"BM_WindowPageSwitch", BM_WindowPageSwitch, false},
        {"BM_UserPageChoose", BM_UserPageChoose, false},
        {"BM_WindowPaste", BM_WindowPaste, false},
        {"BM_UserPaste", part(BM_UserPaste, TPart::Open), false},
        {"BM_UserPaste:close", part(BM_UserPaste, TPart::Close), false},
        {"BM_WindowSelect", BM_WindowSelect, false},
        {"BM_UserSelect", BM_UserSelect, false},
        {"BM_WindowListing", BM_WindowListing, true},
        {"BM_WindowCompileAll", BM_WindowCompileAll, true}};
    for (const auto& [name, fn, five] : marks) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
        const QByteArray id(name);
        if (id.startsWith("BM_User"))
            b->MeasureProcessCPUTime();
        if (id.startsWith("BM_UserPageFirstVisit")) {
            // As many rounds as there are pages never opened, of each kind; only full pages
            // bring a box.
            b->ArgName("full")->Arg(1);
            if (!id.endsWith(":close"))
                b->Arg(0);
            b->Iterations(5);
        } else if (runs > 0) {
            b->Iterations(runs);
        } else if (id.startsWith("BM_User")) {
            // Rounds are counted in CPU time but each waits for the window to be quiet: left
            // to itself the library would run hundreds of them. An even count, so that a
            // selection's two objects are clicked as often; a paste sets 255 objects aside
            // at each round.
            b->Iterations(id.startsWith("BM_UserPaste") ? 10 : 30);
        } else if (id == "BM_WindowListingFirst") {
            b->Iterations(1);
        } else if (five) {
            b->Iterations(5);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As the program ends: the forms start-up made go before the application.
    FreeAutoForms();
    return 0;
}
