// The button dialog: a button linked to a drive product.
#include "KivObj/TKivBtn.h"
#include "devices/NumTxt.h"
#include "objdialogs/TBtnSetLogic.h"
#include "objdialogs/TDlgContext.h"
#include "quickkey/QKFlags.h"

#include <algorithm>

namespace {
// Message number given to Refuse when a parameter or a picked link yields no register.
constexpr int NoRegister = 810;

// The raw register of a "$" address text; none for any other text.
std::optional<quint32> RawRegister(const QString& text)
{
    // A lone "$" has no digits to read, so it counts as no register, like a text without the sign.
    if (!text.startsWith(u'$') || text.size() < 2)
        return std::nullopt;
    bool ok = false;
    const uint v = text.mid(1).toUInt(&ok, 16);
    // The address must fit 16 bits: "$1F" gives 31, while "$10000" parses but is above 0xFFFF and
    // gives none.
    return ok && v <= 0xFFFF ? std::optional<quint32>(v) : std::nullopt;
}

// The counterpart of RawRegister, upper case and without padding: 31 becomes "$1F", which
// RawRegister reads back as 31.
QString RegText(quint32 reg) { return u'$' + QString::number(reg, 16).toUpper(); }
}

void TBtnSetLogic::QKParamToAddr()
{
    if (!QKNewLink)
        return;
    // Cleared on every path: no later dialog converts again.
    QKNewLink = 0;
    QString t = DevWritTxt.Text.trimmed();
    // For temperature controllers the first dash is taken out before the lookup, so "01-02" is
    // looked up as "0102". The field keeps the shortened text even if the lookup then fails.
    if (QKLink::IsTemp(QK.QKProdName, QK.QKProdIndex) && t.contains(u'-')) {
        t.remove(t.indexOf(u'-'), 1);
        DevWritTxt.Text = t;
    }
    const TQKRoutines& r = QKLink::Routines();
    // A routine that is not set counts the same as a parameter without a register: the notice is
    // raised and the object keeps its old address.
    const auto reg = r.ParamToReg ? r.ParamToReg(t, QK.QKProdName, QK.QKProdIndex) : std::nullopt;
    if (!reg) {
        Notice(Refuse(NoRegister));
        return;
    }
    FObj.WrNameFlag = 0;
    FObj.WrAddr = qint32(*reg);
    FObj.WrAddrTxt = RegText(*reg);
    FObj.WrBit = quint8(QK.QKBit & 0xFF);
    FObj.BtnKind = quint8(QK.QKBtnKind & 0xFF);
    FObj.IntNum = 5;
    // Kinds other than 7 and 8 keep the Value1 they had.
    if (FObj.BtnKind == 7)
        FObj.Value1 = 65535;
    else if (FObj.BtnKind == 8)
        FObj.Value1 = qint32(QK.QKConst);
    // The product goes with the register, so a cancelled dialog leaves a button that
    // opens with its own product.
    if (auto* b = dynamic_cast<TKivBtn*>(&FObj))
        b->QKProd = QK.QKProdIndex;
}

void TBtnSetLogic::ReadQKLink()
{
    // With a pick just made from the tool button, or with no link on the object, QK is left as it
    // stands. Reading the object's link here would replace it.
    if (QKFromToolBtn || !FObj.DriveLink) {
        ProdName.Text = QK.QKProdName;
        return;
    }
    const auto* b = dynamic_cast<const TKivBtn*>(&FObj);
    QKLink::ReadLink(QK, FObj.WrAddr, b ? b->QKProd : 0, 0);
    ProdName.Text = QK.QKProdName;
    QKLink::DecodeBtnValue(QK, FObj.BtnKind, FObj.Value1, FObj.WrBit);
    // ShownBit's 255 is turned into -1 in QK; other results go in unchanged.
    const int bit = QKLink::ShownBit(FObj.WrBit, QKLink::BitKind(FObj.BtnKind));
    QK.QKBit = bit == 255 ? -1 : bit;
}

