// A label whose paints are kept paints each look once over the same pixels beneath, and
// what it puts back is what it painted: a new text, state, font or background is painted.
// So do tool bars, kept as the application's style polishes them.
#include "platform/ui/TKeptPaint.h"
#include "appui/RenderShot.h"
#include "platform/ui/TStdIconStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QStyleFactory>
#include <QToolBar>
#include <QStyle>
#include <QToolButton>
#include <QLabel>
#include <QPicture>
#include <QPainter>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Counts the widget's own paints (a kept paint put back is not one).
template <class TWidget>
class TCounting final : public TWidget {
public:
    using TWidget::TWidget;
    int Painted = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Painted;
        TWidget::paintEvent(e);
    }
};

// What the label lies on: a colour the test chooses.
class TGround final : public QWidget {
public:
    QColor Colour = Qt::red;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Colour); }
};

// The widget's own paint over the ground, its keeper set aside; its own paints not counted.
template <class TWidget>
QImage OwnShot(TCounting<TWidget>& w, QObject* keeper, QWidget& ground)
{
    w.removeEventFilter(keeper);
    const int painted = w.Painted;
    const QImage own = Shot(ground);
    w.Painted = painted;
    w.installEventFilter(keeper);
    return own;
}

TEST(KeptPaints, ALabelPaintsEachLookOnceOverTheSamePixelsAndPutsBackWhatItPainted)
{
    TGround ground;
    ground.resize(320, 40);
    auto* label = new TCounting<QLabel>(QStringLiteral("Static text (72, 112) [W=40, H=16]"), &ground);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setGeometry(10, 8, 280, 22);
    KeptPaint::KeepLabelPaints(*label);
    QObject* keeper = label->findChild<QObject*>(QStringLiteral("KeptPaints"));
    ASSERT_TRUE(keeper);
    const QString a = label->text(), b = QStringLiteral("B&utton[Set ON] (72, 24) [W=40, H=16]");
    QFont big = label->font();
    big.setPointSize(big.pointSize() + 2);

    struct TStep {
        const char* What;
        std::function<void()> Change;
        bool Paints;  // the label's own paint runs
    };
    const TStep steps[] = {
        {"first look", [] {}, true},
        {"the same again", [] {}, false},
        {"another text", [&] { label->setText(b); }, true},
        {"the first text again", [&] { label->setText(a); }, false},
        {"another ground", [&] { ground.Colour = Qt::blue; }, true},
        {"turned off", [&] { label->setEnabled(false); }, true},
        {"on again", [&] { label->setEnabled(true); }, false},
        {"another font", [&] { label->setFont(big); }, true},
        {"another size", [&] { label->resize(200, 22); }, true},
        {"the same again", [] {}, false},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        const int before = label->Painted;
        const QImage kept = Shot(ground);
        EXPECT_EQ(label->Painted > before, s.Paints);
        EXPECT_EQ(kept, OwnShot(*label, keeper, ground));
    }
}

// A label keeping so many looks paints each text of a round of them and back once; a round
// of more texts than it keeps paints some again, and each pass round after the first too.
// Every step shows what its own paint shows.
TEST(KeptPaints, ALabelPaintsEachOfTheLooksItKeepsOnce)
{
    struct TCase {
        int Looks;  // 0: as kept unless asked
        int Texts;  // in the round
        bool PaintsAgain;
    };
    const TCase cases[] = {{0, 4, false}, {0, 5, true}, {16, 12, false}, {16, 16, false}, {16, 17, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Looks << " looks, " << c.Texts << " texts");
        TGround ground;
        ground.resize(320, 40);
        auto* label = new TCounting<QLabel>(&ground);
        label->setGeometry(10, 8, 280, 22);
        if (c.Looks)
            KeptPaint::KeepLabelPaints(*label, size_t(c.Looks));
        else
            KeptPaint::KeepLabelPaints(*label);
        QObject* keeper = label->findChild<QObject*>(QStringLiteral("KeptPaints"));
        ASSERT_TRUE(keeper);
        std::vector<int> round;  // 0, 1, ..., n - 1, ..., 1, 0
        for (int i = 0; i < c.Texts; ++i)
            round.push_back(i);
        for (int i = c.Texts - 2; i >= 0; --i)
            round.push_back(i);
        for (int pass = 0; pass < 2; ++pass) {
            const int before = label->Painted;
            for (int i : round) {
                label->setText(QStringLiteral("Lamp %1 (%2, 8) [W=16, H=16]").arg(i).arg(8 * i));
                const QImage kept = Shot(ground);
                ASSERT_EQ(kept, OwnShot(*label, keeper, ground)) << "pass " << pass << ", text " << i;
            }
            // Each text painted once, or, where they are more than kept, some again on the way back.
            if (pass == 0)
                EXPECT_EQ(label->Painted - before > c.Texts, c.PaintsAgain);
            else
                EXPECT_EQ(label->Painted > before, c.PaintsAgain);
        }
    }
}

