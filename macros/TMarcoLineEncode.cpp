// The line encoders of TMarcoLine: one checked text line into its TMarcoData element.
#include "macros/TMarcoLine.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"

namespace {
// Turns one line of macro text into a TMarcoData element and, on request, into code bytes.
// LineToData strips the type suffix, cuts the line into words, and lets GroupOf choose the encoder
// that fills the operands; it then derives the memory flags and the length. TConv carries the
// device model and the unstripped line to the encoders, because the operand kinds depend on the
// suffix. The encoders leave fields they do not need untouched, so the element must be reset
// before it comes in.
enum TGroup { Control, Arith, Move, Bit, Compare, Mask };

// The order of the tests matters: the arithmetic range has the moves cut out of it, and IF or
// ELSEIF counts as Compare only without "&&". What is left over, unknown words included, ends up
// as Mask.
TGroup GroupOf(int i, const QString& line)
{
    if (i == TMarcoLine::WNop || i == TMarcoLine::WElse || i == TMarcoLine::WEndIf || i == TMarcoLine::WEnd)
        return Control;
    if (i >= 1 && i <= TMarcoLine::WXor && i != TMarcoLine::WMov && i != TMarcoLine::WBMov)
        return Arith;
    if (i == TMarcoLine::WMov || i == TMarcoLine::WBMov || i == TMarcoLine::WNot)
        return Move;
    if (i == TMarcoLine::WSetB || i == TMarcoLine::WClrB)
        return Bit;
    if ((i == TMarcoLine::WIf || i == TMarcoLine::WElseIf) && !line.contains(QLatin1String("&&")))
        return Compare;
    return Mask;
}

// The low 32 bits of a decimal text of any length; never fails.
qint32 Low32(const QString& digits)
{
    quint32 v = 0;
    // Wraps modulo 2^32: "4294967295" becomes -1 and "4294967296" becomes 0. Characters are not
    // checked here, so callers test with IsDecTxt first.
    for (QChar c : digits)
        v = v * 10u + quint32(c.unicode() - u'0');
    return qint32(v);
}

void RemoveFirst(QString& t, QChar c)
{
    const qsizetype at = t.indexOf(c);
    if (at >= 0)
        t.remove(at, 1);
}


// "(1#2%)D10" gives "D10"; a word without a closing bracket is returned whole.
QString AfterParen(const QString& word)
{
    const qsizetype close = word.indexOf(u')');
    return close < 0 ? word : word.mid(close + 1);
}

bool Prefixed(const QString& word)
{
    return word.contains(u'#') && word.contains(u'%');
}

// One operand's conversions on the compile's device model.
struct TConv {
    const TDeviceInfo& Dev;
    const QString& Raw;   // the line as written: its suffix gives the kinds

