// The button dialog: opening, the per-state texts and pictures, devices, function key, OK.
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TPanelImage.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/BtnModels.h"
#include "objdialogs/TBtnSetLogic.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "pages/TBtnRecWriter.h"

#include <algorithm>

namespace {
// The order of the rows matters: an item's position is the number stored in the button as its
// kind, surface or key.
QStringList BtnMsgItems(const TDlgContext& ctx, const QList<int>& rows)
{
    QStringList l;
    for (int n : rows)
        l << ctx.Msg(n);
    return l;
}

// A record longer than this cannot be stored in a page.
constexpr int MaxRecord = 65535;
}

// Fills the controls from the button, and the order carries meaning. Item lists come before
// selections, the state count before the per-state lists, and the tick handlers before the address
// texts, because those handlers put in default addresses. The texts are recorded as shown only at
// the very end.
void TBtnSetLogic::FormShow()
{
    const int model = FCtx.PanelModel();
    BtnSurFace_Box.SetItems(BtnMsgItems(FCtx, BtnModels::ShapeMsgs(model)));
    BtnType_Box.SetItems(BtnMsgItems(FCtx, BtnModels::KindMsgs(model)));
    udLineCnt.Count = BtnModels::ScrollMax(model);
    // The hook runs before the button's fields are read into the controls, so whatever it sets in
    // the button is what the dialog then shows.
    if (Link.NewObj)
        Link.NewObj();
    // 255 marks a button without a kind; it opens with nothing selected, and OK refuses until a
    // kind is chosen.
    BtnType_Box.Select(FObj.BtnKind == 255 ? -1 : FObj.BtnKind);
    RefKey_Box.SetItems(BtnMsgItems(FCtx, BtnModels::KeyMsgs(model)));
    if (FObj.DriveLink && Link.ReadLink)
        Link.ReadLink();

    Comp[Wrt] = TAddrComp::Of({FObj.WrAddr, FObj.WrAddrTxt, FObj.WrNameFlag, FObj.WrBit, FObj.WrPort, FObj.WrMemFlag, FObj.WrStation});
    Comp[Read] = TAddrComp::Of({FObj.RdAddr, FObj.RdAddrTxt, FObj.RdNameFlag, FObj.RdBit, FObj.RdPort, FObj.RdMemFlag, FObj.RdStation});
    Comp[Notify] = TAddrComp::Of({FObj.CallAddr, FObj.CallAddrTxt, FObj.CallNameFlag, FObj.CallBit, FObj.CallPort,
                                  FObj.CallMemFlag, FObj.CallStation});
    ComboBox_UserLevel.Select(FObj.UserLevel);
    Font_Box.Select(FObj.fontsize);
    ValType_Box.Select(FObj.ValType);
    ValLen_Box.Select(FObj.ValLen);
    DevKind = FObj.MultiMode;
    Bit_Rdo.Enable(FCtx.BitDevAllowed());

    // Kinds 7 to 14 have one state; the working count says so, the button learns it on OK.
    StateCnt = FObj.TotalState;
    const int k0 = Kind();
    if (k0 >= 7 && k0 <= 14)
        StateCnt = 1;
    StaNum_Txt.Text = QString::number(StateCnt);
    SyncStateLists();
    // Only the first StateCnt entries are taken, so a kind 7 button that still holds four stored
    // states brings just its first picture and text into the working lists.
    Work.LoadBmps(FObj.StateBmps.mid(0, StateCnt), false);
    Work.LoadTxts(FObj.StateTxts.mid(0, StateCnt), false);
    KindLayout();
    BtnSurFace_Box.Select(FObj.Surface);

    if (FObj.RdOn) {
        DevRd_Chk.Checked = true;
        DevRd_ChkClick();
        DevReadTxt.Enable(true);
        RefRBtn.Enable(true);
        DevReadTxt.Text = FObj.RdAddrTxt;
    } else {
        DevRd_Chk.Checked = false;
        DevReadTxt.Enable(false);
        RefRBtn.Enable(false);
        DevReadTxt.Text.clear();
    }
    if (FObj.CallOn) {
        Call_Chk.Checked = true;
        Call_ChkClick();
        CallTxt.Text = FObj.CallAddrTxt;
    } else {
        Call_Chk.Checked = false;
        CallTxt.Text.clear();
        for (TCtlState* c : {&CallTxt, &CallStateGp, &CallOrderGp, &Call_Btn})
            c->Enable(false);
    }
    CallStateGp.Select(FObj.CallState);
    // The low four bits are the order; the high ones repeat the call state, which has its own
    // field. A stored 18 selects order 2.
    CallOrderGp.Select(FObj.CallOrder & 0x0F);

    // Builds the three address texts from Comp. The notify address is formatted as a bit whatever
    // kind is passed.
    auto fmtAll = [this](int kind) {
        DevWritTxt.Text = FmtAddr(Wrt, kind);
        DevReadTxt.Text = FmtAddr(Read, kind);
        CallTxt.Text = FmtAddr(Notify, 0);
    };
    // DevKind is 0, 16 or 32, which gives format 0, 1 or 2. This replaces the texts that the tick
    // handlers above filled in.
    fmtAll(DevKind / 16);

    if (FObj.FunKey == 255) {
        RefKey_Box.Enable(false);
        RefKey_Chk.Checked = false;
    } else {
        RefKey_Chk.Checked = true;
        RefKey_ChkClick();
        RefKey_Box.Select(FObj.FunKey);
    }
    PassTxt.Text.clear();
    // A first byte of 0xFF means no password. Otherwise the characters are read up to a zero byte:
    // 65, 66, 49, 50 gives "AB12".
    if (FObj.FillBytes[0] != 0xFF)
        for (quint8 b : FObj.FillBytes) {
            if (b == 0)
                break;
            PassTxt.Text += QChar(b);
        }
    // The read device can be ticked by default; kind 8 switches it off again below.
    DevRd_Chk.Enable(true);

    const int k = Kind();
    if (k == 5) {
        ComboBox_UserLevel.Enable(false);
        Label1.Enable(false);
        // Kind 5 takes no user level. With index 0, OK's level check passes and 0 is stored,
        // whatever the button held before.
        ComboBox_UserLevel.Index = 0;
    } else if (k == 6) {
        // Any stored direction but "previous" steps to the next state, as OK stores it.
        StateToGp.Index = FObj.MultiDir == 1 ? 1 : 0;
        CheckRadio(DevKind == 16 ? 1 : (DevKind == 32 ? 2 : 0));
        // CheckRadio can run a click handler, so the texts are formatted once more from Comp for
        // the stored mode.
        fmtAll(DevKind / 16);
    } else if (k == 7) {
        ValLen_Box.Select(FObj.ValLen);
        ValType_Box.Select(FObj.ValType);
        // The field holds the number of digits and the box counts from 0, so 4 digits select index
        // 3.
        Int_Box.Select(FObj.IntNum - 1);
        Dec_Box.Select(FObj.DecNum);
        DevWritTxt.Text = FmtAddr(Wrt, 1);
        DevReadTxt.Text = FmtAddr(Read, 1);
        Max_Txt.Text = ValToTxt(quint32(FObj.Value1), FObj.ValType, FObj.ValLen);
        Min_Txt.Text = ValToTxt(quint32(FObj.Value2), FObj.ValType, FObj.ValLen);
        // Decimals apply to types 0 and 1 only, in line with OK, which leaves them out of the
        // digit count for the other types.
        const bool dec = FObj.ValType < 2;
        Dec_Box.Enable(dec);
        Dec_Lab.Enable(dec);
        if (FObj.RdOn)
            EnableTxtPic(false);
    } else if (k == 8) {
        DevRd_Chk.Enable(false);
        Normal_Txt.Text = ValToTxt(quint32(FObj.Value1), FObj.ValType, FObj.ValLen);
        ValLen_Box.Select(FObj.ValLen);
        ValType_Box.Select(FObj.ValType);
    } else if (k == 9 || k == 10) {
        // The step is formatted with length 0 while the bound uses the stored length; OK's step
        // check takes no length either.
        AddVal_Txt.Text = ValToTxt(quint32(FObj.Value1), FObj.ValType, 0);
        Bound_Txt.Text = ValToTxt(quint32(FObj.Value2), FObj.ValType, FObj.ValLen);
        ValLen_Box.Select(FObj.ValLen);
        ValType_Box.Select(FObj.ValType);
    } else if (k == 11) {
        BtnType_BoxChange();
    } else if (k == 13) {
        cdScroll.Select(FObj.Value1);
        BtnType_BoxChange();
    } else if (RecipeKind()) {
        DevRd_Chk.Checked = FObj.RdOn != 0;
        rgRcp.Select(FObj.Value1);
        BtnType_BoxChange();
    } else if (k == 12 || k == 14) {
        BtnType_BoxChange();
    }

    Btn_Txt.Text = Work.Text(std::max(FObj.CurPt, 0));
    State_Box.Select(FObj.CurPt);
    // Without this, a multi-state button whose current state cannot be selected would open with
    // message 89 from State_BoxChange.
    if (State_Box.Index < 0 && StateCnt > 0)
        State_Box.Index = 0;
    State_BoxChange();
    CB_GraV.Select(FObj.BmpVPos);
    CB_GraH.Select(FObj.BmpHPos);
    CB_TxtV.Select(FObj.TxtVPos);
    CB_TxtH.Select(FObj.TxtHPos);
    // The link layout comes after all the general filling, so it has the last word on the
    // controls, yet before the shown texts are recorded, so its changes to them count as shown.
    if (FObj.DriveLink && Link.Layout)
        Link.Layout();
    // The texts as shown, not as the object last kept them: a raw text keeps its memory
    // flag while it stays the one shown.
    Comp[Wrt].Shown = DevWritTxt.Text;
    Comp[Read].Shown = DevReadTxt.Text;
    Comp[Notify].Shown = CallTxt.Text;
}

