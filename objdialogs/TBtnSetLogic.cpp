/*
 * Keeps the button dialog as plain control states (text, index, checked, enabled, visible) and
 * works out how they change when a button kind, device kind, state count or value type is chosen.
 * BtnType_BoxChange is the hub: KindLayout sets out the groups, the kind's branch then sets
 * DevKind, the value lists and the count of states, and the write address is rebuilt last.
 * StateCnt is the shared count, which SyncStateLists carries into the per-state data, the state
 * list and the count's edit, so code that changes it must call that method afterwards. A button
 * with a drive link gets its layout from the Link hooks, and the handlers return before they
 * rewrite its address.
 */
#include "objdialogs/TBtnSetLogic.h"

#include "KivObj/TKivBtnBase.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/BtnModels.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"

#include <algorithm>


TBtnSetLogic::TBtnSetLogic(TDlgContext& ctx, TKivBtnBase& obj) : FCtx(ctx), FObj(obj)
{
    ValLen_Box.Count = 2;
    ValType_Box.Count = 4;
    Font_Box.Count = 4;
    for (TCtlState* c : {&CB_GraV, &CB_GraH, &CB_TxtV, &CB_TxtH})
        c->Count = 3;
    CallOrderGp.Count = 2;
    CallOrderGp.Index = 0;
    CallStateGp.Count = 2;
    CallStateGp.Index = 1;
    StateToGp.Count = 2;
    StateToGp.Index = 0;
    cdScroll.Count = 2;
    cdScroll.Index = 0;
    rgRcp.Count = 2;
    rgRcp.Index = 0;
    ComboBox_UserLevel.SetItems(TCtlState::Numbers(0, 4));
    // This list starts at 1, so an index is one less than the number shown: index 4, set for kind
    // 7, is the entry 5.
    Int_Box.SetItems(TCtlState::Numbers(1, 10));
    Dec_Box.SetItems(TCtlState::Numbers(0, 5));
    Bit_Rdo.Checked = true;
    // Hidden until needed; the product and bit fields are shown by SetQKLayout for a linked
    // button.
    for (TCtlState* c : {&ProdName, &QKBitName, &QK_BtnBitTxt, &PassSet_Lab, &PassTxt})
        c->Visible = false;
    for (TCtlState* c : {&ValInGp, &NormalGp, &AddGp, &PgChgGp, &gbScroll, &rgRcp, &ComplexGp})
        c->Visible = false;
    // The picture captions are the logic's own texts.
    LabPic.OwnItems = PanelPic.OwnItems = ProdName.OwnItems = true;
    StaNum_UD.Index = 1;
    udLineCnt.Index = 1;
    // The hooks capture this object's address, so a copy of the logic would still run them on the
    // original.
    Link.NewObj = [this] { QKParamToAddr(); };
    Link.ReadLink = [this] { ReadQKLink(); };
    Link.Layout = [this] { SetQKLayout(); };
    Link.RefWBtn = [this] { return RefWBtnLinked(); };
    Link.OkTail = [this] { QKOkTail(); };
}

