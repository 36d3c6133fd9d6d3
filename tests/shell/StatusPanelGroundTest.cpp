// Status panels that fill their own ground show, after every kind of change, the pixels of
// panels whose ground the toolkit fills before they paint, in the window as it is painted.
#include "shell/TStatusPanelBar.h"
#include "support/ShownPixels.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ShownPixels::Flush;

// One change, applied to both bars in turn; it takes the bar as its argument so that the two get
// exactly the same treatment.
struct TStep {
    const char* What;
    std::function<void(TStatusPanelBar&)> Change;
    bool Own;  // the panels fill their ground themselves after it
};

TEST(StatusPanelGround, PanelsFillingTheirGroundShowWhatTheToolkitsGroundGaveAfterEveryChange)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The same bar twice: the second's panels leave their ground to the toolkit.
    auto* own = new TStatusPanelBar(QStringLiteral("Own"), {100, 228, 150}, &window);
    auto* toolkit = new TStatusPanelBar(QStringLiteral("Toolkit"), {100, 228, 150}, &window);
    layout->addWidget(own);
    layout->addWidget(toolkit);
    window.resize(560, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With this attribute off, Qt fills the background before the panel's paint event. A change
    // may set the attribute again, so this runs after every step and before the paint; otherwise
    // both bars could paint the same way and the comparison would prove nothing.
    const auto leaveGround = [&] {
        for (int i = 0; i < toolkit->PanelCount(); ++i)
            toolkit->Panel(i)->setAttribute(Qt::WA_OpaquePaintEvent, false);
    };
    leaveGround();
    // Makes sure the two bars really differ in who fills the ground before their pixels are
    // compared.
    ASSERT_TRUE(own->Panel(0)->testAttribute(Qt::WA_OpaquePaintEvent));
    Flush();

    const QString lamp = QStringLiteral("Lamp (8, 8) [W=16, H=16]");
    const auto text = [](int panel, const QString& s) {
        // The text is captured by value, because the step runs after a temporary string passed in
        // has gone.
        return [panel, s](TStatusPanelBar& bar) { bar.SetPanelText(panel, s); };
    };
    QPalette gradient = window.palette();
    // Runs from white to dark grey over 20 pixels downwards, so it is no single colour. Under it
    // the panels are expected to leave their ground to the toolkit, while plain yellow keeps them
    // filling it themselves.
    QLinearGradient shade(0, 0, 0, 20);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, Qt::darkGray);
    gradient.setBrush(QPalette::Window, shade);
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    // The steps build on one another and depend on their order: the lamp's text is shown, replaced
    // and shown again to bring back an earlier text, clearing comes before the object on an empty
    // panel, and the shade stays on for the last step.
    const TStep steps[] = {
        {"a pointer's place, new", text(0, QStringLiteral("X: 92 , Y: 118")), true},
        {"an object, new", text(1, lamp), true},
        {"another object, new", text(1, QStringLiteral("B&utton[Set ON] (72, 24) [W=40, H=16]")), true},
        {"the first object again, put back", text(1, lamp), true},
        {"another place", text(0, QStringLiteral("X: 8 , Y: 16")), true},
        {"the first place again, put back", text(0, QStringLiteral("X: 92 , Y: 118")), true},
        {"a text on two lines, the label's own paint", text(2, QStringLiteral("two\nlines")), true},
        {"cleared", [](TStatusPanelBar& bar) { bar.ClearPanels(); }, true},
        {"an object on an empty panel", text(1, lamp), true},
        {"disabled, the label's own paint", [](TStatusPanelBar& bar) { bar.setEnabled(false); }, true},
        {"enabled again", [](TStatusPanelBar& bar) { bar.setEnabled(true); }, true},
        {"the bar painted whole", [](TStatusPanelBar& bar) { bar.update(); }, true},
        {"another colour", [&](TStatusPanelBar& bar) { bar.setPalette(yellow); }, true},
        {"an object in that colour", text(1, QStringLiteral("Clock (4, 4) [W=64, H=16]")), true},
        {"a shade, the toolkit's ground", [&](TStatusPanelBar& bar) { bar.setPalette(gradient); }, false},
        {"an object on the shade", text(1, lamp), false},
    };
    for (const TStep& s : steps) {
        s.Change(*own);
        s.Change(*toolkit);
        leaveGround();
        Flush();
        for (int i = 0; i < own->PanelCount(); ++i) {
            QLabel* panel = own->Panel(i);
            EXPECT_EQ(panel->testAttribute(Qt::WA_OpaquePaintEvent), s.Own) << s.What;
            // Positions are relative to each panel's own bar, so they can match though one bar
            // lies below the other. A different size would make the pictures differ for reasons of
            // layout alone.
            ASSERT_EQ(panel->geometry(), toolkit->Panel(i)->geometry()) << s.What;
            const QImage shown = ShownPixels::Of(*panel);
            ASSERT_FALSE(shown.isNull()) << s.What;
            EXPECT_EQ(shown, ShownPixels::Of(*toolkit->Panel(i))) << s.What << ", panel " << i;
        }
    }
}

}