// ---- states ---------------------------------------------------------------------------------

int TBtnSetLogic::Sel() const { return StateCnt == 1 ? 0 : State_Box.Index; }

void TBtnSetLogic::ShowPic(int k)
{
    // An index outside the working list shows an empty picture instead of reading past the end.
    Preview.Show(FCtx, k >= 0 && k < Work.Count() ? Work.Bmps[k] : TKivBitmap());
    LabPic.Text = Preview.LabPic;
    PanelPic.Text = Preview.PanelPic;
}

void TBtnSetLogic::State_BoxChange()
{
    // Sel gives 0 for a one-state button whatever the box says; a negative result means that
    // several states exist and none is selected.
    const int s = Sel();
    if (s < 0) {
        Notice(Refuse(89));
        return;
    }
    Btn_Txt.Text = Work.Text(s);
    ShowPic(s);
}

// The arrows step through the states only when there are several; with one state they store the
// text like other keys. At either end the selection stays put: with 4 states, Down on index 3 only
// reloads that state's text.
void TBtnSetLogic::Btn_TxtKeyUp(int key)
{
    if (StateCnt > 1 && (key == 38 || key == 40)) {
        const int s = State_Box.Index;
        if (key == 38 && s > 0)
            State_Box.Index = s - 1;
        else if (key == 40 && s >= 0 && s < StateCnt - 1)
            State_Box.Index = s + 1;
        State_BoxChange();
        return;
    }
    Btn_TxtMouseUp();
}

