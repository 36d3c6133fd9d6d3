// The editor keeps its last message box for the next message: each showing must look and
// answer as a new box would.
#include "platform/ui/UiSeams.h"
#include "appui/RenderShot.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {


struct TSeen {
    QPointer<QMessageBox> Box;
    QString Text, Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Width = 0;
    WId Native = 0;  // the window system's window
};

// A message shown for real; act is the user's keys on the box once it is up.
QMessageBox::StandardButton Ask(TSeen& seen, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::Icon icon, const QString& caption,
                                const std::function<void(QMessageBox&)>& act)
{
    QTimer::singleShot(0, [&seen, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QCoreApplication::processEvents();
        seen = {box, box->text(), box->windowTitle(), box->icon(), box->width(), box->winId()};
        const QPointer<QMessageBox> alive = box;
        act(*box);
        if (alive && alive->isVisible())
            alive->reject();
    });
    const auto answer = UiSeams::MessageBox(text, buttons, icon, caption);
    // The owner takes the activation back, as the window manager gives it before the user's
    // next command. A hidden box may keep the focus until then, which makes its owner look
    // active to its window: the application's active window tells.
    if (QWidget* owner = seen.Box ? seen.Box->parentWidget() : nullptr) {
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; }));
    }
    return answer;
}

void Key(QMessageBox& box, Qt::Key key)
{
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key);
}

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook(nullptr);
        Owner = std::make_unique<QWidget>();
        Owner->resize(400, 300);
        Owner->show();
        Owner->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Owner.get()));
    }
    std::unique_ptr<QWidget> Owner;
};

TEST_F(MessageBoxes, AKeptBoxAnswersAsANewOne)
{
    const auto yesNo = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const QString caption = QStringLiteral("Vornix KivEditor");
    TSeen first, second, third;
    const auto enter = [](QMessageBox& b) { Key(b, Qt::Key_Return); };
    const auto answer = Ask(first, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption, enter);
    // The user moves the focus on before Enter: that choice is not carried to the next box.
    const auto moved = Ask(second, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption,
                           [](QMessageBox& b) {
                               Key(b, Qt::Key_Tab);
                               Key(b, Qt::Key_Return);
                           });
    EXPECT_NE(moved, answer);
    EXPECT_EQ(Ask(third, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption, enter), answer);
    EXPECT_EQ(second.Box, first.Box) << "the box is made once";
    EXPECT_EQ(third.Box, first.Box);
    // Shown again for the same message, the box keeps its size and text.
    EXPECT_EQ(second.Width, first.Width);
    EXPECT_EQ(third.Width, first.Width);
    EXPECT_EQ(third.Text, first.Text);
    // Escape answers as on a new box, and so does the box closed by its window's close button.
    TSeen esc;
    EXPECT_EQ(Ask(esc, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption,
                  [](QMessageBox& b) { Key(b, Qt::Key_Escape); }),
              QMessageBox::Cancel);
    TSeen closed;
    EXPECT_EQ(Ask(closed, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption,
                  [](QMessageBox& b) { b.close(); }),
              QMessageBox::Cancel);
    EXPECT_FALSE(closed.Box && closed.Box->isVisible());
    // The next message after either is answered as before.
    TSeen after;
    EXPECT_EQ(Ask(after, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, caption, enter), answer);
    // However it was answered, the box was hidden, not closed: its window is the one the
    // window system made for its first showing.
    for (const TSeen* s : {&second, &third, &esc, &closed, &after})
        EXPECT_EQ(s->Native, first.Native);
}

