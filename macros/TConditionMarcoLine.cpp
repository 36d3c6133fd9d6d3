#include "macros/TConditionMarcoLine.h"

namespace {
// The rest of a line behind its condition is checked again; the rest only ever gets
// shorter, and this bound keeps a damaged line from costing more.
constexpr int MaxRestChecks = 16;
}

TConditionMarcoLine::TConditionMarcoLine(const QString& text, int lineNo)
    : TMarcoLine(text, lineNo)
{
}

bool TConditionMarcoLine::ParenPrefixOk(const QString& text)
{
    int depth = 0;
    for (QChar c : text.trimmed()) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            return false;
    }
    return true;
}

void TConditionMarcoLine::CheckLine()
{
    QString p = LineText.trimmed().toUpper();
    if (!PendingText.isEmpty())
        p = PendingText + u' ' + p;
    const QString w = GetWord(0, p);
    if (ParenBalanced(p)) {
        CheckSyntax(LineText);
        CheckNesting(LineText, LineNo);
        PendingText = p;
        return;
    }
    if (!IsConditionLine(p)) {
        CheckSyntax(LineText);
        CheckNesting(LineText, LineNo);
        return;
    }
    const QString w1 = GetWord(1, p);
    const bool elseOrEndIf = w == QLatin1String("ELSE") || w == QLatin1String("ENDIF");
    if (elseOrEndIf && !w1.isEmpty() && !(w == QLatin1String("ELSE") && w1.startsWith(QLatin1String("IF")))) {
        CheckNesting(LineText, LineNo);
        // An instruction behind ELSE or ENDIF would be lost: the line compiles to the
        // keyword alone.
        Report(362);
        return;
    }
    if (elseOrEndIf && w1.isEmpty()) {
        CheckNesting(LineText, LineNo);
        return;
    }
    const int e = ConditionEnd(p);
    bool ok = true;
    const qsizetype open = p.indexOf(u'(');
    if (open >= 0)
        ok = ParenPrefixOk(p.mid(open, qMax<qsizetype>(0, e - 1 - open)));
    if (!ok) {
        Report(365);
        CheckNesting(p, LineNo);
        return;
    }
    CheckNesting(LineText, LineNo);
    PendingText.clear();
    Report(365);
    if (e > 0 && e < LineText.size() && FDepth < MaxRestChecks) {
        LineText = p.mid(e - 1).trimmed();
        ++FDepth;
        CheckLine();
    }
}
