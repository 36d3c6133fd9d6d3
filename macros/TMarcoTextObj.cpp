#include "macros/TMarcoTextObj.h"

#include "macros/TConditionMarcoLine.h"
#include "devices/TByteWriter.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

#include <algorithm>
#include <vector>

namespace {
// A stored line the compile replaces and the text it reads as, as the decoder gives it.
struct THeldLine {
    TMarcoData Line;
    QString Text;
    bool Taken = false;
};

QString StoredText(const TMarcoData& m, const TMacroCtx& ctx)
{
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, m);
    return TMarcoLine::DecodeRecord(w.Data(), ctx);
}

// Texts as the checks read them: case and runs of blanks aside.
bool SameText(const QString& a, const QString& b)
{
    return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

bool BitLine(quint8 op)
{
    return op == 0x8E || op == 0x8F;
}

bool MoveLine(quint8 op)
{
    return op == 0x90 || op == 0x91;
}

// An edited line keeps each controller reference whose word and kind are still those of a
// stored line's (of the same family: SETB and CLRB, or the same move): the reference was
// not touched, only what stands around it. Whether one was kept.
bool KeepReferences(TMarcoData& el, const QString& text, const std::vector<THeldLine>& held)
{
    if (!BitLine(el.OpCode) && !MoveLine(el.OpCode))
        return false;
    bool kept = false;
    const int operands = BitLine(el.OpCode) ? 1 : 2;
    for (int k = 1; k <= operands; ++k) {
        const quint8 kind = k == 1 ? el.Kind1 : el.Kind2;
        if (!TMacLineCodec::IsPlcKind(kind))
            continue;
        const QString word = TMarcoLine::GetWord(k, text.trimmed());
        for (const THeldLine& h : held) {
            const TMarcoData& s = h.Line;
            const bool family = BitLine(el.OpCode) ? BitLine(s.OpCode) : s.OpCode == el.OpCode;
            if (!family || (k == 1 ? s.Kind1 : s.Kind2) != kind
                || TMarcoLine::GetWord(k, h.Text.trimmed()).compare(word, Qt::CaseInsensitive) != 0)
                continue;
            if (k == 1) {
                el.Value1 = s.Value1;
                el.Bit1 = s.Bit1;
                el.Raw1 = s.Raw1;
                el.Port1 = s.Port1;
                el.Station1 = s.Station1;
                if (BitLine(el.OpCode))
                    el.BitCode = s.BitCode;
            } else {
                el.Value2 = s.Value2;
                el.Bit2 = s.Bit2;
                el.Raw2 = s.Raw2;
                el.Port2 = s.Port2;
                el.Station2 = s.Station2;
            }
            kept = true;
            break;
        }
    }
    return kept;
}
}

TMacroTarget TMacroTarget::SysMacro(TPrjData& prj)
{
    return {prj.SysMacro.data(), &prj.SysMacroUsedLines, true};
}

QString TMarcoTextObj::Line(int i) const
{
    return Lines && i >= 0 && i < Lines->size() ? Lines->at(i) : QString();
}

int TMarcoTextObj::LastUsedLine() const
{
    for (int i = MacroLines - 1; i > 0; --i)
        if (!Line(i).trimmed().isEmpty())
            return i;
    return 0;
}

bool TMarcoTextObj::IsConditionText(const QString& text) const
{
    TMarcoLine line(text, -1);
    line.CheckDevInfo = Ctx.Dev;
    return line.IsConditionLine(text);
}

