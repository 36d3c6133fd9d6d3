// Every object dialog and message box is handed to the window system at the size it keeps:
// what its own show handling asks of its layout is settled before its window is shown, so it
// is exposed and painted at one size. Its size, place and picture are those of the route that
// left the layout's requests to the next round of the loop, where the window was shown first
// and grown after.
#include "platform/ui/UiSeams.h"
#include "support/objdialogs/DialogPage.h"

#include <QPointer>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

#include "QtPrint.h"

// Sizes and places in failures as numbers.
static void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << 'x' << s.height();
}
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

// The first window shown meanwhile: its size as its window was shown (what the window system
// maps) and its resizes after that. Its watch on the window is put before the window's own
// watchers, so it sees the window's show after them.
class TShowProbe final : public QObject {
public:
    std::optional<QSize> AtShow;
    int ResizesAfter = 0;
    QPointer<QWidget> Window;

    TShowProbe() : FFinder(*this) { qApp->installEventFilter(&FFinder); }
    ~TShowProbe() override { qApp->removeEventFilter(&FFinder); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!Window)
            return false;
        if (watched == Window->windowHandle() && event->type() == QEvent::Show && !AtShow)
            AtShow = Window->size();
        else if (watched == Window && event->type() == QEvent::Resize && AtShow)
            ++ResizesAfter;
        return false;
    }

private:
    struct TFinder final : QObject {
        explicit TFinder(TShowProbe& probe) : Probe(probe) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() && !Probe.Window) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && w->windowHandle()) {
                    Probe.Window = w;
                    w->installEventFilter(&Probe);
                    w->windowHandle()->installEventFilter(&Probe);
                }
            }
            return false;
        }
        TShowProbe& Probe;
    };
    TFinder FFinder;
};

struct TShown {
    std::optional<QSize> AtShow;
    int ResizesAfter = 0;
    QRect Settled;
    QImage Painted;
};

struct TWindowCase {
    const char* Name;
    int Kind;  // of the object whose dialog opens; 0: a message box
    bool Owned = false;  // the box has a window to own it (the kept box)
    bool Again = false;  // the kept box was shown before for another message
    bool Sized = false;  // the dialog sized by its opener: filled as it shows
};

class SettleAtShow : public DialogPageTest {
protected:
    // The window shown as the editor shows it, until it has settled and painted.
    TShown Show(const TWindowCase& c, bool settles)
    {
        UiSeams::SetSettlesAtShow(settles);
        TShown out;
        std::optional<TShowProbe> probe;
        const auto seen = [&](QWidget& w) {
            (void)QTest::qWaitForWindowExposed(&w, 2000);
            PaintsDone();
            EXPECT_EQ(probe->Window, &w);
            out.AtShow = probe->AtShow;
            out.ResizesAfter = probe->ResizesAfter;
            out.Settled = w.geometry();
            out.Painted = Painted(w);
        };
        if (c.Kind) {
            probe.emplace();
            OpenShown(c.Kind, seen, [&c](QDialog& d) {
                if (c.Sized)
                    d.resize(d.sizeHint());
            });
            return out;
        }
        std::unique_ptr<QWidget> owner = c.Owned ? ActiveOwner() : nullptr;
        const auto ask = [&](const QString& text, const QString& caption, bool probed) {
            if (probed)
                probe.emplace();
            AskShown(text, caption, [&](QMessageBox& box) {
                if (probed)
                    seen(box);
            });
        };
        if (c.Again)
            ask(QStringLiteral("No."), QStringLiteral("A caption longer than the message it heads"), false);
        ask(QStringLiteral("The page holds as many objects as the panel takes."), QStringLiteral("Kiv"), true);
        return out;
    }
};

TEST_F(SettleAtShow, ShownAtTheSizeItKeepsAndPaintedAsBefore)
{
    const TWindowCase cases[] = {
        {"static text", 1},
        {"numeric display", 2},
        {"bit picture", 3},
        {"value-range picture", 4},
        {"animated picture", 6},
        {"scale", 7},
        {"bar graph", 8},
        {"round meter", 9},
        {"message", 12},
        {"message sized by its opener", 12, false, false, true},
        {"button", 13},
        {"trend curve", 14},
        {"X-Y curve", 15},
        {"clock", 16},
        {"lamp", 18},
        {"value-range lamp", 19},
        {"numeric input", 20},
        {"numeric display (2)", 22},
        {"numeric input (2)", 23},
        {"message box of its own", 0},
        {"kept message box", 0, true},
        {"kept message box, shown before for another message", 0, true, true},
    };
    int grewAfter = 0;
    for (const TWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TShown before = Show(c, false);
        const TShown now = Show(c, true);
        ASSERT_TRUE(before.AtShow && now.AtShow) << "not shown";
        grewAfter += before.ResizesAfter > 0;
        EXPECT_EQ(*now.AtShow, now.Settled.size()) << "shown at one size, kept another";
        EXPECT_EQ(now.ResizesAfter, 0);
        EXPECT_EQ(now.Settled, before.Settled);
        ASSERT_FALSE(now.Painted.isNull());
        EXPECT_EQ(now.Painted.size(), now.Settled.size());
        EXPECT_TRUE(now.Painted == before.Painted) << "painted otherwise";
    }
    // The table holds windows whose own show handling changes their size.
    EXPECT_GT(grewAfter, 0);
}

}
