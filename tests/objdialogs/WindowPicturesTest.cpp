// Every dialog and message box the editor shows through its seams gets its window's picture
// made and mapped as the window system first exposes it: painted as one made by its first
// paint, and made at the window's size before that paint.
#include "platform/ui/UiSeams.h"
#include "platform/ui/WindowPages.h"
#include "support/objdialogs/ExposeProbe.h"
#include "support/pages/PageFixture.h"

#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "QtPrint.h"

namespace {

// The window's picture as the display gets it.
QImage Painted(const QWidget& w)
{
    const QPaintDevice* device = w.backingStore() ? w.backingStore()->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)->copy() : QImage();
}

struct TShown {
    std::optional<TExposeProbe::TSeen> Seen;
    QImage Painted;
};

struct TWindowCase {
    const char* Name;
    int Kind;  // of the object whose dialog opens; 0: a message box
    bool Owned;  // the box has a window to own it (the kept box)
};

class WindowPictures : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        DevInfo->LoadDevTable(3);
        Page = OpenPage(AddPage({}));
        Page->FormActivate(Page);
    }
    void TearDown() override
    {
        WindowPages::SetMapsPictures(true);
        PageTest::TearDown();
    }

    // The window shown as the editor shows it, until its paints are done.
    TShown Show(const TWindowCase& c, bool map)
    {
        WindowPages::SetMapsPictures(map);
        TShown out;
        std::optional<TExposeProbe> probe;
        const auto seen = [&](QWidget& w) {
            (void)QTest::qWaitFor([&] { return probe->Seen.has_value(); }, 2000);
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            out.Seen = probe->Seen;
            out.Painted = Painted(w);
        };
        if (c.Kind) {
            TKivObj* obj = Page->AddObj(TKivObjType(c.Kind), 40, 40);
            EXPECT_TRUE(obj);
            if (!obj)
                return out;
            probe.emplace();
            UiSeams::SetExecHook([&](QDialog& d) {
                d.show();
                seen(d);
                return int(QDialog::Rejected);
            });
            Page->OpenObjDlg(obj);
            UiSeams::SetExecHook(nullptr);
            return out;
        }
        UiSeams::SetMsgBoxHook(nullptr);
        std::unique_ptr<QWidget> owner;
        if (c.Owned) {
            owner = std::make_unique<QWidget>();
            owner->resize(400, 300);
            owner->show();
            owner->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(owner.get()));
        }
        probe.emplace();
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            EXPECT_TRUE(box);
            if (!box)
                return;
            EXPECT_EQ(box->parentWidget() != nullptr, c.Owned);
            seen(*box);
            box->reject();
        });
        UiSeams::MessageBox(QStringLiteral("The page holds as many objects as the panel takes."),
                            QMessageBox::Ok, QMessageBox::Warning, QStringLiteral("Kiv"));
        return out;
    }

    THmPage* Page = nullptr;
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
