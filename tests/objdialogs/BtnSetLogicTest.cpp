// The button dialog's logic without widgets: OK's checks in order with the button left
// untouched by every refusal and by Cancel, the write-back, keys, states and the record.
#include "devices/KindValRules.h"
#include "KivObj/TKivBtn.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TBtnSetLogic.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "pages/TBtnRecWriter.h"
#include "recread/TBtnRecRead.h"
#include "support/objdialogs/TFakeDlgContext.h"
#include "support/recread/TObjFieldDump.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

using L = TBtnSetLogic;

// The button and the context live for one whole test, so dialogs opened one after another share
// them: what one passing OK writes is what the next dialog opens with. Notices collects the
// numbers of the messages raised through Notice, while a refusal of OK is read from the return
// value of OkBtnClick.
struct BtnFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
    TKivBtn Obj;
    QList<int> Notices;
    void SetUp() override
    {
        Obj.SetWidth(30);
        Obj.SetHeight(20);
        Obj.WrAddr = -1;
    }
    // The button is compared through its written record, so one byte comparison covers the fields
    // the record carries without naming them.
    QByteArray Rec()
    {
        QByteArray r;
        TBtnRecWriter::WriteBtn(Obj, r, Ctx.PanelModel());
        return r;
    }
    std::unique_ptr<L> Open()
    {
        // Notice is attached before FormShow, so a message raised while opening is recorded too.
        auto d = std::make_unique<L>(Ctx, Obj);
        d->Notice = [this](const TDlgMsg& m) { Notices << m.No; };
        d->FormShow();
        return d;
    }
    // A dialog with kind k chosen and its entries left valid.
    std::unique_ptr<L> Kind(int k)
    {
        auto d = Open();
        // Setting Index from code runs no handler, so the change handler is called by hand, as a
        // user's choice would call it.
        d->BtnType_Box.Index = k;
        d->BtnType_BoxChange();
        if (k == 8)
            d->Normal_Txt.Text = "5";
        return d;
    }
};

