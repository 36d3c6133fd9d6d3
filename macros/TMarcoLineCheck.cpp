// The line checks of TMarcoLine: layout, operands, suffix and the IF nesting of a line.
#include "macros/TMarcoLine.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"

#include <algorithm>

namespace {
// A deeper chain of conditions behind conditions on one line is not followed: the line
// has its message already, and the chain could otherwise grow without end.
constexpr int MaxNestingDepth = 8;

// "(1#2%)D5" gives "D5"; a word without ")" is its own device part.
QString DevicePart(const QString& word)
{
    const qsizetype close = word.indexOf(u')');
    return close < 0 ? word : word.mid(close + 1);
}

bool FullPrefix(const QString& word)
{
    return word.contains(u'#') && word.contains(u'%');
}

bool In(int i, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), i) != set.end();
}

// A port or station number of a prefix: decimal 0-255.
bool ByteText(const QString& t)
{
    // The limit of three characters keeps toInt far from overflow; the last test then refuses
    // numbers such as 256.
    return !t.isEmpty() && t.size() <= 3 && IsDecTxt(t) && t.toInt() <= 255;
}

// A prefix needs both "#" and "%", and decimal port and station numbers of one byte.
bool PrefixOk(const QString& word)
{
    const bool hash = word.contains(u'#');
    if (hash != word.contains(u'%'))
        return false;
    QString port, station;
    // A word with neither mark passes, because a prefix is optional; one mark alone was refused
    // above.
    return !hash || (TMarcoLine::PrefixParts(word, port, station) && ByteText(port) && ByteText(station));
}

// The constant of a word's device part; -1 when it is none.
qint64 DevicePartNumber(const QString& word)
{
    const QString dp = DevicePart(word);
    // The signed 64-bit result keeps 4294967295 positive, so -1 cannot be mistaken for a constant.
    return TMarcoLine::IsConstText(dp) ? qint64(dp.toULongLong()) : -1;
}

}

QString TMarcoLine::ErrorLine(int line, const QString& text)
{
    return QStringLiteral("[Marco Error](Line ") + QString::number(line) + QStringLiteral("): ") + text;
}

// Without an ErrList the finding is dropped; without MsgText the message number itself stands as
// the text.
void TMarcoLine::Report(int msg)
{
    if (ErrList)
        ErrList->append(ErrorLine(LineNo, MsgText ? MsgText(msg) : QString::number(msg)));
}

bool TMarcoLine::IsInstructionLine(const QString& text)
{
    const int i = FindWord(GetWord(0, text.toUpper()));
    // The range up to WXor includes the D- and W-forms that have no opcode, so true here does not
    // mean the panel can run the line. CheckSyntax sorts those out next.
    return (i >= 0 && i <= WXor) || In(i, {WSetB, WClrB, WEnd, WNot});
}

bool TMarcoLine::IsConditionLine(const QString& text) const
{
    const QString t = text.toUpper();
    if (t.startsWith(QLatin1String("IF")) || t.startsWith(QLatin1String("ELSEIF")))
        return true;
    const QString w0 = GetWord(0, t);
    if (w0 == QLatin1String("ELSE") || w0 == QLatin1String("ENDIF"))
        return true;
    // A line may also continue a condition, starting with a comparison, a parenthesis, a logical
    // operator or, in the last test, an operand.
    for (const char* op : {"==", ">", "<", ">=", "<=", "!="})
        if (w0 == QLatin1String(op))
            return true;
    for (const char* lead : {"(", ")", "&&", "||"})
        if (t.startsWith(QLatin1String(lead)))
            return true;
    // This test asks the device model, so without CheckDevInfo only a line starting with a
    // constant passes it.
    return OperandClass(w0) != TOpClass::None;
}

QString TMarcoLine::StripSuffix(const QString& text) const
{
    QString t = text.toUpper();
    if (IsConditionLine(t)) {
        const int open = TextPos(QStringLiteral("("), t);
        // Parentheses are opened only when the first "(" stands before "==" or "&&"; a suffix
        // behind the comparison is left for FindSuffix. Blanks replace them, so neighbouring words
        // stay apart: "IF (A && B) ==0 (DW)" becomes "IF  A && B  ==0 ".
        if (open < TextPos(QStringLiteral("=="), t) || open < TextPos(QStringLiteral("&&"), t)) {
            const qsizetype close = t.indexOf(u')');
            if (close >= 0)
                t[close] = u' ';
            const qsizetype o = t.indexOf(u'(');
            if (o >= 0)
                t[o] = u' ';
        }
    }
    const TSuffix s = FindSuffix(t);
    return s.Present ? t.left(s.Open) : t;
}

