/*
 * Turns one macro line into its stored bytes and back. WriteBody is the single place that lays out
 * a body: length byte, opcode, condition bytes, operands with their optional prefixes, raw bytes
 * and line end. WriteRecord, BodyLength and the code-buffer functions all go through it.
 * ReadRecord walks the same conditions in the same order, so a field changed in one must be
 * changed in the other. The length byte comes from LenText, which the caller sets beforehand,
 * usually from BodyLength and LenTextOf.
 */
#include "project/TMacLineCodec.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "project/TMarcoData.h"

namespace {
bool IsBitLine(quint8 op) { return op == 0x8E || op == 0x8F; }            // SETB, CLRB
bool IsMoveLine(quint8 op) { return op == 0x90 || op == 0x91; }           // MOV, BMOV
bool HasPrefix1(quint8 op) { return IsBitLine(op) || IsMoveLine(op); }
// BMOV is the only move line in this range; MOV, at 0x90, has no third operand.
bool HasKind3(quint8 op) { return op >= 0x91 && op <= 0x9B; }

// The next byte without taking it; -1 at the end.
int Peek(TByteReader& r)
{
    if (r.Remaining() <= 0)
        return -1;
    const qsizetype p = r.Pos();
    const int b = r.U8();
    r.Seek(p);
    return b;
}
}

int TMacLineCodec::NumText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // "0x1A" gives 26 and " 12 " gives 12, while an empty text or a bare "0x" gives 0.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    return ok ? v : 0;
}

int TMacLineCodec::WriteBody(TByteWriter& w, const TMarcoData& m)
{
    const qsizetype start = w.Pos();
    const quint8 op = m.OpCode;
    // The stored text is written, not a computed length, and only its low 8 bits are kept: "300"
    // becomes 44.
    w.U8(quint8(NumText(m.LenText)));
    w.U8(op);
    if (IsCondLine(op)) {
        w.U8(m.CondOp1);
        // Zero means no second operator and takes no byte. The reader decides by peeking whether
        // the next byte is a comparison code, 0xA8 to 0xAF, or already the kind of operand 1.
        if (m.CondOp2 != 0)
            w.U8(m.CondOp2);
    }
    if (IsOperandLine(op)) {
        w.U8(m.Kind1);
        w.S32BE(m.Value1);
        const bool plc1 = IsPlcKind(m.Kind1);
        if (HasPrefix1(op) && plc1) {
            w.U8(quint8(NumText(m.Port1)));
            w.U8(quint8(NumText(m.Station1)));
        }
        if (IsBitLine(op) && plc1)
            w.U8(m.BitCode);
        if (!IsBitLine(op)) {
            if (m.Kind1 == PanelBitKind) {
                w.U8(quint8(m.Value2));            // the bit state stands in for operand 2
            } else {
                w.U8(m.Kind2);
                w.S32BE(m.Value2);
                if (IsMoveLine(op) && IsPlcKind(m.Kind2)) {
                    w.U8(quint8(NumText(m.Port2)));
                    w.U8(quint8(NumText(m.Station2)));
                }
            }
            if (HasKind3(op)) {
                w.U8(m.Kind3);
                w.S32BE(m.Value3);
            }
            if (IsCondLine(op) && IsCmpOp(m.CondOp2))
                w.U8(quint8(m.Value3));            // the mask test's result
        }
    }
    // Bit lines end with one raw byte and move lines with two, whatever their operand kinds are.
    if (HasPrefix1(op))
        w.U8(m.Raw1);
    if (IsMoveLine(op))
        w.U8(m.Raw2);
    w.U8(0x0D);
    w.U8(0x0A);
    return int(w.Pos() - start);
}

int TMacLineCodec::BodyLength(const TMarcoData& line)
{
    TByteWriter w;
    // Measured by writing to a scratch buffer, so it follows each layout change. LenText may still
    // be empty, as its value does not alter the size. A SETB on a panel device takes 1 + 1 + 1 + 4
    // + 1 + 2 = 10 bytes.
    return WriteBody(w, line);
}