TCtlList TBtnSetLogic::Controls()
{
    // Pairs names with the addresses of this object's own members, so the list must not outlive
    // it. The window keeps pushed states in this order, so the order has to stay the same from
    // call to call.
    return {{"BtnType_Lab", &BtnType_Lab}, {"BtnType_Box", &BtnType_Box}, {"DevWR_Gp", &DevWR_Gp}, {"DevWt_Lab", &DevWt_Lab},
            {"DevWritTxt", &DevWritTxt}, {"RefWBtn", &RefWBtn}, {"DevRd_Chk", &DevRd_Chk},
            {"DevReadTxt", &DevReadTxt}, {"RefRBtn", &RefRBtn}, {"ProdName", &ProdName},
            {"QKBitName", &QKBitName}, {"QK_BtnBitTxt", &QK_BtnBitTxt}, {"RefKey_Chk", &RefKey_Chk},
            {"RefKey_Box", &RefKey_Box}, {"ValLen_Lab", &ValLen_Lab}, {"ValLen_Box", &ValLen_Box},
            {"ValType_Lab", &ValType_Lab}, {"ValType_Box", &ValType_Box}, {"State_Lab", &State_Lab},
            {"State_Box", &State_Box}, {"StaNum_Lab", &StaNum_Lab}, {"StaNum_Txt", &StaNum_Txt},
            {"StaNum_UD", &StaNum_UD}, {"PassSet_Lab", &PassSet_Lab}, {"PassTxt", &PassTxt},
            {"BtnTxt_Lab", &BtnTxt_Lab}, {"Btn_Txt", &Btn_Txt}, {"BtnSurFace_Box", &BtnSurFace_Box},
            {"Font_Box", &Font_Box}, {"CB_GraV", &CB_GraV}, {"CB_GraH", &CB_GraH}, {"CB_TxtV", &CB_TxtV},
            {"CB_TxtH", &CB_TxtH}, {"LabPic", &LabPic}, {"PanelPic", &PanelPic}, {"BmpRdBtn", &BmpRdBtn},
            {"BtnBmpClear", &BtnBmpClear}, {"CallGp", &CallGp}, {"Call_Chk", &Call_Chk},
            {"CallTxt", &CallTxt}, {"Call_Btn", &Call_Btn}, {"CallOrderGp", &CallOrderGp},
            {"CallStateGp", &CallStateGp}, {"ComboBox_UserLevel", &ComboBox_UserLevel}, {"Label1", &Label1},
            {"ComplexGp", &ComplexGp}, {"Bit_Rdo", &Bit_Rdo}, {"Val_Rdo", &Val_Rdo}, {"Lsb_Rdo", &Lsb_Rdo},
            {"StateToGp", &StateToGp}, {"ValInGp", &ValInGp}, {"Int_Box", &Int_Box}, {"Dec_Box", &Dec_Box},
            {"Dec_Lab", &Dec_Lab}, {"Min_Txt", &Min_Txt}, {"Max_Txt", &Max_Txt}, {"NormalGp", &NormalGp},
            {"Normal_Txt", &Normal_Txt}, {"AddGp", &AddGp}, {"AddVal_Txt", &AddVal_Txt},
            {"Bound_Txt", &Bound_Txt}, {"PgChgGp", &PgChgGp}, {"PgChg_Box", &PgChg_Box},
            {"gbScroll", &gbScroll}, {"cdScroll", &cdScroll}, {"edtLineCnt", &edtLineCnt},
            {"udLineCnt", &udLineCnt}, {"rgRcp", &rgRcp}};
}

// Only builds the message, with the context's text for the number; callers hand it to Notice to
// raise it.
TDlgMsg TBtnSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

TDlgMsg TBtnSetLogic::Refuse(int n, const KindValRules::TBounds& b) const
{
    // As above, with the bounds worked into the text.
    return {n, KindValRules::WithBounds(FCtx.Msg(n), b)};
}

void TBtnSetLogic::udLineCntClick(bool up)
{
    // At least 1, so that the clamp below keeps a valid range when no count has been set.
    const int most = std::max(udLineCnt.Count, 1);
    // A number typed in the edit comes before the old position, which is used only if the text is
    // refused. With a limit of 20, a typed "20" and a step up give 21, clamped back to 20.
    const int now = KindValRules::LineCount(edtLineCnt.Text, most).value_or(udLineCnt.Index);
    udLineCnt.Index = std::clamp(now + (up ? 1 : -1), 1, most);
    edtLineCnt.Text = QString::number(udLineCnt.Index);
}

// Depends on the panel model as well as the kind, so a kind number alone cannot tell whether the
// recipe branch applies.
bool TBtnSetLogic::RecipeKind() const { return BtnModels::IsRecipeKind(FCtx.PanelModel(), Kind()); }

int TBtnSetLogic::Radio() const
{
    // Gives -1 when none is checked, which StaNum_UDClick takes as no limit of its own.
    return Bit_Rdo.Checked ? 0 : (Val_Rdo.Checked ? 1 : (Lsb_Rdo.Checked ? 2 : -1));
}

