// A text box's page and a number box with its line of text, their paints kept: after every
// step of a route of texts, states, scrolling, focus and selections they show what their own
// paints show, and a look seen before is put back, not painted again.
#include "platform/ui/TKeptPaint.h"
#include "appui/RenderShot.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The box's own paints of its page (handed to it by its scroll area).
class TCountingBox final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    int Painted = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Painted;
        QPlainTextEdit::paintEvent(e);
    }
};

class TCountingLine final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int Painted = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Painted;
        QLineEdit::paintEvent(e);
    }
};

// A number box counting its own paints and its line's.
class TCountingSpin final : public QSpinBox {
public:
    explicit TCountingSpin(QWidget* parent) : QSpinBox(parent)
    {
        Line = new TCountingLine(this);
        setLineEdit(Line);
    }
    TCountingLine* Line = nullptr;
    int Painted = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Painted;
        QSpinBox::paintEvent(e);
    }
};

// What the boxes lie on: a colour the test chooses.
class TGround final : public QWidget {
public:
    QColor Colour = Qt::lightGray;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Colour); }
};

struct TStep {
    const char* What;
    std::function<void()> Change;
    bool Paints;  // some box paints itself (else every paint is put back)
};

}

TEST(KeptPaints, ATextBoxsPageAndANumberBoxShowWhatTheirOwnPaintsShowOverARoute)
{
    TGround ground;
    ground.resize(300, 40);
    // As the editor's text box and line chooser are made.
    auto* box = new TCountingBox(&ground);
    box->setGeometry(4, 6, 160, 26);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* spin = new TCountingSpin(&ground);
    spin->setGeometry(180, 6, 52, 24);
    spin->setRange(0, 3);
    KeptPaint::KeepPaints(*box);
    KeptPaint::KeepTextPagePaints(*box);
    KeptPaint::KeepSpinBoxPaints(*spin);
    std::vector<QObject*> keepers;
    for (QWidget* w : {box->viewport(), static_cast<QWidget*>(spin), static_cast<QWidget*>(spin->Line)}) {
        keepers.push_back(w->findChild<QObject*>(QStringLiteral("KeptPaints"), Qt::FindDirectChildrenOnly));
        ASSERT_TRUE(keepers.back()) << w->metaObject()->className();
    }
    // The window holds the focus, not the boxes, as the main window does while pages are
    // clicked.
    ground.setFocusPolicy(Qt::StrongFocus);
    ground.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ground));
    ground.setFocus();
    // The pointer rests beside the boxes.
    for (QWidget* w : ground.findChildren<QWidget*>())
        w->setAttribute(Qt::WA_UnderMouse, false);
    const QString text = QStringLiteral("Kiv 475"), other = QStringLiteral("Message line 2");
    const QString longer = QStringLiteral("A static text much longer than its box shows at once");
    QMimeData dragged;
    dragged.setText(QStringLiteral("dropped"));
    auto select = [&](bool all) {
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::Start);
        if (all)
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    };
    const TStep steps[] = {
        {"first look", [] {}, true},
        {"the same again", [] {}, false},
        {"a text", [&] { box->setPlainText(text); }, true},
        {"another text", [&] { box->setPlainText(other); }, true},
        {"the first text again", [&] { box->setPlainText(text); }, false},
        {"turned off, the chooser shown", [&] { box->setEnabled(false); spin->setValue(1); }, true},
        {"on again, the first line", [&] { box->setEnabled(true); spin->setValue(0); }, false},
        {"the last line: its up arrow goes grey", [&] { spin->setValue(3); }, true},
        {"no text, a placeholder", [&] { box->clear(); box->setPlaceholderText(QStringLiteral("none")); }, true},
        {"a long text", [&] { box->setPlainText(longer); }, true},
        {"scrolled to its end", [&] { box->moveCursor(QTextCursor::End); }, true},
        {"back to its start", [&] { box->moveCursor(QTextCursor::Start); }, false},
        {"selected", [&] { select(true); }, true},
        {"still selected", [] {}, true},
        {"not selected", [&] { select(false); }, false},
        {"a text dragged over its page",
         [&] {
             QDragEnterEvent enter(QPoint(40, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &enter);
             QDragMoveEvent move(QPoint(40, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(box->viewport(), &move);
             // The drag, not the pointer's place, shows where the text would go.
             box->viewport()->setAttribute(Qt::WA_UnderMouse, false);
         },
         true},
        {"the dragged text gone",
         [&] {
             QDragLeaveEvent leave;
             QCoreApplication::sendEvent(box->viewport(), &leave);
         },
         false},
        {"the chooser's line selected", [&] { spin->selectAll(); }, true},
        {"its selection gone", [&] { spin->Line->deselect(); }, false},
        {"a line longer than the chooser", [&] { spin->setRange(0, 99999999); spin->setValue(99999999); }, true},
        // Scrolled within the chooser, a line shows where the cursor went before too.
        {"its start", [&] { spin->Line->setCursorPosition(0); }, true},
        {"a few figures in", [&] { spin->Line->setCursorPosition(3); }, true},
        {"its end", [&] { spin->Line->setCursorPosition(8); }, true},
        {"a few figures in again", [&] { spin->Line->setCursorPosition(3); }, true},
        {"a short line again, the cursor at its start",
         [&] {
             spin->setRange(0, 3);
             spin->setValue(3);
             spin->Line->home(false);
         },
         false},
        {"the box holds the focus",
         [&] {
             ground.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&ground));
             box->setFocus();
         },
         true},
        {"the chooser holds the focus", [&] { spin->setFocus(); }, true},
        {"the focus gone", [&] { ground.setFocus(); }, false},
        {"the box and chooser under the pointer",
         [&] {
             box->viewport()->setAttribute(Qt::WA_UnderMouse, true);
             spin->setAttribute(Qt::WA_UnderMouse, true);
         },
         true},
        {"the pointer gone",
         [&] {
             box->viewport()->setAttribute(Qt::WA_UnderMouse, false);
             spin->setAttribute(Qt::WA_UnderMouse, false);
         },
         false},
        {"another ground", [&] { ground.Colour = Qt::darkCyan; }, true},
        {"another font",
         [&] {
             QFont f = box->font();
             f.setPointSize(f.pointSize() + 3);
             box->setFont(f);
             spin->setFont(f);
         },
         true},
        {"the same again", [] {}, false},
    };
    auto painted = [&] { return box->Painted + spin->Painted + spin->Line->Painted; };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        QCoreApplication::processEvents();
        const int before = painted();
        const QImage kept = Shot(ground);
        EXPECT_EQ(painted() > before, s.Paints);
        for (QObject* k : keepers)
            k->parent()->removeEventFilter(k);
        const QImage own = Shot(ground);
        // Put back, each first again to see its widget's paints.
        for (QObject* k : keepers)
            k->parent()->installEventFilter(k);
        ASSERT_EQ(kept.size(), own.size());
        EXPECT_TRUE(kept == own);
    }
}