// The order decides the class. A controller address needs a full prefix and is tried first, then a
// panel address, and a constant comes last. The later two tests look only at the device part, so a
// prefixed word that is no controller address can still be Panel or Const.
TMarcoLine::TOpClass TMarcoLine::OperandClass(const QString& word) const
{
    if (word.isEmpty())
        return TOpClass::None;
    const QString dp = DevicePart(word);
    TDeviceInfo* dev = CheckDevInfo;
    if (dev && FullPrefix(word)) {
        if (dev->DevAddrCheck(dp, 16, false, true, 0) || dev->DevAddrCheck(dp, 0, false, true, 0))
            return TOpClass::Plc;
        // A raw "$" address counts as a controller address only behind a full prefix and when the
        // device model accepts it.
        if (word.contains(u'$') && IsRawText(dp) && dev->DevAddrCheck(dp, 0, false, false, 0))
            return TOpClass::Plc;
    }
    if (dev && (dev->DevAddrCheck(dp, 16, true, true, 0) || dev->DevAddrCheck(dp, 0, true, true, 0)))
        return TOpClass::Panel;
    return IsConstText(dp) ? TOpClass::Const : TOpClass::None;
}

// Tells in which form a word is written, while OperandClass tells where it points; the operand
// checks need both answers. A number without a full prefix is settled at once: 4294967295 is
// Plain, 4294967296 Invalid. A "$" word is judged by its digits alone, and anything else needs
// CheckDevInfo.
TMarcoLine::TDevCheck TMarcoLine::DeviceCheck(const QString& word, int wordIndex) const
{
    const QString dp = DevicePart(word);
    if (IsDecTxt(dp) && !FullPrefix(word))
        return IsConstText(dp) ? TDevCheck::Plain : TDevCheck::Invalid;
    if (dp.contains(u'$'))
        return IsRawText(dp) ? TDevCheck::Raw : TDevCheck::Invalid;
    TDeviceInfo* dev = CheckDevInfo;
    if (!dev)
        return TDevCheck::Invalid;
    // SETB and CLRB ask for kind 0, other words for 16. An address accepted only as kind 0 is
    // therefore Invalid for the other instructions, a result CondOperands relies on.
    const int kind = wordIndex == WSetB || wordIndex == WClrB ? 0 : 16;
    if (dev->DevAddrCheck(dp, kind, false, true, 0) || dev->DevAddrCheck(dp, kind, true, true, 0))
        return TDevCheck::Device;
    return TDevCheck::Invalid;
}

// The nesting check runs even when CheckSyntax stops early, so an IF with a bad operand still
// opens its block and its ENDIF does not raise a second finding.
void TMarcoLine::CheckLine()
{
    CheckSyntax(LineText);
    CheckNesting(LineText, LineNo);
}

void TMarcoLine::CheckSyntax(const QString& text)
{
    // Trimming matters because GetWord would take a leading blank for an empty first word.
    const QString t = text.trimmed().toUpper();
    const QString w0 = GetWord(0, t);
    if (w0.isEmpty()) {
        Report(364);
        return;
    }
    if (!IsInstructionLine(t) && !IsConditionLine(t)) {
        Report(363);
        return;
    }
    // The D- and W-forms are listed words without an instruction of the panel.
    const int i = FindWord(w0);
    // DMOV, for example, counts as an instruction line, but OpCodeOf(16) is 0, so it ends with
    // message 363.
    if (i >= 0 && i <= WXor && OpCodeOf(i) == 0) {
        Report(363);
        return;
    }
    // From here the three checks run one after another whatever the earlier ones found, so one
    // line can collect several messages.
    CheckLayout(t);
    CheckOperands(t);
    CheckSuffix(t);
}