void TBtnSetLogic::CheckRadio(int i)
{
    // Read before the three are changed: the click handler runs only when the choice really moves.
    // Otherwise choosing the same entry again would reset the count and the address texts.
    const bool was = Radio() == i;
    Bit_Rdo.Checked = i == 0;
    Val_Rdo.Checked = i == 1;
    Lsb_Rdo.Checked = i == 2;
    if (was)
        return;
    if (i == 0)
        Bit_RdoClick();
    else if (i == 1)
        Val_RdoClick();
    else if (i == 2)
        Lsb_RdoClick();
}

QString& TBtnSetLogic::RefText(TRef ref)
{
    // Returns the field itself, so DevAddrTxtChange can write through it. A ref other than Read or
    // Notify means the write address.
    return ref == Read ? DevReadTxt.Text : (ref == Notify ? CallTxt.Text : DevWritTxt.Text);
}

void TBtnSetLogic::DevAddrTxtChange(TRef ref) { RefText(ref) = LimitAddressText(RefText(ref), FCtx.Dev().FixDigits); }

QString TBtnSetLogic::FmtAddr(TRef ref, int kind) const
{
    const TDeviceInfo& d = FCtx.Dev();
    // The length stored in the object is used here, not the one selected in the list.
    const int len = FObj.ValLen;
    // In the kind the object stores, its address shows whatever the driver calls it; in
    // another kind only a name the driver has, else the caller falls back to a default.
    const bool own = kind == (ref == Notify ? 0 : FObj.MultiMode / 16);
    // MultiMode divided by 16 gives the stored kind: 0 is a bit and 16 gives 1, a word. The notify
    // address counts as a bit. Both functions take the same arguments, so one pointer serves all
    // three cases below.
    const auto fmt = own ? &DlgDev::StoredAddrTxt : &DlgDev::AddrToDevTxt;
    switch (ref) {
    case Read:
        return fmt(d, FObj.RdAddr, kind, len, FObj.RdBit, FObj.RdNameFlag, FObj.RdMemFlag);
    case Notify:
        return fmt(d, FObj.CallAddr, kind, len, FObj.CallBit, FObj.CallNameFlag, FObj.CallMemFlag);
    default:
        // A drive link's bit has a field of its own, and its address is never read back.
        return fmt(d, FObj.WrAddr, kind, len, FObj.DriveLink ? 0 : FObj.WrBit, FObj.WrNameFlag, FObj.WrMemFlag);
    }
}

// The panel's own bit (0, "@B") or word (1, "@V") device with its first number.
QString TBtnSetLogic::InternalTxt(int i) const
{
    const DevRec& d = TDeviceInfo::InternalDev()[size_t(i)];
    // A device without a range is shown by its name alone, since there is no first number to read.
    return d.Name + (d.RangeFrom.empty() ? QString() : QString::number(d.RangeFrom[0]));
}

void TBtnSetLogic::EnableTxtPic(bool on)
{
    // These are also enabled by KindLayout, so switching them off for kind 7 lasts until the kind
    // is next laid out.
    for (TCtlState* c : {&BtnTxt_Lab, &Btn_Txt, &BmpRdBtn, &CB_GraV, &CB_GraH})
        c->Enable(on);
}

// ---- kinds and layout ---------------------------------------------------------------------

