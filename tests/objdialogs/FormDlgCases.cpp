// The case tables of the static text, clock and units-of-measure dialogs (and the gauges
// as they arrive). After every refusal the object's record is byte-identical.
#include "KivObj/TMetrol.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStTxt.h"
#include "devices/ui/DlgNames.h"
#include "objdialogs/TMetrolSetLogic.h"
#include "objdialogs/TRtcSetLogic.h"
#include "objdialogs/TTxtEditLogic.h"
#include "support/objdialogs/RecBytes.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "CaseCells.h"
#include "QtPrint.h"

namespace {

// rtc | panel model | model clock | TimeMode (hex) | DevAddr (hex, -1) | source | write | address | message | TimeMode written | DevAddr written
void RunRtc(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 11) << W(where);
    TFakeDlgContext ctx(3, CellInt(c[1]));
    ctx.DevModel.RTC = CellInt(c[2]) != 0;
    TRtc obj;
    obj.TimeMode = quint8(CellInt(c[3], 16));
    obj.RdAddr = CellInt(c[4], 16);
    obj.RdAddrTxt = obj.RdAddr == -1 ? QString() : DlgDev::AddrToDevTxt(ctx.Dev(), obj.RdAddr, 1, 0, 0, 1, 0);
    const QByteArray before = RecBytes(obj);
    TRtcSetLogic d(ctx, obj);
    d.ShowType = 16;
    d.FormShow();
    if (!CellSkip(c[5])) {
        d.TimeRefGp.Index = CellInt(c[5]);
        d.TimeRefGpClick();
    }
    if (!CellSkip(c[6])) {
        d.ChkBox_Writ.Checked = CellInt(c[6]) != 0;
        d.ChkBox_WritClick();
    }
    if (!CellSkip(c[7]))
        d.DevRefTxt.Text = Cell(c[7]);
    const TDlgMsg m = d.OkBtnClick();
    EXPECT_EQ(m.No, CellInt(c[8])) << W(where);
    if (m.Failed()) {
        EXPECT_EQ(RecBytes(obj), before) << W(where);
        EXPECT_EQ(ctx.Modified, 0) << W(where);
        return;
    }
    EXPECT_EQ(obj.TimeMode, CellInt(c[9], 16)) << W(where);
    EXPECT_EQ(obj.RdAddr, CellInt(c[10], 16)) << W(where);
    if (obj.RdAddr == -1 && (obj.TimeMode >> 4) == 2) {
        EXPECT_TRUE(obj.RdAddrTxt.isEmpty()) << W(where);
        EXPECT_EQ(obj.RdStation, ctx.DefPlcStation()) << W(where);
    }
    EXPECT_EQ(ctx.Modified, 1) << W(where);
}

// metrol | kind | unit | kind chosen | unit chosen | picture written
void RunMetrol(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 6) << W(where);
    TFakeDlgContext ctx;
    TMetrol obj;
    obj.MetrolTypeSet(CellInt(c[1]));
    obj.MetrolIndexSet(CellInt(c[2]));
    TMetrolSetLogic d(ctx, obj);
    d.FormShow();
    if (!CellSkip(c[3])) {
        d.MetrolType_Box.Index = CellInt(c[3]);
        d.MetrolType_BoxChange();
    }
    if (!CellSkip(c[4]))
        d.MetrolName_Box.Index = CellInt(c[4]);
    d.OkBtnClick();
    EXPECT_EQ(obj.ResName, Cell(c[5])) << W(where);
}

// txt | frame | direction | memo ("/" a line break) | lines written (-: nothing written)
void RunTxt(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 5) << W(where);
    TFakeDlgContext ctx;
    TStTxt obj;
    obj.ObjFrame = quint8(CellInt(c[1]));
    obj.TxtDir = quint8(CellInt(c[2]));
    obj.Lines = {TnvLine{3, QStringLiteral("old"), {}}};
    const QByteArray before = RecBytes(obj);
    TTxtEditLogic d(ctx, obj);
    d.FormShow();
    d.ntMemo.Text = Cell(c[3]).replace(u'/', u'\n');
    const bool wrote = d.OkBtnClick();
    if (CellSkip(c[4])) {
        EXPECT_FALSE(wrote) << W(where);
        EXPECT_EQ(RecBytes(obj), before) << W(where);
        return;
    }
    EXPECT_TRUE(wrote) << W(where);
    QStringList lines;
    for (const TnvLine& l : obj.Lines)
        lines << l.WideText + u':' + QString::number(l.Length);
    EXPECT_EQ(lines.join(u','), Cell(c[4])) << W(where);
}

}

bool RunFormCase(const QString& kind, const QStringList& cols, const QString& where)
{
    if (kind == QLatin1String("rtc"))
        RunRtc(cols, where);
    else if (kind == QLatin1String("metrol"))
        RunMetrol(cols, where);
    else if (kind == QLatin1String("txt"))
        RunTxt(cols, where);
    else
        return false;
    return true;
}