QString TMacLineCodec::LenTextOf(int bodyLength)
{
    // Only the digits are made upper case, not the "x": 10 gives "0x0A". Lengths above 255 wrap,
    // so 300 gives "0x2C".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(bodyLength & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

namespace {
int CodeChx(QByteArray& buf, int offset, const TMarcoData& line)
{
    if (line.LenText.isEmpty() || offset < 0)
        return 0;
    TByteWriter w;
    const int n = TMacLineCodec::WriteBody(w, line);
    // Any gap is filled with zeros: 5 bytes in the buffer, offset 8 and a body of 10 append 13.
    // The replacement then has equal length, so bytes behind the line do not move.
    if (buf.size() < offset + n)
        buf.append(QByteArray(offset + n - buf.size(), '\0'));
    buf.replace(offset, n, w.Data());
    return n;
}
}

int TMacLineCodec::SysMacCodeChx(QByteArray& buf, int offset, const TMarcoData& line)
{
    return CodeChx(buf, offset, line);
}

int TMacLineCodec::PgMacCodeChx(QByteArray& buf, int offset, const TMarcoData& line)
{
    return CodeChx(buf, offset, line);
}

int TMacLineCodec::WriteRecord(TByteWriter& w, const TMarcoData& line)
{
    const qsizetype start = w.Pos();
    w.U16BE(Tag);
    // Holds the place of the length, which is known only after the body. It counts the tag and
    // itself, so a body of 10 stores 14.
    w.U16BE(0);
    const int body = WriteBody(w, line);
    w.PatchU16BE(start + 2, quint16(4 + body));
    return 4 + body;
}

int TMacLineCodec::ReadRecord(TByteReader& r, TMarcoData& line)
{
    const qsizetype start = r.Pos();
    TMarcoData m = line;
    // Tag and stored length are passed over unchecked. The caller must already be at a macro line
    // record, and the fields alone decide where it ends.
    r.Skip(4);
    // The text comes back in decimal, so "0x0A" returns as "10". NumText accepts both forms, and
    // the byte written again is the same.
    m.LenText = QString::number(r.U8());
    const quint8 op = m.OpCode = r.U8();
    if (IsCondLine(op)) {
        m.CondOp1 = r.U8();
        const int next = Peek(r);
        if (next >= 0 && IsCmpOp(quint8(next)))
            m.CondOp2 = r.U8();
    }
    if (IsOperandLine(op)) {
        m.Kind1 = r.U8();
        m.Value1 = r.S32BE();
        const bool plc1 = IsPlcKind(m.Kind1);
        if (HasPrefix1(op) && plc1) {
            m.Port1 = QString::number(r.U8());
            m.Station1 = QString::number(r.U8());
        }
        if (IsBitLine(op) && plc1)
            m.BitCode = r.U8();
        if (!IsBitLine(op)) {
            if (m.Kind1 == PanelBitKind) {
                m.Value2 = r.U8();
            } else {
                m.Kind2 = r.U8();
                m.Value2 = r.S32BE();
                if (IsMoveLine(op) && IsPlcKind(m.Kind2)) {
                    m.Port2 = QString::number(r.U8());
                    m.Station2 = QString::number(r.U8());
                }
            }
            if (HasKind3(op)) {
                m.Kind3 = r.U8();
                m.Value3 = r.S32BE();
            }
            if (IsCondLine(op)) {
                const int next = Peek(r);
                if (next >= 0 && next != 0x0D)
                    m.Value3 = r.U8();
            }
        }
    }
    if (HasPrefix1(op))
        m.Raw1 = r.U8();
    if (IsMoveLine(op))
        m.Raw2 = r.U8();
    // The line end is optional, and a 0x0D without 0x0A after it is put back for the next reader.
    if (r.Remaining() >= 2 && Peek(r) == 0x0D) {
        const qsizetype p = r.Pos();
        r.U8();
        if (r.U8() != 0x0A)
            r.Seek(p);
    }
    // One test covers all the reads above; until it passes, only the local copy has been changed.
    if (!r.Ok())
        return -1;
    line = m;
    return int(r.Pos() - start);
}
