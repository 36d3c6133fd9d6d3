#include "macros/TMacroTextRefresh.h"

#include "devices/TDeviceInfo.h"
#include "project/TMarcoData.h"

#include <algorithm>

namespace {
bool PlcKind(quint8 k)
{
    return k == 0xF0 || k == 0xF1 || k == 0xF7 || k == 0xF8 || k == 0xC2;
}

bool DwKind(quint8 k)
{
    return k == 0xF7 || k == 0xF8;
}

bool ConstKind(quint8 k)
{
    return k == 0xD0 || k == 0xD1 || k == 0xD7 || k == 0xD8;
}

// The port and station prefix of an operand word: up to and including its first ")".
QString Prefix(const QString& w)
{
    const qsizetype close = w.indexOf(u')');
    return close < 0 ? QString() : w.left(close + 1);
}

QString OperandText(bool word, quint8 kind, qint32 value, quint8 raw, quint8 panelMem, quint8 bit, bool dw,
                    const TMacroCtx& ctx)
{
    if (word && ConstKind(kind))
        return QString::number(quint32(value));
    if (raw == 1)
        return u'$' + QString::number(quint32(value), 16).toUpper().rightJustified(2, u'0');
    return ctx.Dev ? ctx.Dev->AddrToDevTxt(value, word ? 1 : 0, panelMem != 0, true, bit, dw ? 1 : 0) : QString();
}
}

QString TMacroTextRefresh::Line(const QString& line, TMarcoData& e, const TMacroCtx& ctx)
{
    if (e.OpCode < 0x8E || e.OpCode > 0x91)
        return line;
    e.PanelMem1 = PlcKind(e.Kind1) ? 0 : 1;
    e.PanelMem2 = PlcKind(e.Kind2) ? 0 : 1;
    QString w[5];
    for (int i = 0; i < 5; ++i)
        w[i] = TMarcoLine::GetWord(i, line);
    const int word = TMarcoLine::FindWord(w[0]);
    // A line whose operands already read as their record says keeps its own spacing.
    if (word == TMarcoLine::WSetB || word == TMarcoLine::WClrB) {
        // A controller bit reads as the decoder shows it: the record keeps its bit in the bit
        // code (a line read from a file has no other), never as bit 0 of its word.
        const QString op = e.Raw1 != 1 && PlcKind(e.Kind1)
                               ? TMarcoLine::BitOperandText(e, ctx)
                               : OperandText(false, e.Kind1, e.Value1, e.Raw1, e.PanelMem1, e.Bit1, DwKind(e.Kind1), ctx);
        const QString a1 = Prefix(w[1]) + op;
        return a1 == w[1] ? line : w[0] + QStringLiteral("  ") + a1 + u' ' + w[2];
    }
    if (word == TMarcoLine::WMov || word == TMarcoLine::WBMov) {
        const QString a1 =
            Prefix(w[1]) + OperandText(true, e.Kind1, e.Value1, e.Raw1, e.PanelMem1, e.Bit1, DwKind(e.Kind1), ctx);
        // Each operand's width comes from its own kind.
        const QString a2 =
            Prefix(w[2]) + OperandText(true, e.Kind2, e.Value2, e.Raw2, e.PanelMem2, e.Bit2, DwKind(e.Kind2), ctx);
        if (a1 == w[1] && a2 == w[2])
            return line;
        return w[0] + QStringLiteral("  ") + a1 + u' ' + a2 + u' ' + w[3] + u' ' + w[4];
    }
    return line;
}

QStringList TMacroTextRefresh::Lines(QStringList text, TMarcoData* records, int used, const TMacroCtx& ctx)
{
    used = std::clamp(used, 0, 50);
    while (text.size() < used)
        text.append(QString());
    for (int n = 0; n < used; ++n)
        text[n] = Line(text[n], records[n], ctx);
    return text;
}
