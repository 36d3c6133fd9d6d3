// An activation change reaches every widget that acts on it or whose look changes with it,
// and the window shows what the toolkit's own walk shows, pixel for pixel; tool buttons and
// other widgets that look and act the same either way are passed over.
#include "platform/ui/StillLook.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// The activation changes each widget heard.
struct THeard : QObject {
    std::map<QObject*, int> Times;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (StillLook::IsActivation(e))
            ++Times[watched];
        return false;
    }
};

}

TEST(StillLook, ToolButtonsHearOfAnActivationOnlyWhereTheirLookChanges)
{
    QWidget window;
    auto* bar = new QToolBar(&window);
    for (const char* name : {"one", "two", "three"})
        bar->addAction(QString::fromLatin1(name));
    bar->addSeparator();
    auto* edit = new QLineEdit;
    bar->addWidget(edit);
    StillLook::QuietToolButtons(*bar);
    bar->setGeometry(0, 0, 600, 40);
    window.show();
    QList<QToolButton*> buttons;
    for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            buttons << b;
    ASSERT_EQ(buttons.size(), 3);

    auto deliver = [&](QEvent::Type type) {
        THeard heard;
        for (QToolButton* b : buttons)
            b->installEventFilter(&heard);
        edit->installEventFilter(&heard);
        QEvent e(type);
        QCoreApplication::sendEvent(&window, &e);
        return heard.Times;
    };

    QPalette same = bar->palette();
    for (QPalette::ColorRole role = QPalette::WindowText; role < QPalette::NColorRoles;
         role = QPalette::ColorRole(role + 1))
        same.setBrush(QPalette::Inactive, role, same.brush(QPalette::Active, role));
    window.setPalette(same);
    for (const QEvent::Type type : {QEvent::WindowActivate, QEvent::WindowDeactivate}) {
        std::map<QObject*, int> heard = deliver(type);
        EXPECT_EQ(heard[edit], 1) << "the bar's other widgets hear of it";
        for (QToolButton* b : buttons)
            EXPECT_EQ(heard[b], 0) << b->text().toStdString();
    }

    // Buttons whose look does change hear of it, as the toolkit tells them.
    QPalette differs = same;
    differs.setColor(QPalette::Inactive, QPalette::Button, Qt::red);
    window.setPalette(differs);
    std::map<QObject*, int> heard = deliver(QEvent::WindowDeactivate);
    EXPECT_EQ(heard[edit], 1);
    for (QToolButton* b : buttons)
        EXPECT_EQ(heard[b], 1) << b->text().toStdString();
}

namespace {

// A palette the same in an active window as in an inactive one.
QPalette SameEitherWay(QPalette p)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole)
            p.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                       p.brush(QPalette::Active, QPalette::ColorRole(role)));
    return p;
}

// One whose inactive colours are others.
QPalette Differs(QPalette p)
{
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
                                           QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, QColor::fromRgb((0x10 + 0x1f * int(role)) % 256, 0x90, 0x40));
    return p;
}

// A widget whose look changes with its window's activation, put into a frame of a window whose
// palette is the same either way. Quiet: as the main window has it.
struct TLookCase {
    const char* Name;
    std::function<void(QWidget& frame, bool quiet)> Make;
};

