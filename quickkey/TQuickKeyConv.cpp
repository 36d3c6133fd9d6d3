/*
 * Turns a parameter number as shown into a register address and back, and turns the choices on the
 * value panels into the constant to write. Below group 20 the number part is decimal in the text
 * and hexadecimal in the address; from group 20 up the digits are hexadecimal in both. Servo,
 * temperature and QMX-Y numbers take their own branches, by product name, position or both, ahead
 * of the general rule. GetConstValue is the entry for constants and hands servo products on to
 * ServoChoiceCode. Text that will not convert travels up as an empty optional.
 */
#include "quickkey/TQuickKeyConv.h"

namespace TQuickKeyConv {

namespace {
const QStringList& ServoNames()
{
    static const QStringList n{QStringLiteral("HYL-M7"), QStringLiteral("HYL-MX"), QStringLiteral("HYL-MW"),
                               QStringLiteral("HYL-M"), QStringLiteral("HYL-W")};
    return n;
}
const QStringList& TempNames()
{
    static const QStringList n{QStringLiteral("HQN"), QStringLiteral("HQP"), QStringLiteral("HQR"),
                               QStringLiteral("HQS"), QStringLiteral("HQK")};
    return n;
}
const QStringList& AcNames()
{
    static const QStringList n{QStringLiteral("QMX-WZ"), QStringLiteral("QMX-K"), QStringLiteral("QMX-J"),
                               QStringLiteral("QMX-Z"),  QStringLiteral("QMX-Y"), QStringLiteral("QMX-N"),
                               QStringLiteral("QMX-P5"), QStringLiteral("QMX-P7"), QStringLiteral("QMX-ZP"),
                               QStringLiteral("QMX-W"),  QStringLiteral("QMX-WP"), QStringLiteral("QMX-U")};
    return n;
}

// Whole-text numbers only: the digits must all convert.
std::optional<qint64> Dec(const QString& t)
{
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok, 10);
    if (!ok || t.trimmed().startsWith(u'+'))
        return std::nullopt;
    return v;
}
// Refuses either sign, as register digits are unsigned and toLongLong would accept one. Dec
// differs: it lets a minus through and refuses only a plus.
std::optional<qint64> Hex(const QString& t)
{
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok, 16);
    if (!ok || t.trimmed().startsWith(u'-') || t.trimmed().startsWith(u'+'))
        return std::nullopt;
    return v;
}
// The width is a minimum, not a cut: at width 2, 5 gives 05 and 300 gives 12C, so a number above
// 255 lengthens the address text.
QString HexUp(qint64 v, int width)
{
    return QString::number(v, 16).toUpper().rightJustified(width, u'0');
}
QString Dec2(qint64 v) { return QString::number(v).rightJustified(2, u'0'); }
QString Pad4(const QString& t) { return t.rightJustified(4, u'0'); }
qint64 Pow10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
// Takes the digit at index i. A text too short, or with another character there, counts as 0,
// which P265Code relies on for options without a choice.
int FirstDigit(const QString& t, int i) { return i < t.size() && t[i].isDigit() ? t[i].digitValue() : 0; }
}

bool IsServoName(const QString& prod) { return ServoNames().contains(prod); }
bool IsTempName(const QString& prod) { return TempNames().contains(prod); }
bool IsAcName(const QString& prod) { return AcNames().contains(prod); }
bool IsNamedProduct(const QString& prod) { return IsServoName(prod) || IsTempName(prod) || IsAcName(prod); }

QString SearchKey(const QString& paramNo, const QString& prodName)
{
    if (prodName.contains(QLatin1String("HYL")))
        return paramNo;
    QString k = paramNo;
    const int dash = k.indexOf(u'-');
    if (dash >= 0)
        k.remove(dash, 1);
    return k;
}

// Drops whatever stands third, dash or not, so the input must still have its dash: 0516 would come
// out as 056.
QString LessThird(const QString& paramNo)
{
    QString t = paramNo;
    if (t.size() >= 3)
        t.remove(2, 1);
    return t;
}

