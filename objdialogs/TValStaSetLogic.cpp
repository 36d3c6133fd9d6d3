/*
 * Holds the working state of a numeric display dialog as plain control states, apart from the
 * widgets. FormShow loads the object into them, the change handlers keep type, length and digit
 * counts in step, and ValStOKClick checks the entries and writes them back. Comp and Chain carry
 * address parts and operations that no control state holds, and FormShow has to load them before
 * the other calls. Most edits wait for OK, but FormShow can change the object's type, and
 * QKParamToAddr stores the register, at once.
 */
#include "objdialogs/TValStaSetLogic.h"

#include "KivObj/TKivValBase.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "quickkey/QKFlags.h"
#include "objdialogs/TDlgOperLogic.h"

quint8 FloatConfirmed = 0;

namespace {
// The list position of float. The object stores this type as 7, so Fill and ValStOKClick convert
// between the two.
constexpr int DispFloatIndex = 6;
constexpr int BinaryIndex = 5;
constexpr int NoRegister = 810;
}

TValStaSetLogic::TValStaSetLogic(TDlgContext& ctx, TKivValBase& obj) : FCtx(ctx), FObj(obj)
{
    ValType_Box.Count = 7;
    ValType_Box.Index = 0;
    ValLen_Box.Count = 2;
    ValLen_Box.Index = 0;
    // Position n of Int_Box means n + 1 digits, position n of Dec_Box means n digits; IntDigits
    // and DecDigits depend on these starting values.
    Int_Box.SetItems(TCtlState::Numbers(1, 10));
    Dec_Box.SetItems(TCtlState::Numbers(0, 9));
    Frame_Box.Count = 6;
    Font_Box.Count = 4;
    HPos_Box.Count = 3;
    VPos_Box.Count = 3;
    VPos_Box.Visible = false;
    ShineBtn.Visible = false;
    ProdName.OwnItems = true;
}

TCtlList TValStaSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}, {"ProdName", &ProdName},
            {"ValType_Box", &ValType_Box}, {"ValType_Lab", &ValType_Lab}, {"ValLen_Box", &ValLen_Box},
            {"ValLen_Lab", &ValLen_Lab}, {"Int_Box", &Int_Box}, {"Int_Lab", &Int_Lab},
            {"Dec_Box", &Dec_Box}, {"Dec_Lab", &Dec_Lab}, {"Frame_Box", &Frame_Box},
            {"Font_Box", &Font_Box}, {"HPos_Box", &HPos_Box}, {"VPos_Box", &VPos_Box},
            {"HZeroBtn", &HZeroBtn}, {"ShineBtn", &ShineBtn}, {"chbOPSet", &chbOPSet}, {"BtnSet", &BtnSet}};
}

bool TValStaSetLogic::Linked() const { return FObj.DriveLink != 0; }

TDlgMsg TValStaSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

// Text set by code goes through the same length limit as typed text.
void TValStaSetLogic::SetDevText(const QString& text)
{
    DevRefTxt.Text = text;
    DevRefTxtChange();
}

void TValStaSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TValStaSetLogic::FormShow()
{
    const int model = FCtx.PanelModel();
    OpenNotice = {};
    // Has to run before Fill: the conversion reads the parameter text in DevRefTxt, which Fill
    // replaces, and Fill then shows the register it stored.
    if (QKNewLink)
        OpenNotice = QKParamToAddr();
    BtnSet.Enable(chbOPSet.Checked);
    if (model >= 7 && FObj.ObjType == 2)
        FObj.SetObjType(22);
    if (FObj.ObjType == 22) {
        QStringList frames, types;
        // Both bounds are inclusive: model 9 gets 2 frames and 3 types, the others 6 and 7. The
        // lists must be set before Fill selects in them.
        const int lastFrame = model == 9 ? 154 : 158;
        const int lastType = model == 9 ? 252 : 256;
        for (int n = 153; n <= lastFrame; ++n)
            frames << FCtx.Msg(n);
        for (int n = 250; n <= lastType; ++n)
            types << FCtx.Msg(n);
        Frame_Box.SetItems(frames);
        ValType_Box.SetItems(types);
        HZeroBtn.Enable(model != 9);
        Fill();
        ValType_BoxChange();
        Chain = TOpChain::Of(FObj);
        if (model == 7 || model == 8) {
            chbOPSet.Enable(true);
            // A stored chain ticks the box. Left unticked, OK would set the chain's count to 0 and
            // write it back empty.
            if (Chain.Count > 0) {
                BtnSet.Enable(true);
                chbOPSet.Checked = true;
                chbOPSetClick();
            } else {
                BtnSet.Enable(false);
                Chain.ClearCodes();
            }
        } else {
            chbOPSet.Enable(false);
            BtnSet.Enable(false);
        }
    }
    // For type 22, ValType_BoxChange has just replaced the digit counts with defaults, and this
    // call restores the stored ones. With type 0, length 0 and IntNum 3, Int_Box goes from index 4
    // back to 2.
    Fill();
    if (QKFromToolBtn || !Linked()) {
        ProdName.Text = QK.QKProdName;
    } else {
        QKLink::ReadLink(QK, FObj.RdAddr, FObj.QKProd, 1);
        ProdName.Text = QK.QKProdName;
    }
    if (Linked()) {
        ProdName.Visible = true;
        chbOPSet.Enable(model >= 4);
        ValLen_Box.Enable(false);
        // A linked display offers at most the first three types. A list with its own texts is cut
        // as well, so that texts and count agree.
        ValType_Box.Count = std::min(ValType_Box.Count, 3);
        if (ValType_Box.OwnItems)
            ValType_Box.SetItems(ValType_Box.Items.mid(0, 3));
        DevRefTxt.ReadOnly = true;
    }
}