void TBtnSetLogic::KindLayout()
{
    const int k = Kind();
    // A common starting point comes first: kind groups hidden, value and count controls off, text
    // and notify controls on. The branches below then state only their differences, and nothing
    // from the previous kind remains.
    CallGp.Enable(true);
    DevWR_Gp.Enable(true);
    for (TCtlState* c : {&AddGp, &ValInGp, &PgChgGp, &NormalGp, &ComplexGp, &gbScroll, &rgRcp})
        c->Visible = false;
    for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box, &StaNum_Lab, &StaNum_Txt, &StaNum_UD})
        c->Enable(false);
    for (TCtlState* c : {&DevRd_Chk, &DevWt_Lab, &RefWBtn, &Call_Chk, &BtnTxt_Lab, &Btn_Txt, &BmpRdBtn, &CB_GraV, &CB_GraH})
        c->Enable(true);
    CallStateGp.Enable(Call_Chk.Checked);
    CallOrderGp.Enable(Call_Chk.Checked);
    auto valCtls = [this](bool on) {
        for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box})
            c->Enable(on);
    };
    if (k == 6) {
        for (TCtlState* c : {&StaNum_Lab, &StaNum_Txt, &StaNum_UD, &State_Lab, &State_Box})
            c->Enable(true);
        ComplexGp.Visible = true;
        // Fewer than three states fit a bit, more need a word. If this changes the choice, the
        // click handler runs at once and rewrites the count and address texts.
        CheckRadio(State_Box.Count < 3 ? 0 : 1);
        // A button made multi-state here steps as the object says (next, unless previous).
        if (StateToGp.Index < 0)
            StateToGp.Index = FObj.MultiDir == 1 ? 1 : 0;
    } else if (k == 7) {
        ValInGp.Visible = true;
        // Must come before the value controls are enabled: if the choice changes, Val_RdoClick
        // runs and disables them.
        CheckRadio(1);
        valCtls(true);
    } else if (k == 8) {
        valCtls(true);
        // Kind 8 has no separate read device, and BtnType_BoxChange also disables the check box.
        DevRd_Chk.Checked = false;
        NormalGp.Visible = true;
        State_Box.Enable(true);
    } else if (k == 9 || k == 10) {
        valCtls(true);
        AddGp.Visible = true;
        State_Box.Enable(true);
    } else if (RecipeKind()) {
        // A recipe button has no notify device, so its check is cleared along with its address,
        // not merely disabled.
        rgRcp.Visible = true;
        DevRd_Chk.Enable(false);
        CallGp.Enable(false);
        Call_Chk.Enable(false);
        Call_Chk.Checked = false;
        CallTxt.Text.clear();
        for (TCtlState* c : {&CallTxt, &CallStateGp, &CallOrderGp})
            c->Enable(false);
        State_Box.Enable(true);
    } else if (BtnModels::Deviceless(FCtx.PanelModel(), k)) {
        // Kinds 11 and 13 have groups of their own. For other kinds without a device the device
        // group is disabled here, and noDevice later does so for all of them.
        if (k == 11)
            PgChgGp.Visible = true;
        else if (k == 13)
            gbScroll.Visible = true;
        else
            DevWR_Gp.Enable(false);
        DevLessSteps();
    }
}

void TBtnSetLogic::DevLessSteps()
{
    DevRd_Chk.Enable(false);
    CallGp.Enable(false);
    // The address and the notify setting are cleared as well as disabled, so nothing entered for
    // an earlier kind stays behind.
    DevWritTxt.Text.clear();
    Call_Chk.Enable(false);
    Call_Chk.Checked = false;
    CallTxt.Text.clear();
    for (TCtlState* c : {&CallTxt, &CallStateGp, &CallOrderGp})
        c->Enable(false);
    State_Box.Enable(true);
}

void TBtnSetLogic::SetOneState()
{
    // Sets only the text and the count; callers follow it with SyncStateLists to bring the lists
    // and per-state data into line.
    StaNum_Txt.Text = QStringLiteral("1");
    StateCnt = 1;
}

