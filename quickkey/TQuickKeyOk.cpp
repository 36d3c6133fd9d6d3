// The picker's OK: its checks, the new object's result and the stored choice of a link.
#include "quickkey/TQuickKeyLogic.h"

using namespace TQuickKeyConv;

namespace {
// Parses unsigned decimal text: " 016 " gives 16, while empty text, a sign, a decimal point or a
// letter gives no value. The limit of 12 characters keeps the number far inside qint64, so the
// conversion cannot overflow.
std::optional<qint64> Digits(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}
// MsgNo stays -1 here, so Failed() rests on the text alone and an empty text would count as
// acceptance.
TQuickKeyRefusal Fixed(const QString& text, const QString& caption = QStringLiteral("Vornix KivEditor"),
                       bool plain = false)
{
    TQuickKeyRefusal r;
    r.Text = text;
    r.Caption = caption;
    r.Plain = plain;
    return r;
}
// Text stays empty here, so n must be 0 or more for Failed() to report the refusal.
TQuickKeyRefusal Numbered(int n)
{
    TQuickKeyRefusal r;
    r.MsgNo = n;
    return r;
}
}

// The stored value choices by parameter and panel; new links fill the result, edited links
// the fields.
void TQuickKeyLogic::StoreChoices(TQuickKeyResult* r, const QString& kind)
{
    const QString prod = Prod();
    const QString p = Addr_Txt.Text;
    // The null result is what marks an edited link; the conditional expressions below read through
    // r only when it is set.
    const bool edit = r == nullptr;
    int* c[4] = {edit ? &Choice1 : &r->Choice1, edit ? &Choice2 : &r->Choice2, edit ? &Choice3 : &r->Choice3,
                 edit ? &Choice4 : &r->Choice4};
    auto setCode = [&](qint64 v) {
        if (edit)
            OptionIndex = v;
        else
            r->ConstCode = v;
    };
    // The order of the branches matters: the special parameters and the bit buttons are taken out
    // first, and only what is left reaches the single option list at the end.
    if (IsBitPairParam(p, prod)) {
        *c[0] = ComboBox1.Index;
        *c[1] = ComboBox2.Index;
    } else if (kind == QLatin1String("Bit") && QKWrite.Checked) {
        (edit ? BtnKindIndex : r->BitBtnType) = CB_QKBit_BtnType.Index;
        (edit ? WriteBitIndex : r->WriteBit) = ComboBox4.Index;
    } else if (IsBitToggleParam(p, prod, ProdIndex)) {
        (edit ? HexValueText : r->HexValueText) = Hex_Value.Text;
    } else if (edit && kind == QLatin1String("Bit") && QKRead.Checked) {
        ReadBitIndex = ComboBox3.Index;
    } else if (edit ? (ParamText == QLatin1String("102C") && (ProdIndex == 16 || ProdIndex == 18))
                    : (SearchKey(p, prod) == QLatin1String("102C") &&
                       (prod == QLatin1String("HQS") || prod == QLatin1String("HQP")))) {
        // This list is stored as TempOptionCode's code, not as its index. With nothing chosen (-1)
        // the earlier code stays as it was.
        const int item = cxComboBox1.Index;
        if (item >= 0 && item <= 3)
            setCode(TempOptionCode(item));
    } else if (IsServoName(prod) || (edit && IsServoPos(ProdIndex))) {
        const TValueChoices v = Choices();
        // When the panels give no code, nothing is written: an edited link keeps its OptionIndex
        // and a new result keeps ConstCode 0.
        if (const auto code = ServoChoiceCode(v))
            setCode(*code);
        // Box3 stores none of the four choices. Testing it first keeps the branches below from
        // running for it.
        if (v.Box3) {
        } else if ((v.Box9 || v.Box10) && (p == QLatin1String("P1-46") || p == QLatin1String("P2-48"))) {
            *c[0] = int(Digits(v.Number).value_or(0));
            *c[1] = v.Y11;
        } else if (v.Box9 || v.Box10) {
            *c[0] = v.X9;
            *c[1] = v.Y10;
        } else if (v.Box6) {
            *c[0] = v.X6;
            *c[1] = v.Y7;
            *c[2] = v.Z8;
        } else if (v.Box1) {
            *c[0] = v.X2;
            *c[1] = v.Y3;
            *c[2] = v.Z4;
            *c[3] = v.W5;
        }
    } else {
        // The plain list stores its index as it is, -1 included. RestoreLinkChoice adds that index
        // to ParamNodeNo to find the line again.
        setCode(cxComboBox1.Index);
    }
}

