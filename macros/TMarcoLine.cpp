/*
 * Splits macro lines into words, finds where a condition ends, and turns words, operators and
 * operands into the byte codes of a line record. Words are looked up by their index in one table,
 * and that index selects the opcode. Operand kinds combine the form of the operand with the SIGNED
 * and DW flags that FindSuffix reads from the end of the line. The functions keep no state between
 * calls, and several of them compare case-sensitively, so they expect upper-cased text.
 */
#include "macros/TMarcoLine.h"

#include "devices/NumTxt.h"

#include <QRegularExpression>

// The order is fixed: the enum in the header, the bare numbers in OpCodeOf and the loops up to
// WXor all use these positions. An entry put in the middle would shift every later index. FindWord
// upper-cases its input, so the lower-case "reserve" entry fills its place without ever matching.
const char* const TMarcoLine::Words[WordCount] = {
    "NOP", "ADD", "DADD", "SUB", "DSUB", "MUL", "DMUL", "DIV", "DDIV", "MOD", "DMOD", "WAND", "DWAND", "WOR",
    "DWOR", "MOV", "DMOV", "BMOV", "SHR", "DSHR", "SHL", "DSHL", "AND", "OR", "XOR", "reserve", "IF", "IF AND",
    "IF OR", "ELSE", "ELSEIF", "ELSE IF AND", "ELSE IF OR", "ENDIF", "==", ">", "<", ">=", "<=", "!=", "&&",
    "||", "SETB", "CLRB", "END", "NOT"};

const char* const TMarcoLine::CondTemplates[CondTemplateCount] = {
    "IF ==", "IF !=", "IF >", "IF >=", "IF <", "IF <=", "ELSEIF ==", "ELSEIF !=", "ELSEIF >", "ELSEIF >=",
    "ELSEIF <", "ELSEIF <=", "IF AND ==0", "IF AND !=0", "IF ==ON", "IF ==OFF", "ELSEIF AND ==0",
    "ELSEIF AND !=0", "ELSEIF ==ON", "ELSEIF ==OFF"};

namespace {
// Operators in the order they are compared, with their bytes.
struct TOperator {
    const char* Text;
    quint8 Code;
};
constexpr TOperator Operators[] = {{"==", 0xA8}, {"!=", 0xA9}, {">=", 0xAA}, {"<=", 0xAB},
                                   {">", 0xAC},  {"<", 0xAD},  {"||", 0xAE}, {"&&", 0xAF}};
}

int TMarcoLine::TextPos(const QString& sub, const QString& text)
{
    return int(text.indexOf(sub)) + 1;
}

TMarcoLine::TMarcoLine(const QString& text, int lineNo)
    : LineText(text)
    , LineNo(lineNo)
{
}

int TMarcoLine::FindWord(const QString& word)
{
    const QString u = word.toUpper();
    for (int i = 0; i < WordCount; ++i)
        if (u == QLatin1String(Words[i]))
            return i;
    return -1;
}

// Word n counts from 0. Each round turns up to three commas into blanks and drops the text through
// the first blank, so "MOV D1,D2" gives "D2" for n = 2. Too few words give an empty string. A
// leading blank makes word 0 empty and moves the first real word to 1, so callers that need the
// keyword trim first.
QString TMarcoLine::GetWord(int n, const QString& text)
{
    QString s = text;
    int skipped = 0;
    while (skipped < n) {
        for (int k = 0; k < 3; ++k) {
            const qsizetype c = s.indexOf(u',');
            if (c >= 0)
                s[c] = u' ';
        }
        if (!s.contains(u' ') && !s.contains(u','))
            break;
        s = s.mid(s.indexOf(u' ') + 1).trimmed();
        if (s.startsWith(u','))
            s = s.mid(1).trimmed();
        ++skipped;
    }
    if (s.isEmpty() || skipped < n)
        return {};
    const qsizetype blank = s.indexOf(u' ');
    const qsizetype comma = s.indexOf(u',');
    if (blank < 0 && comma < 0)
        return s;
    if (comma >= 0 && blank >= 0 && comma < blank)
        return s.left(comma);
    return blank >= 0 ? s.left(blank) : QString();
}

