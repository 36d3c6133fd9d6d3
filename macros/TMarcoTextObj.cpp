#include "macros/TMarcoTextObj.h"

#include "macros/TConditionMarcoLine.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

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
    int used = 0;
    // Rows are stored without their gaps, so element j is the j-th line in use; an
    // element is filled from a fresh reset, never on top of another line's fields.
    for (int i = 0; i < MacroLines && target.Lines; ++i) {
        TMarcoData el;
        TPrjData::MarcoDataReset(el);
        const int n = CompileLine(CodeBuf, result.Length, i, el, target.Sys);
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
