// The editor keeps its last message box for the next message: each showing must look and
// answer as a new box would.
#include "platform/ui/UiSeams.h"
#include "appui/RenderShot.h"

#include <QApplication>
#include <QLabel>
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
        seen = {box, box->text(), box->windowTitle(), box->icon(), box->width()};
        act(*box);
        if (box->isVisible())
            box->reject();
    });
    const auto answer = UiSeams::MessageBox(text, buttons, icon, caption);
    // The owner takes the activation back, as the window manager gives it before the user's
    // next command.
    if (QWidget* owner = seen.Box ? seen.Box->parentWidget() : nullptr) {
        owner->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owner));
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