// A kept box lets go of the focus the user moved in it only when it is shown again: its
// closing leaves its window's focus as it is (the window still has the application's focus
// then, and every change of it goes through the input method and its watchers), and the next
// showing still starts on the default button.
TEST_F(MessageBoxes, AKeptBoxLetsGoOfAMovedFocusAtItsNextShowing)
{
    const auto buttons = QMessageBox::Ok | QMessageBox::Cancel;
    const QString text = QStringLiteral("Replace the page?");
    int toldHidden = 0;  // focus changes the box's window told of while the box was hidden
    QMetaObject::Connection watch;
    TSeen first, second;
    EXPECT_EQ(Ask(first, text, buttons, QMessageBox::Question, QString(),
                  [&](QMessageBox& b) {
                      watch = QObject::connect(b.windowHandle(), &QWindow::focusObjectChanged, &b, [&b, &toldHidden] {
                          toldHidden += b.isHidden();
                      });
                      Key(b, Qt::Key_Tab);
                      Key(b, Qt::Key_Return);
                  }),
              QMessageBox::Cancel);
    EXPECT_EQ(toldHidden, 0);
    QObject::disconnect(watch);
    QWidget* focusAtNext = nullptr;
    EXPECT_EQ(Ask(second, text, buttons, QMessageBox::Question, QString(),
                  [&](QMessageBox& b) {
                      focusAtNext = b.focusWidget();
                      Key(b, Qt::Key_Return);
                  }),
              QMessageBox::Ok);
    ASSERT_EQ(second.Box, first.Box);
    EXPECT_EQ(focusAtNext, second.Box->button(QMessageBox::Ok));
}

// Keys on the box's button, each through the window system's route (the shortcut map asked
// unless the focus takes the key itself): Return and Enter press the focused button, a
// button's letter with Alt presses that button through its shortcut, whichever button has
// the focus.
TEST_F(MessageBoxes, KeysOnTheButtonsAnswerAsOnANewBox)
{
    const auto yesNo = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    struct TCase {
        const char* Name;
        bool Tab;  // the focus moved to the next button first
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        QMessageBox::StandardButton Answer;
    };
    const TCase cases[] = {
        {"Return", false, Qt::Key_Return, Qt::NoModifier, QMessageBox::Yes},
        {"keypad Enter", false, Qt::Key_Enter, Qt::KeypadModifier, QMessageBox::Yes},
        {"Shift+Return", false, Qt::Key_Return, Qt::ShiftModifier, QMessageBox::Yes},
        {"Return on the next button", true, Qt::Key_Return, Qt::NoModifier, QMessageBox::No},
        {"Alt+N", false, Qt::Key_N, Qt::AltModifier, QMessageBox::No},
        {"Alt+Y on the next button", true, Qt::Key_Y, Qt::AltModifier, QMessageBox::Yes},
        {"Escape", false, Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto press = [&c](QMessageBox& b) {
            if (c.Tab)
                Key(b, Qt::Key_Tab);
            QTest::keyClick(b.focusWidget(), c.Key, c.Mods);
            // A shortcut's click is animated.
            EXPECT_TRUE(QTest::qWaitFor([&b] { return b.isHidden(); }, 1000)) << "the key answered";
        };
        TSeen seen;
        EXPECT_EQ(Ask(seen, QStringLiteral("Save the changes?"), yesNo, QMessageBox::Question, QStringLiteral("K"), press),
                  c.Answer);
    }
}

TEST_F(MessageBoxes, AKeptBoxShowsEachMessageWithItsOwnTextIconAndCaption)
{
    const QString wide = QStringLiteral("A caption far wider than the short text under it");
    const auto enter = [](QMessageBox& b) { Key(b, Qt::Key_Return); };
    struct TCase {
        QString Text, Caption;
        QMessageBox::Icon Icon;
    };
    const TCase cases[] = {
        {QStringLiteral("Short."), QStringLiteral("K"), QMessageBox::Question},
        {QStringLiteral("Short."), wide, QMessageBox::Question},   // the caption's room grows
        {QStringLiteral("Short."), wide, QMessageBox::Warning},    // a new icon lays the box out anew
        {QStringLiteral("Short."), QStringLiteral("K"), QMessageBox::Warning},  // and the room shrinks
        {QStringLiteral("A second, longer text for the same box."), QStringLiteral("K"), QMessageBox::Information},
    };
    QPointer<QMessageBox> box;
    int narrow = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + " / " + c.Caption.toStdString());
        TSeen seen;
        EXPECT_EQ(Ask(seen, c.Text, QMessageBox::Ok, c.Icon, c.Caption, enter), QMessageBox::Ok);
        ASSERT_TRUE(seen.Box);
        EXPECT_TRUE(!box || seen.Box == box);
        box = seen.Box;
        EXPECT_EQ(seen.Text, c.Text);
        EXPECT_EQ(seen.Caption, c.Caption);
        EXPECT_EQ(seen.Icon, c.Icon);
        EXPECT_GE(seen.Width, UiSeams::TitleWidth(c.Caption)) << "the caption shows whole";
        if (c.Caption == wide)
            continue;
        if (!narrow) {
            narrow = seen.Width;
        } else if (c.Text == QLatin1String("Short.")) {
            EXPECT_EQ(seen.Width, narrow) << "no room kept for an earlier caption";
        }
    }
}