void TBtnSetLogic::Btn_TxtMouseUp()
{
    // A one-state button can get here with empty lists; the slot for state 0 has to exist before
    // its text is stored.
    if (StateCnt == 1 && Work.Count() == 0)
        Work.Resize(1);
    const int s = Sel();
    if (s < 0) {
        Notice(Refuse(89));
        return;
    }
    Work.SetText(s, Btn_Txt.Text);
}

bool TBtnSetLogic::Btn_TxtClickPreset(TFrmGridTableLogic& g, QStringList& texts) const
{
    if (StateCnt <= 1)
        return false;
    // The table gets copies of the texts, so the working ones stay as they are until
    // Btn_TxtClickTake.
    texts.clear();
    for (int i = 0; i < Work.Count(); ++i)
        texts << Work.Text(i);
    g.StateCount = StaNum_Txt.Text.toInt();
    g.Ascending = 0;
    g.ColCount = 2;
    g.ReferVisible = false;
    g.ObjType = 13;
    // The grid holds a pointer to the caller's list, so that list must outlive the grid's use of
    // it.
    g.TxtList = &texts;
    return true;
}

// The answers come from the grid's cells, not from the list handed over earlier. Row 0 is skipped,
// so state 2 is read from Cells[1][3]. A state without a cell keeps its text, and an unaccepted
// table changes nothing.
void TBtnSetLogic::Btn_TxtClickTake(const TFrmGridTableLogic& g, const QStringList&)
{
    if (g.Accepted != 1)
        return;
    for (int i = 0; i < State_Box.Count && i < Work.Count(); ++i)
        if (size_t(1) < g.Cells.size() && i + 1 < g.Cells[1].size())
            Work.SetText(i, g.Cells[1][i + 1]);
    Btn_Txt.Text = Work.Text(Sel());
}