// The checks return through out.Refusal before this method writes a field. After them the two
// modes part: an edited link stores into the fields and returns early, a new link builds a result
// from the same controls.
TQuickKeyLogic::TOkOutcome TQuickKeyLogic::OkBtnClick()
{
    TOkOutcome out;
    out.Refusal = CheckChoice();
    if (out.Refusal.Failed())
        return out;
    // A station that is no number, or outside what a station byte holds, is refused.
    const auto station = Digits(ComAddr_Txt.Text);
    // Digits accepts no sign, so only the upper bound needs a test: 255 passes, 256 is refused.
    // This makes the later cast to quint8 lossless.
    if (!station || *station > 255) {
        out.Refusal = Numbered(800);
        return out;
    }
    const QString prod = Prod();
    const QString p = Addr_Txt.Text;
    // The range of the number panel, checked only while that panel asks for the number.
    if (IsServoName(prod) && cxGroupBox10.Visible) {
        const auto x = Digits(cxTextEdit1.Text);
        const int y = cxComboBox11.Index;
        // P2-48 cannot do without the number. For another parameter it is missed only once a list
        // item is chosen; with both left empty the check lets the choice through.
        if (!x && (p == QLatin1String("P2-48") || y >= 0)) {
            out.Refusal = Numbered(801);
            return out;
        }
        if (x) {
            // The list index y may still be -1 here, when a number was typed but no item chosen.
            if (const auto r = ServoRangeCheck(p, *x, y)) {
                out.Refusal = Fixed(r->Text, r->Caption, true);
                return out;
            }
        }
    }
    const auto detail = TDriveFiles::Detail(Files().Table(TDriveFiles::TFile::Details), prod, p);
    const QString kind = detail.Kind;
    const QString subKind = detail.SubKind;
    const bool bit = kind == QLatin1String("Bit"), word = kind == QLatin1String("Word");
    // What a new link would make is decided before the picker closes: a kind the files do
    // not support keeps it open.
    if (NewLink) {
        if (QKRead.Checked && !bit && !word) {
            out.Refusal = Fixed(QStringLiteral("Check_Bit_Word_Error"));
            return out;
        }
        if (QKWrite.Checked) {
            // The bounds are those of the kinds table further down, which has three entries; -1,
            // for nothing chosen, would read outside it.
            if (bit && (CB_QKBit_BtnType.Index < 0 || CB_QKBit_BtnType.Index > 2)) {
                out.Refusal = Fixed(QStringLiteral("Check_Input_Const_Error"));
                return out;
            }
            // Further down a word button that is not "constant" becomes an input button, so
            // another sub-kind has to be stopped here.
            if (word && subKind != QLatin1String("constant") && subKind != QLatin1String("input")) {
                out.Refusal = Fixed(QStringLiteral("Check_Input_Const_Error"));
                return out;
            }
            if (!bit && !word) {
                out.Refusal = Fixed(QStringLiteral("Check_Bit_Word_Error"));
                return out;
            }
        }
    }

    // A port list without a choice gives port 0 in the outcome, while HmiPort of an edited link
    // takes the index itself, -1 included.
    out.Port = quint8(ComboBoxHMICom.Index < 0 ? 0 : ComboBoxHMICom.Index);
    out.Station = quint8(*station);
    if (!NewLink) {
        GroupIndex = CBParamGup.Index;
        HmiPort = ComboBoxHMICom.Index;
        Station = out.Station;
        StoreChoices(nullptr, kind);
        // ProdIndex is written after StoreChoices, which still tests the stored position to tell
        // the product's parameters apart.
        ProdIndex = Conn_Prod.Index;
        return out;
    }

    TQuickKeyResult r;
    r.ProdIndex = Conn_Prod.Index;
    r.GroupIndex = CBParamGup.Index;
    r.ProdName = GetProdName(r.ProdIndex);
    r.ParamNo = p;
    r.ParamKey = SearchKey(p, prod);
    r.Kind = kind;
    r.SubKind = subKind;
    r.Port = out.Port;
    r.Station = out.Station;
    if (QKRead.Checked) {
        r.ReadMode = 1;
        if (bit) {
            r.ObjType = 3;
            r.ToolName = QStringLiteral("TbBit");
            r.ParamText = r.AddrText = LinkText(p, prod);
            r.Bit = r.ParamBit = ComboBox3.Index;
        } else {
            r.ObjType = 22;
            r.ToolName = QStringLiteral("TbVal");
            r.ParamText = r.AddrText = DisplayText(p, prod);
        }
    } else {
        r.ReadMode = 0;
        r.ObjType = 13;
        r.ToolName = QStringLiteral("TbBtn");
        r.ParamText = LinkText(p, prod);
        // Only the button has an address text made differently from its ParamText; the lamp and
        // the display use one text for both.
        r.AddrText = WriteEditText(p, prod);
        StoreChoices(&r, kind);
        r.Bit = ComboBox4.Index;
        if (bit) {
            // Maps the list item to the object's button kind: items 0 and 1 keep their number,
            // item 2 becomes 4.
            static const int kinds[] = {0, 1, 4};
            r.BtnKind = kinds[CB_QKBit_BtnType.Index];
        } else if (subKind == QLatin1String("constant")) {
            r.BtnKind = 8;
            // The constant is computed from the panels as they stand now, and its low 32 bits are
            // kept.
            r.Const = quint32(GetConstValue());
        } else {
            r.BtnKind = 7;
        }
    }
    // The page's object factory reads the text while the new object is made.
    ParamText = r.ParamText;
    out.NewObj = r;
    return out;
}
