// An activation change reaches a tool bar's other widgets, and its buttons only where their
// look changes with it.
#include "platform/ui/StillLook.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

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
