// The button dialog is set up and laid out before its window shows, once: it opens at its
// designed size or at the minimum its shown groups settle at, whichever is larger, and a
// layout made afresh in the shown window moves nothing and changes no pixel.
#include "KivObj/TKivBtn.h"
#include "objdialogs/BtnModels.h"
#include "objdialogs/TBtnSet.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QScreen>

#include "BtnView.h"
#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

struct BtnLaidOnce : BtnView, ::testing::WithParamInterface<int> {};

TEST_P(BtnLaidOnce, OpensAtItsSettledSizeForEveryKind)
{
    Lang = GetParam();
    const int kinds = int(BtnModels::KindMsgs(Ctx.PanelModel()).size());
    ASSERT_GT(kinds, 3);
    for (int kind = 0; kind < kinds; ++kind) {
        SCOPED_TRACE(kind);
        Obj.BtnKind = quint8(kind);
        TBtnSet dlg(nullptr, Ctx, Obj);
        dlg.show();
        QApplication::processEvents();
        const QSize opened = dlg.size();
        const QStringList places = Places(dlg);
        const QImage picture = dlg.grab().toImage();

        // The designed size or the minimum, within the screen where the minimum allows.
        const QSize min = SettleAfresh(dlg);
        QSize settled = QSize(741, 364).expandedTo(min);
        if (const QScreen* screen = dlg.screen())
            settled = settled.boundedTo(screen->availableGeometry().size() - QSize(16, 48)).expandedTo(min);
        EXPECT_EQ(opened.width(), settled.width());
        EXPECT_EQ(opened.height(), settled.height());
        EXPECT_TRUE(dlg.size() == opened);
        EXPECT_EQ(Places(dlg), places);
        EXPECT_TRUE(dlg.grab().toImage() == picture) << "the window's picture changed";
        dlg.hide();
    }
}

// English and Traditional Chinese: the texts set the groups' widths.
INSTANTIATE_TEST_SUITE_P(Languages, BtnLaidOnce, ::testing::Values(2, 0));

}