    qint32 Addr(const QString& text, int kind, bool panel, bool check, int bit = 0) const
    {
        return Dev.DevTxtToAddr(text, kind, panel, check, bit);
    }
    quint8 Bit(const QString& text, bool panel) const { return Dev.GetDevBit(text, true, panel); }
    // A constant or, for any other word, an address of the given form.
    void Operand(const QString& w, quint8& kind, qint32& value, int addrKind, bool panel) const
    {
        // The kind comes from the raw line, since the working line has already lost a suffix such
        // as "(DW)".
        kind = TMarcoLine::OperandKind(Raw, w);
        value = IsDecTxt(w) ? Low32(w) : Addr(w, addrKind, panel, true);
    }
};

// Fills the first two operands of MOV, BMOV and NOT in one loop, and the third for BMOV. Each
// operand is a constant, a PLC address or, when it contains "@", a panel address.
void EncodeMove(const QStringList& w, int i, TMarcoData& el, const TConv& cv)
{
    struct TSlot {
        quint8& Kind;
        qint32& Value;
        quint8& Bit;
        QString& Port;
        QString& Station;
    };
    // The slots are references into the element, so writing to a slot writes to el.
    TSlot ops[2] = {{el.Kind1, el.Value1, el.Bit1, el.Port1, el.Station1},
                      {el.Kind2, el.Value2, el.Bit2, el.Port2, el.Station2}};
    for (int k = 0; k < 2; ++k) {
        const QString& word = w[k + 1];
        const QString s = AfterParen(word);
        const bool pre = Prefixed(word);
        TSlot& o = ops[k];
        if (!s.contains(u'@')) {
            // Digits behind a station prefix are an address, not a constant: "100" is the number,
            // "(1#2%)100" a place in the PLC.
            if (IsDecTxt(s) && !pre) {
                o.Kind = TMarcoLine::OperandKind(cv.Raw, s);
                o.Value = Low32(s);
            } else {
                o.Kind = pre ? TMarcoLine::PrefixedOperandKind(cv.Raw, s) : TMarcoLine::OperandKind(cv.Raw, s);
                const bool check = !s.contains(u'$');
                // The bit has to be known before the next line, which passes it to the address
                // conversion. A word with "$" is neither checked nor searched for a bit.
                o.Bit = check ? cv.Bit(s, false) : 0;
                o.Value = cv.Addr(s, 1, false, check, o.Bit);
            }
        } else {
            o.Kind = TMarcoLine::OperandKind(cv.Raw, s);
            o.Value = cv.Addr(s, 1, true, true);
        }
        if (pre && (k == 0 || !s.contains(u'@')))
            TMarcoLine::PrefixParts(word, o.Port, o.Station);
    }
    if (i == TMarcoLine::WBMov) {
        const QString s = AfterParen(w[3]);
        if (!s.contains(u'@') && IsDecTxt(s)) {
            el.Kind3 = TMarcoLine::OperandKind(cv.Raw, s);
            el.Value3 = Low32(s);
        } else {
            el.Kind3 = TMarcoLine::OperandKind(cv.Raw, s);
            el.Value3 = cv.Addr(s, 1, s.contains(u'@'), true);
        }
    }
}

// Bit lines have fixed kinds, 0xC2 for a PLC bit and 0xC1 for a panel bit, whatever suffix was
// written.
void EncodeBit(const QStringList& w, TMarcoData& el, const TConv& cv)
{
    const QString& word = w[1];
    QString s = word;
    if (Prefixed(word)) {
        TMarcoLine::PrefixParts(word, el.Port1, el.Station1);
        s = AfterParen(word);
    }
    if (!s.contains(u'@')) {
        el.Kind1 = 0xC2;
        const bool check = !s.contains(u'$');
        const quint8 bit = check ? cv.Bit(s, false) : 0;
        el.Bit1 = bit;
        el.Value1 = cv.Addr(s, 0, false, check, bit);
        // Bit1 keeps the bit as the device model gave it, BitCode the code stored for it; no bit
        // means code 0 without a lookup.
        el.BitCode = bit == 0 ? 0 : TMarcoLine::BitCodeOf(bit);
    } else {
        el.Kind1 = 0xC1;
        el.Value1 = cv.Addr(s, 0, true, true);
    }
}

// Takes the line by value because the brackets are cut out before the words are counted.
void EncodeCompare(QString line, TMarcoData& el, const TConv& cv)
{
    RemoveFirst(line, u'(');
    RemoveFirst(line, u')');
    const QString w1 = TMarcoLine::GetWord(1, line);
    const QString w2 = TMarcoLine::GetWord(2, line);
    const QString w3 = TMarcoLine::GetWord(3, line);
    el.Kind1 = TMarcoLine::OperandKind(cv.Raw, w1);
    if (!w1.contains(u'@'))
        el.Value1 = IsDecTxt(w1) ? Low32(w1) : cv.Addr(w1, 1, false, true);
    else
        el.Value1 = cv.Addr(w1, w1.contains(QLatin1String("@V")) ? 1 : 0, true, true);
    if (TMarcoLine::IsCondOperator(w2))
        el.CondOp1 = TMarcoLine::CondOpCode(w2);
    // A zero here makes the decoder choose the plain form without brackets.
    el.CondOp2 = 0;
    // ON and OFF set only the value and leave Kind2 as it came in; the decoder recognises the case
    // by the "@B" in the first operand.
    if (w3 == QLatin1String("ON"))
        el.Value2 = 1;
    else if (w3 == QLatin1String("OFF"))
        el.Value2 = 0;
    else
        cv.Operand(w3, el.Kind2, el.Value2, 1, w3.contains(u'@'));
}

// Without its brackets, "IF (a && b) == 1" is six words: the operators are words 2 and 4, the
// result is word 5. The first operand is converted as a panel address.
void EncodeMask(QString line, TMarcoData& el, const TConv& cv)
{
    RemoveFirst(line, u'(');
    RemoveFirst(line, u')');
    TMarcoLine::SpreadMaskResult(line);
    QString w[6];
    for (int k = 0; k < 6; ++k)
        w[k] = TMarcoLine::GetWord(k, line);
    el.Kind1 = TMarcoLine::OperandKind(cv.Raw, w[1]);
    el.Value1 = cv.Addr(w[1], 1, true, true);
    if (TMarcoLine::IsCondOperator(w[2]))
        el.CondOp1 = TMarcoLine::CondOpCode(w[2]);
    cv.Operand(w[3], el.Kind2, el.Value2, 1, w[3].contains(u'@'));
    if (TMarcoLine::IsCondOperator(w[4]))
        el.CondOp2 = TMarcoLine::CondOpCode(w[4]);
    // A result other than 1 or 0 leaves Value3 as it was.
    if (w[5] == QLatin1String("1"))
        el.Value3 = 1;
    else if (w[5] == QLatin1String("0"))
        el.Value3 = 0;
}
}

