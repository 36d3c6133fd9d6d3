// A status panel given a text that fits it asks its strip for no layout (the strip lays
// nothing out), and stands and shows over every kind of change what a panel whose width is
// not fixed shows there.
#include "shell/TStatusPanelBar.h"
#include "support/EventCount.h"
#include "support/ShownPixels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ShownPixels::Flush;

// The panels as they were placed before their widths were fixed: geometry alone.
void Unfix(TStatusPanelBar& bar)
{
    for (int i = 0; i < bar.PanelCount(); ++i) {
        bar.Panel(i)->setMinimumWidth(0);
        bar.Panel(i)->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

TEST(StatusPanelLayout, ANewTextThatFitsAsksNoLayoutAndPanelsShowWhatUnfixedOnesShowOverRoutes)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* fixed = new TStatusPanelBar(QStringLiteral("Fixed"), {100, 228, 150}, &window);
    auto* free = new TStatusPanelBar(QStringLiteral("Free"), {100, 228, 150}, &window);
    layout->addWidget(fixed);
    layout->addWidget(free);
    window.resize(640, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Unfix(*free);
    Flush();
    TEventCount requests(QEvent::LayoutRequest);
    fixed->Panel(1)->parentWidget()->installEventFilter(&requests);

    QFont big = window.font();
    big.setPointSize(big.pointSize() + 4);
    const auto text = [](int panel, const char* s) {
        return [panel, s](TStatusPanelBar& bar) { bar.SetPanelText(panel, QString::fromLatin1(s)); };
    };
    struct TStep {
        const char* What;
        std::function<void(TStatusPanelBar&)> Change;
        bool Fits;  // the panel keeps its room: no layout is asked
    };
    const TStep steps[] = {
        {"a first text, wider than the empty panel", text(1, "Lamp 3 (24, 12) [W=16, H=16]"), false},
        {"another text", text(1, "Clock (0, 8) [W=24, H=12]"), true},
        {"the first text again", text(1, "Lamp 3 (24, 12) [W=16, H=16]"), true},
        {"a text in the first panel", text(0, "X: 12 Y: 40"), true},
        {"a text wider than the panel", text(1, "Button [Set ON] (72, 24) [W=40, H=16] and many more words"), false},
        {"a short text in the widened panel", text(1, "Clock (0, 8)"), true},
        {"the last panel", text(2, "Page 3"), true},
        {"cleared", [](TStatusPanelBar& bar) { bar.ClearPanels(); }, false},
        {"a text after the clearing", text(1, "Lamp 3 (24, 12) [W=16, H=16]"), false},
        {"a shorter one", text(1, "Clock (0, 8)"), true},
        {"a larger font", [&](TStatusPanelBar& bar) { bar.setFont(big); }, false},
        {"a text in the larger font", text(1, "Numeric input (8, 0) [W=24, H=12]"), false},
        {"a narrow window", [&](TStatusPanelBar&) { window.resize(300, 90); }, false},
        {"a text in the narrow window", text(2, "Page 4"), true},
    };
    for (const TStep& s : steps) {
        requests.Count = 0;
        s.Change(*fixed);
        s.Change(*free);
        Unfix(*free);
        Flush();
        if (s.Fits)
            EXPECT_EQ(requests.Count, 0) << s.What;
        for (int i = 0; i < fixed->PanelCount(); ++i) {
            ASSERT_EQ(fixed->Panel(i)->geometry(), free->Panel(i)->geometry()) << s.What << ", panel " << i;
            const QImage shown = ShownPixels::Of(*fixed->Panel(i));
            ASSERT_FALSE(shown.isNull()) << s.What;
            EXPECT_EQ(shown, ShownPixels::Of(*free->Panel(i))) << s.What << ", panel " << i;
        }
    }
}

}

// The pointer's positions in a row, in several fonts (digits as wide as one another or
// not): each panel is as wide as its widest text needed, whichever digits it held, so no
// text is cut.
TEST(StatusPanelLayout, APointerPanelFitsEveryPositionItShowsWhateverItsDigits)
{
    const char* const families[] = {"DejaVu Sans", "DejaVu Serif", "Noto Sans CJK TC", "Liberation Serif"};
    for (const char* family : families) {
        SCOPED_TRACE(family);
        QWidget window;
        window.setFont(QFont(QString::fromLatin1(family), 11));
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new TStatusPanelBar(QStringLiteral("Pointer"), {40, 40}, &window);
        layout->addWidget(bar);
        window.resize(640, 60);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QString& text : {QStringLiteral("X:1 Y:1"), QStringLiteral("X:111 Y:111"), QStringLiteral("X:888 Y:444"),
                                    QStringLiteral("X:1111 Y:7777"), QStringLiteral("X:0000 Y:0000"),
                                    QStringLiteral("X:1 Y:1"), QStringLiteral("X:9999 Y:9999")}) {
            SCOPED_TRACE(text.toStdString());
            bar->SetPanelText(1, text);
            QLabel* p = bar->Panel(1);
            const int need = p->fontMetrics().horizontalAdvance(text) + 2 * (p->frameWidth() + p->margin());
            EXPECT_GE(p->width(), need);
        }
    }
}