// Lines that do not start with IF or ELSEIF give false even when they hold no parentheses, so
// false does not by itself mean a missing one.
bool TMarcoLine::ParenBalanced(const QString& text)
{
    if (!text.startsWith(QLatin1String("IF")) && !text.startsWith(QLatin1String("ELSEIF")))
        return false;
    return text.count(u'(') == text.count(u')');
}

int TMarcoLine::KeywordEnd(const QString& text)
{
    if (GetWord(0, text) == QLatin1String("ELSE") && GetWord(1, text).startsWith(QLatin1String("IF")))
        return TextPos(QStringLiteral("IF"), text) + 2;
    if (text.contains(QLatin1String("IF")))
        return 2;
    if (text.contains(QLatin1String("ELSE")))
        return 4;
    for (int i = 0; i <= WXor; ++i)
        if (text.contains(QLatin1String(Words[i])))
            return int(qstrlen(Words[i]));
    return 0;
}

int TMarcoLine::NextKeywordPos(const QString& text)
{
    const int e = TextPos(QStringLiteral("ELSE"), text);
    const int i = TextPos(QStringLiteral("IF"), text);
    // The length i - e - 4 is the gap between the two words: 1 in "ELSE IF", 0 in "ELSEIF". When
    // only blanks lie there, the pair counts as one keyword and starts at its ELSE.
    if (e > 0 && i > 0 && e < i && text.mid(e + 3, i - e - 4).trimmed().isEmpty())
        return e;
    if (i > 0)
        return i;
    if (e > 0)
        return e;
    for (int k = 0; k <= WXor; ++k) {
        const int p = TextPos(QLatin1String(Words[k]), text);
        if (p > 0)
            return p;
    }
    return 0;
}

int TMarcoLine::ConditionEnd(const QString& text)
{
    const int a = KeywordEnd(text);
    if (a <= 0)
        return 0;
    const int b = NextKeywordPos(text.mid(a));
    // b counts from behind the first a characters, so the sum is a position in the full text. In
    // "IF A == B MOV C D" a is 2 and b is 9, which gives 11, the M of MOV. With no further keyword
    // the result lies one past the end.
    return b <= 0 ? int(text.size()) + 1 : a + b;
}

// WAnd and WOr are the words "AND" and "OR" at 22 and 23, not the table's "WAND" and "WOR" at 11
// and 13. Those and the D-forms fall to the default, and CheckSyntax refuses an instruction word
// whose code is 0.
quint8 TMarcoLine::OpCodeOf(int i)
{
    switch (i) {
    case WNop: return 0x80;
    case WElse: return 0x81;
    case WEndIf: return 0x82;
    case WEnd: return 0x83;
    case WSetB: return 0x8E;
    case WClrB: return 0x8F;
    case WMov: return 0x90;
    case WBMov: return 0x91;
    case 1: return 0x92;
    case 3: return 0x93;
    case 5: return 0x94;
    case 7: return 0x95;
    case 9: return 0x96;
    case WAnd: return 0x97;
    case WOr: return 0x98;
    case WXor: return 0x99;
    case WShr: return 0x9A;
    case WShl: return 0x9B;
    case WNot: return 0x9C;
    case WIf: return 0xA0;
    case WElseIf: return 0xA1;
    default: return 0;
    }
}

// ---- operand rules -------------------------------------------------------------------