void TMarcoLine::CheckLayout(const QString& text)
{
    const QString s = StripSuffix(text).trimmed();
    QString w[6];
    for (int k = 0; k < 6; ++k)
        w[k] = GetWord(k, s);
    const int i = FindWord(w[0]);
    // Findings are gathered as flags, so this check gives each of its messages once at most.
    bool f362 = false, f372 = false, f373 = false;
    const QString rest = s.mid(w[0].size()).trimmed();
    if (In(i, {WNop, WElse, WEndIf, WEnd})) {
        // The suffix is already cut and the rest trimmed, so any extra length means words behind a
        // keyword that takes none.
        f362 = s.size() > w[0].size();
    } else if ((i >= 1 && i <= WXor && i != WDMov) || In(i, {WSetB, WClrB, WNot})) {
        f362 = w[1].isEmpty();
        // GetWord skips commas, but rest still holds them: "MOV ,D1 D2" has D1 as its word 1 while
        // rest starts with the comma, which gives 372.
        f372 = w[1].isEmpty() || !rest.startsWith(w[1]);
        // SETB and CLRB take exactly one operand, MOV and NOT exactly two, and BMOV at least
        // three. The remaining instructions take exactly three.
        if (i == WSetB || i == WClrB)
            f362 |= !w[2].isEmpty();
        else if (i == WMov || i == WNot)
            f362 |= w[2].isEmpty() || !w[3].isEmpty();
        else if (i == WBMov)
            f362 |= w[2].isEmpty() || w[3].isEmpty();
        else
            f362 |= w[2].isEmpty() || w[3].isEmpty() || !w[4].isEmpty();
    } else {
        f362 = w[1].isEmpty() || w[2].isEmpty() || w[3].isEmpty();
        f372 = w[1].isEmpty() || !rest.startsWith(w[1]);
        const qsizetype at = w[1].isEmpty() ? -1 : rest.indexOf(w[1]);
        const QString behind = (at < 0 ? rest : rest.mid(at + w[1].size())).trimmed();
        // The same test one word further on: the operator must follow the first operand with only
        // blanks between them, so "IF A ,== B" gives 373.
        f373 = w[2].isEmpty() || !behind.startsWith(w[2]);
        f362 |= w[2] == QLatin1String("&&") && !w[4].isEmpty() && !w[5].isEmpty();
    }
    if (f372)
        Report(372);
    if (f373)
        Report(373);
    if (f362)
        Report(362);
}

void TMarcoLine::CheckOperands(const QString& text)
{
    const QString s = StripSuffix(text);
    QStringList w;
    for (int k = 0; k < 6; ++k)
        w << GetWord(k, s);
    const int i = FindWord(w[0]);
    if (i == WNop) {
        if (!w[1].isEmpty())
            Report(362);
        return;
    }
    // Each message number names a position: 367 the first operand, 368 the second, 369 the third.
    // ELSE, ENDIF, END and lines that continue a condition match no branch and get no operand
    // check.
    if ((i >= 1 && i <= WXor && i != WMov && i != WBMov) || i == WNot)
        ArithOperands(w, i);
    else if (i == WMov || i == WBMov)
        MoveOperands(w, i);
    else if (i == WSetB || i == WClrB)
        BitOperands(w);
    else if (i == WIf || i == WElseIf)
        CondOperands(s);
}

void TMarcoLine::ArithOperands(const QStringList& w, int i)
{
    // A source is a panel address or a constant. Controller addresses fail the class test and "$"
    // texts the form test.
    auto source = [&](const QString& word) {
        const TOpClass c = OperandClass(word);
        const TDevCheck d = DeviceCheck(word, i);
        return (c == TOpClass::Panel || c == TOpClass::Const) && (d == TDevCheck::Device || d == TDevCheck::Plain);
    };
    if (!source(w[1]))
        Report(367);
    if (!source(w[2]))
        Report(368);
    const bool const2 = OperandClass(w[2]) == TOpClass::Const;
    // The second operand of NOT is where its result goes, so a constant that passed as a source is
    // refused here.
    if (i == WNot && const2)
        Report(368);
    if ((i == WShr || i == WShl) && const2) {
        const qint64 n = DevicePartNumber(w[2]);
        // A constant shift count must be 1 to 15, so 16 gives 368. A count held in a panel address
        // is not known at this point and passes.
        if (n <= 0 || n >= 16)
            Report(368);
    }
    if (i != WNot && (OperandClass(w[3]) != TOpClass::Panel || DeviceCheck(w[3], i) != TDevCheck::Device))
        Report(369);
}