// Returns the body length, or 0 when the line is blank or there is no device model; in that case
// el is not changed.
int TMarcoLine::LineToData(const QString& rawLine, TMarcoData& el, const TMacroCtx& ctx)
{
    TMarcoLine scan;
    scan.CheckDevInfo = ctx.Dev;
    const QString line = scan.StripSuffix(rawLine).trimmed();
    if (line.isEmpty() || !ctx.Dev)
        return 0;
    const TConv cv{*ctx.Dev, rawLine};
    QStringList w;
    // Four entries are made however short the line is, so w[1] to w[3] can be indexed below
    // without a size check.
    for (int k = 0; k < 4; ++k)
        w << GetWord(k, line);
    const int i = FindWord(w[0]);
    const quint8 op = OpCodeOf(i);
    switch (GroupOf(i, line)) {
    case Control:
        el.OpCode = op;
        break;
    case Arith:
        // A word without an opcode leaves the one already in the element.
        if (op != 0)
            el.OpCode = op;
        // Arithmetic works on panel memory, so an operand that is not a constant is converted as a
        // panel address.
        cv.Operand(w[1], el.Kind1, el.Value1, 1, true);
        cv.Operand(w[2], el.Kind2, el.Value2, 1, true);
        el.Kind3 = OperandKind(rawLine, w[3]);
        el.Value3 = cv.Addr(w[3], 1, true, true);
        break;
    case Move:
        el.OpCode = op;
        EncodeMove(w, i, el, cv);
        // "$" marks a raw address. The decoder reads these flags to show the operand in the same
        // form again.
        el.Raw1 = w[1].contains(u'$') ? 1 : 0;
        el.Raw2 = w[2].contains(u'$') ? 1 : 0;
        break;
    case Bit:
        el.OpCode = op;
        EncodeBit(w, el, cv);
        el.Raw1 = w[1].contains(u'$') ? 1 : 0;
        el.Raw2 = w[2].contains(u'$') ? 1 : 0;
        break;
    case Compare:
        el.OpCode = op;
        EncodeCompare(line, el, cv);
        break;
    case Mask:
        if (op != 0)
            el.OpCode = op;
        EncodeMask(line, el, cv);
        break;
    }
    // What the PLC address conversion reads back of the operands.
    el.PanelMem1 = TMacLineCodec::IsPlcKind(el.Kind1) ? 0 : 1;
    el.PanelMem2 = TMacLineCodec::IsPlcKind(el.Kind2) ? 0 : 1;
    const bool dwLine = el.OpCode == 0x8E || el.OpCode == 0x8F || el.OpCode == 0x90 || el.OpCode == 0x91;
    el.Dw1 = dwLine && (el.Kind1 == 0xF7 || el.Kind1 == 0xF8) ? 1 : 0;
    el.EndCr = 0x0D;
    el.EndLf = 0x0A;
    // Has to come after the operands are filled, because the length is computed from the element.
    const int len = TMacLineCodec::BodyLength(el);
    el.LenText = TMacLineCodec::LenTextOf(len);
    return len;
}

// Writes code at pos only when the line gave a length, and returns that length so that the caller
// can advance pos by it.
int TMarcoLine::SysLineToData(const QString& rawLine, TMarcoData& el, QByteArray& code, int pos,
                              const TMacroCtx& ctx)
{
    const int n = LineToData(rawLine, el, ctx);
    if (n > 0)
        TMacLineCodec::SysMacCodeChx(code, pos, el);
    return n;
}

int TMarcoLine::PgLineToData(const QString& rawLine, TMarcoData& el, QByteArray& code, int pos,
                             const TMacroCtx& ctx)
{
    const int n = LineToData(rawLine, el, ctx);
    if (n > 0)
        TMacLineCodec::PgMacCodeChx(code, pos, el);
    return n;
}

// Fills the element without writing code bytes.
int TMarcoLine::PgMacLineRecode(const QString& text, TMarcoData& el, const TMacroCtx& ctx)
{
    return LineToData(text, el, ctx);
}