void TBtnSetLogic::BtnType_BoxChange()
{
    const int k = Kind();
    const int model = FCtx.PanelModel();
    const TDeviceInfo& dev = FCtx.Dev();
    // The layout has to run first, because the lines below and the kind's branch override parts of
    // it.
    KindLayout();
    SyncStateLists();
    ComboBox_UserLevel.Enable(true);
    Label1.Enable(true);
    // This reverses the disabling KindLayout did for recipe kinds and kinds without a device; the
    // latter switch it off again through noDevice.
    DevRd_Chk.Enable(true);
    DevRd_Chk.Visible = true;
    for (TCtlState* c : {&DevReadTxt, &RefRBtn, &DevWt_Lab, &RefWBtn, &DevWritTxt})
        c->Visible = true;
    DevWritTxt.Enable(true);
    DevReadTxt.Enable(false);
    auto valCtls = [this](bool on) {
        for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box})
            c->Enable(on);
    };
    auto noDevice = [this] {
        // Unchecks and empties the read device before disabling it, so no read address is left
        // over.
        DevRd_Chk.Checked = false;
        DevReadTxt.Text.clear();
        for (TCtlState* c : {&DevWR_Gp, &DevWt_Lab, &RefWBtn, &RefRBtn, &DevRd_Chk})
            c->Enable(false);
    };

    // These kinds work on a bit with two states. The lower bound keeps out -1, the index of no
    // selection, and the value lists get -1 because a bit has neither type nor length.
    if (k >= 0 && k <= 5) {
        DevKind = 0;
        StaNum_Txt.Text = QStringLiteral("2");
        StateCnt = 2;
        SyncStateLists();
        ValType_Box.Index = ValLen_Box.Index = -1;
        if (k == 5) {
            ComboBox_UserLevel.Enable(false);
            Label1.Enable(false);
            ComboBox_UserLevel.Index = 0;
            // A reference key the panel model refuses for kind 5 is dropped: selection and check
            // are cleared before the handler is called, so it sees the final state.
            if (RefKey_Chk.Checked && BtnModels::MaintainedRefused(model).contains(RefKey_Box.Index)) {
                RefKey_Box.Index = -1;
                RefKey_Chk.Checked = false;
                RefKey_ChkClick();
            }
        }
    } else if (k == 6) {
        if (State_Box.Count > 2) {
            Val_Rdo.Checked = true;
            Bit_Rdo.Checked = Lsb_Rdo.Checked = false;
            DevKind = 16;
            ValType_Box.Index = ValLen_Box.Index = 0;
        } else {
            Bit_Rdo.Checked = true;
            Val_Rdo.Checked = Lsb_Rdo.Checked = false;
            DevKind = 0;
            ValType_Box.Index = ValLen_Box.Index = -1;
        }
        Bit_Rdo.Enable(FCtx.BitDevAllowed());
        SyncStateLists();
        Bit_RdoClick();
    } else if (k == 7) {
        valCtls(true);
        DevKind = 16;
        Int_Box.Index = 4;
        Dec_Box.Index = 0;
        // Both lists need their entry before ValType_BoxChange, which works out the digits and
        // limits from them.
        ValType_Box.Index = ValLen_Box.Index = 0;
        ValType_BoxChange();
        State_Box.Index = 0;
        SetOneState();
        SyncStateLists();
        // With a separate read device checked, kind 7 has its text and picture controls switched
        // off.
        if (DevRd_Chk.Checked)
            EnableTxtPic(false);
    } else if (k == 8) {
        DevRd_Chk.Enable(false);
        DevReadTxt.Enable(false);
        DevKind = 16;
        ValType_Box.Index = ValLen_Box.Index = 0;
        SetOneState();
        SyncStateLists();
    } else if (k == 9 || k == 10) {
        DevKind = 16;
        ValType_Box.Index = ValLen_Box.Index = 0;
        SetOneState();
        SyncStateLists();
        // Fills in the amount and the bound; the bound depends on whether the kind is 9 or 10.
        ValType_BoxChange();
    } else if (k == 11) {
        // Pages are numbered from 0, so 5 pages give the entries 0 to 4. The stored Value1 is
        // selected after the list is filled.
        PgChg_Box.SetItems(TCtlState::Numbers(0, FCtx.PageCount() - 1));
        PgChg_Box.Select(FObj.Value1);
        ValType_Box.Index = ValLen_Box.Index = -1;
        SetOneState();
        noDevice();
        SyncStateLists();
    } else if (k == 13) {
        cdScroll.Select(FObj.Value1);
        // The up-down holds its position within its range, as the edit beside it shows.
        udLineCnt.Index = std::clamp<int>(FObj.Value2, 1, std::max(udLineCnt.Count, 1));
        edtLineCnt.Text = QString::number(udLineCnt.Index);
        ValType_Box.Index = ValLen_Box.Index = -1;
        SetOneState();
        noDevice();
        SyncStateLists();
    } else if (RecipeKind()) {
        DevKind = 16;
        // The direction comes from the stored Value1 and decides below which of the two addresses
        // is shown.
        rgRcp.Select(FObj.Value1);
        DevRd_Chk.Checked = FObj.RdOn != 0;
        ValType_Box.Index = ValLen_Box.Index = 0;
        SetOneState();
        SyncStateLists();
        // An address of -1 means there is no recipe area: the notice is raised, the write text is
        // emptied and the device controls are disabled together with the direction.
        if (FCtx.RcpAddr() == -1) {
            Notice(Refuse(230));
            DevWritTxt.Text.clear();
            for (TCtlState* c : {&DevWt_Lab, &RefWBtn, &RefRBtn, &DevRd_Chk, &DevWR_Gp, &DevReadTxt, &DevWritTxt, &rgRcp})
                c->Enable(false);
            DevRd_Chk.Checked = false;
        } else if (rgRcp.Index == 1) {
            // Direction 1 uses the read address, so the write controls are hidden; the branch
            // below does the reverse. rgRcpClick makes the same switch when the user changes
            // direction.
            DevWt_Lab.Visible = RefWBtn.Visible = DevWritTxt.Visible = false;
            for (TCtlState* c : {&DevWR_Gp, &DevReadTxt, &RefRBtn})
                c->Enable(true);
            DevRd_Chk.Visible = DevReadTxt.Visible = true;
        } else {
            RefRBtn.Visible = DevRd_Chk.Visible = DevReadTxt.Visible = false;
            for (TCtlState* c : {&DevWR_Gp, &DevWt_Lab, &RefWBtn, &DevWritTxt}) {
                c->Enable(true);
                c->Visible = true;
            }
        }
    } else if (BtnModels::Deviceless(model, k)) {
        ValType_Box.Index = ValLen_Box.Index = -1;
        SetOneState();
        noDevice();
        SyncStateLists();
    }

    // Runs after every branch so that the link's restrictions have the last word.
    if (FObj.DriveLink && Link.Layout)
        Link.Layout();
    if (FObj.DriveLink)
        return;  // a linked button keeps its drive address
    // In the kind the button stores its own address shows; in another the kind's rule.
    const int kind = DevKind / 16;
    // For an object with MultiMode 16, a DevKind of 16 gives kind 1 on both sides and the stored
    // address is shown. A DevKind of 0 differs and takes the text from KindChangeText, as does a
    // stored address that formats to nothing.
    if (kind == FObj.MultiMode / 16)
        DevWritTxt.Text = FmtAddr(Wrt, kind);
    if (kind != FObj.MultiMode / 16 || DevWritTxt.Text.isEmpty())
        DevWritTxt.Text = DlgDev::KindChangeText(dev, FObj.WrAddr, kind, FObj.ValLen, FObj.WrBit,
                                                 FObj.WrNameFlag, FObj.WrMemFlag);
    // Has to come last, since the steps above may have filled in an address for a kind that uses
    // none.
    if (BtnModels::Deviceless(model, k))
        DevWritTxt.Text.clear();
}