// The kept box paints each look of its text once and puts it back at later paints: each
// showing, with a new text or the same one again, shows the pixels the label itself paints.
TEST_F(MessageBoxes, AKeptBoxPaintsEachTextAsItsLabelDoes)
{
    const QString longer = QStringLiteral(
        "The panel's object limit has been reached. Remove objects or settings before adding new ones, "
        "or choose another page that still has room for them.");
    struct TCase {
        QString Text;
        QMessageBox::Icon Icon;
    };
    const TCase cases[] = {
        {longer, QMessageBox::Question},
        {longer, QMessageBox::Question},  // the same message again: copied
        {QStringLiteral("Short."), QMessageBox::Warning},
        {QStringLiteral("Shirt."), QMessageBox::Warning},  // a text of the same size
        {longer, QMessageBox::Question},
    };
    QImage last;
    QString lastText;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TSeen seen;
        QImage kept, own;
        Ask(seen, c.Text, QMessageBox::Ok, c.Icon, QStringLiteral("K"), [&](QMessageBox& b) {
            auto* label = b.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_TRUE(label);
            auto* keeper = label->findChild<QObject*>(QStringLiteral("KeptPaints"));
            ASSERT_TRUE(keeper) << "the kept box keeps its text";
            // Twice: drawn, then copied.
            kept = Shot(*label);
            EXPECT_EQ(Shot(*label), kept);
            label->removeEventFilter(keeper);
            own = Shot(*label);
            label->installEventFilter(keeper);
            Key(b, Qt::Key_Return);
        });
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(kept, own);
        if (c.Text != lastText) {
            EXPECT_NE(kept, last) << "each text shows, not the one before";
        }
        last = kept;
        lastText = c.Text;
    }
}

TEST_F(MessageBoxes, AMessageAskedWhileTheBoxIsUpGetsABoxOfItsOwn)
{
    TSeen outer, inner;
    QMessageBox::StandardButton innerAnswer = QMessageBox::NoButton;
    const auto outerAnswer = Ask(outer, QStringLiteral("Outer"), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Question, QStringLiteral("K"), [&](QMessageBox& b) {
                                     innerAnswer = Ask(inner, QStringLiteral("Inner"), QMessageBox::Ok,
                                                       QMessageBox::Warning, QStringLiteral("K"),
                                                       [](QMessageBox& i) { Key(i, Qt::Key_Return); });
                                     Key(b, Qt::Key_Escape);
                                 });
    EXPECT_EQ(innerAnswer, QMessageBox::Ok);
    EXPECT_EQ(outerAnswer, QMessageBox::Cancel);
    EXPECT_EQ(inner.Text, QStringLiteral("Inner"));
    EXPECT_NE(inner.Box, outer.Box);
    EXPECT_EQ(outer.Text, QStringLiteral("Outer"));
    // The kept box goes with its owner; the next owner gets a box of its own.
    Owner.reset();
    EXPECT_FALSE(outer.Box);
    SetUp();
    TSeen after;
    EXPECT_EQ(Ask(after, QStringLiteral("After"), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("K"),
                  [](QMessageBox& b) { Key(b, Qt::Key_Return); }),
              QMessageBox::Ok);
    EXPECT_EQ(after.Text, QStringLiteral("After"));
    EXPECT_EQ(after.Box->parentWidget(), Owner.get());
}

}

