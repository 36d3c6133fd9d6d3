// The picture and lamp dialog's logic beyond its OK table: the count rules, the order of
// the ranges, a short LSB object, pictures, the state table, refusals that write nothing.
#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TBmpSetLogic.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "support/objdialogs/RecBytes.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

using namespace StateRules;

TEST(StateRules, CountsTypedAndStepped)
{
    struct Case {
        int Mode;
        const char* Typed;
        int TypedN;  // -1: the edit goes back
        int From, Step, StepN;
    };
    // Typed counts are limited, steps wrap round. In value mode 300 becomes 255 and 0 becomes 1,
    // while 255 plus 1 gives 1 and 1 minus 1 gives 255. Bit mode stays at 2 and a number typed in
    // LSB mode gives 16, whatever it is.
    const Case cases[] = {
        {BitMode, "5", 2, 2, 1, 2},       {ValMode, "300", 255, 255, 1, 1}, {ValMode, "0", 1, 1, -1, 255},
        {ValMode, " 7 ", 7, 7, 1, 8},     {ValMode, "7a", -1, 3, -1, 2},    {ValMode, "", -1, 1, 1, 2},
        {LsbMode, "3", 16, 16, 1, 1},     {LsbMode, "x", -1, 1, -1, 16},
    };
    for (const Case& c : cases) {
        // Names the typed text in a failure, as the table has no case names.
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(Typed(c.Mode, QString::fromLatin1(c.Typed)), c.TypedN);
        EXPECT_EQ(Stepped(c.Mode, c.From, c.Step), c.StepN);
    }
}

struct BmpFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 4};
    TActBmp Pic;
    TLight Lamp;
    void SetUp() override
    {
        // The list's type is spelled out because the two addresses have different types, and none
        // could be deduced from them.
        for (TKivObj* o : std::initializer_list<TKivObj*>{&Pic, &Lamp}) {
            o->SetWidth(32);
            o->SetHeight(32);
        }
        // Three value states stored smallest first, each with its own picture width and text.
        Pic.ValKind = Lamp.ValKind = 0x10;
        Pic.Reverse = Lamp.Reverse = 1;
        Pic.RdAddrTxt = Lamp.RdAddrTxt = "D100";
        Pic.RdAddr = Lamp.RdAddr = 0x4064;
        Pic.SetStateNum(3);
        Lamp.SetStateNum(3);
        for (int e = 0; e < 3; ++e) {
            Pic.StateVals[e] = Lamp.StateVals[e] = quint32(30 - 10 * e);  // 30, 20, 10
            // Widths 1, 2 and 3 mark the entries: wherever a picture turns up later, its width
            // tells which entry it came from.
            Pic.StateBmps[e] = Lamp.StateBmps[e] = TKivBitmap(e + 1, 4);
            Lamp.StateTxts[e] = TnvLine{1, QString::number(e), {}};
        }
        Pic.BmpRePaint();
        Lamp.BmpRePaint();
    }
};

TEST_F(BmpFixture, ReversedObjectShowsItsEntriesTheOtherWayRoundAndTheOrderMovesValuesOnly)
{
    TBmpSetLogic d(Ctx, Lamp);
    d.FormShow();
    ASSERT_EQ(d.StateCnt(), 3);
    EXPECT_TRUE(d.Val_Rdo.Checked);
    EXPECT_EQ(d.Rg_ValSetWay.Index, 1);
    // With Reverse set, state s shows entry 2 - s, so the values 30, 20, 10 read as 10, 20, 30.
    EXPECT_EQ(d.Work.Vals, QStringList({"10", "20", "30"}));
    EXPECT_EQ(d.Work.Bmps[0].Width(), 3);  // state 0 is the object's entry 2
    EXPECT_EQ(d.Work.Text(0), "2");
    EXPECT_EQ(d.Caption, "[TbLighter]");
    d.Rg_ValSetWay.Index = 0;
    d.Rg_ValSetWayClick();
    // Only the values turn round. State 0 now pairs 30 with the picture and text of the old entry
    // 2.
    EXPECT_EQ(d.Work.Vals, QStringList({"30", "20", "10"}));
    EXPECT_EQ(d.Work.Bmps[0].Width(), 3);
    EXPECT_EQ(d.Work.Text(0), "2");
    // Stored largest first now: each entry keeps its value, pictures and texts follow.
    ASSERT_FALSE(d.OkBtnClick().Failed());
    // Reverse is now 0, so state 0 is stored as entry 0. The values end up as SetUp left them,
    // while pictures and texts have changed ends.
    EXPECT_EQ(Lamp.Reverse, 0);
    EXPECT_EQ(Lamp.StateVals, QList<qint32>({30, 20, 10}));
    EXPECT_EQ(Lamp.StateBmps[0].Width(), 3);
    EXPECT_EQ(Lamp.StateTxts[0].WideText, "2");
    EXPECT_EQ(Ctx.ToolSets, 1);
}

