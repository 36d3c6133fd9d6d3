/*
 * Loads a lamp's address and pictures into control states and writes them back on OK, in two modes
 * chosen by Linked(). A plain lamp has a device address that is checked and split into its parts.
 * A linked lamp has a raw "$" register and a state bit, and QK holds its drive product. A new
 * linked lamp is converted first, at the start of FormShow(), and that step writes the object
 * before OK.
 */
#include "objdialogs/TDevStaSetLogic.h"

#include "KivObj/TKivDevBmp.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "quickkey/QKFlags.h"

namespace {
// Valid picture indexes therefore run from 0 to 17.
constexpr int Pictures = 18;
constexpr int NoRegister = 810;
}

TDevStaSetLogic::TDevStaSetLogic(TDlgContext& ctx, TKivDevBmp& obj) : FCtx(ctx), FObj(obj)
{
    // The texts are blank; the list's length is what gives the index its range.
    ON_Box.SetItems(QStringList(Pictures, QString()));
    OFF_Box.SetItems(QStringList(Pictures, QString()));
    ON_Box.Index = 0;
    OFF_Box.Index = 0;
    ProdName.OwnItems = true;
    // Shown again by SetQKLayout() for linked lamps whose product has a state bit.
    Label1.Visible = QK_StaBitTxt.Visible = false;
}

TCtlList TDevStaSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}, {"ProdName", &ProdName}, {"ON_Box", &ON_Box},
            {"OFF_Box", &OFF_Box},     {"Label1", &Label1}, {"QK_StaBitTxt", &QK_StaBitTxt}};
}

bool TDevStaSetLogic::Linked() const { return FObj.DriveLink != 0; }

void TDevStaSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TDevStaSetLogic::FormShow()
{
    OpenNotice = {};
    // Must come before the fields are read below, so that a converted register is what gets
    // loaded.
    if (QKNewLink)
        OpenNotice = QKParamToAddr();
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    ON_Box.Select(FObj.OnBmp);
    OFF_Box.Select(FObj.OffBmp);
    // A lamp just placed from the tool button, or a plain one, uses QK as it stands. Otherwise the
    // product is read back from the stored register and product index.
    if (QKFromToolBtn || !Linked()) {
        ProdName.Text = QK.QKProdName;
    } else {
        QKLink::ReadLink(QK, f.DevAddr, FObj.QKProd, 1);
        // Keeps the low four bits: a stored 0x1A gives bit 10.
        QK.QKBit = f.DevBit & 0x0F;
        ProdName.Text = QK.QKProdName;
    }
    const TDeviceInfo& dev = FCtx.Dev();
    DevRefTxt.Text = DlgDev::StoredAddrTxt(dev, f.DevAddr, 0, 0, f.DevBit, Comp.DevChk, Comp.MemType);
    // An address that yields no text falls back to the device model's default bit.
    if (DevRefTxt.Text.isEmpty())
        DevRefTxt.Text = dev.DefBitText;
    DevRefTxtChange();
    if (Linked()) {
        // The stored "$" register stays as it is.
        DevRefTxt.Text = f.DevTxt;
        SetQKLayout();
    }
}

TDlgMsg TDevStaSetLogic::QKParamToAddr()
{
    // Cleared on every path: no later dialog converts again.
    QKNewLink = 0;
    const TQKRoutines& r = QKLink::Routines();
    const QString t = DevRefTxt.Text.trimmed();
    // No conversion routine and a text that it cannot convert end alike, in message 810 with the
    // object unchanged.
    const auto reg = r.ParamToReg ? r.ParamToReg(t, QK.QKProdName, QK.QKProdIndex) : std::nullopt;
    if (!reg)
        return {NoRegister, FCtx.Msg(NoRegister)};
    // The members of f stand for the object's own fields, so assigning them changes the lamp
    // without a separate store step.
    auto f = RdFields(FObj);
    f.DevChk = 0;
    f.DevAddr = qint32(*reg);
    // Upper-case hex without padding: register 8451 becomes "$2103". DevStOKClick() parses the
    // same form.
    f.DevTxt = u'$' + QString::number(*reg, 16).toUpper();
    FObj.QKParamNo = QK.QKBit;
    f.DevBit = quint8(QK.QKBit & 0xFF);
    // The product goes with the register, so a cancelled dialog leaves a lamp that opens
    // with its own product.
    FObj.QKProd = QK.QKProdIndex;
    return {};
}

