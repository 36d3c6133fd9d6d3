// A status panel whose text changes repaints the inside of its frame alone and leaves the
// frame as it was: after every kind of change, each panel shows what a paint of the whole
// window gives, and its frame the pixels of a toolkit frame of the same size and shape.
#include "shell/TStatusPanelBar.h"
#include "support/ShownPixels.h"

#include <QApplication>
#include <QBackingStore>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ShownPixels::Flush;

// The pixels outside the contents of a frame that differ between two pictures of it.
int FrameDiffers(const QImage& a, const QImage& b, const QRect& contents)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!contents.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

class TPaintSpy final : public QObject {
public:
    explicit TPaintSpy(std::function<void(QWidget&, const QRegion&)> seen) : FSeen(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            FSeen(*static_cast<QWidget*>(watched), static_cast<QPaintEvent*>(e)->region());
        return false;
    }

private:
    std::function<void(QWidget&, const QRegion&)> FSeen;
};

struct TStep {
    const char* What;
    std::function<void(TStatusPanelBar&)> Change;
};

TEST(StatusPanelFrame, PanelsLeaveTheirFrameAloneForANewTextAndShowWhatAWholePaintGivesOverRoutes)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new TStatusPanelBar(QStringLiteral("Bar"), {100, 228, 150}, &window);
    layout->addWidget(bar);
    // A frame of the toolkit's beside each panel, as the panel's would be drawn.
    auto* row = new QHBoxLayout;
    QList<QFrame*> frames;
    for (int i = 0; i < bar->PanelCount(); ++i) {
        auto* frame = new QFrame(&window);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setAutoFillBackground(true);
        row->addWidget(frame);
        frames << frame;
    }
    row->addStretch(1);
    layout->addLayout(row);
    window.resize(620, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Flush();

    const QString lamp = QStringLiteral("Lamp (8, 8) [W=16, H=16]");
    const auto text = [](int panel, const QString& s) {
        return [panel, s](TStatusPanelBar& b) { b.SetPanelText(panel, s); };
    };
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    const TStep steps[] = {
        {"a pointer's place, new", text(0, QStringLiteral("X: 92 , Y: 118"))},
        {"another place", text(0, QStringLiteral("X: 93 , Y: 118"))},
        {"an object, new", text(1, lamp)},
        {"another object, wider", text(1, QStringLiteral("B&utton[Set ON] (72, 24) [W=40, H=16]"))},
        {"the first object again, put back", text(1, lamp)},
        {"a place wider than the panel", text(0, QStringLiteral("X: 123456789 , Y: 123456789 , again"))},
        {"the first place again", text(0, QStringLiteral("X: 92 , Y: 118"))},
        {"a text on two lines, the label's own paint", text(2, QStringLiteral("two\nlines"))},
        {"one line again", text(2, QStringLiteral("Page 3"))},
        {"a corner of a panel repainted, frame and inside",
         [](TStatusPanelBar& b) { b.Panel(1)->update(QRect(0, 0, 6, 6)); }},
        {"the inside of a panel repainted", [](TStatusPanelBar& b) { b.Panel(0)->update(b.Panel(0)->contentsRect()); }},
        {"a panel painted whole", [](TStatusPanelBar& b) { b.Panel(0)->update(); }},
        {"cleared", [](TStatusPanelBar& b) { b.ClearPanels(); }},
        {"an object on an empty panel", text(1, lamp)},
        {"disabled, the label's own paint", [](TStatusPanelBar& b) { b.setEnabled(false); }},
        {"a text while disabled", text(0, QStringLiteral("X: 8 , Y: 16"))},
        {"enabled again", [](TStatusPanelBar& b) { b.setEnabled(true); }},
        {"another colour", [&](TStatusPanelBar& b) { b.setPalette(yellow); }},
        {"a text in that colour", text(0, QStringLiteral("X: 1 , Y: 2"))},
    };
    // The paints that reach the inside of a panel alone: the route that leaves the frame.
    int inside = 0;
    TPaintSpy spy([&](QWidget& w, const QRegion& r) {
        if (static_cast<QFrame&>(w).contentsRect().contains(r.boundingRect()))
            ++inside;
    });
    for (int i = 0; i < bar->PanelCount(); ++i)
        bar->Panel(i)->installEventFilter(&spy);
    for (const TStep& s : steps) {
        s.Change(*bar);
        Flush();
        for (int i = 0; i < bar->PanelCount(); ++i) {
            QLabel* panel = bar->Panel(i);
            const QImage shown = ShownPixels::Of(*panel);
            ASSERT_FALSE(shown.isNull()) << s.What;
            // The frame as the toolkit draws it for a frame of this size and look.
            QFrame* frame = frames[i];
            frame->setFixedSize(panel->size());
            frame->setPalette(bar->palette());
            frame->setEnabled(panel->isEnabled());
            Flush();
            EXPECT_EQ(FrameDiffers(shown, ShownPixels::Of(*frame), panel->contentsRect()), 0) << s.What << ", panel " << i;
        }
        // The same panels painted whole, each with its frame.
        QList<QImage> before;
        for (int i = 0; i < bar->PanelCount(); ++i)
            before << ShownPixels::Of(*bar->Panel(i));
        window.repaint();
        Flush();
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const QImage whole = ShownPixels::Of(*bar->Panel(i));
            EXPECT_EQ(before[i], whole) << s.What << ", panel " << i;
        }
    }
    EXPECT_GE(inside, 8);
}

}