void TValStaSetLogic::Fill()
{
    const TDeviceInfo& dev = FCtx.Dev();
    auto f = DevFields(FObj);
    SetDevText(DlgDev::StoredAddrTxt(dev, f.DevAddr, 1, FObj.ValLen & 0x0F, f.DevBit, f.DevChk, f.MemType));
    const bool isFloat = FObj.ValType == 7;
    // A stored type outside the list shows the first one.
    const int type = isFloat ? DispFloatIndex : FObj.ValType;
    ValType_Box.Select(type);
    if (ValType_Box.Index < 0)
        ValType_Box.Index = 0;
    for (TCtlState* c : {&ValLen_Lab, &ValLen_Box, &HZeroBtn, &Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab})
        c->Visible = true;
    ValLen_Box.Index = isFloat ? 1 : (FObj.ValLen == 1 ? 1 : 0);
    HZeroBtn.Checked = FObj.ShowMode == 2;
    ShineBtn.Checked = FObj.ShowMode == 1;
    // Stored counts are forced into the lists: IntNum 0 shows as 1 digit, IntNum 12 as 10. Binary
    // is left out because its stored count of 16 or 32 is a width, not a list entry.
    if (ValType_Box.Index != BinaryIndex) {
        Int_Box.Index = std::clamp(int(FObj.IntNum) - 1, 0, Int_Box.Count - 1);
        Dec_Box.Index = std::clamp(int(FObj.DecNum), 0, Dec_Box.Count - 1);
    }
    HPos_Box.Select(FObj.HPos);
    VPos_Box.Select(FObj.VPos);
    Frame_Box.Select(FObj.ObjFrame);
    Font_Box.Select(FObj.fontsize);
    Comp = TAddrComp::Of(f);
}

void TValStaSetLogic::ValType_BoxChange()
{
    for (TCtlState* c : {&Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab, &ValLen_Lab, &ValLen_Box, &HZeroBtn})
        c->Visible = true;
    const bool is32 = ValLen_Box.Index == 1;
    const int model = FCtx.PanelModel();
    auto enable = [](std::initializer_list<TCtlState*> cs, bool on) {
        for (TCtlState* c : cs)
            c->Enable(on);
    };
    switch (ValType_Box.Index) {
    case 0:
    case 1:
        ValLen_Box.Enable(!(Linked() || model == 9));
        enable({&Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab}, true);
        // The defaults are the largest counts CheckEntries accepts without decimals: 5 digits for
        // the short length, 10 for the long one. The next group uses 4 and 8 in the same way.
        Int_Box.Index = is32 ? 9 : 4;
        Dec_Box.Index = 0;
        break;
    case 2:
    case 3:
    case 4:
        ValLen_Box.Enable(!Linked());
        enable({&Int_Box, &Int_Lab}, true);
        enable({&Dec_Box, &Dec_Lab}, false);
        Int_Box.Index = is32 ? 7 : 3;
        Dec_Box.Index = 0;
        break;
    case BinaryIndex:
        ValLen_Box.Index = 0;
        enable({&ValLen_Box, &ValLen_Lab, &Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab}, false);
        // With no selection both digit counts read as 0; CheckEntries accepts binary without
        // looking at them.
        Int_Box.Index = -1;
        Dec_Box.Index = -1;
        break;
    case DispFloatIndex:
        ValLen_Box.Index = 1;
        enable({&ValLen_Box, &ValLen_Lab}, false);
        enable({&Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab}, true);
        Int_Box.Index = 9;
        if (Dec_Box.Index < 0)
            Dec_Box.Index = 0;
        // FormShow also gets here when it loads a float display of type 22, so a view has to
        // assign AskFloat before FormShow; the default answers Yes.
        if (AskFloat()) {
            FloatConfirmed = 1;
        } else {
            FloatConfirmed = 0;
            ValType_Box.Index = 0;
        }
        break;
    default:
        break;
    }
}