TEST_F(BmpFixture, CountControlsByMode)
{
    TBmpSetLogic d(Ctx, Pic);
    d.FormShow();
    d.Bit_Rdo.Checked = true;
    d.Bit_RdoClick();
    // The object's three states give way to two, and the count can no longer be edited.
    EXPECT_EQ(d.StateCnt(), 2);
    EXPECT_FALSE(d.RgNum_Txt.Enabled);
    EXPECT_FALSE(d.RgNum_UD.Enabled);
    // D100 is no bit address, so the switch puts the model's default bit text in its place.
    EXPECT_EQ(d.DevRefTxt.Text, Ctx.Dev().DefBitText);
    d.Val_Rdo.Checked = true;
    d.Val_RdoClick();
    EXPECT_TRUE(d.RgNum_UD.Enabled);
    d.RgNum_Txt.Text = "300";
    d.RgNum_TxtKeyUp();
    EXPECT_EQ(d.StateCnt(), 255);
    // One step up from 255 wraps to 1.
    d.RgNum_UDClick(1);
    EXPECT_EQ(d.StateCnt(), 1);
    d.RgNum_Txt.Text = "x";
    d.RgNum_TxtKeyUp();
    // A text that is no number is dropped, and the edit shows the present count again.
    EXPECT_EQ(d.RgNum_Txt.Text, "1");
    d.Lsb_Rdo.Checked = true;
    d.Lsb_RdoClick();
    EXPECT_EQ(d.StateCnt(), 16);
    d.RgNum_UDClick(1);
    EXPECT_EQ(d.StateCnt(), 1);  // past 16 to 1, never to no state
    d.RgNum_UDClick(-1);
    EXPECT_EQ(d.StateCnt(), 16);
}

TEST_F(BmpFixture, ShortLsbPictureOpensPaddedAndCancelKeepsIt)
{
    Pic.ValKind = 0x20;
    Pic.Reverse = 0;
    // Five states, where LSB mode works with sixteen: the dialog has to fill up the rest in its
    // own copy.
    Pic.SetStateNum(5);
    Pic.StateVals[4] = 7;
    const QByteArray before = RecBytes(Pic);
    {
        // This dialog is dropped without OK, which stands for Cancel. The padding must have stayed
        // in Work.
        TBmpSetLogic d(Ctx, Pic);
        d.FormShow();
        ASSERT_EQ(d.StateCnt(), 16);
        EXPECT_EQ(d.Work.Vals[4], "7");
        EXPECT_EQ(d.Work.Vals[15], "0");
        // Reverse is 0 here, so state 0 is entry 0 with its width of 1.
        EXPECT_EQ(d.Work.Bmps[0].Width(), 1);
        EXPECT_TRUE(d.Work.Bmps[15].Empty());
    }
    EXPECT_EQ(RecBytes(Pic), before);
    TBmpSetLogic d(Ctx, Pic);
    d.FormShow();
    // Ranges are not in order here; LSB still checks them.
    d.State_Box.Index = 4;
    d.Comp_Txt.Text = "0";
    // State 4 held 7. With 0 typed over it, it matches the padding of 0 and the check on OK
    // passes.
    d.Comp_TxtKeyUp(0);
    ASSERT_FALSE(d.OkBtnClick().Failed());
    // Only OK stores the padded count.
    EXPECT_EQ(Pic.TotalState, 16);
    EXPECT_EQ(Pic.ValKind, 0x20);
}