// Each of OK's twenty refusals, in the order OK tests them; after each the button's record
// is what it was when the dialog opened.
TEST_F(BtnFixture, TheTwentyRefusalsLeaveTheButtonAlone)
{
    // Break spoils the entries of a dialog that already has its kind chosen. Kind -1 means no kind
    // at all, so that row has no passing OK to start from.
    struct TCase {
        int Msg;
        int Kind;
        std::function<void(L&)> Break;
    };
    // Several rows hold two faults at once to pin the order. The row for 79 also clears the write
    // address, which by itself gives 9 in the next row, so the password must be tested first. In
    // the same way the row for 11 carries a bad bound, which by itself gives 12. A new check
    // belongs at the place where OK tests it.
    const std::vector<TCase> cases = {
        {90, -1, [](L&) {}},
        {122, 0, [](L& d) { d.RefKey_Chk.Checked = true; d.RefKey_Box.Index = 16; d.PassTxt.Text = "x"; }},
        {79, 0, [](L& d) { d.PassTxt.Text = "AB!1"; d.DevWritTxt.Text.clear(); }},
        {9, 0, [](L& d) { d.DevWritTxt.Text.clear(); d.ComboBox_UserLevel.Index = 3; }},
        {8, 0, [](L& d) { d.DevWritTxt.Text = "D99999"; }},
        {6, 0, [](L& d) { d.DevRd_Chk.Checked = true; d.DevReadTxt.Text = "Q1"; d.Call_Chk.Checked = true; d.CallTxt.Text = "D5"; }},
        {104, 6, [](L& d) { d.CheckRadio(1); d.DevWritTxt.Text = "C200"; d.ValLen_Box.Index = 0; }},
        {7, 0, [](L& d) { d.Call_Chk.Checked = true; d.CallTxt.Text = "D5"; d.ComboBox_UserLevel.Index = 3; }},
        {107, 0, [](L& d) { d.ComboBox_UserLevel.Index = 3; }},
        {87, 7, [](L& d) { d.Int_Box.Index = 2; d.Dec_Box.Index = 3; d.Max_Txt.Text.clear(); }},
        {65, 7, [](L& d) { d.Max_Txt.Text.clear(); }},
        {2, 7, [](L& d) { d.Max_Txt.Text = "50"; d.Min_Txt.Text = "100"; }},
        // Limits of the type the digits do not hold: the digits are named.
        {KindValRules::MaxDigits, 7, [](L& d) { d.Int_Box.Index = 1; d.Max_Txt.Text = "100"; }},
        {KindValRules::MinDigits, 7, [](L& d) { d.ValType_Box.Index = 1; d.Int_Box.Index = 1; d.Max_Txt.Text = "99"; d.Min_Txt.Text = "-100"; }},
        {10, 8, [](L& d) { d.Normal_Txt.Text = "70000"; }},
        {11, 9, [](L& d) { d.AddVal_Txt.Text = "70000"; d.Bound_Txt.Text = "x"; }},
        {12, 9, [](L& d) { d.Bound_Txt.Text = "70000"; }},
        {13, 11, [](L& d) { d.PgChg_Box.Index = -1; }},
        {230, 14, [this](L&) { Ctx.Rcp = -1; }},
        {229, 13, [](L& d) { d.edtLineCnt.Text = "0"; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Msg);
        // The rows share one button and one context, and an earlier row may have lowered Rcp or
        // stored another kind, so the starting values are set again here.
        Ctx.Rcp = 100;
        Obj.BtnKind = 255;
        Obj.SetStateNum(2);
        Obj.Value1 = Obj.Value2 = 0;  // the kind values of the row before
        if (c.Kind >= 0) {
            auto d = Kind(c.Kind);
            // The same kind passes with its defaults first. This shows that the later refusal
            // comes from Break, and it leaves the button holding a complete set of values for the
            // kind.
            EXPECT_EQ(d->OkBtnClick().No, -1) << "the kind's defaults pass";
        }
        // The record is taken before the second dialog opens, so a change made by opening, by
        // choosing the kind or by the refused OK would show.
        const QByteArray before = Rec();
        auto e = Kind(c.Kind);
        c.Break(*e);
        EXPECT_EQ(e->OkBtnClick().No, c.Msg);
        EXPECT_TRUE(Rec() == before);
    }
    EXPECT_GT(Ctx.Modified, 0);
}

TEST_F(BtnFixture, PasswordIsClearedOnRefusalAndStoredUpperCase)
{
    auto d = Kind(0);
    // Three characters are refused with 79 and the entry is emptied. The same dialog then accepts
    // four, and ab12 is stored as the bytes A, B, 1, 2.
    d->PassTxt.Text = "abc";
    EXPECT_EQ(d->OkBtnClick().No, 79);
    EXPECT_EQ(d->PassTxt.Text, "");
    d->PassTxt.Text = "ab12";
    EXPECT_EQ(d->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.FillBytes, (std::array<quint8, 4>{'A', 'B', '1', '2'}));
    // Opening again turns the four bytes back into text. An emptied entry is stored as four 0xFF
    // bytes, which stand for no password.
    auto e = Open();
    EXPECT_EQ(e->PassTxt.Text, "AB12");
    e->PassTxt.Text.clear();
    EXPECT_EQ(e->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.FillBytes, (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(BtnFixture, WriteBackOfAPassingOk)
{
    auto d = Kind(0);
    d->Call_Chk.Checked = true;
    // The test types no call address, so the M0 expected in CallAddrTxt below has to come from the
    // dialog itself.
    d->Call_ChkClick();
    d->CallStateGp.Index = 1;
    d->CallOrderGp.Index = 1;
    d->Work.SetText(0, "ON");
    d->Work.SetText(1, "OFF");
    EXPECT_EQ(d->OkBtnClick().No, -1);
    // The stored order is not the index of the radio: index 1 of CallOrderGp becomes 17, while
    // index 1 of CallStateGp is stored as 1.
    EXPECT_EQ(Obj.CallOrder, 17);
    EXPECT_EQ(Obj.CallState, 1);
    EXPECT_EQ(Obj.CallOn, 1);
    EXPECT_EQ(Obj.CallAddrTxt, "M0");
    EXPECT_EQ(Obj.BtnKind, 0);
    EXPECT_EQ(Obj.MultiMode, 0);
    EXPECT_EQ(Obj.WrAddrTxt, "M0");
    // The read address was not ticked, so it is written back as -1 with an empty text.
    EXPECT_EQ(Obj.RdAddr, -1);
    EXPECT_EQ(Obj.RdAddrTxt, "");
    EXPECT_EQ(Obj.StateText(1), "OFF");
    // The fake context gives message n as the text #n, so this expects messages 48 and 332 joined
    // with brackets.
    EXPECT_EQ(Obj.InfoTxt, "#48[#332]");
    // One passing OK reports the change, the tool settings and the font boxes once each; a second
    // call would raise these counts.
    EXPECT_EQ(Ctx.Modified, 1);
    EXPECT_EQ(Ctx.ToolSets, 1);
    EXPECT_EQ(Ctx.FontBoxes, 1);

    // Kind values.
    auto e = Kind(9);
    // The blanks around the number must be ignored. 65535 is the largest unsigned 16-bit value, so
    // it passes where the 70000 of the refusal table does not.
    e->Bound_Txt.Text = " 65535 ";
    EXPECT_EQ(e->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.Value1, 1);
    EXPECT_EQ(Obj.Value2, 65535);
    EXPECT_EQ(Obj.MultiMode, 16);
    EXPECT_EQ(Obj.TotalState, 1);
    auto f = Kind(7);
    // The integer digits are stored as index plus one and the decimals as the index itself: index
    // 2 in both boxes gives IntNum 3 and DecNum 2.
    f->Int_Box.Index = 2;
    f->Dec_Box.Index = 2;
    f->Max_Txt.Text = "500";
    f->Min_Txt.Text = "10";
    EXPECT_EQ(f->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.IntNum, 3);
    EXPECT_EQ(Obj.DecNum, 2);
    EXPECT_EQ(Obj.Value1, 500);
    EXPECT_EQ(Obj.Value2, 10);
    auto g = Kind(13);
    g->cdScroll.Index = 1;
    g->edtLineCnt.Text = "3";  // the count as typed
    EXPECT_EQ(g->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.Value1, 1);
    EXPECT_EQ(Obj.Value2, 3);
    // The OK of kind 0 above stored M0 in this same button, yet kind 13 must end with no write
    // address.
    EXPECT_EQ(Obj.WrAddr, -1);
}

TEST_F(BtnFixture, RoundShapeIsSquareInPanelPixelsAtEveryDotSize)
{
    for (int dot : {1, 2, 3}) {
        SCOPED_TRACE(dot);
        // The size is set anew for each dot size because the OK of the round before has already
        // made the button square.
        Obj.DotWidth = Obj.DotHeight = dot;
        Obj.SetWidth(30 * dot);
        Obj.SetHeight(20 * dot);
        auto d = Kind(0);
        d->BtnSurFace_Box.Index = 3;
        EXPECT_EQ(d->OkBtnClick().No, -1);
        // The bitmap is measured in screen pixels, so it is divided by the dot size. At dot 3 the
        // button starts at 90 x 60, the shorter side wins, and 60 / 3 gives 20.
        EXPECT_EQ(Obj.BmpWidth() / dot, 20);
        EXPECT_EQ(Obj.BmpHeight() / dot, 20);
        EXPECT_EQ(Obj.Surface, 3);
    }
}

TEST_F(BtnFixture, CancelAndOpeningLeaveTheButtonAsItWas)
{
    Obj.BtnKind = 7;
    Obj.SetStateNum(2);
    const QByteArray before = Rec();
    auto d = Open();
    // The dialog counts one state for kind 7 although the button holds two. That count must stay
    // in the dialog, which is why TotalState is checked again after Cancel.
    EXPECT_EQ(d->StateCnt, 1);
    d->BtnType_Box.Index = 6;
    d->BtnType_BoxChange();
    d->CheckRadio(1);
    d->CancelBtnClick();
    EXPECT_EQ(Obj.TotalState, 2);
    EXPECT_TRUE(Rec() == before);
    EXPECT_EQ(Ctx.Modified, 0);
}

TEST_F(BtnFixture, FunctionKeysRefusedRestoredBookedAndReleased)
{
    auto d = Kind(0);
    d->RefKey_Chk.Checked = true;
    d->RefKey_ChkClick();
    d->RefKey_Box.Index = 16;
    d->RefKey_BoxChange();
    // Notices runs on through the whole test, so the position tells which refusal is meant.
    // QList::value gives 0 for a missing entry, so an absent message fails the comparison without
    // reading past the end.
    EXPECT_EQ(Notices.value(0), 122);
    EXPECT_EQ(d->RefKey_Box.Index, -1);
    EXPECT_FALSE(d->RefKey_Chk.Checked);

    // With EnableUD on, key 16 is no longer refused as such; now it is refused with 14 because
    // ObjKeys marks it as taken.
    Ctx.EnableUD = true;
    Ctx.ObjKeys[16] = true;
    d->RefKey_Chk.Checked = true;
    d->RefKey_Box.Index = 16;
    d->RefKey_BoxChange();
    EXPECT_EQ(Notices.value(1), 14);
    EXPECT_FALSE(d->RefKey_Chk.Checked);
    Ctx.ObjKeys[16] = false;
    d->RefKey_Chk.Checked = true;
    d->RefKey_Box.Index = 16;
    d->RefKey_BoxChange();
    // No third message came, so the freed key was accepted. It is booked in ObjKeys by OK.
    EXPECT_EQ(Notices.size(), 2);
    EXPECT_EQ(d->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.FunKey, 16);
    EXPECT_TRUE(Ctx.ObjKeys[16]);

    // Its own key is no refusal; another key books anew and frees the old one.
    auto e = Open();
    EXPECT_TRUE(e->RefKey_Chk.Checked);
    e->RefKey_Box.Index = 3;
    e->RefKey_BoxChange();
    EXPECT_EQ(e->OkBtnClick().No, -1);
    EXPECT_FALSE(Ctx.ObjKeys[16]);
    EXPECT_TRUE(Ctx.ObjKeys[3]);
    // A ticked key box with no key: the key is released and the button holds none.
    auto f = Open();
    // The box stays ticked and no handler runs, so OK itself must treat index -1 as no key: it
    // stores 255 and gives key 3 back.
    f->RefKey_Box.Index = -1;
    EXPECT_EQ(f->OkBtnClick().No, -1);
    EXPECT_EQ(Obj.FunKey, 255);
    EXPECT_FALSE(Ctx.ObjKeys[3]);
}

TEST_F(BtnFixture, MaintainedButtonKeysByModel)
{
    // The model is loaded before the dialog opens, since the keys a maintained button may take
    // depend on it.
    Ctx.Load(3, 0);
    auto d = Kind(5);
    d->RefKey_Chk.Checked = true;
    d->RefKey_ChkClick();
    d->RefKey_Box.Index = 12;
    d->RefKey_BoxChange();
    EXPECT_EQ(Notices.value(0), 300);
    EXPECT_EQ(d->RefKey_Box.Index, -1);
    // Choosing the maintained kind drops a key it may not take.
    Ctx.EnableUD = true;
    auto e = Kind(0);
    e->RefKey_Chk.Checked = true;
    // RefKey_BoxChange is left out on purpose: key 11 is accepted under kind 0, and it is the
    // change to kind 5 that must clear both the key and its tick, even with EnableUD on.
    e->RefKey_Box.Index = 11;
    e->BtnType_Box.Index = 5;
    e->BtnType_BoxChange();
    EXPECT_EQ(e->RefKey_Box.Index, -1);
    EXPECT_FALSE(e->RefKey_Chk.Checked);
    EXPECT_EQ(e->ComboBox_UserLevel.Index, 0);
}

// The reserved keys of OK are those of the key list: on model 9 keys 4 and 5.
TEST_F(BtnFixture, OkRefusesTheKeyListsReservedKeys)
{
    // The key is set without its change handler, so the 122 comes from OK's own check and not from
    // the list's.
    for (auto [model, key] : {std::pair{9, 4}, std::pair{2, 5}, std::pair{6, 12}}) {
        SCOPED_TRACE(model);
        Ctx.Load(3, model);
        auto d = Kind(0);
        d->RefKey_Chk.Checked = true;
        d->RefKey_Box.Index = key;
        EXPECT_EQ(d->OkBtnClick().No, 122);
    }
}

TEST_F(BtnFixture, StateTextsStepWithTheArrowKeys)
{
    auto d = Kind(6);
    d->CheckRadio(1);
    d->StaNum_Txt.Text = "3";
    // Typing a count changes nothing until it is applied; after this the dialog has states 0 to 2.
    d->StaNumApply();
    d->Btn_Txt.Text = "A";
    // A key release stores the text in the current state. Codes 40 and 38 are the down and up
    // arrows, which also move to the neighbouring state; 0 and 65 just store.
    d->Btn_TxtKeyUp(0);
    d->Btn_TxtKeyUp(40);
    EXPECT_EQ(d->State_Box.Index, 1);
    EXPECT_EQ(d->Btn_Txt.Text, "");
    d->Btn_Txt.Text = "B";
    d->Btn_TxtKeyUp(65);
    d->Btn_TxtKeyUp(38);
    // The second up arrow comes when state 0 is already current, so it must stay there instead of
    // wrapping or going below 0.
    d->Btn_TxtKeyUp(38);
    EXPECT_EQ(d->State_Box.Index, 0);
    EXPECT_EQ(d->Btn_Txt.Text, "A");
    EXPECT_EQ(d->Work.Text(1), "B");
    d->State_Box.Index = -1;
    d->Btn_TxtKeyUp(65);
    EXPECT_EQ(Notices.value(0), 89);

    // The state table: texts back from its cells after its OK.
    TFrmGridTableLogic g(Ctx);
    QStringList texts;
    ASSERT_TRUE(d->Btn_TxtClickPreset(g, texts));
    g.FormShow();
    EXPECT_EQ(g.StateCount, 3);
    // State 2 is found at position 3 of the grid, one further than its number. Accepted is set by
    // hand because no table window runs here.
    g.Cell(1, 3) = "C";
    g.Accepted = 1;
    // The state whose text changes is made current, so the edit line must be refreshed as well as
    // the working copy.
    d->State_Box.Index = 2;
    d->Btn_TxtClickTake(g, texts);
    EXPECT_EQ(d->Work.Text(2), "C");
    EXPECT_EQ(d->Btn_Txt.Text, "C");
    EXPECT_EQ(TFrmGridTableLogic::GridHeight(40, 20), 450);
    // 88 is four rows of 20, one more than the three states, plus 8. Forty states would need 828
    // by the same sum, so the 450 above is a cap.
    EXPECT_EQ(TFrmGridTableLogic::GridHeight(3, 20), 88);
    auto one = Kind(0);
    one->StaNum_Txt.Text = "1";
    one->StateCnt = 1;
    // With a single state there is nothing to tabulate, so the preset reports false and the table
    // is not to be opened.
    EXPECT_FALSE(one->Btn_TxtClickPreset(g, texts));
}

TEST_F(BtnFixture, PicturesArePreviewedCutAndRefusedWhenTheRecordWouldNotFit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.bmp");
    QImage img(1000, 500, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(img.save(path));
    auto d = Kind(6);
    d->CheckRadio(1);
    d->StaNum_Txt.Text = "40";
    d->StaNumApply();
    d->State_Box.Index = 1;
    d->BmpLoad(path);
    const TDeviceInfo& dev = Ctx.Dev();
    // The picture is cut to the panel and not scaled: 1000 pixels become the panel's width, and
    // the height stays 500 unless the panel is lower.
    EXPECT_EQ(d->Work.Bmps[1].Width(), dev.Width);
    EXPECT_EQ(d->Work.Bmps[1].Height(), std::min(500, int(dev.Height)));
    EXPECT_FALSE(d->Work.Bmps[1].Black(0, 0));  // blue turns white
    EXPECT_EQ(d->LabPic.Text, QStringLiteral("#93 - [ %1 x %2 ]").arg(dev.Width).arg(d->Work.Bmps[1].Height()));
    d->BtnBmpClearClick();
    EXPECT_EQ(d->PanelPic.Text, "[#130]");
    d->State_Box.Index = -1;
    d->BmpLoad(path);
    EXPECT_EQ(Notices.value(0), 89);

    // Every state with a full-screen picture outgrows a record.
    for (int i = 0; i < d->Work.Count(); ++i)
        d->Work.Bmps[i] = TKivBitmap(dev.Width, dev.Height);
    const QByteArray before = Rec();
    const TDlgMsg m = d->OkBtnClick();
    // At one bit a pixel, a 320 x 240 panel needs 9600 bytes a picture and 384000 for forty, far
    // above 65535. A 128 x 64 panel needs 40960, which fits, so the refusal is expected just when
    // the sum is too large.
    if (40 * (dev.Width * dev.Height / 8) > 65535) {
        EXPECT_EQ(m.No, 563);
        EXPECT_TRUE(Rec() == before);
    }
    // Lowering the count is enough to make the same dialog pass: pictures of states beyond the
    // count must not weigh on the record.
    d->StaNum_Txt.Text = "2";
    d->StaNumApply();
    EXPECT_EQ(d->OkBtnClick().No, -1);
}

// What OK wrote survives the record: written, read back into a new button, written again.
TEST_F(BtnFixture, RecordOfTheChangedButtonReadsBackTheSame)
{
    for (int k : {0, 6, 7, 8, 11, 13, 14}) {
        SCOPED_TRACE(k);
        // The button carries over from kind to kind, and values stored for one kind could be out
        // of range for the next.
        Obj.Value1 = Obj.Value2 = 0;
        auto d = Kind(k);
        if (k == 6) {
            d->CheckRadio(1);
            d->StaNum_Txt.Text = "3";
            d->StaNumApply();
        }
        d->Work.SetText(0, "Go");
        d->Work.Bmps[0] = TKivBitmap(8, 4);
        d->Work.Bmps[0].SetPixel(1, 1, true);
        d->PassTxt.Text = "1234";
        d->RefKey_Chk.Checked = true;
        d->RefKey_Box.Index = 2;
        ASSERT_EQ(d->OkBtnClick().No, -1);
        const QByteArray rec = Rec();
        TKivBtn back;
        // A result of 0 or less means the record could not be read, and the comparisons below
        // would then say nothing.
        ASSERT_GT(TBtnRecRead::ReadBtn(back, rec, Ctx.PanelModel()), 0);
        QByteArray again;
        TBtnRecWriter::WriteBtn(back, again, Ctx.PanelModel());
        // Equal bytes show that reading loses nothing the writer stores. They would also be equal
        // if OK had dropped an entry, so the text, the pixel and the key are checked by value
        // afterwards.
        EXPECT_EQ(again, rec);
        EXPECT_EQ(TObjFieldDump::Fields(back).value("BtnKind"), TObjFieldDump::Fields(Obj).value("BtnKind"));
        EXPECT_EQ(back.StateText(0), "Go");
        EXPECT_TRUE(back.StateBmps[0].Black(1, 1));
        EXPECT_EQ(back.FunKey, 2);
    }
}

}

namespace {

// The three pickers' presets by kind, and only a picker's OK changes an address.
TEST_F(BtnFixture, PickerPresetsByKindAndOnlyOkTakes)
{
    struct TCase {
        int Kind;
        int Radio;  // -1: none chosen
        L::TRef Ref;
        int Access;
        int Len;
    };
    const TCase cases[] = {
        {0, -1, L::Wrt, 1, 0}, {5, -1, L::Read, 1, 0}, {6, 0, L::Wrt, 1, 0}, {6, 1, L::Wrt, 2, 1},
        {6, 2, L::Wrt, 3, 1}, {7, -1, L::Wrt, 2, 1}, {14, -1, L::Read, 2, 1}, {7, -1, L::Notify, 1, 0},
    };
    for (const TCase& c : cases) {
        // Kind and radio are packed into one number for the trace: kind 6 with radio 1 shows as
        // 61, and kind 7 without a radio as 69.
        SCOPED_TRACE(c.Kind * 10 + c.Radio);
        auto d = Kind(c.Kind);
        if (c.Radio >= 0)
            d->CheckRadio(c.Radio);
        // A length is chosen for every row, so the rows expecting 0 show that the preset ignores
        // it where it does not apply.
        d->ValLen_Box.Index = 1;
        d->Comp[L::Wrt].MemType = 1;
        TDevRefLogic p(PickerEnv(Ctx));
        d->RefPreset(c.Ref, p);
        EXPECT_EQ(p.KindSel, c.Access);
        EXPECT_EQ(p.LenSel, c.Len);
        EXPECT_FALSE(p.PlcMem);  // the write device's panel-memory flag
    }
    auto d = Kind(0);
    const QString before = d->DevWritTxt.Text;
    const TAddrComp comp = d->Comp[L::Wrt];
    TDevRefLogic p(PickerEnv(Ctx));
    // The preset fills the picker from the dialog, and the edits below touch the picker alone. The
    // address and its station reach the dialog through RefTake, which stands for the picker's OK.
    d->RefPreset(L::Wrt, p);
    p.DevText = "M9";
    p.Station = 9;
    // Cancel: the dialog takes nothing.
    EXPECT_EQ(d->DevWritTxt.Text, before);
    EXPECT_EQ(d->Comp[L::Wrt].Station, comp.Station);
    d->RefTake(L::Wrt, p);
    EXPECT_EQ(d->DevWritTxt.Text, "M9");
    EXPECT_EQ(d->Comp[L::Wrt].Station, 9);
}

}
