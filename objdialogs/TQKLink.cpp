/*
 * Converts a drive parameter link between the object's stored number and value, the picker's
 * choices and the raw register text. ReadLink sets the product and parameter text of a stored
 * link, and DecodeBtnValue relies on both to split the value. A Preset function copies the link
 * into a TQKPick, EditFromDialog runs the picker on it, and the matching Take function brings the
 * answers back. Product families, found by name or list position, decide the number format.
 */
#include "objdialogs/TQKLink.h"

#include "quickkey/QKFlags.h"

#include <QStringList>

namespace QKLink {

namespace {
struct TFamilyRow {
    TFamily Family;
    QStringList Names;
    int From, To;   // fixed positions in the product list
};

// Other has no row, so it gives a null pointer and Is answers false for it.
const TFamilyRow* Row(TFamily f)
{
    static const TFamilyRow rows[] = {
        {DriveK, {QStringLiteral("QMX-K")}, 1, 1},
        {DriveJ, {QStringLiteral("QMX-J")}, 2, 2},
        {DriveY, {QStringLiteral("QMX-Y")}, 4, 4},
        {DriveN, {QStringLiteral("QMX-N")}, 5, 5},
        {DriveU, {QStringLiteral("QMX-U")}, 10, 10},
        {Servo,
         {QStringLiteral("HYL-M7"), QStringLiteral("HYL-MX"), QStringLiteral("HYL-MW"), QStringLiteral("HYL-M"),
          QStringLiteral("HYL-W")},
         11, 14},
        {TempCtl,
         {QStringLiteral("HQN"), QStringLiteral("HQP"), QStringLiteral("HQR"), QStringLiteral("HQS"),
          QStringLiteral("HQK")},
         15, 19},
    };
    for (const TFamilyRow& r : rows)
        if (r.Family == f)
            return &r;
    return nullptr;
}

// A decimal number of the whole text; none when it is not one.
std::optional<int> Dec(const QString& t)
{
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // toInt would accept a sign, so this test is what refuses a text such as "-6".
    if (!ok || t.isEmpty() || t.startsWith(u'+') || t.startsWith(u'-'))
        return std::nullopt;
    return v;
}

// Pads with zeros but never cuts: 5 in two digits is "05", while 0x510 stays "510".
QString Hex(int v, int digits) { return QString::number(v, 16).toUpper().rightJustified(digits, u'0'); }

bool Param(const QString& p, const char* a) { return p == QLatin1String(a); }

// "20-00", or "09-06" of the drives J and U: two two-bit fields.
bool BitPairs(const QString& stored, const QString& name, int index)
{
    return Param(stored, "2000")
           || (Param(stored, "0906") && (Is(DriveJ, name, index) || Is(DriveU, name, index)));
}

// "05-16" of the drives K, J and U, "05-08" of N: sixteen bit toggles.
bool BitToggles(const QString& stored, const QString& name, int index)
{
    return (Param(stored, "0516") && (Is(DriveK, name, index) || Is(DriveJ, name, index) || Is(DriveU, name, index)))
           || (Param(stored, "0508") && Is(DriveN, name, index));
}

// The option list of "102C" of the controllers HQP and HQS holds the codes 0, 1, 11, 111.
bool CodedOptions(const QString& stored, const QString& name, int index)
{
    return Param(stored, "102C")
           && (name == QLatin1String("HQP") || name == QLatin1String("HQS") || index == 16 || index == 18);
}

// Turns a code into its list position: 0 and 1 are their own positions, 11 is item 2 and 111 is
// item 3.
int CodeToItem(int code)
{
    switch (code) {
    case 11: return 2;
    case 111: return 3;
    default: return code;
    }
}

// Servo parameters "P2-10" to "P2-22" hold their two options as Y x 100 + X.
bool ServoHundreds(const QString& p)
{
    if (p.size() != 5 || !p.startsWith(QLatin1String("P2-")))
        return false;
    const auto n = Dec(p.mid(3));
    return n && *n >= 10 && *n <= 22;
}
}

TQKRoutines& Routines()
{
    static TQKRoutines r;
    return r;
}

bool EditFromDialog(TQKPick& pick)
{
    const TQKRoutines& r = Routines();
    if (!r.EditLink)
        return false;
    QKFromToolBtn = 0;
    QKFromObjDlg = 1;
    return r.EditLink(pick);
}

bool Is(TFamily f, const QString& name, int index)
{
    const TFamilyRow* r = Row(f);
    // Either match is enough, so a name and a position that disagree can fit two families; the
    // order of a caller's tests then decides.
    return r && (r->Names.contains(name) || (index >= r->From && index <= r->To));
}

bool IsServo(const QString& name, int index) { return Is(Servo, name, index); }
bool IsTemp(const QString& name, int index) { return Is(TempCtl, name, index); }

bool BitKind(int btnKind) { return btnKind == 0 || btnKind == 1 || btnKind == 4; }

int ParamGroup(const QString& paramNo, int prodIndex, int old)
{
    if (prodIndex >= 15 && prodIndex <= 19)
        return 0;
    if (prodIndex == 4) {
        const qsizetype p = paramNo.indexOf(u'P');
        if (p < 0)
            return 0;
        // Groups of 26: P25 is in group 1, P26 in group 2 and P155 in group 6; above 155 the old
        // group stays.
        const auto n = Dec(paramNo.mid(p + 1));
        if (!n || *n > 155)
            return old;
        return *n / 26 + 1;
    }
    if (prodIndex >= 11 && prodIndex <= 14) {
        const qsizetype p = paramNo.indexOf(u'P'), d = paramNo.indexOf(u'-');
        // The number between P and the dash counts from zero, so "P2-48" gives group 3.
        const auto n = p >= 0 && d > p ? Dec(paramNo.mid(p + 1, d - p - 1)) : std::nullopt;
        return n ? *n + 1 : old;
    }
    const auto n = Dec(paramNo.left(2));
    if (!n)
        return old;
    // "0516" gives 5 + 1 = 6; a leading number of 20 or more falls to group 0.
    return *n < 20 ? *n + 1 : 0;
}

void ReadLink(TQKLink& l, qint32 addr, int prodIndex, quint8 readMode)
{
    const TQKRoutines& r = Routines();
    l.QKReadMode = readMode;
    l.QKProdIndex = prodIndex;
    l.QKProdName = r.GetProdName ? r.GetProdName(prodIndex) : QString();
    QString p = Hex(int(quint32(addr) & 0xFFFF), 2);
    if (r.AddrToParamNo)
        p = r.AddrToParamNo(p, prodIndex);
    // Other products use at least four characters, so "06" becomes "0006"; a longer text such as
    // "P2-48" is unchanged.
    if (prodIndex != 4)
        p = p.rightJustified(4, u'0');
    l.QKParamText = p;
    l.QKGroupIndex = ParamGroup(p, prodIndex, l.QKGroupIndex);
    // The fixed rule has already run as the fallback; a group from GroupOf replaces its result.
    if (r.GroupOf)
        if (const auto g = r.GroupOf(prodIndex, p))
            l.QKGroupIndex = *g;
}

// Fills the fields that fit the parameter and button kind; the others keep their old content.
void DecodeBtnValue(TQKLink& l, int kind, qint32 value, quint8 wrBit)
{
    const QString& p = l.QKParamText;
    const QString& name = l.QKProdName;
    const int idx = l.QKProdIndex;
    // Tested before the button kind, so a bit button on such a parameter decodes as pairs too:
    // 0x21 gives choices 1 and 2.
    if (BitPairs(p, name, idx)) {
        l.QKChoice[0] = value & 0x03;
        l.QKChoice[1] = (value >> 4) & 0x03;
        return;
    }
    if (!IsServo(name, idx)) {
        if (l.QKReadMode || !BitKind(kind)) {
            if (BitToggles(p, name, idx))
                l.QKHexValueText = QStringLiteral("H") + Hex(int(quint32(value) & 0xFFFF), 2);
            else
                l.QKConstCode = value;
        } else {
            // Kind 4 is the remaining bit kind here and becomes type 2. The mask below turns a
            // stored 0xF5 into bit 5.
            l.QKBitBtnType = kind == 0 ? 0 : (kind == 1 ? 1 : 2);
            l.QKWriteBit = wrBit & 0x0F;
            l.QKBit = l.QKWriteBit;
        }
        return;
    }
    // Servo options are decimal digits of the value; taken by arithmetic, so a short value
    // reads as leading zeros.
    const quint32 v = quint32(value);
    // This test must precede the one for v < 10, so that the value 3 fills the choices with 3 and
    // 0. 1203 gives 3 and 12.
    if (ServoHundreds(p)) {
        l.QKChoice[0] = int(v % 100);
        l.QKChoice[1] = int(v / 100);
        return;
    }
    if (v < 10) {
        l.QKConstCode = value;
        return;
    }
    if (Param(p, "P1-46") || Param(p, "P2-48")) {
        // The first digit of the value (at least four digits) is the option, the rest X.
        quint32 scale = 1000;
        // 12345 raises scale to 10000 and splits into option 1 and rest 2345; 250 keeps 1000 and
        // gives 0 and 250. The scale cannot overflow, as a 32-bit value needs at most 1000000000.
        while (v / scale >= 10)
            scale *= 10;
        l.QKChoice[0] = int(v % scale);
        l.QKChoice[1] = int(v / scale);
    } else if (Param(p, "P2-65")) {
        // Packed bits: 0x449 gives 1 from bits 0-1, 2 from bits 2-5, 1 from bit 6 and 1 from bit
        // 10.
        l.QKChoice[0] = int(v & 0x03);
        l.QKChoice[1] = int((v >> 2) & 0x0F);
        l.QKChoice[2] = int((v >> 6) & 0x01);
        l.QKChoice[3] = int((v >> 10) & 0x01);
    } else {
        // 1234 gives 4, 3, 2, 1, lowest digit first; digits above the thousands are dropped.
        l.QKChoice[0] = int(v % 10);
        l.QKChoice[1] = int(v / 10 % 10);
        l.QKChoice[2] = int(v / 100 % 10);
        l.QKChoice[3] = int(v / 1000 % 10);
    }
}

QString StoredParamText(const QString& addrTxt, const QString& name, int index)
{
    if (IsTemp(name, index) || IsServo(name, index) || (Is(DriveY, name, index) && addrTxt.contains(u'P')))
        return addrTxt;
    // The third character is cut by position, so the text must be in its dashed form: "05-16"
    // becomes "0516".
    QString t = addrTxt;
    if (t.size() >= 3)
        t.remove(2, 1);
    return t;
}

std::optional<QString> RegisterText(const QString& addrTxt, const QString& name, int index)
{
    const QString t = addrTxt.trimmed();
    if (IsServo(name, index)) {
        // "P" group "-" number: the group digit, then the number as two hexadecimal digits.
        const auto n = t.size() >= 5 ? Dec(t.right(2)) : std::nullopt;
        // "P2-48" has group digit 2 and number 48 = 0x30, which gives "$0230".
        if (t.size() < 2 || !n || !t[1].isDigit() || *n > 255)
            return std::nullopt;
        return QStringLiteral("$0") + t[1] + Hex(*n, 2);
    }
    if (Is(DriveY, name, index) && t.contains(u'P')) {
        // The number after P is decimal: "P157" gives "$9D".
        const auto n = Dec(t.mid(t.indexOf(u'P') + 1));
        if (!n || *n > 255)
            return std::nullopt;
        return QStringLiteral("$") + Hex(*n, 2);
    }
    if (IsTemp(name, index)) {
        QString r = t;
        if (const qsizetype d = r.indexOf(u'-'); d >= 0)
            r.remove(d, 1);
        bool ok = false;
        r.toUInt(&ok, 16);
        // Three digits are allowed because the last part is padded: "10-2" gives "$1002".
        if (!ok || r.size() < 3 || r.size() > 4)
            return std::nullopt;
        return QStringLiteral("$") + r.left(2).toUpper() + r.mid(2).toUpper().rightJustified(2, u'0');
    }
    // An AC drive: "GG-NN" (or "GGNN"). Groups below 20 are decimal numbers of group and
    // parameter; from group 20 on the number part is already the register's low byte.
    const auto g = Dec(t.left(2));
    const QString rest = t.mid(t.size() > 2 && t[2] == u'-' ? 3 : 2);
    if (!g || rest.isEmpty() || rest.size() > 2)
        return std::nullopt;
    // The group digits are copied as text, so "20-0A" gives "$200A" without converting the 20.
    if (*g >= 20) {
        bool ok = false;
        rest.toUInt(&ok, 16);
        if (!ok || *g > 255)
            return std::nullopt;
        return QStringLiteral("$") + QString::number(*g) + rest.toUpper().rightJustified(2, u'0');
    }
    const auto n = Dec(rest);
    if (!n || *n > 255)
        return std::nullopt;
    // "05-16" gives "$510" and "10-05" gives "$A05".
    return QStringLiteral("$") + Hex(*g, 1) + Hex(*n, 2);
}

quint8 StoredBit(int bit) { return bit >= 0 && bit <= 15 ? quint8(0xF0 + bit) : quint8(bit & 0xFF); }

int ShownBit(quint8 stored, bool bitKind)
{
    if (bitKind && (stored >= 0xF0 || stored <= 15))
        return stored & 0x0F;
    return stored;
}

void BtnPreset(const TQKLink& l, int btnKind, TQKPick& p)
{
    const QString& name = l.QKProdName;
    const int idx = l.QKProdIndex;
    p.ReadMode = l.QKReadMode;
    p.ProdIndex = idx;
    p.GroupIndex = l.QKGroupIndex;
    p.ParamText = l.QKParamText;
    p.WriteBitIndex = l.QKBit;
    // The value rules test the number without its dash ("09-06" is "0906").
    QString s = l.QKParamText;
    if (const qsizetype d = s.indexOf(u'-'); d >= 0)
        s.remove(d, 1);
    if (BitPairs(s, name, idx)) {
        p.Choice[0] = l.QKChoice[0];
        p.Choice[1] = l.QKChoice[1];
    } else if (l.QKReadMode || !BitKind(btnKind)) {
        if (BitToggles(s, name, idx)) {
            p.HexValueText = l.QKHexValueText;
        } else if (CodedOptions(s, name, idx)) {
            p.OptionIndex = CodeToItem(l.QKConstCode);
        } else {
            p.OptionIndex = l.QKConstCode;
            if (IsServo(name, idx))
                p.Choice = l.QKChoice;
        }
    } else {
        p.BtnKindIndex = l.QKBitBtnType;
        // Replaces the QKBit preset from above with the button's own write bit.
        p.WriteBitIndex = l.QKWriteBit;
    }
}

namespace {
// What every linked dialog takes back: the product, group, read flag and stored number.
bool TakeCommon(TQKLink& l, const TQKPick& p, QString& devText)
{
    // Conversion comes first: a number without a register returns before the link or devText
    // changes.
    const auto reg = RegisterText(p.AddrTxt, l.QKProdName, p.ProdIndex);
    if (!reg)
        return false;
    l.QKReadMode = p.ReadMode;
    l.QKProdIndex = p.ProdIndex;
    l.QKGroupIndex = p.GroupIndex;
    if (!p.ProdName.isEmpty())
        l.QKProdName = p.ProdName;
    // Uses the product name and position just taken, so it has to follow those assignments.
    l.QKParamText = StoredParamText(p.AddrTxt, l.QKProdName, l.QKProdIndex);
    devText = *reg;
    return true;
}
}

bool BtnTake(TQKLink& l, int btnKind, const TQKPick& p, QString& devText, std::optional<qint32>& value)
{
    // TakeCommon must run first, since the tests below read the new product, parameter text and
    // read flag. When it fails, value keeps the caller's content.
    if (!TakeCommon(l, p, devText))
        return false;
    const QString& s = l.QKParamText;
    const QString& name = l.QKProdName;
    const int idx = l.QKProdIndex;
    value.reset();
    if (BitKind(btnKind) && !l.QKReadMode) {
        // A bit button takes its kind and bit back whatever the parameter.
        l.QKBitBtnType = p.BtnKindIndex;
        l.QKWriteBit = p.WriteBitIndex;
        l.QKBit = p.WriteBitIndex;
    }
    if (BitPairs(s, name, idx)) {
        l.QKChoice[0] = p.Choice[0];
        l.QKChoice[1] = p.Choice[1];
        value = p.ConstValue;
    } else if (BitToggles(s, name, idx)) {
        l.QKHexValueText = p.HexValueText;
        value = p.ConstValue;
    } else if (IsServo(name, idx)) {
        // DecodeBtnValue puts a servo value into either the choices or QKConstCode, so both are
        // taken back; the constant comes from the picker.
        l.QKChoice = p.Choice;
        l.QKConstCode = p.OptionIndex;
        value = p.ConstValue;
    } else {
        l.QKConstCode = p.OptionIndex;
        value = p.OptionIndex;
    }
    return true;
}

void LampPreset(const TQKLink& l, TQKPick& p)
{
    p.ReadMode = l.QKReadMode;
    p.ProdIndex = l.QKProdIndex;
    p.GroupIndex = l.QKGroupIndex;
    p.ParamText = l.QKParamText;
    p.ReadBitIndex = l.QKBit;
}

bool LampTake(TQKLink& l, const TQKPick& p, QString& devText)
{
    if (!TakeCommon(l, p, devText))
        return false;
    l.QKBit = p.ReadBitIndex;
    l.QKParamBit = p.ReadBitIndex;
    return true;
}

void ValPreset(const TQKLink& l, TQKPick& p)
{
    p.ReadMode = l.QKReadMode;
    p.ProdIndex = l.QKProdIndex;
    p.GroupIndex = l.QKGroupIndex;
    p.ParamText = l.QKParamText;
}

// No bit or constant is taken back here, so the common part is enough.
bool ValTake(TQKLink& l, const TQKPick& p, QString& devText) { return TakeCommon(l, p, devText); }

}
