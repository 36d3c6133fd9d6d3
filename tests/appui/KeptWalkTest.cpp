// A window's activation told by a kept walk reaches the same widgets, in the same order, and
// leaves the same pixels, focus and palette groups as PassOn's walk worked out each time: after
// nothing changed and after each change the walk must see (a button hidden, a widget shown,
// added, taken, moved, raised, given another palette, a window of its own becoming a widget,
// a widget shown by a told one's handler while it is told).
#include "platform/ui/StillLook.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

QPalette SameEitherWay(QPalette p)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole)
            p.setBrush(QPalette::Inactive, QPalette::ColorRole(role), p.brush(QPalette::Active, QPalette::ColorRole(role)));
    return p;
}

QPalette Differs(QPalette p)
{
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
        p.setColor(QPalette::Inactive, role, QColor::fromRgb(0x30 + 0x20 * int(role), 0x90, 0x40));
    return p;
}

// A window that tells its widgets of its activation as the main window does, by a kept walk
// or by PassOn's walk worked out each time.
class TRoot final : public QWidget {
public:
    explicit TRoot(bool kept)
    {
        if (kept)
            Walk = new StillLook::TKeptWalk(*this);
    }
    StillLook::TKeptWalk* Walk = nullptr;

protected:
    bool event(QEvent* e) override
    {
        if (StillLook::IsActivation(e) && StillLook::SameActive(*this)) {
            if (Walk)
                Walk->PassOn(e);
            else
                StillLook::PassOn(*this, e);
            return true;
        }
        return QWidget::event(e);
    }
};

// An edit that, told of an activation, shows the widget named for it (a handler that changes
// the window while the walk tells).
class TShowingEdit final : public QLineEdit {
public:
    QPointer<QWidget> Shows;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowActivate && Shows)
            Shows->show();
        return QLineEdit::event(e);
    }
};

// The widgets of the window told of an activation, in order, by name.
struct THeard final : QObject {
    QWidget* Root = nullptr;
    std::vector<std::string> Told;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (StillLook::IsActivation(e) && watched->isWidgetType() && watched != Root
            && Root->isAncestorOf(static_cast<QWidget*>(watched)))
            Told.push_back(watched->objectName().toStdString());
        return false;
    }
};

// The window: a tool bar with buttons and an edit, a frame of labels (one hidden), a tree, a
// page area, an edit that shows a hidden one when told, and a status bar with a label.
struct TWindow {
    explicit TWindow(bool kept) : Root(kept)
    {
        Root.setPalette(SameEitherWay(QApplication::palette()));
        Root.setGeometry(0, 0, 460, 340);
        auto* box = new QVBoxLayout(&Root);
        Bar = new QToolBar(&Root);
        Bar->setObjectName(QStringLiteral("bar"));
        for (const char* name : {"one", "two", "three"})
            Bar->addAction(QString::fromLatin1(name));
        auto* barEdit = new QLineEdit;
        barEdit->setObjectName(QStringLiteral("barEdit"));
        Bar->addWidget(barEdit);
        for (QToolButton* b : Bar->findChildren<QToolButton*>())
            b->setObjectName(b->text().isEmpty() ? QStringLiteral("extension") : b->text());
        box->addWidget(Bar);
        Frame = new QFrame(&Root);
        Frame->setObjectName(QStringLiteral("frame"));
        auto* row = new QHBoxLayout(Frame);
        for (const char* name : {"first", "second", "hidden"}) {
            auto* label = new QLabel(QString::fromLatin1(name), Frame);
            label->setObjectName(QString::fromLatin1(name));
            row->addWidget(label);
        }
        Frame->findChild<QLabel*>(QStringLiteral("hidden"))->hide();
        box->addWidget(Frame);
        auto* tree = new QTreeWidget(&Root);
        tree->setObjectName(QStringLiteral("tree"));
        box->addWidget(tree);
        auto* area = new QMdiArea(&Root);
        area->setObjectName(QStringLiteral("area"));
        box->addWidget(area);
        Showing = new TShowingEdit;
        Showing->setObjectName(QStringLiteral("showing"));
        box->addWidget(Showing);
        Shown = new QLineEdit(&Root);
        Shown->setObjectName(QStringLiteral("shown"));
        box->addWidget(Shown);
        Shown->hide();
        Status = new QStatusBar(&Root);
        Status->setObjectName(QStringLiteral("status"));
        auto* panel = new QLabel(QStringLiteral("Panel"));
        panel->setObjectName(QStringLiteral("panel"));
        Status->addWidget(panel);
        box->addWidget(Status);
        Heard.Root = &Root;
        qApp->installEventFilter(&Heard);
        Other.setGeometry(500, 0, 80, 60);
        Other.show();
        Root.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Root));
        Activate(Root);
        barEdit->setFocus();
    }
    ~TWindow() { qApp->removeEventFilter(&Heard); }

    static void Activate(QWidget& w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Another window active and this one again: the widgets told, the pixels, the focus and
    // the palette groups after it.
    struct TLook {
        std::vector<std::string> Told;
        QImage Pixels;
        std::string Focus;
        std::vector<int> Groups;
        bool operator==(const TLook&) const = default;
    };
    TLook Cycle()
    {
        Heard.Told.clear();
        Activate(Other);
        Activate(Root);
        QCoreApplication::processEvents();
        TLook look;
        look.Told = Heard.Told;
        look.Pixels = Root.screen()->grabWindow(Root.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (QWidget* focus = QApplication::focusWidget())
            look.Focus = focus->objectName().toStdString();
        for (QWidget* w : Root.findChildren<QWidget*>())
            look.Groups.push_back(w->palette().currentColorGroup());
        return look;
    }

    TRoot Root;
    QWidget Other;
    QToolBar* Bar;
    QFrame* Frame;
    TShowingEdit* Showing;
    QLineEdit* Shown;
    QStatusBar* Status;
    THeard Heard;
};

struct TChange {
    const char* Name;
    std::function<void(TWindow&)> Make;
};

void PrintTo(const TChange& c, std::ostream* os)
{
    *os << c.Name;
}

// The window's look at the first activation, after nothing changed, and after the change.
std::vector<TWindow::TLook> Looks(const TChange& change, bool kept)
{
    TWindow w(kept);
    std::vector<TWindow::TLook> looks{w.Cycle(), w.Cycle()};
    change.Make(w);
    QCoreApplication::processEvents();
    looks.push_back(w.Cycle());
    looks.push_back(w.Cycle());
    return looks;
}

class KeptWalkChanges : public ::testing::TestWithParam<TChange> {};

}