// A list box and a tool button: each state they take is painted once over the same ground;
// under the pointer they paint themselves.
TEST(KeptPaints, AListBoxAndAToolButtonPaintEachStateOnce)
{
    TGround ground;
    ground.resize(200, 40);
    auto* combo = new TCounting<QComboBox>(&ground);
    combo->addItems({QStringLiteral("0"), QStringLiteral("1")});
    combo->setGeometry(4, 4, 80, 24);
    auto* button = new TCounting<QToolButton>(&ground);
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogOkButton));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setGeometry(100, 4, 24, 24);
    KeptPaint::KeepPaints(*combo);
    KeptPaint::KeepPaints(*button);
    QObject* keepers[] = {combo->findChild<QObject*>(QStringLiteral("KeptPaints")),
                          button->findChild<QObject*>(QStringLiteral("KeptPaints"))};
    ASSERT_TRUE(keepers[0] && keepers[1]);
    struct TStep {
        const char* What;
        std::function<void()> Change;
        int Painted;  // how many of the two paint themselves
    };
    const TStep steps[] = {
        {"first look", [] {}, 2},
        {"the same again", [] {}, 0},
        {"another entry", [&] { combo->setCurrentIndex(1); }, 1},
        {"the first entry again", [&] { combo->setCurrentIndex(0); }, 0},
        {"both off", [&] { combo->setEnabled(false); button->setEnabled(false); }, 2},
        {"both on again", [&] { combo->setEnabled(true); button->setEnabled(true); }, 0},
        {"checked", [&] { button->setChecked(true); }, 1},
        {"not checked", [&] { button->setChecked(false); }, 0},
        {"under the pointer", [&] { button->setAttribute(Qt::WA_UnderMouse, true); }, 1},
        {"still under the pointer", [] {}, 1},
        {"the pointer gone", [&] { button->setAttribute(Qt::WA_UnderMouse, false); }, 0},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        const int before = combo->Painted + button->Painted;
        const QImage kept = Shot(ground);
        EXPECT_EQ(combo->Painted + button->Painted - before, s.Painted);
        for (QObject* k : keepers)
            k->parent()->removeEventFilter(k);
        const QImage own = Shot(ground);
        for (QObject* k : keepers)
            k->parent()->installEventFilter(k);
        EXPECT_EQ(kept, own);
    }
}

