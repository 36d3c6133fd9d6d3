// The page area's filter of the program's events, handed only the events it acts on, leaves a
// window with page windows as the area's own filter of every event leaves it: after a box
// closed each way, another window or the program taking the activation and giving it back,
// and Ctrl+Tab between the page windows.
#include "platform/ui/TAreaFilter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What the window shows and holds after a route: its pixels, the area's active page window,
// each page window's activation, the focus, each page's palette group, and how often the area
// said its active window changed.
struct TAreaLook {
    QImage Pixels;
    std::string Active, Focus;
    std::vector<bool> PagesActive;
    std::vector<int> Groups;
    int Signals = 0;
    bool operator==(const TAreaLook&) const = default;
};

// A window with three page windows, each holding an edit named by its title, the front one
// focused; and another window of the program.
class TAreaWindow {
public:
    explicit TAreaWindow(bool taken)
    {
        Window.setGeometry(0, 0, 420, 300);
        Area = new QMdiArea(&Window);
        if (taken)
            TAreaFilter::Take(*Area);
        Area->setGeometry(0, 0, 420, 300);
        for (const char* title : {"One", "Two", "Three"}) {
            auto* edit = new QLineEdit(QString::fromLatin1(title));
            edit->setObjectName(QString::fromLatin1(title));
            QMdiSubWindow* page = Area->addSubWindow(edit);
            page->setWindowTitle(QString::fromLatin1(title));
            page->setGeometry(int(Pages.size()) * 50, int(Pages.size()) * 40, 220, 140);
            Pages.push_back(page);
        }
        QObject::connect(Area, &QMdiArea::subWindowActivated, [this] { ++Told; });
        Other.setGeometry(500, 0, 80, 60);
        Other.show();
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Activate(Window);
        Pages.back()->widget()->setFocus();
    }

    static void Activate(QWidget& w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A box over the window, answered by answer, then the window active again as the
    // program's boxes leave it.
    void Box(const std::function<void(QMessageBox&)>& answer)
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Box"), QStringLiteral("Text"),
                        QMessageBox::Ok | QMessageBox::Cancel, &Window);
        box.show();
        Activate(box);
        answer(box);
        EXPECT_FALSE(box.isVisible());
        Activate(Window);
    }

    void CtrlTab(Qt::KeyboardModifiers more = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | more);
        QTest::qWait(20);
    }

    TAreaLook Look()
    {
        QTest::qWait(20);
        QCoreApplication::processEvents();
        TAreaLook s;
        s.Pixels = Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (QMdiSubWindow* active = Area->activeSubWindow())
            s.Active = active->windowTitle().toStdString();
        if (QWidget* focus = QApplication::focusWidget())
            s.Focus = focus->objectName().toStdString();
        for (QMdiSubWindow* page : Pages) {
            s.PagesActive.push_back(page->windowState() & Qt::WindowActive);
            s.Groups.push_back(page->widget()->palette().currentColorGroup());
        }
        s.Signals = Told;
        return s;
    }

    QWidget Window, Other;
    QMdiArea* Area = nullptr;
    std::vector<QMdiSubWindow*> Pages;
    int Told = 0;
};

struct TRoute {
    const char* Name;
    std::function<void(TAreaWindow&)> Run;
};

void PrintTo(const TRoute& route, std::ostream* os)
{
    *os << route.Name;
}

// Each route's look, and the look after each step of it.
std::vector<TAreaLook> Walk(const TRoute& route, bool taken)
{
    TAreaWindow w(taken);
    std::vector<TAreaLook> looks{w.Look()};
    route.Run(w);
    looks.push_back(w.Look());
    // What Ctrl+Tab does next starts from where the route left the area.
    w.CtrlTab();
    looks.push_back(w.Look());
    return looks;
}

class AreaFilterRoutes : public ::testing::TestWithParam<TRoute> {};

}

TEST_P(AreaFilterRoutes, LeaveTheWindowAsTheAreasOwnFilterDoes)
{
    const std::vector<TAreaLook> own = Walk(GetParam(), false);
    const std::vector<TAreaLook> taken = Walk(GetParam(), true);
    ASSERT_EQ(own.size(), taken.size());
    const char* const step[] = {"shown", "after the route", "Ctrl+Tab after it"};
    for (size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(step[i]);
        EXPECT_TRUE(taken[i].Pixels == own[i].Pixels);
        EXPECT_EQ(taken[i].Active, own[i].Active);
        EXPECT_EQ(taken[i].Focus, own[i].Focus);
        EXPECT_EQ(taken[i].PagesActive, own[i].PagesActive);
        EXPECT_EQ(taken[i].Groups, own[i].Groups);
        EXPECT_EQ(taken[i].Signals, own[i].Signals);
    }
    // The routes do what they are for: the last page window active and focused at the start,
    // and Ctrl+Tab going to another one.
    EXPECT_EQ(own[0].Active, "Three");
    EXPECT_EQ(own[0].Focus, "Three");
    EXPECT_NE(own[2].Active, own[1].Active);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AreaFilterRoutes,
    ::testing::Values(
        TRoute{"box closed with Enter", [](TAreaWindow& w) { w.Box([](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }); }},
        TRoute{"box closed with Escape", [](TAreaWindow& w) { w.Box([](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }); }},
        TRoute{"box closed by a click", [](TAreaWindow& w) {
                   w.Box([](QMessageBox& b) { QTest::mouseClick(b.button(QMessageBox::Cancel), Qt::LeftButton); });
               }},
        TRoute{"another window active and back",
               [](TAreaWindow& w) {
                   TAreaWindow::Activate(w.Other);
                   TAreaWindow::Activate(w.Window);
               }},
        TRoute{"the program inactive and back",
               [](TAreaWindow& w) {
                   QApplication::setActiveWindow(nullptr);
                   QTest::qWait(20);
                   TAreaWindow::Activate(w.Window);
               }},
        TRoute{"the active page window closed while the program is inactive",
               [](TAreaWindow& w) {
                   QApplication::setActiveWindow(nullptr);
                   w.Pages.back()->close();
                   w.Pages.pop_back();
                   TAreaWindow::Activate(w.Window);
               }},
        TRoute{"Ctrl+Tab", [](TAreaWindow& w) { w.CtrlTab(); }},
        TRoute{"Ctrl+Tab twice", [](TAreaWindow& w) { w.CtrlTab(); w.CtrlTab(); }},
        TRoute{"Ctrl+Shift+Tab", [](TAreaWindow& w) { w.CtrlTab(Qt::ShiftModifier); }},
        TRoute{"Ctrl+Tab from a page window clicked",
               [](TAreaWindow& w) {
                   QTest::mouseClick(w.Pages.front()->widget(), Qt::LeftButton, {}, QPoint(5, 5));
                   w.CtrlTab();
               }}),
    [](const ::testing::TestParamInfo<TRoute>& info) { return std::to_string(info.index); });
