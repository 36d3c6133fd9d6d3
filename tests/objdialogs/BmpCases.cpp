// The picture and lamp dialog's case table (tests/data/objdialogs/bmp.cases). After every
// refusal the object's record is byte-identical and the project unmodified.
#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "objdialogs/TBmpSetLogic.h"
#include "support/objdialogs/RecBytes.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>
#include <memory>

#include "CaseCells.h"
#include "QtPrint.h"

namespace {

// Plays one row: cell 1 picks the object, 2 to 7 are the entries made in the dialog, 8 is the
// refusal expected. Cells 9 to 11 give the stored result and are read only when cell 8 is skipped.
void RunBmp(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 12) << W(where);
    TFakeDlgContext ctx(3, 4);
    std::unique_ptr<TKivObj> obj;
    if (Cell(c[1]) == QLatin1String("lamp"))
        obj = std::make_unique<TLight>();
    else
        obj = std::make_unique<TActBmp>();
    obj->SetWidth(32);
    obj->SetHeight(32);
    // Painted before its bytes are taken, so the comparison starts from a finished object.
    obj->BmpRePaint();
    const QByteArray before = RecBytes(*obj);
    TBmpSetLogic d(ctx, *obj);
    d.FormShow();
    const QString mode = Cell(c[2]);
    ChooseMode(d, mode);
    d.Rg_ValSetWay.Index = CellInt(c[3]);
    d.Rg_ValSetWayClick();
    // Type and length are not set in bit mode, so cells 4 and 5 of such a row are not read.
    if (mode != QLatin1String("bit")) {
        d.ValType_Box.Index = CellInt(c[4]);
        d.State_BoxChange();
        d.ValLen_Box.Index = CellInt(c[5]);
    }
    d.DevRefTxt.Text = Cell(c[6]);
    if (!CellSkip(c[7])) {
        EXPECT_TRUE(TypeValues(d, Cell(c[7]))) << W(where);
    }
    const TDlgMsg m = d.OkBtnClick();
    if (!CellSkip(c[8])) {
        EXPECT_EQ(m.Text, Cell(c[8])) << W(where);
        EXPECT_EQ(RecBytes(*obj), before) << W(where);
        EXPECT_EQ(ctx.Modified, 0) << W(where);
        return;
    }
    ASSERT_FALSE(m.Failed()) << W(where) << " " << W(m.Text);
    const TBmpFields f = TBmpSetLogic::Fields(*obj);
    EXPECT_EQ(f.DevMode, CellInt(c[9], 16)) << W(where);
    EXPECT_EQ(f.RangeOrder, CellInt(c[10])) << W(where);
    EXPECT_EQ(f.TotalState, d.StateCnt()) << W(where);
    EXPECT_EQ(f.Dev.DevTxt, Cell(c[6])) << W(where);
    QStringList vals;
    // A high half of 0 in DevMode is bit mode, listed as zeros whatever is stored. The cast shows
    // values as signed: 0xFFFFFFFF becomes -1.
    for (int j = 0; j < f.TotalState; ++j)
        vals << QString::number(f.DevMode >> 4 == 0 ? 0 : qint32(f.StateVal(j)));
    EXPECT_EQ(vals.join(u','), Cell(c[11])) << W(where);
    EXPECT_EQ(ctx.Modified, 1) << W(where);
}

}

// Setting Checked runs nothing by itself, so the click handler is called after it. An unknown name
// leaves the mode as FormShow set it.
void ChooseMode(TStateDlgLogic& d, const QString& mode)
{
    if (mode == QLatin1String("val")) {
        d.Val_Rdo.Checked = true;
        d.Val_RdoClick();
    } else if (mode == QLatin1String("lsb")) {
        d.Lsb_Rdo.Checked = true;
        d.Lsb_RdoClick();
    } else if (mode == QLatin1String("bit")) {
        d.Bit_Rdo.Checked = true;
        d.Bit_RdoClick();
    }
}

bool TypeValues(TStateDlgLogic& d, const QString& values)
{
    const QStringList vals = values.split(u',');
    // The count goes first, because it makes the states that the loop then selects.
    d.RgNum_Txt.Text = QString::number(vals.size());
    d.RgNum_TxtKeyUp();
    bool ok = true;
    for (int k = 0; k < vals.size(); ++k) {
        d.State_Box.Index = k;
        d.State_BoxChange();
        d.Comp_Txt.Text = vals[k];
        // The key handler stands left of the &&, so the remaining values are still typed after one
        // has failed.
        ok = !d.Comp_TxtKeyUp(0).Failed() && ok;
    }
    return ok;
}

bool RunBmpCase(const QString& kind, const QStringList& cols, const QString& where)
{
    if (kind != QLatin1String("bmp"))
        return false;
    RunBmp(cols, where);
    return true;
}