// A list box kept for as many looks as it takes in a round (each entry, and off with none)
// paints each once; kept for fewer, some again on the way back. And it puts back what it
// painted.
TEST(KeptPaints, AListBoxPaintsEachOfTheLooksItKeepsOnce)
{
    struct TCase {
        int Looks;    // 0: as kept unless asked
        int Entries;  // the round: each entry, then off with none, then back
        bool PaintsAgain;
    };
    const TCase cases[] = {{0, 3, false}, {0, 4, true}, {6, 4, false}, {6, 5, false}, {6, 6, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Looks << " looks, " << c.Entries << " entries");
        TGround ground;
        ground.resize(120, 40);
        auto* combo = new TCounting<QComboBox>(&ground);
        for (int i = 0; i < c.Entries; ++i)
            combo->addItem(QStringLiteral("8x%1").arg(8 + 4 * i));
        combo->setGeometry(4, 4, 80, 24);
        if (c.Looks)
            KeptPaint::KeepComboPaints(*combo, size_t(c.Looks));
        else
            KeptPaint::KeepComboPaints(*combo);
        QObject* keeper = combo->findChild<QObject*>(QStringLiteral("KeptPaints"));
        ASSERT_TRUE(keeper);
        std::vector<int> round;  // 0, 1, ..., n - 1, off, n - 1, ..., 0
        for (int i = 0; i < c.Entries; ++i)
            round.push_back(i);
        round.push_back(-1);
        for (int i = c.Entries - 1; i >= 0; --i)
            round.push_back(i);
        for (int pass = 0; pass < 2; ++pass) {
            const int before = combo->Painted;
            for (int i : round) {
                combo->setEnabled(i >= 0);
                combo->setCurrentIndex(i);
                const QImage kept = Shot(ground);
                ASSERT_EQ(kept, OwnShot(*combo, keeper, ground)) << "pass " << pass << ", entry " << i;
            }
            if (pass == 0)
                EXPECT_EQ(combo->Painted - before > c.Entries + 1, c.PaintsAgain);
            else
                EXPECT_EQ(combo->Painted > before, c.PaintsAgain);
        }
    }
}

// A label that shows a selection paints itself each time.
// A label that shows more than its look holds (a selection, a picture drawn by commands)
// paints itself at every paint.
TEST(KeptPaints, ASelectableOrPictureLabelPaintsItself)
{
    QPicture picture;
    {
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, 40, 10), Qt::blue);
    }
    const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> cases = {
        {"selectable", [](QLabel& l) {
             l.setText(QStringLiteral("Selectable"));
             l.setTextInteractionFlags(Qt::TextSelectableByMouse);
         }},
        {"picture", [&](QLabel& l) { l.setPicture(picture); }},
        {"picture after a text", [&](QLabel& l) {
             l.setText(QStringLiteral("Text"));
             l.setPicture(picture);
         }},
    };
    for (const auto& [name, show] : cases) {
        TGround ground;
        ground.resize(200, 30);
        auto* label = new TCounting<QLabel>(&ground);
        show(*label);
        label->setGeometry(5, 5, 150, 20);
        KeptPaint::KeepLabelPaints(*label);
        (void)Shot(ground);
        const int once = label->Painted;
        (void)Shot(ground);
        EXPECT_EQ(label->Painted, once + 1) << name;
    }
}

}