void TValStaSetLogic::ValLen_BoxChange()
{
    const TDeviceInfo& dev = FCtx.Dev();
    // Such a device needs the address text rebuilt for the new length. It comes from the object's
    // stored address, not from the text in the edit.
    if (dev.StrictLength) {
        auto f = DevFields(FObj);
        SetDevText(DlgDev::AddrToDevTxt(dev, f.DevAddr, 1, ValLen_Box.Index == 1 ? 1 : 0, f.DevBit, f.DevChk, f.MemType));
    }
    // The digit defaults depend on the length, so they are set again: type 0 goes from 5 to 10
    // digits.
    ValType_BoxChange();
}

void TValStaSetLogic::chbOPSetClick()
{
    BtnSet.Enable(chbOPSet.Checked);
    if (!chbOPSet.Checked)
        Chain.ClearCodes();
}

// Used by both OK and the chain dialog. It writes nothing to the object, but it does update Comp,
// and the first failed check decides the message.
TDlgMsg TValStaSetLogic::CheckEntries()
{
    TDeviceInfo& dev = FCtx.Dev();
    UpdateMemFlag(Comp, DevRefTxt.Text, FCtx.PanelModel());
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 16, len, Comp.DevChk, Comp.MemType))
        return Refuse(17);
    if (!DlgDev::LenFitsRange(dev, len))
        return Refuse(104);
    const int type = ValType_Box.Index;
    const int sum = IntDigits() + DecDigits();
    // The digits the object holds pass as they are, even where the type and length cannot
    // show them all: OK without a change keeps the record.
    const bool held = type == (FObj.ValType == 7 ? DispFloatIndex : FObj.ValType)
                      && len == (FObj.ValType == 7 || FObj.ValLen == 1 ? 1 : 0) && IntDigits() == FObj.IntNum
                      && DecDigits() == FObj.DecNum;
    // Type 0 with the short length allows 5 digits in total: 4 + 1 passes, 4 + 2 is refused unless
    // the object already holds just that. Float limits the decimals alone, to 5.
    bool ok = true;
    if (type == BinaryIndex || held)
        ok = true;
    else if (Int_Box.Index < 0)
        ok = false;
    else if (type == 2 || type == 3 || type == 4)
        ok = sum <= (len ? 8 : 4);
    else if (type == DispFloatIndex)
        ok = DecDigits() <= 5;
    else
        ok = sum <= (len ? 10 : 5);
    if (!ok)
        return Refuse(87);
    return {};
}

TDlgMsg TValStaSetLogic::ValStOKClick()
{
    // Nothing is written before this passes, so a refusal leaves the object as it was.
    if (TDlgMsg m = CheckEntries(); m.Failed())
        return m;
    const int type = ValType_Box.Index;
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    // Binary has no digit selection, so its count follows from the length.
    if (type == BinaryIndex) {
        FObj.IntNum = len == 1 ? 32 : 16;
        FObj.DecNum = 0;
    } else {
        FObj.IntNum = quint8(IntDigits());
        FObj.DecNum = quint8(DecDigits());
    }
    if (type == DispFloatIndex) {
        FObj.ValType = 7;
        FObj.ValLen = 1;
    } else {
        FObj.ValType = quint8(type);
        FObj.ValLen = quint8(len);
    }
    auto f = DevFields(FObj);
    f.MemType = Comp.MemType;
    const TDeviceInfo& dev = FCtx.Dev();
    f.DevTxt = DevRefTxt.Text;
    StoreAddrBit(dev, f.DevTxt, 16, Comp, f.DevAddr, f.DevBit, len);
    Comp.To(f);
    if (Linked())
        FObj.QKProd = QK.QKProdIndex;
    // Leading zeros win if both boxes are ticked, since the object holds one mode.
    FObj.ShowMode = HZeroBtn.Checked ? 2 : (ShineBtn.Checked ? 1 : 0);
    // Without the lower bound, a missing selection of -1 would be stored as 255.
    FObj.HPos = quint8(std::max(HPos_Box.Index, 0));
    FObj.VPos = quint8(std::max(VPos_Box.Index, 0));
    FObj.SetObjFrame(quint8(std::max(Frame_Box.Index, 0)));
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FCtx.FontBoxSet(&FObj);
    if (FObj.ObjType == 22) {
        if (!chbOPSet.Checked)
            Chain.Count = 0;
        Chain.To(FObj);
    }
    FObj.BmpRePaint();
    FCtx.SetObjTypeName(&FObj);
    FCtx.MarkModified();
    return {};
}