// ---- the multi-state device kind ----------------------------------------------------------

void TBtnSetLogic::Bit_RdoClick()
{
    const TDeviceInfo& dev = FCtx.Dev();
    // A bit has two states, so the count is fixed and its edit and up-down are disabled below.
    StaNum_Txt.Text = QStringLiteral("2");
    StateCnt = 2;
    SyncStateLists();
    for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box}) {
        c->Enable(false);
        c->Index = -1;
    }
    StaNum_Txt.Enable(false);
    StaNum_UD.Enable(false);
    State_Box.Enable(true);
    if (FObj.DriveLink)
        return;
    DevWritTxt.Text = FmtAddr(Wrt, 0);
    // The stored address comes first and the driver's default bit is the fallback.
    if (DevWritTxt.Text.isEmpty())
        DevWritTxt.Text = dev.DefBitText;
    if (DevRd_Chk.Checked) {
        DevReadTxt.Text = FmtAddr(Read, 0);
        // A read address that cannot be shown as a bit follows the write address.
        if (DevReadTxt.Text.isEmpty())
            DevReadTxt.Text = DevWritTxt.Text;
    }
}

void TBtnSetLogic::Val_RdoClick()
{
    const TDeviceInfo& dev = FCtx.Dev();
    for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box})
        c->Enable(false);
    // The lists show the object's stored length and type although they are disabled here; kinds 7
    // to 10 enable them afterwards.
    ValLen_Box.Select(FObj.ValLen);
    ValType_Box.Select(FObj.ValType);
    for (TCtlState* c : {&StaNum_Txt, &StaNum_UD, &State_Box})
        c->Enable(true);
    // Brings back the stored count, which choosing the bit may have cut to 2. SyncStateLists still
    // holds it at 1 for kinds 7 to 10.
    StateCnt = FObj.TotalState;
    SyncStateLists();
    if (FObj.DriveLink)
        return;
    // With a memory type set, the panel's own word device is used instead of one from the driver.
    if (Comp[Wrt].MemType) {
        DevWritTxt.Text = InternalTxt(1);
    } else {
        DevWritTxt.Text = FmtAddr(Wrt, 1);
        if (DevWritTxt.Text.isEmpty()) {
            DevWritTxt.Text = dev.DefWordText;
            // Such a driver writes an address differently by length, so the default is formatted
            // again for the selected length, with no selection counted as 0.
            if (dev.StrictLength)
                DevWritTxt.Text = DlgDev::AddrToDevTxt(dev, dev.DefWordAddr, 1, std::max(ValLen_Box.Index, 0),
                                                       FObj.WrBit, FObj.WrNameFlag, FObj.WrMemFlag);
        }
    }
    if (DevRd_Chk.Checked) {
        // The memory type is copied with the text, because the two together say which device is
        // read.
        Comp[Read].MemType = Comp[Wrt].MemType;
        DevReadTxt.Text = DevWritTxt.Text;
    }
}