void TBtnSetLogic::BmpLoad(const QString& path)
{
    // The selected state comes first; a one-state button with nothing selected falls back to state
    // 0.
    const int s = State_Box.Index >= 0 ? State_Box.Index : (StateCnt == 1 ? 0 : -1);
    if (s < 0 || s >= Work.Count()) {
        Notice(Refuse(89));
        return;
    }
    const TDeviceInfo& dev = FCtx.Dev();
    TKivBitmap pic;
    QString err;
    // Loading goes into a local bitmap, so a file that fails leaves the state's present picture in
    // place. The notice then carries the loader's own text, with -1 in place of a message number.
    if (!PicMono::Load(path, dev.Width, dev.Height, pic, &err)) {
        Notice({-1, err});
        return;
    }
    Work.Bmps[s] = pic;
    ShowPic(s);
}

void TBtnSetLogic::BtnBmpClearClick()
{
    const int s = State_Box.Index;
    if (s < 0 || s >= Work.Count())
        return;
    Work.Bmps[s] = TKivBitmap();
    ShowPic(s);
}

// ---- devices ---------------------------------------------------------------------------------

void TBtnSetLogic::DevRd_ChkClick()
{
    const int k = Kind();
    if (!DevRd_Chk.Checked) {
        DevReadTxt.Enable(false);
        RefRBtn.Enable(false);
        DevReadTxt.Text.clear();
        if (k == 7)
            EnableTxtPic(true);
        return;
    }
    DevReadTxt.Enable(true);
    RefRBtn.Enable(true);
    const TDeviceInfo& dev = FCtx.Dev();
    // The write address is the first choice for the read edit. Without one, the panel's default
    // bit text serves kinds 0 to 5 and kind 6 unless Value is ticked, and the default word text
    // serves the rest.
    if (!DevWritTxt.Text.isEmpty())
        DevReadTxt.Text = DevWritTxt.Text;
    else if ((k >= 0 && k <= 5) || (k == 6 && !Val_Rdo.Checked))
        DevReadTxt.Text = dev.DefBitText;
    else
        DevReadTxt.Text = dev.DefWordText;
    if (k == 7)
        EnableTxtPic(false);
    // Only the low hex digit of the model counts: 0x17 gives 7 and takes over the write device's
    // station, port and memory flag, while 0x25 gives 5 and does not.
    if ((FCtx.PanelModel() & 0x0F) >= 7 && k != 14) {
        Comp[Read].Station = Comp[Wrt].Station;
        Comp[Read].Port = Comp[Wrt].Port;
        Comp[Read].MemType = Comp[Wrt].MemType;
    }
}

void TBtnSetLogic::Call_ChkClick()
{
    const bool on = Call_Chk.Checked;
    for (TCtlState* c : {&CallTxt, &Call_Btn, &CallOrderGp, &CallStateGp})
        c->Enable(on);
    if (!on) {
        CallTxt.Text.clear();
        return;
    }
    // Unlike the read device, the notify device takes these from the write device on every model.
    // The flag must be copied before the text is chosen, because it decides between an internal
    // address and the default bit.
    Comp[Notify].MemType = Comp[Wrt].MemType;
    Comp[Notify].Station = Comp[Wrt].Station;
    Comp[Notify].Port = Comp[Wrt].Port;
    CallTxt.Text = Comp[Notify].MemType ? InternalTxt(0) : FCtx.Dev().DefBitText;
}

// The picker's kinds are 1 for bit, 2 for word and 3 for LSB. A bit has no length, so len is
// forced to 0 with it. Button kinds not named here keep the kind the picker already had.
void TBtnSetLogic::RefPreset(TRef ref, TDevRefLogic& p) const
{
    const int k = Kind();
    int kind = p.KindSel;
    int len = std::max(ValLen_Box.Index, 0);
    if (ref == Notify) {
        kind = 1;
        len = 0;
    } else if (k >= 0 && k <= 5) {
        kind = 1;
        len = 0;
    } else if (k == 6) {
        kind = Val_Rdo.Checked ? 2 : (Lsb_Rdo.Checked ? 3 : 1);
        if (kind == 1)
            len = 0;
    } else if ((k >= 7 && k <= 10) || RecipeKind()) {
        kind = 2;
    }
    // This works on a copy: the read and notify pickers open with the write device's memory flag,
    // but Comp changes only when RefTake brings an answer back.
    TAddrComp c = Comp[ref];
    if (ref != Wrt)
        c.MemType = Comp[Wrt].MemType;
    const QString& text = ref == Read ? DevReadTxt.Text : (ref == Notify ? CallTxt.Text : DevWritTxt.Text);
    PresetPicker(p, text, c, kind, len);
}

