// A panel that keeps the paints of many texts shows, round fewer and more texts than it
// keeps and back, what a panel painting each text itself shows.
#include "platform/ui/TKeptPaint.h"
#include "shell/TStatusPanelBar.h"
#include "support/ShownPixels.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ShownPixels::Flush;

// Gives each index a text of its own, so a paint shown for the wrong text differs in pixels: 3
// gives "Lamp 3 (24, 12) [W=16, H=16] ".
QString ObjectText(int i)
{
    return QStringLiteral("Lamp %1 (%2, %3) [W=16, H=16] ").arg(i).arg(8 * i).arg(4 * i);
}

// Two bars with equal panel widths take the same steps in one window, and panel 1 of each is
// compared after every step; own serves as the reference.
TEST(StatusPanelTexts, APanelKeepingManyTextsShowsWhatItsOwnPaintShowsRoundAndBack)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* kept = new TStatusPanelBar(QStringLiteral("Kept"), {100, 300, 80}, &window);
    auto* own = new TStatusPanelBar(QStringLiteral("Own"), {100, 300, 80}, &window);
    layout->addWidget(kept);
    layout->addWidget(own);
    // The routes are sized round this 16: rounds of 12 and 16 texts stay within it, the round of
    // 20 goes past it.
    kept->KeepTexts(1, 16);
    for (int i = 0; i < own->PanelCount(); ++i)
        KeptPaint::ForgetPaints(*own->Panel(i));
    window.resize(620, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Flush();

    QFont big = window.font();
    big.setPointSize(big.pointSize() + 3);
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    // The index is captured by value because the step runs long after this call has returned.
    const auto text = [](int i) { return [i](TStatusPanelBar& bar) { bar.SetPanelText(1, ObjectText(i)); }; };
    const auto round = [&](int n) {  // 0, 1, ..., n - 1, ..., 1, 0: every ordered neighbour pair
        std::vector<std::function<void(TStatusPanelBar&)>> steps;
        for (int i = 0; i < n; ++i)
            steps.push_back(text(i));
        // Starts at n - 2 so that the last text is not set twice running; round(12) gives 12 + 11
        // = 23 steps.
        for (int i = n - 2; i >= 0; --i)
            steps.push_back(text(i));
        return steps;
    };
    struct TRoute {
        const char* What;
        std::vector<std::function<void(TStatusPanelBar&)>> Steps;
    };
    // The order matters, as no route resets the bars: "again" needs the round before it, the
    // widened panel and the larger font carry over, and the disabling stands last because nothing
    // enables the bars again.
    const TRoute routes[] = {
        {"a round of twelve texts, new", round(12)},
        {"the same round again", round(12)},
        {"a round of sixteen texts", round(16)},
        {"a longer text, the panel widened", {[](TStatusPanelBar& bar) {
             bar.SetPanelText(1, QStringLiteral("B&utton[Set ON] (72, 24) [W=40, H=16] and more words"));
         }}},
        {"the round at the new width", round(12)},
        {"the round again at that width", round(12)},
        {"a round of twenty texts, more than kept", round(20)},
        {"another font", {[&](TStatusPanelBar& bar) { bar.setFont(big); }, text(3), text(4)}},
        {"another colour", {[&](TStatusPanelBar& bar) { bar.setPalette(yellow); }, text(4), text(3)}},
        {"cleared, then texts shown before", {[](TStatusPanelBar& bar) { bar.ClearPanels(); }, text(3), text(4)}},
        {"turned off", {[](TStatusPanelBar& bar) { bar.setEnabled(false); }, text(5)}},
    };
    for (const TRoute& r : routes) {
        for (size_t s = 0; s < r.Steps.size(); ++s) {
            r.Steps[s](*own);
            r.Steps[s](*kept);
            Flush();
            ASSERT_EQ(kept->Panel(1)->geometry(), own->Panel(1)->geometry()) << r.What << ", step " << s;
            const QImage shown = ShownPixels::Of(*kept->Panel(1));
            // Two null images compare equal, so without this check the comparison below would pass
            // with nothing shown.
            ASSERT_FALSE(shown.isNull()) << r.What;
            EXPECT_EQ(shown, ShownPixels::Of(*own->Panel(1))) << r.What << ", step " << s;
        }
    }
}

}