std::optional<QString> ParamNoToAddr(const QString& paramNo, int pos)
{
    const QString orig = paramNo;
    QString t = paramNo;
    if (pos != PosQmxY && !t.contains(u'P'))
        t = Pad4(t);
    QString group;
    qint64 n = 0;
    if (IsServoPos(pos)) {
        if (t.size() < 2)
            return std::nullopt;
        group = QStringLiteral("0") + t[1];
        const QString l = t.right(2);
        const auto hex = Hex(l);
        static const QString letters = QStringLiteral("ABCDEF");
        bool letter = false;
        for (QChar c : t)
            letter = letter || letters.contains(c);
        // Two plain decimal digits read as hexadecimal reach at most 153, so 191 and above means
        // letters are present. A capital A to F anywhere in the text also picks the hexadecimal
        // reading. Otherwise the pair is decimal: P2-48 reads 48, which is 30 in hexadecimal, and
        // gives H0230.
        const auto v = (hex && *hex >= 191) || letter ? hex : Dec(l);
        if (!v)
            return std::nullopt;
        n = *v;
        return QStringLiteral("H") + group + HexUp(n, 2);
    }
    if (IsTempPos(pos)) {
        if (t.contains(u'-'))
            t.remove(2, 1);
        return QStringLiteral("H") + t.left(2) + t.mid(2, 2);
    }
    if (t.contains(u'P')) {
        const int p = t.indexOf(u'P');
        const int dash = t.indexOf(u'-');
        std::optional<qint64> v;
        // With a dash, the digit after P is the group; without one the group is 00 and all that
        // follows P is one decimal number, so P157 gives 9D.
        if (dash >= 0) {
            group = QStringLiteral("0") + t.mid(p + 1, 1);
            v = Dec(t.mid(dash + 1));
        } else {
            group = QStringLiteral("00");
            v = Dec(t.mid(p + 1));
        }
        if (!v)
            return std::nullopt;
        return QStringLiteral("H") + group + HexUp(*v, 2);
    }
    // The group comes from the text before padding. The number is read from behind the dash, as
    // mid(3) skips two digits and one separator. 05-16 gives H510, because the group gets no
    // leading zero.
    const auto g = Dec(orig.left(2));
    const auto last = Hex(t.right(2));
    const QString r = t.mid(3);
    if (!g)
        return std::nullopt;
    std::optional<qint64> v;
    // From group 20 up, or when the last two digits read as 255, the number is taken as
    // hexadecimal: 20-1F gives H201F.
    if (*g < 20 && last && *last < 255) {
        group = QString::number(*g, 16).toUpper();
        v = Dec(r);
    } else {
        group = QString::number(*g);
        v = Hex(r);
    }
    if (!v)
        return std::nullopt;
    return QStringLiteral("H") + group + HexUp(*v, 2);
}

std::optional<QString> AddrToParamNo(const QString& addr, int pos)
{
    if (addr.isEmpty())
        return QString();
    const QString a = Pad4(addr);
    const QString h = a.left(2);
    const QString l = a.mid(2, 2);
    if (IsTempPos(pos))
        return h + l;
    const auto lv = Hex(l);
    if (!lv)
        return std::nullopt;
    if (pos == PosQmxY) {
        const auto hd = Dec(h);
        if (!hd)
            return std::nullopt;
        if (*hd < 20)
            return QStringLiteral("P") + QString::number(*lv);
    }
    if (IsServoPos(pos))
        return QStringLiteral("P") + a[1] + u'-' + Dec2(*lv);
    const auto hv = Hex(h);
    if (!hv)
        return std::nullopt;
    // High bytes from 20 hexadecimal keep their digits. Below that both bytes turn decimal, with
    // at least two digits each, so 0A10 gives 1016.
    if (*hv >= 0x20)
        return h + l;
    return Dec2(*hv) + Dec2(*lv);
}