void TMarcoLine::MoveOperands(const QStringList& w, int i)
{
    // A target can be written to, so constants are out; unlike in the arithmetic check, controller
    // addresses and raw "$" texts are allowed.
    auto target = [&](const QString& word) {
        const TOpClass c = OperandClass(word);
        const TDevCheck d = DeviceCheck(word, i);
        return (c == TOpClass::Panel || c == TOpClass::Plc) && (d == TDevCheck::Device || d == TDevCheck::Raw);
    };
    if (i == WMov && (OperandClass(w[1]) == TOpClass::None || DeviceCheck(w[1], i) == TDevCheck::Invalid))
        Report(367);
    // BMOV takes a block of addresses, so its source has to meet the target rule, while MOV also
    // accepts a constant.
    if (i == WBMov && !target(w[1]))
        Report(367);
    if (!target(w[2]))
        Report(368);
    if (i == WBMov) {
        if (OperandClass(w[3]) != TOpClass::Const) {
            Report(369);
        } else {
            const qint64 n = DevicePartNumber(w[3]);
            // The block length must be a constant from 1 to 32; an address in this place is
            // refused above.
            if (n > 32 || n <= 0)
                Report(369);
        }
    }
    // Prefixes are checked apart from the addresses, so a line with two bad ones gets 383 twice.
    for (int k : {1, 2})
        if (!PrefixOk(w[k]))
            Report(383);
}

void TMarcoLine::BitOperands(const QStringList& w)
{
    if (OperandClass(w[3]) != TOpClass::None)
        Report(369);
    if (OperandClass(w[2]) != TOpClass::None)
        Report(368);
    const TOpClass c = OperandClass(w[1]);
    // WSetB stands for CLRB as well, since DeviceCheck treats the two alike.
    const TDevCheck d = DeviceCheck(w[1], WSetB);
    if (!(c == TOpClass::Panel || c == TOpClass::Plc) || !(d == TDevCheck::Device || d == TDevCheck::Raw))
        Report(367);
    if (!PrefixOk(w[1]))
        Report(383);
}

void TMarcoLine::CondOperands(const QString& text)
{
    QString t = text;
    const qsizetype open = t.indexOf(u'(');
    // StripSuffix opens parentheses only around "==" or "&&"; this takes out the first pair that
    // is left, as in "IF (A > B)".
    if (open >= 0)
        t.remove(open, 1);
    const qsizetype close = t.indexOf(u')');
    if (close >= 0)
        t.remove(close, 1);
    // "IF A && 5 ==0" becomes "IF A && 5 == 0", so words 4 and 5 are the comparison and its
    // result. Without this step word 4 would be "==0", which is no operator.
    TMarcoLine::SpreadMaskResult(t);
    QString w[6];
    for (int k = 0; k < 6; ++k)
        w[k] = GetWord(k, t);
    // With ON or OFF the left side must be a bit of the panel. OperandClass accepts kinds 16 and 0
    // but DeviceCheck for WIf only 16, so class Panel together with Invalid singles out an address
    // that exists only as a bit.
    const bool onOff = t.contains(QLatin1String("ON")) || t.contains(QLatin1String("OFF"));
    const TOpClass c1 = OperandClass(w[1]);
    const TDevCheck d1 = DeviceCheck(w[1], WIf);
    if (!onOff) {
        if (!(c1 == TOpClass::Panel || c1 == TOpClass::Const) || !(d1 == TDevCheck::Device || d1 == TDevCheck::Plain))
            Report(367);
    } else if (c1 != TOpClass::Panel || d1 != TDevCheck::Invalid) {
        Report(367);
    }
    if (!IsCondOperator(w[2]))
        Report(373);
    if (w[3] != QLatin1String("ON") && w[3] != QLatin1String("OFF")) {
        const TOpClass c3 = OperandClass(w[3]);
        const TDevCheck d3 = DeviceCheck(w[3], WIf);
        if (!(c3 == TOpClass::Panel || c3 == TOpClass::Const) || !(d3 == TDevCheck::Device || d3 == TDevCheck::Plain))
            Report(368);
    }
    // Only a mask condition gets this far: its result is compared with 0 or 1, and a missing
    // result gives 369 as well.
    if (!w[4].isEmpty()) {
        if (!IsCondOperator(w[4]))
            Report(373);
        else if (w[5] != QLatin1String("0") && w[5] != QLatin1String("1"))
            Report(369);
    }
}

void TMarcoLine::CheckSuffix(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    const TSuffix s = FindSuffix(t);
    // Only a trailing group of SIGNED and DW sets the kinds; any other group is refused.
    if (s.Present && !s.Valid) {
        Report(382);
        return;
    }
    const int i = FindWord(GetWord(0, t));
    const bool any = s.Signed || s.Dw;
    // These five work on bit patterns, so DW is allowed and SIGNED is not. Instructions named in
    // no branch, such as ADD or MOV, take both.
    if (In(i, {WAnd, WOr, WXor, WShr, WShl})) {
        if (s.Signed)
            Report(382);
    } else if (In(i, {WNop, WElse, WEndIf, WEnd, WBMov, WSetB, WClrB})) {
        if (any)
            Report(382);
    } else if (i == WIf || i == WElseIf) {
        // A mask condition may be DW but not SIGNED, an ON or OFF condition takes neither, and a
        // plain comparison takes both.
        if (!t.contains(QLatin1String("&&"))) {
            if ((t.contains(QLatin1String("ON")) || t.contains(QLatin1String("OFF"))) && any)
                Report(382);
        } else if (s.Signed) {
            Report(382);
        }
    }
}