void TBtnSetLogic::RefTake(TRef ref, const TDevRefLogic& p)
{
    // The edit's text and its Comp entry are passed together, so the address shown and its
    // station, port and flag stay in step.
    TakePicker(p, RefText(ref), Comp[ref], FCtx.Dev().FixDigits);
}

// ---- function key ----------------------------------------------------------------------------

void TBtnSetLogic::RefKey_ChkClick()
{
    RefKey_Box.Enable(RefKey_Chk.Checked);
    // Unticking drops the selection as well, so OK finds no key and stores 255.
    if (!RefKey_Chk.Checked)
        RefKey_Box.Index = -1;
}

// Puts the box back to the key the button still holds. Without one, the tick goes too, and the
// handler then disables the box.
void TBtnSetLogic::KeyBack()
{
    if (FObj.FunKey == 255) {
        RefKey_Box.Index = -1;
        RefKey_Chk.Checked = false;
        RefKey_ChkClick();
    } else {
        RefKey_Box.Select(FObj.FunKey);
    }
}

// The reasons are tried in order and the first that fits is reported: reserved by the panel, not
// allowed for kind 5, already in use. The button's own stored key is exempt from the last, since
// it is marked as used by this very button.
void TBtnSetLogic::RefKey_BoxChange()
{
    const int key = RefKey_Box.Index;
    if (key < 0)
        return;
    const int model = FCtx.PanelModel();
    int refused = -1;
    if (!FCtx.MmEnableUD() && BtnModels::ReservedKeys(model).contains(key))
        refused = 122;
    else if (Kind() == 5 && BtnModels::MaintainedRefused(model).contains(key))
        refused = 300;
    else if ((FCtx.PgBtnKeyUsed(key) || FCtx.PgFunKeyUsed(key)) && key != FObj.FunKey)
        refused = 14;
    if (refused >= 0) {
        Notice(Refuse(refused));
        KeyBack();
    }
}

// ---- OK and Cancel -----------------------------------------------------------------------------

int TBtnSetLogic::RecordSizeAfter() const
{
    // The record as stored now, with the per-state parts exchanged for the working ones
    // (a working text counted at the most the button's face can hold).
    QByteArray rec;
    // If the writer gives no positive size, the length of the bytes it produced is used instead.
    int size = TBtnRecWriter::WriteBtn(FObj, rec, FCtx.PanelModel());
    if (size <= 0)
        size = int(rec.size());
    const int perState = 12 + 8;
    // Takes out what each stored state contributes, so that only the part common to all states
    // remains before the working states are added.
    for (int i = 0; i < FObj.StateTxts.size(); ++i) {
        const TKivBitmap pic = i < FObj.StateBmps.size() ? FObj.StateBmps[i] : TKivBitmap();
        size -= perState + TKivBtnBase::BtnBmpSizeGet(pic) + FObj.TxtBmpSizeGet(i);
    }
    // The face is measured in panel pixels: 120 wide with dots of 2 gives 60. The lower limit of 1
    // prevents a division by zero.
    const int faceW = FObj.BmpWidth() / std::max(FObj.DotWidth, 1);
    const int faceH = FObj.BmpHeight() / std::max(FObj.DotHeight, 1);
    for (int i = 0; i < Work.Count(); ++i) {
        // Each character is counted as 4 bytes, so "START" adds 20, and a non-empty text also adds
        // a full packed face. The result is an estimate on the high side, and OK may refuse a
        // record that is just under the limit.
        size += perState + TKivBtnBase::BtnBmpSizeGet(Work.Bmps[i]) + 4 * int(Work.Text(i).size());
        if (!Work.Text(i).isEmpty())
            size += int(TPanelImage::PackedSize(faceW, faceH));
    }
    return size;
}