namespace {

// How a box can be closed without the user choosing a button of it: each as a window system
// delivers it.
struct TCloseWay {
    const char* Name;
    std::function<void(QMessageBox&)> Close;
    QMessageBox::StandardButton Answer;  // of the question closed so
};

QAbstractButton* ButtonOf(QMessageBox& box, QMessageBox::StandardButton b)
{
    return box.button(b);
}

}

// A question closed in any way a window system can close it answers with its own escape
// answer (or the button chosen in it), and the next question is shown again and answered by
// the user in that showing: no answer, click or key of the earlier showing carries over.
TEST_F(MessageBoxes, EveryRouteOfClosingLeavesTheNextQuestionToTheUser)
{
    const auto yesNo = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const TCloseWay ways[] = {
        {"its window's close button", [](QMessageBox& b) { b.windowHandle()->close(); }, QMessageBox::Cancel},
        {"a close event", [](QMessageBox& b) { b.close(); }, QMessageBox::Cancel},
        {"Escape on its button", [](QMessageBox& b) { Key(b, Qt::Key_Escape); }, QMessageBox::Cancel},
        {"Escape to its window", [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Escape); },
         QMessageBox::Cancel},
        // A button's letter starts an animated click; Escape closes the box before it ends.
        {"a letter then Escape to its window",
         [](QMessageBox& b) {
             QTest::keyClick(b.windowHandle(), Qt::Key_Y);
             QTest::keyClick(b.windowHandle(), Qt::Key_Escape);
         },
         QMessageBox::Cancel},
        {"a letter to its window", [](QMessageBox& b) {
             QTest::keyClick(b.windowHandle(), Qt::Key_N);
             QTest::qWait(150);
         },
         QMessageBox::No},
        {"Enter to its window", [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Return); },
         QMessageBox::Yes},
        {"its native window destroyed", [](QMessageBox& b) { b.windowHandle()->destroy(); }, QMessageBox::Cancel},
        {"hidden", [](QMessageBox& b) { b.hide(); }, QMessageBox::Cancel},
        {"deleted", [](QMessageBox& b) { delete &b; }, QMessageBox::Cancel},
    };
    int round = 0;
    for (const TCloseWay& way : ways) {
        SCOPED_TRACE(way.Name);
        TSeen first;
        const QString asked = QStringLiteral("Question %1").arg(++round);
        EXPECT_EQ(Ask(first, asked, yesNo, QMessageBox::Question, QStringLiteral("K"), way.Close), way.Answer);
        EXPECT_EQ(first.Text, asked);
        // Keys that reach the hidden box's window between two questions answer nothing.
        if (first.Box && first.Box->windowHandle()) {
            QTest::keyClick(first.Box->windowHandle(), Qt::Key_Y);
            QTest::keyClick(first.Box->windowHandle(), Qt::Key_Escape);
            QTest::keyClick(first.Box->windowHandle(), Qt::Key_Return);
        }
        // The next question, answered No by a click on its button once whatever an earlier
        // showing left running has had its time.
        TSeen second;
        bool shown = false;
        const QString next = QStringLiteral("Save over the other program's change?");
        const auto answer = Ask(second, next, yesNo, QMessageBox::Question, QStringLiteral("K"), [&](QMessageBox& b) {
            QTest::qWait(150);
            shown = b.isVisible() && b.text() == next;
            if (QAbstractButton* no = ButtonOf(b, QMessageBox::No))
                QTest::mouseClick(no, Qt::LeftButton);
        });
        EXPECT_TRUE(shown) << "the question is up until the user answers it";
        EXPECT_EQ(second.Text, next);
        EXPECT_EQ(answer, QMessageBox::No);
        // And one more after a button answered: Escape says Cancel, not the last button.
        TSeen third;
        EXPECT_EQ(Ask(third, next, yesNo, QMessageBox::Question, QStringLiteral("K"),
                      [](QMessageBox& b) { QTest::keyClick(b.windowHandle(), Qt::Key_Escape); }),
                  QMessageBox::Cancel);
    }
    // An OK box closed by its window says OK, the one answer it has.
    TSeen ok;
    EXPECT_EQ(Ask(ok, QStringLiteral("Saved."), QMessageBox::Ok, QMessageBox::Question, QStringLiteral("K"),
                  [](QMessageBox& b) { b.windowHandle()->close(); }),
              QMessageBox::Ok);
}