std::optional<TParamKey> AddrToParamKey(const QString& objAddrText, int pos)
{
    TParamKey k;
    // The first character is dropped unread, so the text must come with its lead sign: $510
    // becomes 0510 and then 0516. Both bytes are checked before the family, so a temperature
    // address with bad digits is refused too.
    k.Addr = Pad4(objAddrText.mid(1));
    const auto gg = Hex(k.Addr.left(2));
    const auto nn = Hex(k.Addr.mid(2, 2));
    if (!gg || !nn)
        return std::nullopt;
    if (IsTempPos(pos))
        k.ParamNo = k.Addr;
    else if (IsServoPos(pos))
        k.ParamNo = QStringLiteral("P") + k.Addr[1] + u'-' + Dec2(*nn);
    else if (pos == PosQmxY && *gg < 0x14)
        k.ParamNo = QStringLiteral("P") + QString::number(*nn);
    else if (*gg < 0x20)
        k.ParamNo = Dec2(*gg) + Dec2(*nn);
    else
        k.ParamNo = k.Addr;
    return k;
}

std::optional<TLinkAddr> QKParamToAddr(const QString& text, const QString& prodName, int prodIndex)
{
    TLinkAddr r;
    r.EditText = text;
    QString t = text;
    QString g, m;
    if (IsServoName(prodName)) {
        const auto n = Dec(t.right(2));
        if (t.size() < 2 || !n)
            return std::nullopt;
        g = QStringLiteral("0") + t[1];
        m = HexUp(*n, 2);
    } else if ((prodName == QLatin1String("QMX-Y") || prodIndex == PosQmxY) && t.contains(u'P')) {
        const auto n = Dec(t.mid(t.indexOf(u'P') + 1));
        if (!n)
            return std::nullopt;
        g = QStringLiteral("00");
        m = HexUp(*n, 2);
    } else if (IsTempName(prodName) || IsTempPos(prodIndex)) {
        if (t.contains(u'-')) {
            t.remove(t.indexOf(u'-'), 1);
            r.EditText = t;
        }
        g = t.left(2);
        m = t.mid(2).rightJustified(2, u'0');
    } else {
        // This branch wants the number without a dash, as LessThird leaves it. 0516 gives 05 and
        // 10; from group 20 the digits are used as they stand, and a short 201 is padded to 2001.
        const auto grp = Dec(t.left(2));
        if (!grp)
            return std::nullopt;
        if (*grp >= 20) {
            g = t.left(2);
            m = t.mid(2).rightJustified(2, u'0');
        } else {
            const auto n = Dec(t.mid(2));
            if (!n)
                return std::nullopt;
            g = HexUp(*grp, 2);
            m = HexUp(*n, 2);
        }
    }
    const auto v = Hex(g + m);
    // A number above 255 widens the joined digits, which can then exceed 32 bits; the bound keeps
    // the cast below from cutting the value.
    if (!v || *v > 0xFFFFFFFFLL)
        return std::nullopt;
    r.Addr = quint32(*v);
    return r;
}

// Temperature, servo and QMX-Y P numbers pass untouched, so P2-48 keeps its dash here while
// DisplayText makes it P248. In WriteEditText servo numbers fall to LessThird and lose the dash as
// well.
QString LinkText(const QString& paramNo, const QString& prodName)
{
    if (IsTempName(prodName) || (prodName == QLatin1String("QMX-Y") && paramNo.contains(u'P')) ||
        IsServoName(prodName))
        return paramNo;
    return LessThird(paramNo);
}

QString DisplayText(const QString& paramNo, const QString& prodName)
{
    if (IsTempName(prodName) || (prodName == QLatin1String("QMX-Y") && paramNo.contains(u'P')) ||
        IsServoName(prodName)) {
        QString t = paramNo;
        const int dash = t.indexOf(u'-');
        if (dash >= 0)
            t.remove(dash, 1);
        return t;
    }
    return LessThird(paramNo);
}