// A text box's frame, painted around its page (which paints itself) in several rectangles:
// each look is painted once over the same pixels beneath and put back as painted, for that
// very region; a new state, ground or size is painted. Every step shows what the box's own
// paint shows.
TEST(KeptPaints, ATextBoxsFrameAroundItsPageShowsAsExpected)
{
    // Its page's paints are its own: the box's are those of its frame.
    struct TBox final : QPlainTextEdit {
        using QPlainTextEdit::QPlainTextEdit;
        int Painted = 0;
        bool event(QEvent* e) override
        {
            Painted += e->type() == QEvent::Paint;
            return QPlainTextEdit::event(e);
        }
    };
    TGround ground;
    ground.resize(240, 50);
    auto* box = new TBox(&ground);
    box->setGeometry(12, 9, 160, 26);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(QStringLiteral("Static text"));
    KeptPaint::KeepPaints(*box);
    QObject* keeper = box->findChild<QObject*>(QStringLiteral("KeptPaints"));
    ASSERT_TRUE(keeper);
    struct TStep {
        const char* What;
        std::function<void()> Change;
        bool Paints;  // the frame's own paint runs
        QRect Part;   // painted alone (null: the ground whole)
    };
    const TStep steps[] = {
        {"first look", [] {}, true, {}},
        {"the same again", [] {}, false, {}},
        {"another text", [&] { box->setPlainText(QStringLiteral("Button")); }, false, {}},
        {"its left edge alone", [] {}, true, QRect(12, 9, 3, 26)},
        {"its left edge again", [] {}, false, QRect(12, 9, 3, 26)},
        {"another ground", [&] { ground.Colour = Qt::blue; }, true, {}},
        {"turned off", [&] { box->setEnabled(false); }, true, {}},
        {"on again", [&] { box->setEnabled(true); }, false, {}},
        {"no frame", [&] { box->setFrameShape(QFrame::NoFrame); }, true, {}},
        {"its frame again", [&] { box->setFrameShape(QFrame::StyledPanel); }, false, {}},
        {"under the pointer", [&] { box->setAttribute(Qt::WA_UnderMouse, true); }, true, {}},
        {"the pointer gone", [&] { box->setAttribute(Qt::WA_UnderMouse, false); }, false, {}},
        {"another size", [&] { box->resize(120, 26); }, true, {}},
        {"the same again", [] {}, false, {}},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        const auto shot = [&] {
            if (s.Part.isNull())
                return Shot(ground);
            QImage image(ground.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            ground.render(&image, s.Part.topLeft(), s.Part);
            return image;
        };
        const int before = box->Painted;
        const QImage kept = shot();
        EXPECT_EQ(box->Painted > before, s.Paints);
        box->removeEventFilter(keeper);
        const QImage own = shot();
        box->installEventFilter(keeper);
        EXPECT_EQ(kept, own);
    }
}

namespace {
// A main window's tool bars as the editor has them, drawn through the application's style:
// tool buttons, a group of controls and a bar in a line of its own; given looks, each bar
// keeps that many of its paints.
struct TBarsWindow {
    explicit TBarsWindow(size_t looks = 0) : Kept(QStyleFactory::create(QStringLiteral("fusion")))
    {
        Main.setAnimated(false);
        Main.setGeometry(0, 0, 640, 420);
        for (int b = 0; b < 3; ++b) {
            auto* bar = new TCounting<QToolBar>(QStringLiteral("Bar %1").arg(b), &Main);
            if (looks)
                TStdIconStyle::KeepsLooks(*bar, looks);
            Main.addToolBar(b == 2 ? Qt::LeftToolBarArea : Qt::TopToolBarArea, bar);
            if (b == 1)
                Main.insertToolBarBreak(bar);
            for (const QString& text : {QStringLiteral("T"), QStringLiteral("Cut"), QStringLiteral("Copy"),
                                        QStringLiteral("Paste"), QStringLiteral("Zoom")}) {
                QAction* act = bar->addAction(text);
                act->setCheckable(text == QLatin1String("T"));
                Tools << act;
            }
            bar->addSeparator();
            Bars << bar;
        }
        Group = new QWidget;
        auto* box = new QHBoxLayout(Group);
        box->setContentsMargins(4, 0, 4, 0);
        Label = new QLabel(QStringLiteral("Font"), Group);
        box->addWidget(Label);
        Combo = new QComboBox(Group);
        Combo->addItems({QStringLiteral("5x8"), QStringLiteral("8x16")});
        box->addWidget(Combo);
        Bars[0]->addWidget(Group);
        Main.setCentralWidget(new QWidget);
        for (QWidget* w : Main.findChildren<QWidget*>())
            w->setStyle(&Kept);
        Main.setStyle(&Kept);
        // Laid out as shown, painted only into the test's pictures.
        Main.setAttribute(Qt::WA_DontShowOnScreen);
        Main.show();
        QCoreApplication::processEvents();
    }
    int Painted() const
    {
        int n = 0;
        for (QToolBar* bar : Bars)
            n += static_cast<TCounting<QToolBar>*>(bar)->Painted;
        return n;
    }
    // The part of the window given (all of it: none) as it paints into an image, with the
    // bars' paints kept or each bar painting itself.
    QImage Shot(const QRegion& part, bool kept)
    {
        std::vector<QObject*> keepers;
        for (QToolBar* bar : Bars)
            if (QObject* k = bar->findChild<QObject*>(QStringLiteral("KeptPaints"), Qt::FindDirectChildrenOnly)) {
                keepers.push_back(k);
                if (!kept)
                    bar->removeEventFilter(k);
            }
        QImage image(Main.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        if (part.isEmpty())
            Main.render(&image);
        else
            Main.render(&image, part.boundingRect().topLeft(), part);
        if (!kept)
            for (QObject* k : keepers)
                k->parent()->installEventFilter(k);
        return image;
    }
    QRect Place(QWidget* w) const { return QRect(w->mapTo(&Main, QPoint()), w->size()); }

    TStdIconStyle Kept;  // outlives the window it polished
    QMainWindow Main;
    QList<QToolBar*> Bars;
    QList<QAction*> Tools;
    QWidget* Group = nullptr;
    QLabel* Label = nullptr;
    QComboBox* Combo = nullptr;
};
}

// Tool bars painted whole and in parts as buttons go grey and on, a group beside them
// changes, and the bars move, lose their handles, take another palette or font, stand upright
// or run out of room: every step shows what the bars' own paints show, painted anew or put
// back from an earlier step, and a part painted again at once is put back, but while a bar's
// extension shows.
TEST(KeptPaints, ToolBarsShowWhatTheirOwnPaintsShowOverARouteOfChanges)
{
    TBarsWindow w;
    for (QToolBar* bar : w.Bars)
        ASSERT_TRUE(bar->findChild<QObject*>(QStringLiteral("KeptPaints"))) << "kept as the style polished it";
    const auto button = [&](int i) { return w.Place(w.Bars[i / 5]->widgetForAction(w.Tools[i])); };
    // A click's parts: a button and the group beside it, as one region of several rectangles.
    const auto click = [&] { return QRegion(button(0)) + w.Place(w.Group) + button(6); };
    QFont big = w.Main.font();
    big.setPointSize(big.pointSize() + 3);
    QPalette dark = w.Main.palette();
    dark.setColor(QPalette::Window, QColor(90, 110, 130));
    struct TStep {
        const char* What;
        std::function<void()> Change;
        std::function<QRegion()> Part;  // painted alone (empty: the window whole)
        bool PutBack = true;            // painted again at once, the bars' paints are put back
    };
    const auto whole = [] { return QRegion(); };
    const TStep steps[] = {
        {"first look", [] {}, whole},
        {"a button grey", [&] { w.Tools[1]->setEnabled(false); }, [&] { return QRegion(button(1)); }},
        {"that part again", [&] { w.Tools[1]->setEnabled(true); }, [&] { return QRegion(button(1)); }},
        {"a click's parts", [&] { w.Tools[0]->setChecked(true); w.Label->setEnabled(false); }, click},
        {"a click back", [&] { w.Tools[0]->setChecked(false); w.Label->setEnabled(true); }, click},
        {"a click again", [&] { w.Tools[0]->setChecked(true); w.Combo->setEnabled(false); }, click},
        {"another line", [&] { w.Main.removeToolBarBreak(w.Bars[1]); }, whole},
        {"its line back", [&] { w.Main.insertToolBarBreak(w.Bars[1]); }, whole},
        {"no handles", [&] { for (QToolBar* b : w.Bars) b->setMovable(false); }, whole},
        {"handles again", [&] { for (QToolBar* b : w.Bars) b->setMovable(true); }, whole},
        {"another palette", [&] { w.Main.setPalette(dark); }, click},
        {"another font", [&] { w.Main.setFont(big); }, whole},
        {"the first palette and font", [&] { w.Main.setPalette(QPalette()); w.Main.setFont(QFont()); }, whole},
        {"standing upright", [&] { w.Main.addToolBar(Qt::LeftToolBarArea, w.Bars[1]); }, whole},
        {"lying again",
         [&] {
             w.Main.addToolBar(Qt::TopToolBarArea, w.Bars[1]);
             w.Main.insertToolBarBreak(w.Bars[1]);
         },
         whole},
        {"out of room", [&] { w.Main.resize(200, 420); }, whole, false},
        {"opened out",
         [&] {
             w.Bars[0]->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))->click();
         },
         whole, false},
        {"closed", [&] { w.Bars[0]->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))->click(); }, whole, false},
        {"room again", [&] { w.Main.resize(640, 420); }, whole},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.What);
        s.Change();
        QCoreApplication::processEvents();
        const QRegion part = s.Part();
        const QImage kept = w.Shot(part, true);
        const int before = w.Painted();
        const QImage again = w.Shot(part, true);
        EXPECT_EQ(w.Painted() == before, s.PutBack);
        const QImage own = w.Shot(part, false);
        EXPECT_EQ(kept, own);
        EXPECT_EQ(again, own);
    }
}