// Needs QK to hold the lamp's product already. Address and bit become read-only, so changes go
// through the reference button.
void TDevStaSetLogic::SetQKLayout()
{
    const quint8 bit = RdFields(FObj).DevBit;
    QK_StaBitTxt.Text = QString::number(QKLink::ShownBit(bit, true));
    // Temperature controllers read a whole register: no state bit.
    const bool showBit = !QKLink::IsTemp(QK.QKProdName, QK.QKProdIndex);
    Label1.Visible = QK_StaBitTxt.Visible = showBit;
    ProdName.Visible = true;
    DevRefTxt.ReadOnly = true;
    QK_StaBitTxt.ReadOnly = true;
    // Without an EditLink routine there is no picker to open, so the button is disabled.
    RefBtn.Enable(bool(QKLink::Routines().EditLink));
}

TQKPick TDevStaSetLogic::QKPreset() const
{
    TQKPick p;
    QKLink::LampPreset(QK, p);
    p.HmiPort = Comp.Port;
    p.Station = Comp.Station;
    p.ObjAddrText = DevRefTxt.Text;
    return p;
}

TDlgMsg TDevStaSetLogic::QKTake(const TQKPick& p)
{
    QString dev;
    // On failure the method returns before Comp or a control is touched. On success the choice
    // stays in the dialog until OK stores it.
    if (!QKLink::LampTake(QK, p, dev))
        return {NoRegister, FCtx.Msg(NoRegister)};
    Comp.Port = quint8(p.HmiPort);
    Comp.Station = p.Station;
    DevRefTxt.Text = dev;
    QK_StaBitTxt.Text = QString::number(QK.QKBit);
    ProdName.Text = QK.QKProdName;
    return {};
}

TDlgMsg TDevStaSetLogic::RefBtnLinked()
{
    TQKPick p = QKPreset();
    // Nothing was chosen: the empty message keeps the view quiet and the dialog unchanged.
    if (!QKLink::EditFromDialog(p))
        return {};
    return QKTake(p);
}

TDlgMsg TDevStaSetLogic::DevStOKClick()
{
    TDeviceInfo& dev = FCtx.Dev();
    // Works on a copy, so a refusal leaves Comp as it was.
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    const bool linked = Linked();
    // A linked lamp's raw address is the drive's; its bit is the state bit.
    if ((!linked && !DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 0, 0, c.DevChk, c.MemType)) || ON_Box.Index < 0
        || OFF_Box.Index < 0)
        return {17, FCtx.Msg(17)};
    Comp = c;
    FObj.SetOnBmp(quint8(ON_Box.Index));
    FObj.SetOffBmp(quint8(OFF_Box.Index));
    auto f = RdFields(FObj);
    if (!linked) {
        f.DevTxt = DevRefTxt.Text;
        c.To(f);
        StoreAddrBit(dev, f.DevTxt, 0, c, f.DevAddr, f.DevBit);
    } else {
        const QString t = DevRefTxt.Text.trimmed();
        bool ok = false;
        // "$2103" gives 8451. Without the "$", or with digits that are not hex, ok stays false and
        // the stored register and text are kept; the same holds above $FFFF.
        const uint reg = t.startsWith(u'$') ? t.mid(1).toUInt(&ok, 16) : 0;
        if (ok && reg <= 0xFFFF) {
            f.DevAddr = qint32(reg);
            f.DevTxt = t;
        }
        f.HmiComPort = c.Port;
        f.StationNo = c.Station;
        FObj.QKProd = QK.QKProdIndex;
        // Such a product has no state bit, so the hidden edit is set to 0 before it is read below.
        if (QKLink::IsTemp(QK.QKProdName, QK.QKProdIndex))
            QK_StaBitTxt.Text = QStringLiteral("0");
        const int bit = QK_StaBitTxt.Text.trimmed().toInt(&ok);
        // A text that is not a number leaves the stored bit alone.
        if (ok)
            f.DevBit = QKLink::StoredBit(bit);
    }
    FCtx.MarkModified();
    // Comes last, so the lamp is redrawn with its new pictures and address.
    FObj.BmpRePaint();
    return {};
}

void TDevStaSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 1, 0); }

void TDevStaSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