QString WriteEditText(const QString& paramNo, const QString& prodName)
{
    if (IsTempName(prodName) || (prodName == QLatin1String("QMX-Y") && paramNo.contains(u'P')))
        return paramNo;
    return LessThird(paramNo);
}

QString ShownParamNo(const QString& paramText, const QString& prodName, int prodIndex)
{
    if (IsTempName(prodName) || IsTempPos(prodIndex) ||
        ((prodName == QLatin1String("QMX-Y") || prodIndex == PosQmxY) && paramText.contains(u'P')) ||
        paramText.contains(u'-'))
        return paramText;
    return paramText.left(2) + u'-' + paramText.mid(2, 2);
}

std::optional<TRangeRefusal> ServoRangeCheck(const QString& paramNo, qint64 x, int yIndex)
{
    const QString other = QStringLiteral("X=1~125(Y=0), X=20~2500(Y=1)");
    if (paramNo == QLatin1String("P2-48")) {
        if (x < 0 || x > 312)
            return TRangeRefusal{QStringLiteral("X=0~312"), QStringLiteral("Error")};
        return std::nullopt;
    }
    if (yIndex == 0 && (x < 1 || x > 125))
        return TRangeRefusal{other, QStringLiteral("Error")};
    if (yIndex == 1 && (x < 20 || x > 2500))
        return TRangeRefusal{other, QStringLiteral("Warnin")};
    return std::nullopt;
}

bool IsBitPairParam(const QString& paramNo, const QString& prod, int prodIndex)
{
    if (paramNo == QLatin1String("20-00"))
        return true;
    return paramNo == QLatin1String("09-06") &&
           (prod == QLatin1String("QMX-J") || prod == QLatin1String("QMX-U") || prodIndex == PosQmxJ ||
            prodIndex == PosQmxU);
}

bool IsBitToggleParam(const QString& paramNo, const QString& prod, int prodIndex)
{
    if (paramNo == QLatin1String("05-16"))
        return prod == QLatin1String("QMX-K") || prod == QLatin1String("QMX-J") || prod == QLatin1String("QMX-U") ||
               prodIndex == PosQmxK || prodIndex == PosQmxJ || prodIndex == PosQmxU;
    if (paramNo == QLatin1String("05-08"))
        return prod == QLatin1String("QMX-N") || prodIndex == PosQmxN;
    return false;
}

// Puts the option in front of the typed number as leading decimal digits; numberDigits counts what
// was typed, leading zeros included. For P1-46 two, three and four digits share the weight 10000:
// option 1 gives 10050 for 50 and 12500 for 2500. P2-48 leaves one more place: option 1 with 312
// gives 10312, where other parameters give 1312.
qint64 ServoNumberCode(const QString& paramNo, qint64 number, int numberDigits, int option)
{
    const qint64 k = option;
    if (paramNo == QLatin1String("P1-46"))
        return numberDigits == 2 || numberDigits == 3 ? k * 10000 + number : k * Pow10(numberDigits) + number;
    if (paramNo == QLatin1String("P2-48"))
        return k * Pow10(numberDigits + 1) + number;
    return k * Pow10(numberDigits) + number;
}

// Each index takes one decimal place, which is too little for X from 10 up. For P1-01, Y and Z
// then move one place left: X 11, Y 1 and Z 1 give 1111.
qint64 ServoXyzCode(const QString& paramNo, int x, int y, int z)
{
    if (paramNo == QLatin1String("P1-01") && x >= 10)
        return qint64(z) * 1000 + qint64(y) * 100 + x;
    return qint64(z) * 100 + qint64(y) * 10 + x;
}