TMarcoLine::TSuffix TMarcoLine::FindSuffix(const QString& text)
{
    // Only blanks at the end are cut, so Open is also an index into the caller's text.
    TSuffix s;
    QString t = text.toUpper();
    while (t.endsWith(u' '))
        t.chop(1);
    if (!t.endsWith(u')'))
        return s;
    const qsizetype open = t.lastIndexOf(u'(');
    if (open < 0)
        return s;
    const QString inner = t.mid(open + 1, t.size() - open - 2);
    // "#" and "%" mark a port and station prefix, so this group belongs to an operand.
    if (inner.contains(u')') || inner.contains(u'#') || inner.contains(u'%'))
        return s;
    for (const TOperator& op : Operators)
        if (inner.contains(QLatin1String(op.Text)))
            return s;   // the parentheses of a condition
    s.Present = true;
    s.Open = int(open);
    static const QRegularExpression sep(QStringLiteral("[ ,]+"));
    const QStringList words = inner.split(sep, Qt::SkipEmptyParts);
    s.Signed = words.count(QStringLiteral("SIGNED")) == 1;
    s.Dw = words.count(QStringLiteral("DW")) == 1;
    // Each word may stand once: "(DW DW)" counts two, leaves Dw false and is invalid. An empty
    // group is present but invalid too, which lets CheckSuffix report it.
    s.Valid = !words.isEmpty() && words.size() == int(s.Signed) + int(s.Dw);
    if (!s.Valid)
        s.Signed = s.Dw = false;
    return s;
}

bool TMarcoLine::IsCondOperator(const QString& word)
{
    const int i = FindWord(word);
    return i >= WFirstOp && i <= WLastOp;
}

quint8 TMarcoLine::CondOpCode(const QString& word)
{
    if (!IsCondOperator(word))
        return 0;
    for (const TOperator& op : Operators)
        if (word == QLatin1String(op.Text))
            return op.Code;
    return 0;
}

namespace {
// The low digit carries the flags: base 0xD0 becomes 0xD1 for SIGNED, 0xD7 for DW and 0xD8 for
// both.
quint8 ByFlags(quint8 base, const TMarcoLine::TSuffix& s)
{
    if (s.Signed && s.Dw)
        return base + 8;
    if (s.Signed)
        return base + 1;
    if (s.Dw)
        return base + 7;
    return base;
}
}

// The suffix belongs to the line, so its operands share the same flags. A line ending in "(DW)"
// gives "@V10" the kind 0xE7, while an "@" operand without "@V" is 0xC1 whatever the suffix.
quint8 TMarcoLine::OperandKind(const QString& lineText, const QString& operand)
{
    const TSuffix s = FindSuffix(lineText);
    if (IsDecTxt(operand))
        return ByFlags(0xD0, s);
    if (!operand.contains(u'@'))
        return ByFlags(0xF0, s);
    if (!operand.contains(QLatin1String("@V"), Qt::CaseInsensitive))
        return 0xC1;
    return ByFlags(0xE0, s);
}

quint8 TMarcoLine::PrefixedOperandKind(const QString& lineText, const QString&)
{
    return ByFlags(0xF0, FindSuffix(lineText));
}

quint8 TMarcoLine::BitCodeOf(int bit)
{
    // The bit number itself, for every bit a device file can name.
    return quint8(bit);
}

bool TMarcoLine::IsConstText(const QString& text)
{
    // Ten digits fit easily into 64 bits, so the conversion cannot overflow before the range test.
    // Leading zeros count: eleven digits are refused even when the value is 1.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toULongLong() <= 0xFFFFFFFFull;
}

bool TMarcoLine::IsRawText(const QString& text)
{
    if (!text.startsWith(u'$') || text.size() < 2 || text.size() > 9)
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i].toUpper();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

bool TMarcoLine::PrefixParts(const QString& word, QString& port, QString& station)
{
    const qsizetype hash = word.indexOf(u'#');
    const qsizetype pct = word.indexOf(u'%');
    if (hash < 0 || pct < 0)
        return false;
    // "(1#2%)D5" gives port "1" and station "2". Without a "(" open is -1 and the port starts at
    // the first character.
    const qsizetype open = word.indexOf(u'(');
    port = word.mid(open + 1, hash - open - 1);
    station = pct > hash ? word.mid(hash + 1, pct - hash - 1) : QString();
    return true;
}

void TMarcoLine::SpreadMaskResult(QString& text)
{
    for (const char* op : {"==", "!="}) {
        const qsizetype at = text.indexOf(QLatin1String(op));
        if (at >= 0 && at + 2 < text.size() && text[at + 2].isDigit())
            text.insert(at + 2, u' ');
    }
}
