#include "link/ui/TComProgBar.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include "platform/ui/UiSeams.h"
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool Enabled(QObject* obj)
{
    if (auto* a = qobject_cast<QAction*>(obj))
        return a->isEnabled();
    return static_cast<QWidget*>(obj)->isEnabled();
}

void SetEnabled(QObject* obj, bool on)
{
    if (auto* a = qobject_cast<QAction*>(obj))
        a->setEnabled(on);
    else
        static_cast<QWidget*>(obj)->setEnabled(on);
}

TEST(ComProgBar, DisablesTheCommandsWhileShownAndRestoresEachOnClose)
{
    TVhm vhm;
    QList<QObject*> held = {vhm.Mmfile, vhm.MmEdit, vhm.MmView, vhm.MmCompile, vhm.MmEle,
                            vhm.MmPageSet, vhm.MmGlobalSet, vhm.MmCom, vhm.MmSetting,
                            vhm.EditToolBar, vhm.PosTooBar, vhm.ObjToolBar, vhm.GeomToolBar,
                            vhm.PostSetToolBar};
    // Every other one disabled beforehand, so a restore to "all on" or "all off" shows.
    QList<bool> before;
    for (int i = 0; i < held.size(); ++i) {
        SetEnabled(held[i], i % 2 == 0);
        before << (i % 2 == 0);
    }
    vhm.MmWin->setEnabled(true);
    vhm.MmReadMe->setEnabled(true);

    ComProgBar = new TComProgBar(&vhm, vhm.ProgressHeld());
    ComProgBar->show();
    EXPECT_TRUE(ComProgBar->isVisible());
    EXPECT_TRUE(ComProgBar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(ComProgBar->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(ComProgBar->Ratio_Lab->text(), "0%");
    EXPECT_EQ(ComProgBar->ComBar->value(), 0);
    for (QObject* obj : held)
        EXPECT_FALSE(Enabled(obj)) << obj->objectName().toStdString();
    EXPECT_TRUE(vhm.MmWin->isEnabled());
    EXPECT_TRUE(vhm.MmReadMe->isEnabled());

    // Showing it again (a hidden window brought back) keeps the states first saved.
    ComProgBar->hide();
    ComProgBar->show();

    // Escape does not dismiss it: it holds the commands until its work closes it.
    QTest::keyClick(ComProgBar.data(), Qt::Key_Escape);
    ASSERT_TRUE(ComProgBar);
    EXPECT_TRUE(ComProgBar->isVisible());
    EXPECT_FALSE(vhm.Mmfile->isEnabled());

    ComProgBar->close();
    ComProgBar = nullptr;
    for (int i = 0; i < held.size(); ++i)
        EXPECT_EQ(Enabled(held[i]), before[i]) << held[i]->objectName().toStdString();
}

TEST(ComProgBar, ClosingFreesTheWindow)
{
    TVhm vhm;
    const bool fileMenu = vhm.Mmfile->isEnabled();
    ComProgBar = new TComProgBar(&vhm, vhm.ProgressHeld());
    QPointer<TComProgBar> window = ComProgBar.data();
    ComProgBar->show();
    ComProgBar->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
    EXPECT_TRUE(ComProgBar.isNull());
    EXPECT_EQ(vhm.Mmfile->isEnabled(), fileMenu);
}

// Closed by the window system (its close button, Alt+F4) while work that can be stopped
// runs, the window stays and holds the commands; the work is asked once, from the event
// loop, and ends the window itself.
TEST(ComProgBar, CloseAsUserSetAsksTheWorkToStopAndStaysUntilItEnds)
{
    TVhm vhm;
    vhm.Mmfile->setEnabled(true);
    ComProgBar = new TComProgBar(&vhm, vhm.ProgressHeld());
    QPointer<TComProgBar> window = ComProgBar.data();
    int asked = 0;
    ComProgBar->SetStopAsked([&] { ++asked; });
    ComProgBar->show();

    ComProgBar->close();
    QCloseEvent fromSystem;
    QCoreApplication::sendEvent(ComProgBar.data(), &fromSystem);
    EXPECT_FALSE(fromSystem.isAccepted());
    EXPECT_EQ(asked, 0) << "asked inside the close";
    QTest::qWait(50);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(vhm.Mmfile->isEnabled());

    window->Finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
    EXPECT_TRUE(vhm.Mmfile->isEnabled());
    EXPECT_EQ(asked, 1);
}

// The stop ends the window and tells the user at once: the box goes to a window that is
// still up (the main window), not to the closed progress window that was active, whose
// box the window system need not show and whose freeing would take the box with it.
TEST(ComProgBar, CloseAsUserSetPutsTheStopMessageOnTheMainWindow)
{
    UiSeams::ResetHooks();
    TVhm vhm;
    vhm.show();
    ComProgBar = new TComProgBar(&vhm, vhm.ProgressHeld());
    QPointer<TComProgBar> window = ComProgBar.data();
    bool boxUp = false;
    QWidget* owner = nullptr;
    ComProgBar->SetStopAsked([&] {
        window->Finish();
        ComProgBar = nullptr;
        // Under X11 the closed window stays the active one until the window manager has
        // moved the focus.
        QApplication::setActiveWindow(window);
        QTimer::singleShot(100, [&] {
            QWidget* box = QApplication::activeModalWidget();
            boxUp = box && box->isVisible();
            owner = box ? box->parentWidget() : nullptr;
            if (box)
                box->close();
        });
        UiSeams::MessageBox(QStringLiteral("stopped"));
    });
    ComProgBar->show();
    ComProgBar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ComProgBar.data()));
    ComProgBar->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxUp; }, 3000));
    EXPECT_EQ(owner, &vhm);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

}