// Each digit lands on its own bit: X on 1 and 0, Y on 5 to 2, Z on 6, W on 10. Texts 01, 1000, 1
// and 0 give 1 + 32 + 64 = 97. A missing list entry reads as empty text and adds 0.
qint64 P265Code(const QStringList& texts)
{
    const QString x = texts.value(0), y = texts.value(1), z = texts.value(2), w = texts.value(3);
    return qint64(FirstDigit(w, 0)) * 1024 + FirstDigit(z, 0) * 64 + FirstDigit(y, 0) * 32 + FirstDigit(y, 1) * 16 +
           FirstDigit(y, 2) * 8 + FirstDigit(y, 3) * 4 + FirstDigit(x, 0) * 2 + FirstDigit(x, 1);
}

int TempOptionCode(int item)
{
    switch (item) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 11;
    case 3: return 111;
    default: return -1;
    }
}

namespace {
// The number panel's number and its digit count.
std::optional<std::pair<qint64, int>> PanelNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    // Twelve digits bound the powers of ten: ServoNumberCode raises to 13 at most, which stays
    // inside qint64 for small option indexes.
    if (t.size() > 12)
        return std::nullopt;
    return std::pair<qint64, int>{t.toLongLong(), int(t.size())};
}
bool NumberParam(const QString& p) { return p == QLatin1String("P1-46") || p == QLatin1String("P2-48"); }
bool WideXyParam(const QString& p)
{
    if (!p.startsWith(QLatin1String("P2-")))
        return false;
    bool ok = false;
    const int n = p.mid(3).toInt(&ok);
    return ok && n >= 10 && n <= 22;
}
}

// The first visible panel in this order decides, and its list indexes serve directly as digits of
// the code, so the lists of that panel need a choice beforehand.
std::optional<qint64> ServoChoiceCode(const TValueChoices& c)
{
    if (c.Box3)
        return c.Opt1;
    if (c.Box9 || c.Box10) {
        if (NumberParam(c.ParamNo)) {
            const auto n = PanelNumber(c.Number);
            if (!n)
                return std::nullopt;
            return ServoNumberCode(c.ParamNo, n->first, n->second, c.Y11);
        }
        // For P2-10 to P2-22 X gets two decimal places: X 14 with Y 1 gives 114, elsewhere 24.
        return WideXyParam(c.ParamNo) ? qint64(c.Y10) * 100 + c.X9 : qint64(c.Y10) * 10 + c.X9;
    }
    if (c.Box6)
        return ServoXyzCode(c.ParamNo, c.X6, c.Y7, c.Z8);
    if (c.Box1) {
        if (c.ParamNo == QLatin1String("P2-65"))
            return P265Code(c.Texts1);
        return qint64(c.W5) * 1000 + qint64(c.Z4) * 100 + qint64(c.Y3) * 10 + c.X2;
    }
    return std::nullopt;
}

std::optional<qint64> GetConstValue(const TValueChoices& c)
{
    // The two indexes sit four bits apart: 1 in the first and 2 in the second give 33. Only the
    // product name counts here, as no position is passed.
    if (IsBitPairParam(c.ParamNo, c.Prod))
        return qint64(16) * c.Combo2 + c.Combo1;
    if (IsBitToggleParam(c.ParamNo, c.Prod, c.ProdIndex)) {
        const auto v = Hex(c.HexValue.mid(1));
        return v ? *v : 0;
    }
    // The tree shows a controller's register with a dash (10-2C); its key has none.
    if (SearchKey(c.ParamNo, c.Prod) == QLatin1String("102C") &&
        (c.Prod == QLatin1String("HQS") || c.Prod == QLatin1String("HQP")))
        return TempOptionCode(c.Opt1);
    if (!IsServoName(c.Prod))
        return c.Opt1;
    return ServoChoiceCode(c);
}

// The text has 17 characters, with bit k at index 16 - k; ShowBitCells depends on that layout.
QString BinText(quint16 v) { return QStringLiteral("B") + QString::number(v, 2).rightJustified(16, u'0'); }
QString HexText(quint16 v) { return QStringLiteral("H") + HexUp(v, 2); }
}