// A tool bar given as many looks as a round of its parts takes (beneath its buttons and the
// group's controls, painted one after another) paints each part once; kept for fewer, each
// again on the way round. What it puts back is what its own paint shows.
TEST(KeptPaints, AToolBarPaintsEachOfTheLooksItKeepsOnce)
{
    struct TCase {
        size_t Looks;  // 0: as the style keeps them
        int Parts;     // the round: its first buttons, then the group's label and list box
        bool PaintsAgain;
    };
    const TCase cases[] = {{0, 4, false}, {0, 5, true}, {7, 7, false}, {6, 7, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Looks << " looks, " << c.Parts << " parts");
        TBarsWindow w(c.Looks);
        QToolBar* bar = w.Bars[0];
        std::vector<QWidget*> parts;
        for (int i = 0; i < 5; ++i)
            parts.push_back(bar->widgetForAction(w.Tools[i]));
        parts.push_back(w.Label);
        parts.push_back(w.Combo);
        parts.resize(size_t(c.Parts));
        for (int pass = 0; pass < 2; ++pass) {
            const int before = w.Painted();
            for (QWidget* part : parts) {
                const QImage kept = w.Shot(w.Place(part), true);
                const int own = w.Painted();
                const QImage mine = w.Shot(w.Place(part), false);
                static_cast<TCounting<QToolBar>*>(bar)->Painted -= w.Painted() - own;
                ASSERT_EQ(kept, mine) << "pass " << pass << ", " << part->metaObject()->className();
            }
            if (pass == 0)
                EXPECT_EQ(w.Painted() - before, c.Parts);
            else
                EXPECT_EQ(w.Painted() > before, c.PaintsAgain);
        }
    }
}

