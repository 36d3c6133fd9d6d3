// The case tables of the static text, clock and units-of-measure dialogs (and the gauges
// as they arrive). After every refusal the object's record is byte-identical.
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "pickers/DlgNames.h"
#include "objdialogs/TCurveSetLogic.h"
#include "objdialogs/TDevStaSetLogic.h"
#include "objdialogs/TMeterSetLogic.h"
#include "objdialogs/TMetrolSetLogic.h"
#include "objdialogs/TMsgSetLogic.h"
#include "objdialogs/TProgBarSetLogic.h"
#include "objdialogs/TRtcSetLogic.h"
#include "objdialogs/TScaleSetLogic.h"
#include "objdialogs/TTxtEditLogic.h"
#include "objdialogs/TVrgSetLogic.h"
#include "support/objdialogs/RecBytes.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "CaseCells.h"
#include "QtPrint.h"

namespace {

// rtc | panel model | model clock | TimeMode (hex) | DevAddr (hex, -1) | source | write | address | message | TimeMode written | DevAddr written
void RunRtc(const QStringList& c, const QString& where)
{
    // c[0] is the kind, so the columns after it start at c[1]. ASSERT leaves the runner here,
    // before a short row could be read past its end.
    ASSERT_EQ(c.size(), 11) << W(where);
    TFakeDlgContext ctx(3, CellInt(c[1]));
    ctx.DevModel.RTC = CellInt(c[2]) != 0;
    TRtc obj;
    obj.TimeMode = quint8(CellInt(c[3], 16));
    obj.RdAddr = CellInt(c[4], 16);
    // The text is made from the address by the driver, so the two agree as in a stored object; -1
    // means no address and has an empty text.
    obj.RdAddrTxt = obj.RdAddr == -1 ? QString() : DlgDev::AddrToDevTxt(ctx.Dev(), obj.RdAddr, 1, 0, 0, 1, 0);
    // Taken before the logic exists, so anything its constructor or FormShow writes into the
    // object also shows as a difference after a refusal.
    const QByteArray before = RecBytes(obj);
    TRtcSetLogic d(ctx, obj);
    // Must be set before OK: with the default ShowType, OK returns -1 and writes nothing.
    d.ShowType = 16;
    d.FormShow();
    if (!CellSkip(c[5])) {
        // Setting the index is only half of a click; the handler called next brings the dependent
        // controls up to date.
        d.TimeRefGp.Index = CellInt(c[5]);
        d.TimeRefGpClick();
    }
    if (!CellSkip(c[6])) {
        d.ChkBox_Writ.Checked = CellInt(c[6]) != 0;
        d.ChkBox_WritClick();
    }
    // Typed after the clicks, because ticking or clearing the write box replaces the address text.
    if (!CellSkip(c[7]))
        d.DevRefTxt.Text = Cell(c[7]);
    const TDlgMsg m = d.OkBtnClick();
    // -1 stands for no message, that is, an accepted OK.
    EXPECT_EQ(m.No, CellInt(c[8])) << W(where);
    if (m.Failed()) {
        EXPECT_EQ(RecBytes(obj), before) << W(where);
        EXPECT_EQ(ctx.Modified, 0) << W(where);
        return;
    }
    EXPECT_EQ(obj.TimeMode, CellInt(c[9], 16)) << W(where);
    EXPECT_EQ(obj.RdAddr, CellInt(c[10], 16)) << W(where);
    // The high digit of TimeMode is the kind of time, so 0x20 >> 4 gives 2. Without an address
    // this kind must also drop the address text and go back to the default station, so that
    // nothing of the old address stays behind.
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
        // The kind comes before the unit, since its handler lists the new kind's units and goes
        // back to the first. With "-" for the unit, the picture is therefore that of the new
        // kind's first unit.
        d.MetrolType_Box.Index = CellInt(c[3]);
        d.MetrolType_BoxChange();
    }
    if (!CellSkip(c[4]))
        d.MetrolName_Box.Index = CellInt(c[4]);
    d.OkBtnClick();
    // The picture's name stands for both choices, as it is made from the kind and the unit.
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
    // A line that differs from the memo's text, so an OK that wrote nothing cannot pass for one
    // that did.
    obj.Lines = {TnvLine{3, QStringLiteral("old"), {}}};
    const QByteArray before = RecBytes(obj);
    TTxtEditLogic d(ctx, obj);
    d.FormShow();
    d.ntMemo.Text = Cell(c[3]).replace(u'/', u'\n');
    // This dialog's OK returns whether it wrote, not a message.
    const bool wrote = d.OkBtnClick();
    if (CellSkip(c[4])) {
        EXPECT_FALSE(wrote) << W(where);
        EXPECT_EQ(RecBytes(obj), before) << W(where);
        return;
    }
    EXPECT_TRUE(wrote) << W(where);
    QStringList lines;
    // Each line is checked as text and stored length: "ab" with Length 2 reads "ab:2", and several
    // lines are joined by commas.
    for (const TnvLine& l : obj.Lines)
        lines << l.WideText + u':' + QString::number(l.Length);
    EXPECT_EQ(lines.join(u','), Cell(c[4])) << W(where);
}