void TValStaSetLogic::RefBtnPreset(TDevRefLogic& p) const
{
    PresetPicker(p, DevRefTxt.Text, Comp, 2, ValLen_Box.Index == 1 ? 1 : 0);
    p.ConstText = PickerNum;
}

void TValStaSetLogic::RefBtnTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits);
    PickerNum = p.ConstText;
}

TDlgMsg TValStaSetLogic::BtnSetPreset(TDlgOperLogic& d)
{
    d.IsFloat = ValType_Box.Index == DispFloatIndex ? 1 : 0;
    if (TDlgMsg m = CheckEntries(); m.Failed())
        return m;
    d.DestText = DevRefTxt.Text;
    d.SrcText = DevRefTxt.Text;
    d.DevNameMode = Comp.DevChk;
    d.ValLen = quint8(ValLen_Box.Index == 1 ? 1 : 0);
    // Every row starts out blank, with code 0xFF and the display's own port and station. The
    // second loop fills the first Chain.Count rows but copies neither port nor station, so those
    // rows keep the ones set here.
    for (int i = 0; i < TDlgOperLogic::Rows; ++i) {
        d.OpCode[size_t(i)] = 0xFF;
        OPStruct& e = d.OpEntry[size_t(i)];
        e.OpValue = 0xFFFFFFFF;
        e.OpPort = Comp.Port;
        e.OpStation = Comp.Station;
        e.OpForm = 0;
        e.OpKind = Comp.MemType ? 1 : 0;
    }
    for (int i = 0; i < Chain.Count; ++i) {
        d.OpCode[size_t(i)] = Chain.Code[size_t(i)];
        OPStruct& e = d.OpEntry[size_t(i)];
        const OPStruct& w = Chain.Entry[size_t(i)];
        e.OpFlag = w.OpFlag;
        e.OpKind = w.OpKind;
        e.OpForm = w.OpForm;
        e.OpValue = w.OpValue;
    }
    return {};
}

void TValStaSetLogic::BtnSetTake(const TDlgOperLogic& d) { Chain = d.Complete(); }

TDlgMsg TValStaSetLogic::QKParamToAddr()
{
    // Cleared on every path: no later dialog converts again.
    QKNewLink = 0;
    const TQKRoutines& r = QKLink::Routines();
    const QString t = DevRefTxt.Text.trimmed();
    // A missing routine counts as no register, and the refusal comes before the object is touched.
    const auto reg = r.ParamToReg ? r.ParamToReg(t, QK.QKProdName, QK.QKProdIndex) : std::nullopt;
    if (!reg)
        return Refuse(NoRegister);
    auto f = DevFields(FObj);
    f.DevChk = 0;
    f.DevAddr = qint32(*reg);
    // The text is a dollar sign and upper-case hex digits: register 8458 becomes $210A.
    f.DevTxt = u'$' + QString::number(*reg, 16).toUpper();
    f.DevBit = 0;
    // The product goes with the register, so a cancelled dialog leaves a display that
    // opens with its own product.
    FObj.QKProd = QK.QKProdIndex;
    return {};
}

TQKPick TValStaSetLogic::QKPreset() const
{
    TQKPick p;
    QKLink::ValPreset(QK, p);
    p.HmiPort = Comp.Port;
    p.Station = Comp.Station;
    p.ObjAddrText = DevRefTxt.Text;
    return p;
}

TDlgMsg TValStaSetLogic::QKTake(const TQKPick& p)
{
    QString dev;
    // A failed take leaves Comp, the address text and the shown product name unchanged.
    if (!QKLink::ValTake(QK, p, dev))
        return Refuse(NoRegister);
    Comp.Port = quint8(p.HmiPort);
    Comp.Station = p.Station;
    DevRefTxt.Text = dev;
    ProdName.Text = QK.QKProdName;
    return {};
}

TDlgMsg TValStaSetLogic::RefBtnLinked()
{
    TQKPick p = QKPreset();
    // Returns an empty message, which does not count as failed, and leaves the dialog's state
    // alone.
    if (!QKLink::EditFromDialog(p))
        return {};
    return QKTake(p);
}