// Each kind of box gives the keyboard focus back to the widget that had it, in the window
// that had it, once it closes: over the main window, inside another box, over a dialog that
// closes right after its box, and over a window that went before the box came.
TEST_F(MessageBoxes, EveryRouteGivesTheFocusBack)
{
    auto* edit = new QLineEdit(Owner.get());
    edit->setGeometry(10, 10, 200, 24);
    edit->show();
    auto* other = new QLineEdit(Owner.get());
    other->setGeometry(10, 50, 200, 24);
    other->show();
    const auto focusOn = [&](QWidget* w) {
        w->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        w->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), w);
    };
    const auto enter = [](QMessageBox& b) { Key(b, Qt::Key_Return); };
    const auto ask = [&](const QString& text, const std::function<void(QMessageBox&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            act(*box);
        });
        return UiSeams::MessageBox(text, QMessageBox::Ok | QMessageBox::Cancel);
    };
    // The focus back where it was, the window active, with nothing asked of it.
    const auto focusBack = [](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w->window(); }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), w);
    };
    struct TRoute {
        const char* Name;
        std::function<void()> Run;
    };
    const TRoute routes[] = {
        {"a box over the main window", [&] { ask(QStringLiteral("Plain"), enter); }},
        {"a box closed by its window", [&] { ask(QStringLiteral("Closed"), [](QMessageBox& b) { b.close(); }); }},
        {"a box over a box",
         [&] {
             ask(QStringLiteral("Outer"), [&](QMessageBox& outer) {
                 // Up, it has the focus, as the window manager gives it.
                 outer.activateWindow();
                 EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &outer; }, 5000));
                 QWidget* had = QApplication::focusWidget();
                 ask(QStringLiteral("Inner"), enter);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &outer; }, 5000));
                 EXPECT_EQ(QApplication::focusWidget(), had) << "the inner box gives it to the outer one";
                 Key(outer, Qt::Key_Escape);
             });
         }},
        // A dialog whose OK shows a box and then closes (a multiple copy that reaches the limit).
        {"a box from a dialog that closes after it",
         [&] {
             QDialog dlg(Owner.get());
             auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
             QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
                 ask(QStringLiteral("Limit"), enter);
                 dlg.accept();
             });
             QTimer::singleShot(0, ok, [ok] {
                 ok->setFocus();
                 QTest::keyClick(ok, Qt::Key_Space);
             });
             UiSeams::ExecDialog(dlg);
         }},
        // A window that went before its box came (a progress window freed at the end).
        {"a box after the active window went",
         [&] {
             auto* progress = new QWidget(Owner.get(), Qt::Dialog);
             progress->show();
             progress->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(progress));
             progress->hide();
             ask(QStringLiteral("Stopped"), enter);
             delete progress;
         }},
    };
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.Name);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(other)}) {
            focusOn(w);
            route.Run();
            focusBack(w);
        }
    }
    // A dialog whose answer puts the focus elsewhere in the window (a page it opened) leaves
    // it there.
    focusOn(edit);
    {
        QDialog dlg(Owner.get());
        QTimer::singleShot(0, &dlg, [&] {
            other->setFocus(Qt::OtherFocusReason);
            dlg.accept();
        });
        UiSeams::ExecDialog(dlg);
    }
    focusBack(other);
}