void TBtnSetLogic::Lsb_RdoClick()
{
    for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box}) {
        c->Enable(false);
        c->Index = 0;
    }
    for (TCtlState* c : {&StaNum_Txt, &StaNum_UD, &State_Box})
        c->Enable(true);
    if (StaNum_Txt.Text.toInt() > 16)
        StaNum_Txt.Text = QStringLiteral("16");
    // The stored count decides, up to 16: an object with 40 states gets 16 here, and
    // SyncStateLists writes that into the edit.
    StateCnt = std::min<int>(FObj.TotalState, 16);
    SyncStateLists();
    if (FObj.DriveLink)
        return;
    // Unlike the other two choices, this one starts from a default bit and does not show the
    // stored address.
    DevWritTxt.Text = Comp[Wrt].MemType ? InternalTxt(0) : FCtx.Dev().DefBitText;
    if (DevRd_Chk.Checked) {
        Comp[Read].MemType = Comp[Wrt].MemType;
        DevReadTxt.Text = DevWritTxt.Text;
    }
}

// ---- state count ----------------------------------------------------------------------------

void TBtnSetLogic::StaNumApply()
{
    const QString t = StaNum_Txt.Text.trimmed();
    // The length is checked before the conversion, and a refused text counts as 0. So "12" gives
    // 12, while "300", "0" and "12345" all fall back to 1.
    const int v = IsDecTxt(t) && t.size() <= 4 ? t.toInt() : 0;
    if (v >= 1 && v <= 255) {
        StateCnt = v;
    } else {
        StaNum_Txt.Text = QStringLiteral("1");
        StateCnt = 1;
    }
    SyncStateLists();
}

void TBtnSetLogic::StaNum_UDClick()
{
    const int r = Radio();
    if (r >= 0) {
        // The up-down wraps at the limit of the device kind: with a limit of 16, position 17 goes
        // to 1 and position 0 goes to 16.
        const int top = r == 0 ? 2 : (r == 1 ? 255 : 16);
        if (StaNum_UD.Index > top)
            StaNum_UD.Index = 1;
        else if (StaNum_UD.Index <= 0)
            StaNum_UD.Index = top;
    }
    // The position passes through the edit, so it gets the same 1 to 255 check as a typed count.
    StaNum_Txt.Text = QString::number(StaNum_UD.Index);
    StaNumApply();
}