void TBtnSetLogic::SetQKLayout()
{
    // BtnType_BoxChange calls this through Link.Layout after the kind's own branch, so what is
    // hidden or disabled here overrides that branch. Called earlier, the read device would be
    // shown again.
    const int k = Kind();
    for (TCtlState* c : {&DevRd_Chk, &DevReadTxt, &RefRBtn})
        c->Visible = false;
    CallGp.Enable(false);
    BtnType_Box.Enable(false);
    if (k == 7 || k == 8)
        for (TCtlState* c : {&State_Box, &StaNum_Txt, &State_Lab})
            c->Enable(false);
    for (TCtlState* c : {&CallTxt, &Call_Chk, &Call_Btn, &BtnType_Lab})
        c->Enable(false);
    ProdName.Visible = true;
    const bool bitKind = QKLink::BitKind(k);
    QK_BtnBitTxt.Text = QString::number(QKLink::ShownBit(FObj.WrBit, bitKind));
    // A bit is shown where the link has one: bit buttons of products other than the
    // temperature controllers.
    const bool showBit = bitKind && !QKLink::IsTemp(QK.QKProdName, QK.QKProdIndex);
    QK_BtnBitTxt.Visible = QKBitName.Visible = showBit;
    // The length follows the value: the code of the choices, or the constant written.
    const bool wide = QK.QKConstCode > 65535 || (k == 8 && quint32(FObj.Value1) > 65535);
    // The index is set before ValToTxt below reads it. A constant of 70000 selects entry 1 and
    // 65535 selects entry 0; the cast makes a negative Value1 count as a large one.
    ValLen_Box.Index = wide ? 1 : 0;
    ValLen_Box.Enable(false);
    if (k == 8)
        Normal_Txt.Text = ValToTxt(quint32(FObj.Value1), std::max(ValType_Box.Index, 0), ValLen_Box.Index);
    // Unsigned, signed and hexadecimal only.
    if (ValType_Box.Count > 3) {
        // The count and, where the logic owns them, the item texts are cut together so that they
        // agree. A selection of 3 would point past the shortened list and moves to 0.
        ValType_Box.Count = 3;
        if (ValType_Box.OwnItems)
            ValType_Box.SetItems(ValType_Box.Items.mid(0, 3));
        if (ValType_Box.Index >= 3)
            ValType_Box.Index = 0;
    }
    DevWritTxt.ReadOnly = true;
    QK_BtnBitTxt.ReadOnly = true;
}

TQKPick TBtnSetLogic::QKPreset() const
{
    TQKPick p;
    // The stored link fills the pick first; then the port, station and address text come from the
    // dialog as it stands, so the editor opens on the current fields. QKTake carries the same
    // values back.
    QKLink::BtnPreset(QK, Kind(), p);
    p.HmiPort = Comp[Wrt].Port;
    p.Station = Comp[Wrt].Station;
    p.ObjAddrText = DevWritTxt.Text;
    return p;
}

void TBtnSetLogic::QKTake(const TQKPick& p)
{
    QString dev;
    std::optional<qint32> value;
    // On failure the notice is raised and the port, station and texts of the dialog stay as they
    // were.
    if (!QKLink::BtnTake(QK, Kind(), p, dev, value)) {
        Notice(Refuse(NoRegister));
        return;
    }
    Comp[Wrt].Port = quint8(p.HmiPort);
    Comp[Wrt].Station = p.Station;
    DevWritTxt.Text = dev;
    ProdName.Text = QK.QKProdName;
    if (QKLink::BitKind(Kind()))
        QK_BtnBitTxt.Text = QString::number(QK.QKBit);
    // A picked constant matters to kind 8 alone. The length is chosen first because the text is
    // formatted by it.
    if (value && Kind() == 8) {
        const quint32 v = quint32(*value);
        ValLen_Box.Index = v > 65535 ? 1 : 0;
        Normal_Txt.Text = ValToTxt(v, std::max(ValType_Box.Index, 0), ValLen_Box.Index);
    }
}

bool TBtnSetLogic::RefWBtnLinked()
{
    TQKPick p = QKPreset();
    // When the editor returns false, QKTake is skipped and the dialog's fields are left alone.
    if (!QKLink::EditFromDialog(p))
        return false;
    QKTake(p);
    return true;
}

void TBtnSetLogic::QKOkTail()
{
    const int k = Kind();
    // Done before the text is parsed, so a temperature controller stores the bit made from 0
    // whatever the hidden field held.
    if (QKLink::IsTemp(QK.QKProdName, QK.QKProdIndex))
        QK_BtnBitTxt.Text = QStringLiteral("0");
    bool ok = false;
    const int bit = QK_BtnBitTxt.Text.trimmed().toInt(&ok);
    // A text that is no number leaves the stored bit alone. Bit kinds convert through StoredBit;
    // the others keep the low eight bits, so 300 would become 44.
    if (ok)
        FObj.WrBit = QKLink::BitKind(k) ? QKLink::StoredBit(bit) : quint8(bit & 0xFF);
    // Only a "$" text replaces the address, and then number, text and name flag are set together.
    // Any other text leaves the object's address as it was.
    if (const auto reg = RawRegister(DevWritTxt.Text.trimmed())) {
        FObj.WrAddr = qint32(*reg);
        FObj.WrAddrTxt = RegText(*reg);
        FObj.WrNameFlag = 0;
    }
    if (auto* b = dynamic_cast<TKivBtn*>(&FObj))
        b->QKProd = QK.QKProdIndex;
}

void TBtnSetLogic::DevWritTxtClick()
{
    if (FCtx.PlcType() != 200 || !FObj.DriveLink)
        return;
    // Cleared before the lookup, so a parameter without a hint does not show the previous one.
    DevWritHint.clear();
    const TQKRoutines& r = QKLink::Routines();
    // The routine gets the digits without the leading sign: "$1F" is passed as "1F".
    const QString param =
        r.AddrToParamNo ? r.AddrToParamNo(DevWritTxt.Text.mid(1), QK.QKProdIndex) : QString();
    // The name is refreshed first because the hint below is looked up by parameter and product
    // name.
    if (r.GetProdName)
        QK.QKProdName = r.GetProdName(QK.QKProdIndex);
    if (r.ParamHint && !param.isEmpty())
        DevWritHint = r.ParamHint(param, QK.QKProdName);
}
