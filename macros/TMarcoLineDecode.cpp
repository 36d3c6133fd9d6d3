// The decoders of TMarcoLine: a stored line record (code 1010) back into its text.
#include "macros/TMarcoLine.h"

#include "devices/TByteReader.h"
#include "devices/TDeviceInfo.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

namespace {
// Turns one stored line record back into macro text. DecodeRecord resets a TMarcoData, has
// DataToSysMacLine fill it from the bytes, and picks a text builder by opcode range; the builder
// joins mnemonic, operands and type suffix. Operands go through OperandText, which calls
// KindSuffix to set the operand flags of the TMarcoLine object and then reads them, so the flags
// describe just the operand handled last. A record that cannot be read, or whose opcode is in none
// of the ranges, becomes a placeholder line.
const char* OperatorText(quint8 code)
{
    static const char* const texts[] = {"==", "!=", ">=", "<=", ">", "<", "||", "&&"};
    // Codes outside 0xA8 to 0xAF give an empty text, which CondDataToTxt takes as "no second
    // operator". 0xAF - 0xA8 = 7 picks "&&".
    return code >= 0xA8 && code <= 0xAF ? texts[code - 0xA8] : "";
}

const char* Mnemonic(quint8 op)
{
    switch (op) {
    case 0x80: return "NOP";
    case 0x81: return "ELSE";
    case 0x82: return "ENDIF";
    case 0x83: return "END";
    case 0x8E: return "SETB";
    case 0x8F: return "CLRB";
    case 0x90: return "MOV";
    case 0x91: return "BMOV";
    case 0x92: return "ADD";
    case 0x93: return "SUB";
    case 0x94: return "MUL";
    case 0x95: return "DIV";
    case 0x96: return "MOD";
    case 0x97: return "AND";
    case 0x98: return "OR";
    case 0x99: return "XOR";
    case 0x9A: return "SHR";
    case 0x9B: return "SHL";
    case 0x9C: return "NOT";
    case 0xA0: return "IF";
    case 0xA1: return "ELSEIF";
    default: return "";
    }
}

// Drivers whose bit lines show the bit code added to the number behind the first ".".
bool ShiftsBitCode(int plcType)
{
    for (int t : {61, 82, 83, 85, 87, 95, 96})
        if (plcType == t)
            return true;
    return false;
}

// Adds in decimal to the digits behind the first dot and keeps what follows them: "D10.3" with 4
// gives "D10.7". A text without a dot, or with no digit right behind it, comes back unchanged.
QString AddToBitNumber(const QString& text, int add)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    qsizetype end = dot + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end == dot + 1)
        return text;
    const int n = text.mid(dot + 1, end - dot - 1).toInt() + add;
    return text.left(dot + 1) + QString::number(n) + text.mid(end);
}
}

// Has two results: the suffix it returns and the flags it leaves for OperandText. Kind 0xE8, for
// example, returns "(SIGNED DW)" and sets DwOperand; the bit kinds 0xC0 to 0xC2 return nothing and
// clear WordOperand.
QString TMarcoLine::KindSuffix(quint8 kind)
{
    ConstOperand = kind == 0xD0 || kind == 0xD1 || kind == 0xD7 || kind == 0xD8;
    PanelOperand = TMacLineCodec::IsPlcKind(kind) ? 0 : 1;
    WordOperand = kind == 0xC0 || kind == 0xC1 || kind == 0xC2 ? 0 : 1;
    DwOperand = kind == 0xD7 || kind == 0xD8 || kind == 0xE7 || kind == 0xE8 || kind == 0xF7 || kind == 0xF8;
    OperandFlag = 0;
    switch (kind) {
    case 0xD1: case 0xE1: case 0xF1: return QStringLiteral("(SIGNED)");
    case 0xD7: case 0xE7: case 0xF7: return QStringLiteral("(DW)");
    case 0xD8: case 0xE8: case 0xF8: return QStringLiteral("(SIGNED DW)");
    default: return {};
    }
}

QString TMarcoLine::OperandText(quint8 kind, qint32 value, bool plain, int bit, const TMacroCtx& ctx)
{
    KindSuffix(kind);
    // Constants print unsigned even for a signed kind: a stored -1 reads 4294967295, which Low32
    // in the encoder folds back to -1.
    if (ConstOperand)
        return QString::number(quint32(value));
    if (!ctx.Dev)
        return {};
    return ctx.Dev->AddrToDevTxt(value, WordOperand ? 1 : 0, PanelOperand != 0, plain, bit, DwOperand);
}