// A refused OK leaves the record as it was and the project unmodified.
void ExpectUnchanged(const TDlgMsg& m, TKivObj& obj, const QByteArray& before, const TFakeDlgContext& ctx,
                     const QString& where)
{
    // An accepted OK is none of its business, so the runners call it before they branch on the
    // result themselves.
    if (!m.Failed())
        return;
    EXPECT_EQ(RecBytes(obj), before) << W(where);
    // Holds because each row builds its own context, whose count starts at 0.
    EXPECT_EQ(ctx.Modified, 0) << W(where);
}

// bar | panel model | type | length | address | maximum | minimum ("_" a blank in these three) | message | address stored
//     | max stored | min stored
// A type or length other than the stored 0 is chosen (the limits refill); "-" keeps the refilled limit.
void RunBar(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 11) << W(where);
    TFakeDlgContext ctx(3, CellInt(c[1]));
    TProgBar obj;
    obj.SetWidth(20);
    obj.SetHeight(60);
    // 0x4064 is 0x4000 + 100, the address of D100, so address and text agree.
    obj.RdAddr = 0x4064;
    obj.RdAddrTxt = "D100";
    // Painted before the snapshot, so that whatever painting sets in the object is in both records
    // compared.
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TProgBarSetLogic d(ctx, obj);
    d.FormShow();
    d.ValType_Box.Index = CellInt(c[2]);
    d.ValLen_Box.Index = CellInt(c[3]);
    // With both lists at 0 the handler is not called, and the limits stay as FormShow set them.
    if (d.ValType_Box.Index != 0 || d.ValLen_Box.Index != 0)
        d.ValType_BoxChange();
    // Typed after the handler, which can replace the address as well as the limits.
    d.DevRefTxt.Text = Cell(c[4]).replace(u'_', u' ');
    if (!CellSkip(c[5]))
        d.Max_Txt.Text = Cell(c[5]).replace(u'_', u' ');
    if (!CellSkip(c[6]))
        d.Min_Txt.Text = Cell(c[6]).replace(u'_', u' ');
    const TDlgMsg m = d.ValStOKClick();
    EXPECT_EQ(m.No, CellInt(c[7])) << W(where);
    ExpectUnchanged(m, obj, before, ctx, where);
    if (m.Failed())
        return;
    EXPECT_EQ(obj.RdAddrTxt, Cell(c[8])) << W(where);
    // Read as 64 bits and then cut to 32, so a cell may give an unsigned limit: 4294967295
    // compares as -1. A plain toInt would fail on it and give 0.
    EXPECT_EQ(obj.MaxVal, qint32(Cell(c[9]).toLongLong())) << W(where);
    EXPECT_EQ(obj.MinVal, qint32(Cell(c[10]).toLongLong())) << W(where);
}

// scale | main | sub | length | maximum | minimum | position | direction | message | ScalePos stored (hex)
void RunScale(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 10) << W(where);
    TFakeDlgContext ctx;
    // The scale needs no address, so the refusals here concern only its ticks, its limits and its
    // two lists.
    TScale obj;
    obj.SetWidth(40);
    obj.SetHeight(80);
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TScaleSetLogic d(ctx, obj);
    d.FormShow();
    d.Main_Txt.Text = Cell(c[1]);
    d.Sub_Txt.Text = Cell(c[2]);
    d.ValLen_Box.Index = CellInt(c[3]);
    d.Max_Txt.Text = Cell(c[4]);
    d.Min_Txt.Text = Cell(c[5]);
    // The position column goes to Dir_Box and the direction column to Side_Box; the stored value
    // in c[9] is compared with ScaleDir.
    d.Dir_Box.Index = CellInt(c[6]);
    d.Side_Box.Index = CellInt(c[7]);
    const TDlgMsg m = d.OkBtnClick();
    EXPECT_EQ(m.No, CellInt(c[8])) << W(where);
    ExpectUnchanged(m, obj, before, ctx, where);
    if (m.Failed())
        return;
    EXPECT_EQ(obj.ScaleDir, CellInt(c[9], 16)) << W(where);
    // The main ticks and the limits are checked against the typed cells themselves, so an accepted
    // row must hold plain decimal numbers there.
    EXPECT_EQ(obj.MainTicks, CellInt(c[1])) << W(where);
    EXPECT_EQ(obj.ScaleMax, CellInt(c[4])) << W(where);
    EXPECT_EQ(obj.ScaleMin, CellInt(c[5])) << W(where);
}