void TBtnSetLogic::SyncStateLists()
{
    State_Box.Enable(true);
    State_Lab.Enable(true);
    const int k = Kind();
    // Kinds 7 to 10 have a single state, whatever count the caller set.
    if (k >= 7 && k <= 10)
        StateCnt = 1;
    StateCnt = std::clamp(StateCnt, 0, 255);
    // The per-state data is resized before the list is rebuilt, so that an entry in the list has
    // its state behind it.
    Work.Resize(StateCnt);
    State_Box.SetItems(TCtlState::Numbers(0, StateCnt - 1));
    // The selection goes back to the first state, since the one selected before may no longer
    // exist.
    State_Box.Select(0);
    // The up-down shows its position in the edit beside it.
    StaNum_UD.Index = StateCnt;
    StaNum_Txt.Text = QString::number(StateCnt);
}

// ---- value type and length, recipe direction ------------------------------------------------

void TBtnSetLogic::ValType_BoxChange()
{
    const int type = ValType_Box.Index;
    // No selection (-1) counts as length 0.
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    if (Kind() == 7) {
        // Types 2 and 3 have no decimals. Their digits are index 3 or 7, the entries 4 and 8; the
        // other types get index 4 or 9, the entries 5 and 10, and may have decimals.
        if (type == 2 || type == 3) {
            Dec_Box.Enable(false);
            Dec_Lab.Enable(false);
            Dec_Box.Index = 0;
            Int_Box.Index = len ? 7 : 3;
        } else {
            Int_Box.Index = len ? 9 : 4;
            Dec_Box.Enable(true);
            Dec_Lab.Enable(true);
        }
    }
    const int t = std::max(type, 0);
    // A change of type or length replaces limits that were typed in, because the old ones may not
    // fit the new range.
    Min_Txt.Text = ValLimitTxt(t, len, 0);
    Max_Txt.Text = ValLimitTxt(t, len, 1);
    AddVal_Txt.Text = QStringLiteral("1");
    // Kind 9 is bounded by the upper limit and the others by the lower one, so this must follow
    // the two lines that set them.
    Bound_Txt.Text = Kind() == 9 ? Max_Txt.Text : Min_Txt.Text;
}

void TBtnSetLogic::ValLen_BoxChange()
{
    // The digits and limits depend on the length too, so the type's handler does that work.
    ValType_BoxChange();
    const TDeviceInfo& dev = FCtx.Dev();
    // The address is rebuilt from the driver's default word for the new length, which replaces the
    // one shown. A linked button keeps its drive address.
    if (dev.StrictLength && !FObj.DriveLink)
        DevWritTxt.Text = DlgDev::AddrToDevTxt(dev, dev.DefWordAddr, 1, std::max(ValLen_Box.Index, 0), FObj.WrBit,
                                               FObj.WrNameFlag, FObj.WrMemFlag);
}

void TBtnSetLogic::rgRcpClick()
{
    if (rgRcp.Index == 1) {
        // The address of the direction being left is emptied, so a hidden field holds no old text.
        DevWritTxt.Text.clear();
        RefWBtn.Enable(false);
        DevWt_Lab.Visible = RefWBtn.Visible = DevWritTxt.Visible = false;
        DevWR_Gp.Enable(true);
        DevReadTxt.Visible = true;
        DevReadTxt.Enable(false);
        RefRBtn.Visible = DevRd_Chk.Visible = true;
        DevRd_Chk.Enable(true);
    } else {
        // The other direction: the read device is unchecked and emptied before it is hidden, and
        // the write controls are both enabled and shown, since the branch above may have hidden
        // them.
        DevRd_Chk.Checked = false;
        DevReadTxt.Text.clear();
        RefRBtn.Enable(false);
        RefRBtn.Visible = DevRd_Chk.Visible = DevReadTxt.Visible = false;
        for (TCtlState* c : {&DevWt_Lab, &RefWBtn, &DevWR_Gp, &DevWritTxt})
            c->Enable(true);
        DevWritTxt.Visible = RefWBtn.Visible = DevWt_Lab.Visible = true;
    }
}