// A widget whose paints are kept only once their look comes back paints each look of a
// round of more looks than it keeps every time, and a look shown in turn with another is
// painted twice, then put back: what it puts back is what it painted.
TEST(KeptPaints, APaintKeptOnlyWhenItsLookComesBackPaintsLooksThatComeRoundLate)
{
    class TLooks final : public QWidget {
    public:
        explicit TLooks(bool cameBack) : FKept(4, true, false, cameBack) { setAttribute(Qt::WA_OpaquePaintEvent); }
        int Look = 0;
        int Painted = 0;

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            FKept.Paint(*this, *e, Look, [&] {
                ++Painted;
                QPainter p(this);
                p.fillRect(rect(), QColor::fromHsv(Look * 40 % 360, 200, 200));
                p.drawText(rect(), Qt::AlignCenter, QString::number(Look));
            });
        }

    private:
        TKeptPaint<int> FKept;
    };
    struct TCase {
        const char* What;
        bool CameBack;
        std::vector<int> Looks;
        std::vector<bool> Paints;  // the widget's own paint runs, look by look
    };
    const TCase cases[] = {
        {"kept at once, two in turn", false, {0, 1, 0, 1, 0, 1}, {true, true, false, false, false, false}},
        {"kept when back, two in turn", true, {0, 1, 0, 1, 0, 1}, {true, true, true, true, false, false}},
        {"kept when back, a round of six", true, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5},
         std::vector<bool>(12, true)},
        {"kept when back, back within four", true, {0, 1, 2, 3, 0, 1, 2, 3, 0},
         {true, true, true, true, true, true, true, true, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLooks w(c.CameBack);
        w.resize(60, 30);
        for (size_t i = 0; i < c.Looks.size(); ++i) {
            w.Look = c.Looks[i];
            const int before = w.Painted;
            const QImage shown = Shot(w);
            EXPECT_EQ(w.Painted > before, c.Paints[i]) << "step " << i;
            // Each step shows what the widget's own paint of that look shows.
            TLooks fresh(false);
            fresh.resize(w.size());
            fresh.Look = w.Look;
            EXPECT_EQ(shown, Shot(fresh)) << "step " << i;
        }
    }
}