// Port 1, station 2 and "D10" give "(1#2%)D10", the form that the encoder's Prefixed and
// AfterParen take apart again.
QString TMarcoLine::Prefixed(const QString& text, const QString& port, const QString& station)
{
    return u'(' + port + u'#' + station + QStringLiteral("%)") + text;
}

QString TMarcoLine::PlaceholderLine(int opcode)
{
    // Not a word of the language, so the check points at the line until it is rewritten.
    return QStringLiteral("?? unreadable line record (opcode 0x%1)")
        .arg(QString::number(opcode & 0xFF, 16).rightJustified(2, u'0').toUpper());
}

QString TMarcoLine::CtrlDataToTxt(const TMarcoData& m)
{
    DecodedText = QLatin1String(Mnemonic(m.OpCode));
    return DecodedText;
}

// The bit code reaches the text in one of two ways, never both: for the drivers of ShiftsBitCode
// it is added to the finished text, for other PLC operands it goes into the address conversion. A
// panel operand ignores it.
QString TMarcoLine::BitOperandText(const TMarcoData& m, const TMacroCtx& ctx)
{
    const bool plc = TMacLineCodec::IsPlcKind(m.Kind1);
    const bool shift = plc && ShiftsBitCode(ctx.PlcType);
    // Elsewhere the bit code is the bit of a packed or word.bit device; shown, so that the
    // text compiles to the same line again.
    TMarcoLine line;
    const QString a1 = line.OperandText(m.Kind1, m.Value1, m.Raw1 == 0, plc && !shift ? m.BitCode : 0, ctx);
    return shift ? AddToBitNumber(a1, m.BitCode) : a1;
}

QString TMarcoLine::BitDataToTxt(const TMarcoData& m, const TMacroCtx& ctx)
{
    const bool plc = TMacLineCodec::IsPlcKind(m.Kind1);
    QString a1 = BitOperandText(m, ctx);
    // BitOperandText worked on a TMarcoLine of its own, so this call is what sets the flags of
    // this object.
    const QString s = KindSuffix(m.Kind1);
    if (plc)
        a1 = Prefixed(a1, m.Port1, m.Station1);
    DecodedText = QLatin1String(Mnemonic(m.OpCode)) + QStringLiteral("  ") + a1 + u' ' + s;
    return DecodedText;
}

// Serves MOV and the two-operand NOT. Station prefixes and the raw flags count for MOV alone; NOT
// shows plain operands.
QString TMarcoLine::MovDataToTxt(const TMarcoData& m, const TMacroCtx& ctx)
{
    const bool mov = m.OpCode == 0x90;
    QString a1 = OperandText(m.Kind1, m.Value1, !(mov && m.Raw1), 0, ctx);
    // The line has one suffix, taken from the first operand; the kind of the second does not show
    // in the text.
    const QString s = KindSuffix(m.Kind1);
    if (mov && TMacLineCodec::IsPlcKind(m.Kind1))
        a1 = Prefixed(a1, m.Port1, m.Station1);
    QString a2;
    // With a panel bit as first operand the second is a plain number, not an address, and only its
    // low byte is shown.
    if (m.Kind1 == TMacLineCodec::PanelBitKind) {
        a2 = QString::number(quint8(m.Value2));
    } else {
        a2 = OperandText(m.Kind2, m.Value2, !(mov && m.Raw2), 0, ctx);
        if (mov && TMacLineCodec::IsPlcKind(m.Kind2))
            a2 = Prefixed(a2, m.Port2, m.Station2);
    }
    DecodedText = QLatin1String(Mnemonic(m.OpCode)) + QStringLiteral("  ") + a1 + u' ' + a2 + u' ' + s;
    return DecodedText;
}