// meter | object type | value type | integer digits | decimal digits | address | maximum | minimum | main | sub
//       | message | max stored | style stored
// A value type other than 0 is chosen (digits and limits refill); "-" keeps what the choice set.
void RunMeter(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 13) << W(where);
    TFakeDlgContext ctx(3, 4);
    TCirMeter round;
    TRectMeter square;
    // Both meters exist, but the row works on one: type 9 takes the round meter, any other the
    // square one. The cast gives both branches the common base type, so that one reference serves
    // the rest of the runner.
    TKivObj& obj = CellInt(c[1]) == 9 ? static_cast<TKivObj&>(round) : square;
    obj.ObjType = TKivObjType(CellInt(c[1]));
    obj.SetWidth(80);
    obj.SetHeight(80);
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TMeterSetLogic d(ctx, obj);
    d.FormShow();
    // The type goes first, since its handler refills the digits and the limits and would overwrite
    // what the row types.
    d.ValType_Box.Index = CellInt(c[2]);
    if (d.ValType_Box.Index != 0)
        d.ValType_BoxChange();
    // The integer list starts at one digit, so 5 digits are index 4. The decimal list starts at
    // none, so there the index is the number of digits.
    if (!CellSkip(c[3]))
        d.Int_Box.Index = CellInt(c[3]) - 1;
    if (!CellSkip(c[4]))
        d.Dec_Box.Index = CellInt(c[4]);
    d.DevRefTxt.Text = Cell(c[5]);
    if (!CellSkip(c[6]))
        d.Max_Txt.Text = Cell(c[6]);
    if (!CellSkip(c[7]))
        d.Min_Txt.Text = Cell(c[7]);
    d.MainS_Txt.Text = Cell(c[8]);
    d.SubS_Txt.Text = Cell(c[9]);
    const TDlgMsg m = d.OkBtnClick();
    EXPECT_EQ(m.No, CellInt(c[10])) << W(where);
    ExpectUnchanged(m, obj, before, ctx, where);
    if (m.Failed())
        return;
    // Fields reads the same set of values from either kind of meter, so the checks below need no
    // case for the type.
    const TMeterFields f = TMeterSetLogic::Fields(obj);
    // Limits are stored as 32 unsigned bits: a cell of -1 compares as 4294967295.
    EXPECT_EQ(f.MaxVal, quint32(Cell(c[11]).toLongLong())) << W(where);
    EXPECT_EQ(f.MeterStyle, CellInt(c[12])) << W(where);
    EXPECT_EQ(f.MainScale, CellInt(c[8])) << W(where);
}