void TMarcoTextObj::Check()
{
    ClearBlocks();
    QString carried;
    int ends = 0;
    int emptyRows = 0;
    for (int k = 0; k < MacroLines; ++k) {
        const QString t = Line(k).trimmed();
        if (!t.isEmpty()) {
            const QString u = t.toUpper();
            if (IsConditionText(u)) {
                TConditionMarcoLine line(u, k);
                line.IfStack = &IfStack;
                line.ErrList = ErrList;
                line.CheckDevInfo = Ctx.Dev;
                line.MsgText = MsgText;
                line.PendingText = carried;
                line.CheckLine();
                carried = line.PendingText;
            } else {
                TMarcoLine line(u, k);
                line.IfStack = &IfStack;
                line.CheckDevInfo = Ctx.Dev;
                line.ErrList = ErrList;
                line.MsgText = MsgText;
                line.CheckLine();
            }
        }
        if (t.toUpper().contains(QLatin1String("END")) && t.size() <= 3)
            ++ends;
        // A row of blanks is a row in use here, though the line checks skip it.
        if (Line(k).isEmpty())
            ++emptyRows;
    }
    TMarcoLine whole(QString(), LastUsedLine());
    whole.ErrList = ErrList;
    whole.MsgText = MsgText;
    if (const TBlockEntry* top = TopBlock(); top && top->Kind != 0)
        whole.Report(370);
    if (ends == 0 && emptyRows < MacroLines)
        whole.Report(384);
}

int TMarcoTextObj::CompileLine(QByteArray& buf, int pos, int i, TMarcoData& el, bool sys)
{
    return sys ? TMarcoLine::SysLineToData(Line(i), el, buf, pos, Ctx)
               : TMarcoLine::PgLineToData(Line(i), el, buf, pos, Ctx);
}

int TMarcoTextObj::Compile(const TMacroTarget& target, TCompileResult& result)
{
    CodeBuf = QByteArray(CodeBufSize, '\0');
    result = {};
    // A line whose text still reads as a stored line is that stored line, byte for byte:
    // a driver shows several stored forms of one place alike (a bit counted into a word
    // address, a raw number with a bit), and the text converted anew would rewrite a
    // reference the user did not touch.
    std::vector<THeldLine> held;
    if (target.Lines && target.UsedLines && Ctx.Dev) {
        const int stored = std::clamp(*target.UsedLines, 0, int(MacroLines));
        for (int j = 0; j < stored; ++j)
            if (target.Lines[j].OpCode != 0 && !target.Lines[j].LenText.isEmpty())
                held.push_back({target.Lines[j], StoredText(target.Lines[j], Ctx)});
    }
    int used = 0;
    // Rows are stored without their gaps, so element j is the j-th line in use; an
    // element is filled from a fresh reset, never on top of another line's fields.
    for (int i = 0; i < MacroLines && target.Lines; ++i) {
        TMarcoData el;
        TPrjData::MarcoDataReset(el);
        THeldLine* keep = nullptr;
        if (const QString text = Line(i); !text.trimmed().isEmpty()) {
            // The stored line in the same place first, then any other not yet taken.
            if (size_t(used) < held.size() && !held[size_t(used)].Taken && SameText(held[size_t(used)].Text, text))
                keep = &held[size_t(used)];
            for (size_t j = 0; !keep && j < held.size(); ++j)
                if (!held[j].Taken && SameText(held[j].Text, text))
                    keep = &held[j];
        }
        int n = 0;
        if (keep) {
            keep->Taken = true;
            el = keep->Line;
            n = target.Sys ? TMacLineCodec::SysMacCodeChx(CodeBuf, result.Length, el)
                           : TMacLineCodec::PgMacCodeChx(CodeBuf, result.Length, el);
        } else {
            n = CompileLine(CodeBuf, result.Length, i, el, target.Sys);
            // Kept fields have the layout of the converted ones: the body is as long.
            if (n > 0 && KeepReferences(el, Line(i), held)) {
                n = target.Sys ? TMacLineCodec::SysMacCodeChx(CodeBuf, result.Length, el)
                               : TMacLineCodec::PgMacCodeChx(CodeBuf, result.Length, el);
            }
        }
        if (n <= 0)
            continue;
        target.Lines[used++] = el;
        result.Length += n;
    }
    for (int j = used; j < MacroLines && target.Lines; ++j)
        TPrjData::MarcoDataReset(target.Lines[j]);
    if (target.UsedLines)
        *target.UsedLines = used;
    result.Code = CodeBuf.left(result.Length);
    return used;
}