// ---- nesting -------------------------------------------------------------------------

void TMarcoLine::PushBlock(quint8 kind, int line)
{
    if (IfStack)
        IfStack->push_back({line, kind});
}

void TMarcoLine::PopBlock()
{
    if (IfStack && !IfStack->empty())
        IfStack->pop_back();
}

const TBlockEntry* TMarcoLine::TopBlock() const
{
    // The pointer is good only until the next push or pop, which may move or remove the entry.
    return IfStack && !IfStack->empty() ? &IfStack->back() : nullptr;
}

void TMarcoLine::CheckNesting(const QString& text, int line)
{
    CheckNestingAt(text, line, 0);
}

void TMarcoLine::CheckNestingAt(const QString& text, int line, int depth)
{
    if (!IfStack)
        return;
    const QString t = text.toUpper();
    auto topKind = [&]() { return IfStack->empty() ? -1 : int(IfStack->back().Kind); };
    // The top is read before this line pushes anything, so findings depend on what earlier lines
    // left open.
    const int before = topKind();
    bool finding = false;
    if (IsConditionLine(t)) {
        const QString w0 = GetWord(0, t);
        if (t.startsWith(QLatin1String("IF"))) {
            PushBlock(4, line);
        } else if (t.startsWith(QLatin1String("ELSEIF"))) {
            // ELSEIF and ELSE need an open IF or ELSEIF branch, with or without its first
            // instruction. An empty stack, an instruction outside any block or an ELSE branch on
            // top is a finding.
            finding = In(before, {-1, 0, 3, 6});
            PushBlock(5, line);
        } else if (w0 == QLatin1String("ELSE")) {
            finding = In(before, {-1, 0, 3, 6});
            if (before >= 0)
                PushBlock(6, line);
            // The instruction an ELSE line carries opens the ELSE branch.
            if (t.size() > 5 && topKind() == 6)
                PushBlock(3, line);
        } else if (w0 == QLatin1String("ENDIF")) {
            finding = In(before, {-1, 0});
            if (before >= 0) {
                // ENDIF unwinds one whole block. IF, MOV, ELSE, MOV leave 4, 1, 6, 3: the loop
                // removes 3 and 6, the two tests below remove 1 and 4. An enclosing block stays,
                // because 1 and 4 are each taken once at most.
                while (In(topKind(), {3, 6, 2, 5}))
                    PopBlock();
                if (topKind() == 1)
                    PopBlock();
                if (topKind() == 4)
                    PopBlock();
            }
        }
        const QString s = PendingText + u' ' + t;
        if (!ParenBalanced(s) && s.contains(u')') && !s.endsWith(u')')) {
            // What follows the first ")" is handled as a line of its own. "IF (A > B) MOV C D" has
            // pushed 4 above, and the rest "MOV C D" then pushes 1, as it would on the next line.
            const QString r = s.mid(s.indexOf(u')') + 1).trimmed();
            if (!r.isEmpty()) {
                if (IsInstructionLine(r)) {
                    if (s.startsWith(QLatin1String("IF")) || topKind() == 4)
                        PushBlock(1, line);
                    else if (s.startsWith(QLatin1String("ELSE")) || topKind() == 5)
                        PushBlock(2, line);
                } else if (IsConditionLine(r)) {
                    if (depth < MaxNestingDepth)
                        CheckNestingAt(r, line, depth + 1);
                    finding = false;   // reported by the nested call
                }
            }
        }
    } else if (IsInstructionLine(t)) {
        // Only the first instruction of a branch is recorded; with 0, 1, 2 or 3 on top a further
        // one changes nothing, so long branches do not grow the stack.
        switch (before) {
        case -1: PushBlock(0, line); break;
        case 4: PushBlock(1, line); break;
        case 5: PushBlock(2, line); break;
        case 6: PushBlock(3, line); break;
        default: break;
        }
    }
    if (finding && ErrList)
        ErrList->append(ErrorLine(line, MsgText ? MsgText(366) : QString::number(366)));
}