// curve | object type | VMax | VMin | HMax | HMin | points stored | points typed | address | box text ("-" accepted)
// The labels read VMax, VMin, HMax and HMin; "-" leaves an entry as the dialog opened.
void RunCurve(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 10) << W(where);
    TFakeDlgContext ctx(3, 4);
    TKivXyCurve xy;
    TKivCurve trend;
    // Type 15 works on the XY curve and any other type on the trend curve, both through their
    // common base.
    TKivCurve& obj = CellInt(c[1]) == 15 ? static_cast<TKivCurve&>(xy) : trend;
    obj.ObjType = TKivObjType(CellInt(c[1]));
    obj.MaxPt = quint32(CellInt(c[6]));
    obj.SetWidth(80);
    obj.SetHeight(60);
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TCurveSetLogic d(ctx, obj);
    // Set before FormShow, so that a message naming an entry can be written out in the table.
    d.VMax_Lab.Text = "VMax";
    d.VMin_Lab.Text = "VMin";
    d.HMax_Lab.Text = "HMax";
    d.HMin_Lab.Text = "HMin";
    d.FormShow();
    // The notice appears on opening exactly when fewer than 2 points are stored, so for 0 and 1.
    EXPECT_EQ(d.Notice.isEmpty(), obj.MaxPt >= 2) << W(where);
    // Each entry with its column in the row. Column 6 is left out, as it holds the points stored
    // and was used above; 7 holds the points typed.
    const std::pair<TCtlState*, int> entries[] = {{&d.VMax_Txt, 2}, {&d.VMin_Txt, 3}, {&d.HMax_Txt, 4},
                                                  {&d.HMin_Txt, 5}, {&d.MaxPt_Txt, 7}, {&d.DevRefTxt, 8}};
    for (const auto& [state, col] : entries)
        if (!CellSkip(c[col]))
            state->Text = Cell(c[col]);
    const TDlgMsg m = d.OkBtnClick();
    ExpectUnchanged(m, obj, before, ctx, where);
    if (CellSkip(c[9])) {
        EXPECT_FALSE(m.Failed()) << W(where) << " " << W(m.Text);
        // A curve needs two points, so an accepted OK must leave at least 2 even if the object was
        // opened with fewer.
        EXPECT_GE(obj.MaxPt, 2u) << W(where);
        // Compared with the entry as it stands, which also covers a row that left VMax untouched.
        EXPECT_EQ(obj.VMax, d.VMax_Txt.Text.toInt()) << W(where);
    } else {
        EXPECT_EQ(m.Text, Cell(c[9])) << W(where);
    }
}

// vrg | order stored | values stored (entries 0-4) | order chosen | values typed (states 0-4) | box text
//     | values written (entries 0-4)
void RunVrg(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 7) << W(where);
    TFakeDlgContext ctx(3, 4);
    TVrgBmp obj;
    obj.RdAddr = 0x4064;
    obj.RdAddrTxt = "D100";
    obj.RangeOrder = quint8(CellInt(c[1]));
    // The cell must hold a number for each of the five entries, as the loop below indexes it
    // unchecked. Stored values are read unsigned, where "-1" would give 0, so a negative one is
    // written as 4294967295; the written values further down are compared as signed.
    const QStringList stored = Cell(c[2]).split(u',');
    for (int k = 0; k < TVrgBmp::Ranges; ++k)
        obj.RangeVal[size_t(k)] = stored[k].toUInt();
    obj.SetWidth(16);
    obj.SetHeight(16);
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TVrgSetLogic d(ctx, obj);
    d.FormShow();
    if (!CellSkip(c[3])) {
        // The order is chosen before the values are typed, since changing it turns the list of
        // values round; the typed values then belong to the states in their new order.
        d.Rg_ValSetWay.Index = CellInt(c[3]);
        d.Rg_ValSetWayClick();
    }
    if (!CellSkip(c[4])) {
        const QStringList typed = Cell(c[4]).split(u',');
        for (int k = 0; k < TVrgSetLogic::States; ++k) {
            // A value is typed into the state being shown: select the state, set the text, then
            // let the key handler take it over. Key 0 moves nowhere, whereas 40 would go on to the
            // next state.
            d.State_Box.Index = k;
            d.State_BoxChange();
            d.Comp_Txt.Text = QString(typed[k]).replace(u'_', u' ');
            d.Comp_TxtKeyUp(0);
        }
    }
    const TDlgMsg m = d.OkBtnClick();
    ExpectUnchanged(m, obj, before, ctx, where);
    if (!CellSkip(c[5])) {
        EXPECT_EQ(m.Text, Cell(c[5])) << W(where);
        return;
    }
    EXPECT_FALSE(m.Failed()) << W(where) << " " << W(m.Text);
    QStringList written;
    // An entry of 4294967295 reads as -1 in the last column.
    for (quint32 v : obj.RangeVal)
        written << QString::number(qint32(v));
    EXPECT_EQ(written.join(u','), Cell(c[6])) << W(where);
}