TEST_P(KeptWalkChanges, TellTheWidgetsPassOnTells)
{
    const std::vector<TWindow::TLook> walked = Looks(GetParam(), false);
    const std::vector<TWindow::TLook> kept = Looks(GetParam(), true);
    ASSERT_EQ(walked.size(), kept.size());
    const char* const step[] = {"first", "nothing changed", "after the change", "once more"};
    for (size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(step[i]);
        EXPECT_EQ(kept[i].Told, walked[i].Told);
        EXPECT_TRUE(kept[i].Pixels == walked[i].Pixels);
        EXPECT_EQ(kept[i].Focus, walked[i].Focus);
        EXPECT_EQ(kept[i].Groups, walked[i].Groups);
    }
    // Those that act on the change hear of it; the still ones do not.
    const std::vector<std::string>& told = walked[0].Told;
    for (const char* name : {"barEdit", "tree", "area", "showing"})
        EXPECT_NE(std::find(told.begin(), told.end(), name), told.end()) << name;
    for (const char* name : {"one", "first", "panel"})
        EXPECT_EQ(std::find(told.begin(), told.end(), name), told.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWalkChanges,
    ::testing::Values(
        TChange{"nothing", [](TWindow&) {}},
        TChange{"a button hidden", [](TWindow& w) { w.Bar->actions().at(1)->setVisible(false); }},
        TChange{"a label shown", [](TWindow& w) { w.Frame->findChild<QLabel*>(QStringLiteral("hidden"))->show(); }},
        TChange{"the tool bar hidden", [](TWindow& w) { w.Bar->hide(); }},
        TChange{"a button's look made to change",
                [](TWindow& w) {
                    auto* b = w.Bar->findChild<QToolButton*>(QStringLiteral("two"));
                    b->setPalette(Differs(b->palette()));
                }},
        TChange{"the frame's look made to change", [](TWindow& w) { w.Frame->setPalette(Differs(w.Frame->palette())); }},
        TChange{"an edit added to the frame",
                [](TWindow& w) {
                    auto* edit = new QLineEdit(w.Frame);
                    edit->setObjectName(QStringLiteral("added"));
                    w.Frame->layout()->addWidget(edit);
                    edit->show();
                }},
        TChange{"an edit added to the status bar",
                [](TWindow& w) {
                    auto* edit = new QLineEdit;
                    edit->setObjectName(QStringLiteral("statusEdit"));
                    w.Status->addPermanentWidget(edit);
                }},
        TChange{"the bar's edit taken away", [](TWindow& w) { delete w.Bar->findChild<QLineEdit*>(QStringLiteral("barEdit")); }},
        TChange{"the tree moved into the frame",
                [](TWindow& w) {
                    auto* tree = w.Root.findChild<QTreeWidget*>(QStringLiteral("tree"));
                    w.Frame->layout()->addWidget(tree);
                }},
        TChange{"the tree raised over the showing edit",
                [](TWindow& w) {
                    w.Showing->raise();
                    w.Root.findChild<QTreeWidget*>(QStringLiteral("tree"))->raise();
                }},
        TChange{"a box over the window come and gone",
                [](TWindow& w) {
                    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Box"), QStringLiteral("Text"),
                                                             QMessageBox::Ok, &w.Root);
                    box->show();
                    TWindow::Activate(*box);
                    box->hide();
                }},
        TChange{"a window of its own come into the frame, then become one of its widgets",
                [](TWindow& w) {
                    auto* dialog = new QDialog(w.Frame);
                    dialog->setObjectName(QStringLiteral("dialog"));
                    dialog->show();
                    QCoreApplication::processEvents();
                    w.Cycle();
                    dialog->setWindowFlags(Qt::Widget);
                    w.Frame->layout()->addWidget(dialog);
                    dialog->show();
                }},
        TChange{"an edit shown by a told one while it is told", [](TWindow& w) { w.Showing->Shows = w.Shown; }}),
    [](const ::testing::TestParamInfo<TChange>& info) { return std::to_string(info.index); });
