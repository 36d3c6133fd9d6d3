// A dialog's line edits' frames, its radio buttons' and check boxes' marks and its texts are
// kept with the pixels beneath them, and copied where they come again over the same pixels:
// every kind's dialog, in either language, paints its window's picture as the style
// underneath alone paints it, at its first opening and at the openings after.
#include "platform/ui/TStdIconStyle.h"
#include "support/objdialogs/DialogPage.h"
#include "support/objdialogs/ExposeProbe.h"

#include <QApplication>
#include <QStyleFactory>

#include "QtPrint.h"

namespace {

struct TKindCase {
    const char* Name;
    int Kind;
};

class DialogKeptPaints : public DialogPageTest, public ::testing::WithParamInterface<int> {
protected:
    void BeforePageOpens() override { Main().LangIndex = GetParam(); }
    void TearDown() override
    {
        if (QApplication::style()->name() != StyleName)
            QApplication::setStyle(StyleName);
        DialogPageTest::TearDown();
    }

    // The window's picture as the display gets it once the dialog of obj is shown and its
    // paints are done. An older numeric input is made anew at its first opening: obj follows.
    QImage Opened(TKivObj*& obj)
    {
        QImage painted;
        TExposeProbe probe;
        OpenShown(obj, [&](QDialog& d) {
            (void)QTest::qWaitFor([&] { return probe.Seen.has_value(); }, 2000);
            PaintsDone();
            painted = Painted(d);
        });
        if (Page->CurObj)
            obj = Page->CurObj;
        return painted;
    }

    const QString StyleName = QApplication::style()->name();
};

TEST_P(DialogKeptPaints, EveryKindPaintsAsTheStyleUnderneathAtEveryOpening)
{
    const TKindCase cases[] = {
        {"static text", 1},       {"animated picture", 6}, {"round meter", 9},       {"message", 12},
        {"button", 13},           {"trend curve", 14},     {"lamp", 18},             {"numeric input", 20},
        {"numeric input (2)", 23},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKivObj* obj = Page->AddObj(TKivObjType(c.Kind), 40, 40);
        ASSERT_TRUE(obj);
        QApplication::setStyle(QStyleFactory::create(StyleName));
        const QImage expected = Opened(obj);
        ASSERT_FALSE(expected.isNull());
        TStdIconStyle::Install();
        const auto* kept = qobject_cast<const TStdIconStyle*>(QApplication::style());
        ASSERT_TRUE(kept);
        for (const char* opening : {"first", "second, copied", "third"}) {
            const QImage painted = Opened(obj);
            EXPECT_TRUE(painted == expected) << opening << " opening painted otherwise";
        }
        EXPECT_GT(kept->KeptGrounds(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogKeptPaints, ::testing::Values(2, 0));

}