// lamp | linked | address stored ("" none) | address typed ("-" as opened) | ON | OFF | message
//      | address text written | bit written (hex)
void RunLamp(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 9) << W(where);
    TFakeDlgContext ctx(3, 4);
    TKivDevBmp obj;
    obj.DriveLink = quint8(CellInt(c[1]));
    obj.RdAddrTxt = Cell(c[2]);
    // The address is made from the text, so the two agree; an empty text is stored as -1, no
    // address.
    obj.RdAddr = obj.RdAddrTxt.isEmpty() ? -1 : ctx.Dev().DevTxtToAddr(obj.RdAddrTxt, 0, false, true, 0);
    // Set before the snapshot, so a refused OK has to leave this value alone too.
    if (obj.DriveLink)
        obj.RdBit = 0xF5;
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TDevStaSetLogic d(ctx, obj);
    d.FormShow();
    if (!CellSkip(c[3]))
        d.DevRefTxt.Text = Cell(c[3]);
    d.ON_Box.Index = CellInt(c[4]);
    d.OFF_Box.Index = CellInt(c[5]);
    const TDlgMsg m = d.DevStOKClick();
    EXPECT_EQ(m.No, CellInt(c[6])) << W(where);
    ExpectUnchanged(m, obj, before, ctx, where);
    if (m.Failed())
        return;
    EXPECT_EQ(obj.RdAddrTxt, Cell(c[7])) << W(where);
    EXPECT_EQ(obj.RdBit, CellInt(c[8], 16)) << W(where);
    // The list index is stored as the picture number, without an offset.
    EXPECT_EQ(obj.OnBmp, CellInt(c[4])) << W(where);
    EXPECT_EQ(obj.OffBmp, CellInt(c[5])) << W(where);
}

// msg | mode (bit, val, lsb) | order | value type | values typed, states 0.. ("-" none) | box text ("-" accepted)
//     | ValKind written (hex)
void RunMsg(const QStringList& c, const QString& where)
{
    ASSERT_EQ(c.size(), 7) << W(where);
    TFakeDlgContext ctx(3, 4);
    TMsgTxt obj;
    obj.SetWidth(80);
    obj.SetHeight(16);
    obj.BmpRePaint();
    const QByteArray before = RecBytes(obj);
    TMsgSetLogic d(ctx, obj);
    d.FormShow();
    const QString mode = Cell(c[1]);
    ChooseMode(d, mode);
    // The address must suit the mode: a bit device for bit, a word device for the value and LSB
    // modes.
    d.DevRefTxt.Text = mode == QLatin1String("bit") ? QStringLiteral("M10") : QStringLiteral("D100");
    // The order is chosen after the mode, because choosing a mode can set the order again, and
    // before the values, so these are typed for states already in their final order.
    d.Rg_ValSetWay.Index = CellInt(c[2]);
    d.Rg_ValSetWayClick();
    d.ValType_Box.Index = CellInt(c[3]);
    if (!CellSkip(c[4]))
        TypeValues(d, Cell(c[4]));
    const TDlgMsg m = d.OkBtnClick();
    ExpectUnchanged(m, obj, before, ctx, where);
    if (!CellSkip(c[5])) {
        EXPECT_EQ(m.Text, Cell(c[5])) << W(where);
        return;
    }
    EXPECT_FALSE(m.Failed()) << W(where) << " " << W(m.Text);
    EXPECT_EQ(obj.ValKind, CellInt(c[6], 16)) << W(where);
    // The object takes over the dialog's number of states, whatever count the chosen mode led to.
    EXPECT_EQ(obj.TotalState, d.StateCnt()) << W(where);
}

}

// Sends one table row to the runner for its kind, passing the row whole. True means that the kind
// was known, not that the checks passed: failures go to the test framework with where as their
// place. A kind not listed here is left to RunBmpCase, whose answer is returned. A new kind needs
// a branch here before that last one.
bool RunFormCase(const QString& kind, const QStringList& cols, const QString& where)
{
    if (kind == QLatin1String("rtc"))
        RunRtc(cols, where);
    else if (kind == QLatin1String("metrol"))
        RunMetrol(cols, where);
    else if (kind == QLatin1String("txt"))
        RunTxt(cols, where);
    else if (kind == QLatin1String("bar"))
        RunBar(cols, where);
    else if (kind == QLatin1String("scale"))
        RunScale(cols, where);
    else if (kind == QLatin1String("meter"))
        RunMeter(cols, where);
    else if (kind == QLatin1String("curve"))
        RunCurve(cols, where);
    else if (kind == QLatin1String("vrg"))
        RunVrg(cols, where);
    else if (kind == QLatin1String("lamp"))
        RunLamp(cols, where);
    else if (kind == QLatin1String("msg"))
        RunMsg(cols, where);
    else
        return RunBmpCase(kind, cols, where);
    return true;
}