// The window as its backing store holds it (not painted anew).
QImage Painted(QWidget& window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window as it shows active, after another window took the activation, and active again.
std::vector<QImage> Looks(const TLookCase& c, bool quiet)
{
    QWidget window;
    window.setPalette(SameEitherWay(QApplication::palette()));
    window.setGeometry(0, 0, 320, 200);
    auto* frame = new QFrame(&window);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(4, 4, 312, 192);
    new QHBoxLayout(frame);
    c.Make(*frame, quiet);
    if (quiet)
        StillLook::QuietActivation(window);
    QWidget other;
    other.setGeometry(400, 0, 80, 60);
    other.show();

    std::vector<QImage> looks;
    auto activate = [](QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::qWait(20);
    };
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    activate(window);
    looks.push_back(Painted(window));
    activate(other);
    looks.push_back(Painted(window));
    activate(window);
    looks.push_back(Painted(window));
    return looks;
}

void PrintTo(const TLookCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StillLookPainted : public ::testing::TestWithParam<TLookCase> {};

}

// Every kind the walk meets whose look changes either way (a palette of its own, a selection,
// a page window's title), in a window and frames it passes over: after each change the window
// holds what the toolkit's own walk leaves in it, pixel for pixel.
TEST_P(StillLookPainted, AWidgetThatLooksOtherwiseWhenInactiveIsPaintedAsTheToolkitPaintsIt)
{
    const TLookCase& c = GetParam();
    const std::vector<QImage> toolkit = Looks(c, false);
    const std::vector<QImage> quiet = Looks(c, true);
    ASSERT_EQ(toolkit.size(), 3u);
    ASSERT_EQ(quiet.size(), 3u);
    EXPECT_TRUE(toolkit[0] != toolkit[1] || toolkit[1] != toolkit[2]) << c.Name << ": its look does not change";
    const char* const step[] = {"active", "inactive", "active again"};
    for (size_t i = 0; i < toolkit.size(); ++i)
        EXPECT_TRUE(quiet[i] == toolkit[i]) << c.Name << ", " << step[i];
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StillLookPainted,
    ::testing::Values(
        TLookCase{"label",
                  [](QWidget& frame, bool) {
                      auto* w = new QLabel(QStringLiteral("Label"), &frame);
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"label in a plain widget",
                  [](QWidget& frame, bool) {
                      auto* box = new QWidget(&frame);
                      auto* w = new QLabel(QStringLiteral("Label"), box);
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(box);
                  }},
        TLookCase{"tool button",
                  [](QWidget& frame, bool quiet) {
                      auto* bar = new QToolBar(&frame);
                      if (quiet)
                          StillLook::QuietToolButtons(*bar);
                      bar->addAction(QStringLiteral("Tool"));
                      bar->addSeparator();
                      bar->addAction(QStringLiteral("Other"));
                      for (QToolButton* b : bar->findChildren<QToolButton*>())
                          b->setPalette(Differs(b->palette()));
                      frame.layout()->addWidget(bar);
                  }},
        TLookCase{"combo box",
                  [](QWidget& frame, bool) {
                      auto* w = new QComboBox(&frame);
                      w->addItems({QStringLiteral("One"), QStringLiteral("Two")});
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"tab bar",
                  [](QWidget& frame, bool) {
                      auto* w = new QTabBar(&frame);
                      w->addTab(QStringLiteral("One"));
                      w->addTab(QStringLiteral("Two"));
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"scroll bar",
                  [](QWidget& frame, bool) {
                      auto* w = new QScrollBar(Qt::Horizontal, &frame);
                      w->setRange(0, 10);
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"menu bar",
                  [](QWidget& frame, bool) {
                      auto* w = new QMenuBar(&frame);
                      w->addMenu(QStringLiteral("File"));
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"status bar's panel",
                  [](QWidget& frame, bool) {
                      auto* bar = new QStatusBar(&frame);
                      auto* w = new QLabel(QStringLiteral("Panel"));
                      w->setPalette(Differs(w->palette()));
                      bar->addWidget(w);
                      frame.layout()->addWidget(bar);
                  }},
        TLookCase{"label in a scroll area",
                  [](QWidget& frame, bool) {
                      auto* area = new QScrollArea(&frame);
                      auto* w = new QLabel(QStringLiteral("Scrolled"));
                      w->setPalette(Differs(w->palette()));
                      area->setWidget(w);
                      frame.layout()->addWidget(area);
                  }},
        TLookCase{"line edit's selection",
                  [](QWidget& frame, bool) {
                      auto* w = new QLineEdit(QStringLiteral("Selected"), &frame);
                      w->selectAll();
                      w->setPalette(Differs(w->palette()));
                      auto* focus = new QPushButton(QStringLiteral("Focus"), &frame);
                      frame.layout()->addWidget(w);
                      frame.layout()->addWidget(focus);
                      focus->setFocus();
                  }},
        TLookCase{"tree's selected row",
                  [](QWidget& frame, bool) {
                      auto* w = new QTreeWidget(&frame);
                      w->setHeaderHidden(true);
                      auto* row = new QTreeWidgetItem(w, {QStringLiteral("Row")});
                      new QTreeWidgetItem(w, {QStringLiteral("Other")});
                      row->setSelected(true);
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"plain text's selection",
                  [](QWidget& frame, bool) {
                      auto* w = new QPlainTextEdit(QStringLiteral("Selected text"), &frame);
                      w->selectAll();
                      w->setPalette(Differs(w->palette()));
                      frame.layout()->addWidget(w);
                  }},
        TLookCase{"page windows' titles",
                  [](QWidget& frame, bool quiet) {
                      auto* area = new QMdiArea(&frame);
                      area->setPalette(Differs(area->palette()));
                      if (quiet)
                          StillLook::QuietActivation(*area->viewport());
                      for (const char* title : {"Back", "Front"}) {
                          QMdiSubWindow* page = area->addSubWindow(new QLabel(QString::fromLatin1(title)));
                          page->setWindowTitle(QString::fromLatin1(title));
                          page->resize(120, 80);
                      }
                      frame.layout()->addWidget(area);
                  }}),
    [](const ::testing::TestParamInfo<TLookCase>& info) { return std::to_string(info.index); });

namespace {

// A kind of our own the walk does not know: it may act on the change.
class TOwnLabel final : public QLabel {
public:
    using QLabel::QLabel;
};

// A page window of our own that leaves the change to the toolkit's page window.
class TOwnPage final : public QMdiSubWindow {
public:
    TOwnPage() { StillLook::AreaWindowKind<TOwnPage>(); }
};

}

TEST(StillLook, WidgetsThatActOnAnActivationHearOfItAndStillOnesDoNot)
{
    QWidget window;
    window.setPalette(SameEitherWay(QApplication::palette()));
    window.setGeometry(0, 0, 480, 240);
    auto* row = new QWidget(&window);
    auto* box = new QHBoxLayout(row);
    row->setGeometry(0, 0, 480, 240);
    auto* plain = new QLabel(QStringLiteral("Plain"), row);
    auto* own = new TOwnLabel(QStringLiteral("Own"), row);
    auto* edit = new QLineEdit(row);
    auto* text = new QPlainTextEdit(row);
    auto* tree = new QTreeWidget(row);
    auto* area = new QMdiArea(row);
    StillLook::QuietActivation(*area->viewport());
    QMdiSubWindow* page = area->addSubWindow(new QLabel(QStringLiteral("Page")));
    auto* ownPage = new TOwnPage;
    ownPage->setWidget(new QLabel(QStringLiteral("Own page")));
    area->addSubWindow(ownPage);
    auto* scroller = new QScrollArea(row);
    auto* scrolled = new QLabel(QStringLiteral("Scrolled"));
    scroller->setWidget(scrolled);
    for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(own), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(text), static_cast<QWidget*>(tree), static_cast<QWidget*>(area),
                       static_cast<QWidget*>(scroller)})
        box->addWidget(w);
    StillLook::QuietActivation(window);
    QWidget other;
    other.setGeometry(500, 0, 80, 60);
    other.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    THeard heard;
    const std::map<QWidget*, std::pair<const char*, int>> expected = {
        {plain, {"a label", 0}},
        {own, {"a label of a kind of our own", 1}},
        {edit, {"a line edit", 1}},
        {text, {"a plain text edit", 0}},
        {tree, {"a tree", 1}},
        {tree->viewport(), {"a tree's viewport", 1}},
        {area, {"a page area", 1}},
        {page, {"a page window of the toolkit's kind", 1}},
        {ownPage, {"a page window of a kind passed over in its area", 0}},
        {ownPage->widget(), {"what a page window passed over shows", 0}},
        {scroller, {"a scroll area", 0}},
        {scroller->viewport(), {"a scroll area's viewport", 0}},
        {scrolled, {"a label in a scroll area", 0}},
        {row, {"a plain widget", 0}}};
    for (const auto& [w, what] : expected)
        w->installEventFilter(&heard);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const auto& [w, what] : expected)
        EXPECT_EQ(heard.Times[w], 2 * what.second) << what.first;
}

namespace {

// What a window with page windows shows and holds after each step of a user's: its pixels,
// the page area's active window, each page window's activation, the focus, and how often the
// area said its active window changed.
struct TAreaState {
    QImage Pixels;
    QString Active, Focus;
    std::vector<bool> PagesActive;
    int Signals = 0;
    bool operator==(const TAreaState&) const = default;
};

// The steps: the window activated, another window taking the activation (a box coming) and
// giving it back (the box closing), a click into the back page window (its activation inside
// the area), and the active page window closed while another window is active.
std::vector<TAreaState> AreaSteps(bool quiet)
{
    int told = 0;  // outlives the window: the area tells as its windows go
    QWidget window;
    window.setPalette(SameEitherWay(QApplication::palette()));
    window.setGeometry(0, 0, 420, 300);
    auto* area = new QMdiArea(&window);
    area->setGeometry(0, 0, 420, 300);
    if (quiet) {
        StillLook::QuietActivation(*area->viewport());
        StillLook::QuietActivation(window);
    }
    std::vector<QMdiSubWindow*> pages;
    for (const char* title : {"Back", "Front"}) {
        auto* page = new TOwnPage;
        auto* edit = new QLineEdit(QString::fromLatin1(title));
        edit->setObjectName(QString::fromLatin1(title));
        page->setWidget(edit);
        page->setWindowTitle(QString::fromLatin1(title));
        page->setAttribute(Qt::WA_DeleteOnClose);
        area->addSubWindow(page);
        page->setGeometry(pages.size() * 60, pages.size() * 50, 220, 140);
        if (quiet)
            StillLook::QuietRefocus(*page);
        pages.push_back(page);
    }
    QObject::connect(area, &QMdiArea::subWindowActivated, [&told] { ++told; });
    QWidget other;
    other.setGeometry(500, 0, 80, 60);
    other.show();

    std::vector<TAreaState> states;
    auto note = [&] {
        QTest::qWait(20);
        TAreaState s;
        s.Pixels = Painted(window);
        s.Active = area->activeSubWindow() ? area->activeSubWindow()->windowTitle() : QString();
        s.Focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        for (QMdiSubWindow* page : area->subWindowList())
            s.PagesActive.push_back(page->windowState() & Qt::WindowActive);
        s.Signals = told;
        states.push_back(s);
    };
    auto activate = [](QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    };
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    activate(window);
    pages[1]->widget()->setFocus();
    note();
    activate(other);
    note();
    activate(window);
    note();
    QTest::mouseClick(pages[0]->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    note();
    activate(other);
    pages[0]->close();
    note();
    activate(window);
    note();
    return states;
}

}

// Page windows of a kind passed over in their area are left as the toolkit leaves them at each
// activation change: the same pixels, the same active page window (activated again by the
// area when the active one went meanwhile), the focus back where it was, a click into a back
// window still activating it, and the area's signals as often.
TEST(StillLook, PageWindowsPassedOverInTheirAreaStayAsTheToolkitLeavesThem)
{
    const std::vector<TAreaState> toolkit = AreaSteps(false);
    const std::vector<TAreaState> quiet = AreaSteps(true);
    ASSERT_EQ(toolkit.size(), quiet.size());
    const char* const step[] = {"shown",  "another window active", "active again", "back window clicked",
                                "closed", "active again"};
    for (size_t i = 0; i < toolkit.size(); ++i) {
        EXPECT_TRUE(quiet[i].Pixels == toolkit[i].Pixels) << step[i];
        EXPECT_EQ(quiet[i].Active, toolkit[i].Active) << step[i];
        EXPECT_EQ(quiet[i].Focus, toolkit[i].Focus) << step[i];
        EXPECT_EQ(quiet[i].PagesActive, toolkit[i].PagesActive) << step[i];
        EXPECT_EQ(quiet[i].Signals, toolkit[i].Signals) << step[i];
    }
    // The steps did what they are for.
    EXPECT_EQ(toolkit[2].Active, QStringLiteral("Front"));
    EXPECT_EQ(toolkit[3].Active, QStringLiteral("Back"));
    EXPECT_EQ(toolkit[3].Focus, QStringLiteral("Back"));
    EXPECT_EQ(toolkit[5].Active, QStringLiteral("Front"));
}

// Each page window's own focus handler is taken off the focus signal, the toolkit's
// connection by names found gone afterwards, for every window and not only the first; a
// window taken over once is left as it is the second time.
TEST(StillLook, QuietRefocusTakesEachPageWindowsOwnHandlerOff)
{
    QMdiArea area;
    std::vector<QMdiSubWindow*> pages;
    for (int i = 0; i < 3; ++i) {
        auto* page = new QMdiSubWindow;
        page->setWidget(new QLineEdit);
        area.addSubWindow(page);
        pages.push_back(page);
    }
    const auto ownHandlerOff = [](QMdiSubWindow* page) {
        return !QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), page,
                                    SLOT(_q_processFocusChanged(QWidget*, QWidget*)));
    };
    for (QMdiSubWindow* page : pages)
        ASSERT_FALSE(ownHandlerOff(page)) << "the toolkit connects each window's handler";
    // Rebuilt: the check above took the toolkit's connections off.
    for (QMdiSubWindow* page : pages)
        QObject::connect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), page,
                         SLOT(_q_processFocusChanged(QWidget*, QWidget*)));
    for (QMdiSubWindow* page : pages) {
        StillLook::QuietRefocus(*page);
        StillLook::QuietRefocus(*page);
    }
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(ownHandlerOff(pages[i])) << i;
    // The handler run from the page's own connection: focus into a back window activates it.
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    for (QMdiSubWindow* page : pages) {
        page->widget()->setFocus();
        EXPECT_EQ(area.activeSubWindow(), page);
    }
}