TEST_F(BmpFixture, RefusalsWriteNeitherPortNorFlagNorFont)
{
    const QByteArray before = RecBytes(Lamp);
    const QFont font = Lamp.ObjFont;
    TBmpSetLogic d(Ctx, Lamp);
    d.FormShow();
    // Port, station, font and address are all changed before the OK that fails. Had OK written any
    // of them before checking the ranges, the object would show it.
    d.Comp.Port = 2;
    d.Comp.Station = 9;
    QFont big = font;
    big.setPixelSize(30);
    d.WorkFont = big;
    d.DevRefTxt.Text = "@V10";
    d.State_Box.Index = 1;
    d.Comp_Txt.Text = "99";
    d.Comp_TxtKeyUp(0);
    EXPECT_EQ(d.OkBtnClick().Text, "#4 1 #5");  // 10, 99, 30 smallest first
    EXPECT_EQ(RecBytes(Lamp), before);
    EXPECT_EQ(Lamp.ObjFont, font);
    d.Comp_Txt.Text = "15";
    // The dialog stays usable after a refusal. 10, 15, 30 is in order, and the port, station and
    // font entered earlier are written by this second OK.
    d.Comp_TxtKeyUp(0);
    ASSERT_FALSE(d.OkBtnClick().Failed());
    EXPECT_EQ(Lamp.RdPort, 2);
    EXPECT_EQ(Lamp.RdStation, 9);
    EXPECT_EQ(Lamp.RdMemFlag, 1);
    EXPECT_EQ(Lamp.ObjFont, big);
}

TEST_F(BmpFixture, AnErrorDuringOkIsMessage21)
{
    // Asking the context for message 5 now throws. OkBtnClick has to catch that itself and answer
    // with message 21, leaving the record as it was.
    Ctx.ThrowOnMsg(5);
    const QByteArray before = RecBytes(Pic);
    TBmpSetLogic d(Ctx, Pic);
    d.FormShow();
    d.Comp_Txt.Text = "x";
    d.Comp_TxtKeyUp(0);
    EXPECT_EQ(d.OkBtnClick().No, 21);
    EXPECT_EQ(RecBytes(Pic), before);
}