// Like MovDataToTxt with a third operand; here BMOV is the one opcode that uses prefixes and raw
// flags.
QString TMarcoLine::CalcDataToTxt(const TMarcoData& m, const TMacroCtx& ctx)
{
    const bool bmov = m.OpCode == 0x91;
    QString a1 = OperandText(m.Kind1, m.Value1, !(bmov && m.Raw1), 0, ctx);
    const QString s = KindSuffix(m.Kind1);
    if (bmov && TMacLineCodec::IsPlcKind(m.Kind1))
        a1 = Prefixed(a1, m.Port1, m.Station1);
    QString a2;
    if (m.Kind1 == TMacLineCodec::PanelBitKind) {
        a2 = QString::number(quint8(m.Value2));
    } else {
        a2 = OperandText(m.Kind2, m.Value2, !(bmov && m.Raw2), 0, ctx);
        if (bmov && TMacLineCodec::IsPlcKind(m.Kind2))
            a2 = Prefixed(a2, m.Port2, m.Station2);
    }
    const QString a3 = OperandText(m.Kind3, m.Value3, true, 0, ctx);
    DecodedText = QLatin1String(Mnemonic(m.OpCode)) + QStringLiteral("  ") + a1 + u' ' + a2 + u' ' + a3 + u' ' + s;
    return DecodedText;
}

QString TMarcoLine::CondDataToTxt(const TMarcoData& m, const TMacroCtx& ctx)
{
    const QString o1 = QLatin1String(OperatorText(m.CondOp1));
    const QString o2 = QLatin1String(OperatorText(m.CondOp2));
    const QString a1 = OperandText(m.Kind1, m.Value1, true, 0, ctx);
    const QString s = KindSuffix(m.Kind1);
    QString a2;
    // A panel bit is compared with a state, so 0 and 1 read OFF and ON; another value leaves the
    // operand empty.
    if (a1.contains(QLatin1String("@B"))) {
        if (m.Value2 == 0)
            a2 = QStringLiteral("OFF");
        else if (m.Value2 == 1)
            a2 = QStringLiteral("ON");
    } else {
        a2 = OperandText(m.Kind2, m.Value2, true, 0, ctx);
    }
    // The mask result stands in Value3 only when the record carried it.
    const QString r = m.Value3 == -1 || o2.isEmpty() ? QString() : QString(m.Value3 != 0 ? u'1' : u'0');
    const QString mn = QLatin1String(Mnemonic(m.OpCode));
    // The second operator decides the form. Codes 0xAF and 0xA8 with Value3 = 1 give "IF  (a && b)
    // == 1", while an empty second operator gives the plain "IF  a == b".
    if (o2.isEmpty())
        DecodedText = mn + QStringLiteral("  ") + a1 + u' ' + o1 + u' ' + a2 + u' ' + o2 + r + u' ' + s;
    else
        DecodedText = mn + QStringLiteral("  (") + a1 + u' ' + o1 + u' ' + a2 + QStringLiteral(") ") + o2 + r + u' ' + s;
    return DecodedText;
}

bool TMarcoLine::DataToSysMacLine(QByteArrayView rec, TMarcoData& line)
{
    if (rec.size() < 4)
        return false;
    // Bytes 2 and 3 hold the record length, high byte first: 0x01 0x04 is 260. It is capped at the
    // bytes at hand, so a wrong length cannot lead the reader past the end.
    const int stored = int(quint8(rec[2])) << 8 | quint8(rec[3]);
    TByteReader r(rec.data(), qMin<qsizetype>(stored, rec.size()));
    return TMacLineCodec::ReadRecord(r, line) >= 0;
}

// Writes to problem only on failure, so a caller that reuses the string has to clear it first.
QString TMarcoLine::DecodeRecord(QByteArrayView rec, const TMacroCtx& ctx, QString* problem)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    // Read directly from the bytes so that the placeholder can name the opcode even if the parse
    // fails; 0 when the record is too short to hold one.
    const int opcode = rec.size() > 5 ? quint8(rec[5]) : 0;
    if (!DataToSysMacLine(rec, m)) {
        if (problem)
            *problem = QStringLiteral("the line record is cut short");
        return PlaceholderLine(opcode);
    }
    TMarcoLine line;
    const quint8 op = m.OpCode;
    if (op >= 0x80 && op <= 0x83)
        return line.CtrlDataToTxt(m);
    if (op == 0x8E || op == 0x8F)
        return line.BitDataToTxt(m, ctx);
    if (op == 0x90 || op == 0x9C)
        return line.MovDataToTxt(m, ctx);
    if (op >= 0x91 && op <= 0x9B)
        return line.CalcDataToTxt(m, ctx);
    if (op == 0xA0 || op == 0xA1)
        return line.CondDataToTxt(m, ctx);
    if (problem)
        *problem = QStringLiteral("the line record holds no instruction the panel knows");
    return PlaceholderLine(op);
}
