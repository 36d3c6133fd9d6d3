// Every dialog and message box the editor shows through its seams gets its window's picture
// made and mapped as the window system first exposes it: painted as one made by its first
// paint, and made at the window's size before that paint.
#include "platform/ui/WindowPages.h"
#include "support/objdialogs/DialogPage.h"
#include "support/objdialogs/ExposeProbe.h"

#include <memory>

#include "QtPrint.h"

namespace {

struct TShown {
    std::optional<TExposeProbe::TSeen> Seen;
    QImage Painted;
};

struct TWindowCase {
    const char* Name;
    int Kind;  // of the object whose dialog opens; 0: a message box
    bool Owned;  // the box has a window to own it (the kept box)
};

class WindowPictures : public DialogPageTest {
protected:
    void TearDown() override
    {
        WindowPages::SetMapsPictures(true);
        DialogPageTest::TearDown();
    }

    // The window shown as the editor shows it, until its paints are done.
    TShown Show(const TWindowCase& c, bool map)
    {
        WindowPages::SetMapsPictures(map);
        TShown out;
        std::optional<TExposeProbe> probe;
        const auto seen = [&](QWidget& w) {
            (void)QTest::qWaitFor([&] { return probe->Seen.has_value(); }, 2000);
            PaintsDone();
            out.Seen = probe->Seen;
            out.Painted = Painted(w);
        };
        if (c.Kind) {
            probe.emplace();
            OpenShown(c.Kind, seen);
            return out;
        }
        std::unique_ptr<QWidget> owner = c.Owned ? ActiveOwner() : nullptr;
        probe.emplace();
        AskShown(QStringLiteral("The page holds as many objects as the panel takes."), QStringLiteral("Kiv"),
                 [&](QMessageBox& box) {
                     EXPECT_EQ(box.parentWidget() != nullptr, c.Owned);
                     seen(box);
                 });
        return out;
    }
};

TEST_F(WindowPictures, MappedAtShowPaintsAlikeAndIsMadeAtTheWindowsSize)
{
    const TWindowCase cases[] = {
        {"animated picture", 6, false},
        {"message", 12, false},
        {"button", 13, false},
        {"lamp", 18, false},
        {"numeric input (2)", 23, false},
        {"message box of its own", 0, false},
        {"kept message box", 0, true},
    };
    for (const TWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TShown painted = Show(c, false);
        const TShown mapped = Show(c, true);
        ASSERT_TRUE(painted.Seen && mapped.Seen) << "not exposed";
        EXPECT_TRUE(painted.Seen->Picture.isEmpty()) << "made before the first paint without the route";
        EXPECT_FALSE(mapped.Seen->Size.isEmpty());
        EXPECT_EQ(mapped.Seen->Picture, mapped.Seen->Size) << "not made at the window's size as it showed";
        EXPECT_EQ(mapped.Seen->Size, painted.Seen->Size);
        ASSERT_FALSE(mapped.Painted.isNull());
        EXPECT_TRUE(mapped.Painted == painted.Painted) << "painted otherwise";
    }
}

}