TEST_F(BmpFixture, PicturesReadInBlackAndWhiteCutToTheScreen)
{
    QTemporaryDir dir;
    // Forty pixels wider than the screen, to have something to cut off; the height of 8 fits and
    // stays.
    QImage img(Ctx.Dev().Width + 40, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    // Blue is the high byte and red the low one in 0xBBGGRR, so two equally strong colours end up
    // on different sides.
    img.setPixel(0, 0, qRgb(0, 0, 255));  // 0xFF0000 as 0xBBGGRR: white
    img.setPixel(1, 0, qRgb(255, 0, 0));  // 0x0000FF: black
    const QString path = dir.filePath("p.bmp");
    ASSERT_TRUE(img.save(path));
    TBmpSetLogic d(Ctx, Pic);
    d.FormShow();
    // The index is set without State_BoxChange, so BmpLoad has to take the state from the box
    // itself.
    d.State_Box.Index = 2;
    ASSERT_FALSE(d.BmpLoad(path).Failed());
    const TKivBitmap& b = d.Work.Bmps[2];
    EXPECT_EQ(b.Width(), Ctx.Dev().Width);
    EXPECT_EQ(b.Height(), 8);
    EXPECT_FALSE(b.Black(0, 0));
    EXPECT_TRUE(b.Black(1, 0));
    EXPECT_TRUE(d.LabPic.Text.endsWith(QStringLiteral("[ %1 x 8 ]").arg(Ctx.Dev().Width)));
    EXPECT_EQ(d.BmpLoad(dir.filePath("none.bmp")).No, 630);
    // The path is named as every message names one: a tab in it shows as \t.
    Ctx.MsgFn = [](int n) { return QStringLiteral("#") + QString::number(n) + QStringLiteral(" %1"); };
    const QString refused = d.BmpLoad(dir.filePath("no\tne.bmp")).Text;
    Ctx.MsgFn = nullptr;
    EXPECT_TRUE(refused.endsWith(QLatin1String("no\\tne.bmp"))) << refused.toStdString();
    ASSERT_FALSE(d.BtnBmpClearClick().Failed());
    EXPECT_TRUE(d.Work.Bmps[2].Empty());
    EXPECT_EQ(d.PanelPic.Text, "[#130]");
    // With no state selected, both reading and clearing a picture are refused with message 64.
    d.State_Box.Index = -1;
    EXPECT_EQ(d.BmpRdCheck().No, 64);
    EXPECT_EQ(d.BtnBmpClearClick().No, 64);
}

TEST_F(BmpFixture, StateTableColumnsByObjectAndMode)
{
    QList<QByteArray> vals;
    QStringList txts;
    TBmpSetLogic pic(Ctx, Pic);
    pic.FormShow();
    TFrmGridTableLogic g(Ctx);
    ASSERT_TRUE(pic.GridPreset(g, vals, txts));
    // A picture has no texts, so its table has a value column beside the first one and no more;
    // the lamp below gets a third column for its text.
    EXPECT_EQ(g.ColCount, 2);
    EXPECT_TRUE(g.ValList && !g.TxtList);
    EXPECT_EQ(g.Ascending, 1);

    TBmpSetLogic lamp(Ctx, Lamp);
    lamp.FormShow();
    TFrmGridTableLogic g3(Ctx);
    ASSERT_TRUE(lamp.GridPreset(g3, vals, txts));
    EXPECT_EQ(g3.ColCount, 3);
    g3.FormShow();
    // Cell takes the column first, and row 1 is state 0. 11 keeps the order 11, 20, 30, so the
    // table's own check lets it through.
    g3.Cell(1, 1) = "11";
    g3.Cell(2, 1) = "first";
    ASSERT_FALSE(g3.Button2Click().Failed());
    lamp.GridTake(g3);
    EXPECT_EQ(lamp.Work.Vals[0], "11");
    EXPECT_EQ(lamp.Work.Text(0), "first");

    lamp.Bit_Rdo.Checked = true;
    lamp.Bit_RdoClick();
    TFrmGridTableLogic g2(Ctx);
    ASSERT_TRUE(lamp.GridPreset(g2, vals, txts));
    // Bit mode drops the values and keeps the texts, which again makes two columns.
    EXPECT_EQ(g2.ColCount, 2);
    EXPECT_FALSE(g2.ValList);
    EXPECT_FALSE(g2.ReferVisible);

    lamp.Val_Rdo.Checked = true;
    lamp.Val_RdoClick();
    lamp.RgNum_Txt.Text = "1";
    lamp.RgNum_TxtKeyUp();
    TFrmGridTableLogic g1(Ctx);
    // With a single state there is no table to open, and GridPreset says so by returning false.
    EXPECT_FALSE(lamp.GridPreset(g1, vals, txts));
}

TEST_F(BmpFixture, ModelAndDriverLimitTheModes)
{
    // Both are set before the dialog is built, since it settles its choices by model and driver
    // when it opens.
    Ctx.BitDevs = false;
    Ctx.Load(3, 9);
    TBmpSetLogic d(Ctx, Pic);
    d.FormShow();
    EXPECT_FALSE(d.Val_Rdo.Enabled);
    EXPECT_FALSE(d.Bit_Rdo.Enabled);
    // The text edit is hidden because the object is a picture, not because of the model.
    EXPECT_FALSE(d.BmpTxt.Visible);
    EXPECT_EQ(d.Caption, "[TbActBmp]");
}


// The picker's access kind and length by mode: bit a bit, value a word in the chosen
// length, LSB either kind; its Cancel leaves address and companions alone.
TEST_F(BmpFixture, PickerKindByMode)
{
    TBmpSetLogic d(Ctx, Lamp);
    d.FormShow();
    d.ValLen_Box.Index = 1;
    struct Case {
        void (TBmpSetLogic::*Click)();
        int Kind, Len;
    };
    for (const Case& c : {Case{&TBmpSetLogic::Val_RdoClick, 2, 1}, Case{&TBmpSetLogic::Lsb_RdoClick, 0, 0},
                          Case{&TBmpSetLogic::Bit_RdoClick, 1, 0}}) {
        (d.*c.Click)();
        // Set again after the click, so the length is 1 whatever the mode change did to the box.
        // Only value mode hands it on to the picker; the other two give a LenSel of 0.
        if (c.Kind == 2)
            d.ValLen_Box.Index = 1;
        TDevRefLogic p(PickerEnv(Ctx));
        d.RefBtnPreset(p);
        EXPECT_EQ(p.KindSel, c.Kind);
        EXPECT_EQ(p.LenSel, c.Len);
    }
}
}
