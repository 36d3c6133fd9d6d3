/*
 * Turns the tagged text files of drive parameters into item lists, parameter trees and
 * single-parameter details by plain text search. Path and Lines settle the file name and code
 * page, Index records where product and parameter tags stand, and Table keeps that result for each
 * file. The detail, bit, option and description lookups accept a line list, indexed for that one
 * call, or a kept table; the two tree builders scan the lines themselves. Fields and range entries
 * are found by their distance from a parameter line, so the files' line order matters. Numbers
 * shown as "05-16" may be stored as "0516", hence the conversions between both forms.
 */
#include "quickkey/TDriveFiles.h"

#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/TUserFile.h"
#include "quickkey/TQuickKeyConv.h"

#include <QFile>

#include <algorithm>

namespace {
// Larger than any list of the program folder.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
// Tags are compared as plain, case-sensitive text and no XML parser is involved, so a tag has to
// stand whole within one line to be seen.
const QLatin1String TagProd("<prod_name>");
const QLatin1String TagProdEnd("</prod_name>");
const QLatin1String TagGroup("<group>");
const QLatin1String TagGroupEnd("</group>");
const QLatin1String TagAddr("<prod_addr>");
const QLatin1String TagAddrEnd("</prod_addr>");
const QLatin1String TagRange("<setting_range>");
const QLatin1String TagRangeEnd("</setting_range>");
// Ends a setting range just as its closing tag does.
const QLatin1String NullLine("(null)");

bool IsAscii(const QByteArray& b)
{
    for (char c : b)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Bytes below 0x80 mean the same characters in the code pages used here, so pure ASCII text skips
// the conversion.
QString Decode(const QByteArray& b, const QString& codePage)
{
    if (IsAscii(b))
        return QString::fromLatin1(b);
    return CodePage::FromCodePage(b, codePage);
}

// Splits text into lines without their CR LF or LF, at most MaxLines of them; a last line
// without a line feed still counts once.
QStringList SplitLines(const QString& text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n && out.size() < TDriveFiles::MaxLines) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = n;
        qsizetype stop = end;
        // The test against start keeps an empty line from looking at the character before it,
        // which belongs to the previous line or lies before the text.
        if (stop > start && text[stop - 1] == u'\r')
            --stop;
        out.append(text.mid(start, stop - start));
        start = end + 1;
    }
    return out;
}

// The text after a line's first ">" (the name of a "<prod_name>" or "<group>" line).
QString AfterTag(const QString& line)
{
    const qsizetype gt = line.indexOf(u'>');
    return gt < 0 ? QString() : line.mid(gt + 1);
}

// The value of a tagged detail line: between its first ">" and its first "</".
QString TagValue(const QString& line)
{
    const qsizetype gt = line.indexOf(u'>');
    if (gt < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1String("</"), gt + 1);
    return end < 0 ? line.mid(gt + 1) : line.mid(gt + 1, end - gt - 1);
}

// A fixed-column value: from character `from` (1-based) up to the line's first "</".
QString ColumnValue(const QString& line, int from)
{
    const qsizetype end = line.indexOf(QLatin1String("</"));
    const qsizetype start = from - 1;
    if (start >= line.size())
        return {};
    // A missing "</" gives end -1, which is below start, so the rest of the line is taken; the
    // same happens when the mark lies before the column.
    return end < start ? line.mid(start) : line.mid(start, end - start);
}

// The detail-file key of a "<prod_addr>" line: between its first ">" and its first blank.
QString DetailKey(const QString& line)
{
    const qsizetype gt = line.indexOf(u'>');
    if (gt < 0)
        return {};
    const qsizetype sp = line.indexOf(u' ', gt + 1);
    return sp < 0 ? line.mid(gt + 1) : line.mid(gt + 1, sp - gt - 1);
}

// Brings a shown number to its stored form: "05-16" becomes "0516" and "P2-48" becomes "P248". A
// second dash would stay.
QString NoFirstDash(QString t)
{
    const qsizetype d = t.indexOf(u'-');
    if (d >= 0)
        t.remove(d, 1);
    return t;
}

}

TDriveFiles::TDriveFiles(QString appDir, int langIndex) : FAppDir(std::move(appDir)), FLangIndex(langIndex) {}

QString TDriveFiles::LangPart(int langIndex)
{
    static const char* const parts[] = {"CHT", "CHS", "ENG", "RUS"};
    return langIndex >= 0 && langIndex <= 3 ? QString::fromLatin1(parts[langIndex]) : QString();
}

QString TDriveFiles::LangCode(int langIndex) { return langIndex == 3 ? QString() : LangPart(langIndex); }

QString TDriveFiles::MenuLangCode(int langIndex)
{
    return langIndex == 0 ? QStringLiteral("CHT") : langIndex == 1 ? QStringLiteral("CHS") : QStringLiteral("ENG");
}

// An empty code counts as Russian because LangCode returns an empty one for index 3. "ENG" and
// unknown codes end at CP1252.
QString TDriveFiles::CodePageOf(const QString& langCode)
{
    if (langCode == QLatin1String("CHT"))
        return QStringLiteral("CP950");
    if (langCode == QLatin1String("CHS"))
        return QStringLiteral("CP936");
    if (langCode == QLatin1String("RUS") || langCode.isEmpty())
        return QStringLiteral("CP1251");
    return QStringLiteral("CP1252");
}

QString TDriveFiles::Path(TFile f) const
{
    QString name;
    switch (f) {
    case TFile::ProdList: name = QStringLiteral("db1_main_2.txt"); break;
    case TFile::GroupList: name = QStringLiteral("db1_main_3.txt"); break;
    default: {
        const QString lang = LangPart(FLangIndex);
        if (lang.isEmpty())
            return {};
        // With language index 2 the three names are main1_ENG_XML.txt,
        // main1_ENG_other_Info_XML.txt and main1_ENG_merge_XML.txt.
        const char* suffix = f == TFile::Params ? "_XML.txt" : f == TFile::Details ? "_other_Info_XML.txt" : "_merge_XML.txt";
        name = QStringLiteral("main1_") + lang + QLatin1String(suffix);
    }
    }
    const QString found = AppFolders::FindNoCase(FAppDir, name);
    // The fallback joins folder and name without a separator, so FAppDir has to end with one.
    return found.isEmpty() ? FAppDir + name : found;
}

QStringList TDriveFiles::ReadLines(const QString& path, const QString& codePage)
{
    const std::optional<QByteArray> bytes = TUserFile::Read(path, MaxFileBytes);
    if (!bytes)
        return {};
    return SplitLines(Decode(*bytes, codePage));
}

QStringList TDriveFiles::Lines(TFile f) const
{
    const QString path = Path(f);
    switch (f) {
    case TFile::ProdList: return ReadLines(path, QStringLiteral("CP1252"));
    case TFile::GroupList: {
        // One file holds every language's groups: each line is read in the code page of
        // the language it names in its last field.
        const std::optional<QByteArray> bytes = TUserFile::Read(path, MaxFileBytes);
        if (!bytes)
            return {};
        QStringList out;
        // The raw bytes can be split before decoding: second bytes of CP950 and CP936 characters
        // start at 0x40, so neither a line feed nor a quote can be half of a character.
        const QList<QByteArray> raw = bytes->split('\n');
        for (qsizetype i = 0; i < raw.size() && out.size() < MaxLines; ++i) {
            QByteArray b = raw[i];
            // The empty piece after a final line feed is not a line; empty pieces elsewhere are
            // kept.
            if (i == raw.size() - 1 && b.isEmpty())
                break;
            if (b.endsWith('\r'))
                b.chop(1);
            // Searching from before the closing quote finds the opening one: a line ending in
            // "CHS" with its quotes yields CHS and is decoded as CP936. A line that does not end
            // in a quote yields an empty code and is decoded as CP1251.
            const qsizetype q = b.lastIndexOf('"', b.size() - 2);
            const QString lang = q >= 0 && b.endsWith('"') ? QString::fromLatin1(b.mid(q + 1, b.size() - q - 2)) : QString();
            out.append(Decode(b, CodePageOf(lang)));
        }
        return out;
    }
    default: return ReadLines(path, CodePageOf(LangPart(FLangIndex)));
    }
}

TDriveFiles::TTable TDriveFiles::Index(QStringList lines)
{
    TTable t;
    t.Lines = std::move(lines);
    // Positions are appended in ascending order, which the binary searches in FirstAfter and
    // MergeOptions depend on.
    for (qsizetype i = 0; i < t.Lines.size(); ++i) {
        const QString& l = t.Lines[i];
        if (!l.contains(u'<'))
            continue;
        if (l.contains(TagProd))
            t.ProdTags.push_back(i);
        if (l.contains(TagProdEnd)) {
            t.ProdEnds.push_back(i);
            // The comparison is exact, so a closing tag with a blank or other text beside it
            // enters ProdEnds but not this list. MergeOptions ends a product block by this
            // stricter list, BitList by ProdEnds.
            if (l == TagProdEnd)
                t.ProdEndLines.push_back(i);
        }
        if (l.contains(TagAddr)) {
            // The detail key stops at the first blank, the parameter key at the first " -". For
            // "<prod_addr>0516 - Name" both are "0516"; they differ when the number itself holds a
            // blank.
            t.ByDetailKey[DetailKey(l)].push_back(i);
            t.ByParamKey[ParamKey(l)].push_back(i);
        }
    }
    return t;
}

// Fills the cache on first use although the method is const. A file that could not be read is kept
// too, as an empty table, so it is not tried again before Forget.
const TDriveFiles::TTable& TDriveFiles::Table(TFile f) const
{
    std::shared_ptr<const TTable>& t = FTables[size_t(f)];
    if (!t)
        t = std::make_shared<const TTable>(Index(Lines(f)));
    return *t;
}

// References handed out by Table can dangle after this call, so fetch them again instead of
// holding them across it.
void TDriveFiles::Forget() { FTables = {}; }

QStringList TDriveFiles::ProductItems(const QStringList& lines)
{
    QStringList items;
    // Runs over positions, not over the lines present, so the list has 20 entries even for a short
    // or missing file. A line without a blank gives an empty item, which keeps the later items at
    // their places.
    for (int i = 0; i < ProductCount; ++i) {
        const QString line = lines.value(i);
        const qsizetype sp = line.indexOf(u' ');
        items.append(sp < 0 ? QString() : line.left(sp));
    }
    return items;
}

// The number is compared as text after the first blank, or after the second when there is one. For
// pos 4 both "NAME 5" and "NAME x 5" match, while "NAME 05" does not.
QString TDriveFiles::ProdName(const QStringList& lines, int pos)
{
    const QString want = QString::number(pos + 1);
    for (const QString& line : lines) {
        const qsizetype sp = line.indexOf(u' ');
        if (sp < 0)
            continue;
        const QString rest = line.mid(sp + 1);
        const qsizetype sp2 = rest.indexOf(u' ');
        const QString number = sp2 < 0 ? rest : rest.mid(sp2 + 1);
        if (number == want)
            return line.left(sp);
    }
    return {};
}

// Numbers 0 to 9 are tested first and get a leading zero for any product, as in "05 - Motor". From
// 10 up, temporary names and the one product tested here show the bare name; others read "12 -
// Motor".
QString TDriveFiles::GroupItemText(int number, const QString& prod, const QString& name)
{
    if (number >= 0 && number <= 9)
        return QStringLiteral("0") + QString::number(number) + QStringLiteral(" - ") + name;
    if (TQuickKeyConv::IsTempName(prod) || prod == QLatin1String("QMX-Y"))
        return name;
    return QString::number(number) + QStringLiteral(" - ") + name;
}

QStringList TDriveFiles::GroupItems(const QStringList& lines, const QString& prod, const QString& langCode)
{
    QStringList items;
    for (const QString& line : lines) {
        // "product" number "group name" "language": quoted fields around one bare number.
        const qsizetype q1 = line.indexOf(u'"');
        const qsizetype q2 = q1 < 0 ? -1 : line.indexOf(u'"', q1 + 1);
        if (q2 < 0)
            continue;
        const QString p = line.mid(q1 + 1, q2 - q1 - 1);
        const qsizetype q3 = line.indexOf(u'"', q2 + 1);
        const qsizetype q4 = q3 < 0 ? -1 : line.indexOf(u'"', q3 + 1);
        const qsizetype q5 = q4 < 0 ? -1 : line.indexOf(u'"', q4 + 1);
        const qsizetype q6 = q5 < 0 ? -1 : line.indexOf(u'"', q5 + 1);
        if (q6 < 0)
            continue;
        bool ok = false;
        const QString numText = line.mid(q2 + 1, q3 - q2 - 1).trimmed();
        const int number = numText.toInt(&ok, 10);
        if (!ok || number < 0)
            continue;
        const QString name = line.mid(q3 + 1, q4 - q3 - 1);
        const QString lang = line.mid(q5 + 1, q6 - q5 - 1);
        // Both comparisons are exact and case-sensitive; an empty langCode selects the lines whose
        // last field is empty.
        if (p == prod && lang == langCode)
            items.append(GroupItemText(number, prod, name));
    }
    return items;
}

namespace {
// The first position in a list of line positions after `after`; none when there is none.
qsizetype FirstAfter(const std::vector<qsizetype>* v, qsizetype after, qsizetype none)
{
    // A null list stands for a key without lines, so the result of Find can be passed on
    // unchecked.
    if (!v)
        return none;
    const auto it = std::upper_bound(v->begin(), v->end(), after);
    return it == v->end() ? none : *it;
}

// The pointer leads into the index itself and holds only while that table exists unchanged.
const std::vector<qsizetype>* Find(const QHash<QString, std::vector<qsizetype>>& index, const QString& key)
{
    const auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &*it;
}

// The detail search: the product's line first (the first line at which the product name
// last read is prod, none read yet counting as empty), then the parameter line with this
// key, searched on to the end of the file; lines.size() when not found.
qsizetype DetailLine(const TDriveFiles::TTable& t, const QString& prod, const QString& key)
{
    const qsizetype n = t.Lines.size();
    qsizetype start = n;
    if (prod.isEmpty() && (t.ProdTags.empty() || t.ProdTags.front() != 0)) {
        start = 0;
    } else {
        for (qsizetype i : t.ProdTags)
            if (AfterTag(t.Lines[i]) == prod) {
                start = i;
                break;
            }
    }
    if (start >= n)
        return n;
    // The closing tag of the product is not consulted: a key that its block lacks can be found in
    // a later block.
    return FirstAfter(Find(t.ByDetailKey, key), start, n);
}
}

TDriveFiles::TDetail TDriveFiles::DetailByKey(const QStringList& lines, const QString& prod, const QString& key)
{
    // Indexes the whole list for a single lookup; for repeated lookups, keep a table and call the
    // other overload.
    return DetailByKey(Index(lines), prod, key);
}

TDriveFiles::TDetail TDriveFiles::DetailByKey(const TTable& t, const QString& prod, const QString& key)
{
    const QStringList& lines = t.Lines;
    TDetail d;
    const qsizetype i = DetailLine(t, prod, key);
    if (i >= lines.size())
        return d;
    d.Found = true;
    // The fields stand at fixed distances below the parameter line: kind 1, sub-kind 2, access 3,
    // field count 5. Past the end value() returns an empty string, so a record cut short has empty
    // fields while Found is still true.
    d.Kind = TagValue(lines.value(i + 1));
    d.SubKind = lines.value(i + 2).isEmpty() ? QString() : ColumnValue(lines.value(i + 2), 17);
    d.Access = TagValue(lines.value(i + 3));
    d.FieldCount = lines.value(i + 5).isEmpty() ? QString() : ColumnValue(lines.value(i + 5), 18);
    return d;
}

TDriveFiles::TDetail TDriveFiles::Detail(const TTable& table, const QString& prod, const QString& paramNo)
{
    return DetailByKey(table, prod, TQuickKeyConv::SearchKey(paramNo, prod));
}

TDriveFiles::TDetail TDriveFiles::Detail(const QStringList& lines, const QString& prod, const QString& paramNo)
{
    return DetailByKey(lines, prod, TQuickKeyConv::SearchKey(paramNo, prod));
}

// In "<prod_addr>0516 - Name" the ">" is at index 10 and " -" at 15, which gives the four
// characters "0516". Without " -" the key ends at the first blank instead.
QString TDriveFiles::ParamKey(const QString& line)
{
    const qsizetype gt = line.indexOf(u'>');
    const qsizetype dash = line.indexOf(QLatin1String(" -"), gt + 1);
    if (gt < 0 || dash < 0)
        return DetailKey(line);
    return line.mid(gt + 1, dash - gt - 1);
}

// The search wants a dash followed by a blank, so the dash inside "P2-48 - Name" is passed over
// and "Name" is returned.
QString TDriveFiles::ParamName(const QString& line)
{
    const qsizetype d = line.indexOf(QLatin1String("- "));
    return d < 0 ? QString() : line.mid(d + 2).trimmed();
}

// A key that already reads "P2-48" is shown unchanged; a plain "0516" is cut after two characters
// and shown as "(05-16)". NodeParamNo reads this text back, so the two have to change together.
QString TDriveFiles::NodeText(const QString& key, const QString& name, const QString& prod)
{
    if ((key.contains(u'P') && key.contains(u'-')) || (prod == QLatin1String("QMX-Y") && key.contains(u'P')))
        return name + QStringLiteral(" (") + key + u')';
    return name + QStringLiteral(" (") + key.left(2) + u'-' + key.mid(2, 2) + u')';
}

QString TDriveFiles::NodeParamNo(const TTree& tree, int node, const QString& prod)
{
    if (node < 0 || node >= int(tree.size()))
        return {};
    const bool top = tree[size_t(node)].Parent < 0;
    // A range entry stands for its parameter, so the number is read from the parent's text.
    const QString t = top ? tree[size_t(node)].Text : tree[size_t(tree[size_t(node)].Parent)].Text;
    // The five characters before the closing bracket: "Name (05-16)" has 12 characters, so 5 are
    // taken from index 6, giving "05-16".
    const QString five = t.size() >= 6 ? t.mid(t.size() - 6, 5) : QString();
    if (TQuickKeyConv::IsServoName(prod))
        return five;
    const qsizetype open = t.indexOf(QLatin1String("(P"));
    if (open >= 0 && (!top || prod == QLatin1String("QMX-Y")))
        return t.mid(open + 1, t.size() - open - 2);
    if (five.contains(u'-'))
        return five;
    // Without a dash the number is taken to be the four characters before the closing bracket.
    return t.size() >= 5 ? t.mid(t.size() - 5, 4) : QString();
}

TDriveFiles::TTree TDriveFiles::ParamTree(const QStringList& lines, const QString& prod, const QString& groupText)
{
    TTree tree;
    const qsizetype n = lines.size();
    // The nested loops advance one shared index, so each block is consumed once. The scan goes on
    // after a match: several groups containing groupText, or several blocks of the product, add to
    // the same tree.
    for (qsizetype i = 0; i < n; ++i) {
        if (!(lines[i].startsWith(TagProd) && lines[i].mid(TagProd.size()) == prod))
            continue;
        for (++i; i < n && !lines[i].contains(TagProdEnd); ++i) {
            if (!(lines[i].contains(TagGroup) && lines[i].contains(groupText)))
                continue;
            for (++i; i < n && !lines[i].contains(TagGroupEnd); ++i) {
                if (!lines[i].contains(TagAddr))
                    continue;
                // The index is taken before the node is added, so it is the node's own position
                // and the Parent of the entries that follow.
                const int top = int(tree.size());
                tree.push_back({NodeText(ParamKey(lines[i]), ParamName(lines[i]), prod), -1});
                // The line after the parameter opens its range; entries follow it.
                // A range left open ends at the next parameter or the group's end.
                qsizetype j = i + 2;
                for (; j < n && !lines[j].contains(TagRangeEnd) && !lines[j].contains(NullLine); ++j) {
                    if (lines[j].contains(TagAddr) || lines[j].contains(TagGroupEnd))
                        break;
                    if (!lines[j].contains(TagRange))
                        tree.push_back({lines[j].trimmed(), top});
                }
                i = j < n && (lines[j].contains(TagAddr) || lines[j].contains(TagGroupEnd)) ? j - 1 : j;
                if (i >= n)
                    break;
            }
            if (i >= n)
                break;
        }
    }
    return tree;
}

TDriveFiles::TTree TDriveFiles::LinkedParamTree(const QStringList& lines, const QString& prod,
                                                const QString& groupText, const QString& paramText, int& paramNodeNo)
{
    TTree tree;
    const qsizetype n = lines.size();
    qsizetype prodLine = 0;
    for (; prodLine < n; ++prodLine)
        if (lines[prodLine].contains(TagProd) && AfterTag(lines[prodLine]) == prod)
            break;
    qsizetype groupLine = prodLine + 1;
    QString groupName;
    for (; groupLine < n; ++groupLine)
        if (lines[groupLine].contains(TagGroup) && AfterTag(lines[groupLine]).contains(groupText)) {
            groupName = AfterTag(lines[groupLine]);
            break;
        }
    // Returning here leaves paramNodeNo untouched, so the caller should preset it to a value that
    // means not found.
    if (prodLine >= n || groupLine >= n)
        return tree;
    // Both sides lose their first dash before they are compared, so "05-16" and "0516" find each
    // other.
    const QString key = NoFirstDash(paramText);
    QString stored;
    qsizetype storedLine = n;
    for (qsizetype i = groupLine + 1; i < n; ++i) {
        if (!lines[i].contains(TagAddr))
            continue;
        stored = NoFirstDash(DetailKey(lines[i]));
        storedLine = i;
        if (stored == key)
            break;
    }
    // The number of a parameter line from its 12th character, as the stored number reads.
    auto lineNumber = [](const QString& line) {
        const qsizetype sp = line.indexOf(u' ', 11);
        QString num = sp < 0 ? line.mid(11) : line.mid(11, sp - 11);
        // The dash is expected in third place: "05-16" becomes "0516", the same form NoFirstDash
        // gives to the stored number.
        if (num.contains(u'-'))
            num.remove(2, 1);
        return num;
    };
    // Walks lines [from, to): kept parameter lines become top nodes and their ranges their
    // children. innerOpen: a further "<setting_range>" line inside a range is a child too.
    auto walk = [&](qsizetype from, qsizetype to, auto keep, auto isStored, bool innerOpen) {
        bool kept = false, inRange = false;
        for (qsizetype i = from; i < to && i < n; ++i) {
            const QString& l = lines[i];
            if (l.contains(TagAddr)) {
                // A new parameter line ends a range left open; otherwise its own line would become
                // a child of the parameter before.
                inRange = false;
                kept = keep(l);
                if (kept) {
                    tree.push_back({NodeText(ParamKey(l), ParamName(l), prod), -1});
                    // Taken after the node was added, so the size is its position + 1. If several
                    // kept lines match, the last one counts.
                    if (isStored(l))
                        paramNodeNo = int(tree.size());
                }
                continue;
            }
            if (!inRange) {
                // The range of a parameter that was not kept is never entered, so its entries
                // cannot end up under the previous top node.
                if (kept && l.contains(TagRange))
                    inRange = true;
                continue;
            }
            if (l.contains(TagRangeEnd) || l.contains(NullLine)) {
                inRange = false;
                continue;
            }
            if (l.contains(TagRange) && !innerOpen)
                continue;
            // The last node is either the parameter itself or one of its entries, so climbing to a
            // node without a parent finds the owner.
            int top = int(tree.size()) - 1;
            while (top >= 0 && tree[size_t(top)].Parent >= 0)
                top = tree[size_t(top)].Parent;
            tree.push_back({l.trimmed(), top});
        }
    };
    // Returns n when the tag is missing, and the walk then runs to the end of the lines.
    auto endOf = [&](qsizetype from, QLatin1String tag) {
        qsizetype i = from;
        while (i < n && !lines[i].contains(tag))
            ++i;
        return i;
    };
    auto all = [](const QString&) { return true; };
    // An ordinary group shows all its parameters. A group whose name contains "20 " is narrowed
    // below by the first two digits of the stored number.
    if (!groupName.contains(QLatin1String("20 "))) {
        walk(groupLine + 1, endOf(groupLine + 1, TagGroupEnd), all,
             [&](const QString& l) { return lineNumber(l) == stored; }, false);
        return tree;
    }
    const QString head = stored.left(2);
    // For a stored "2005" the walk starts at that parameter's own line and ends at the next
    // "</prod_addr>", so the tree holds this parameter and its range entries.
    if (head == QLatin1String("20")) {
        walk(storedLine, endOf(storedLine, TagAddrEnd), [&](const QString& l) { return l.mid(11, 4) == stored; },
             [&](const QString& l) { return l.mid(11, 4) == stored; }, true);
    } else if (head == QLatin1String("21") || head == QLatin1String("22")) {
        // For a stored "2203" the walk starts at the group's first parameter line with "21" after
        // its tag, then keeps the lines whose number begins with "22".
        qsizetype first = groupLine + 1;
        while (first < n && !(lines[first].contains(TagAddr) && AfterTag(lines[first]).contains(QLatin1String("21"))))
            ++first;
        walk(first, endOf(first, TagGroupEnd), [&](const QString& l) { return l.mid(11, 2) == head; },
             [&](const QString& l) { return l.mid(11, 4) == stored; }, true);
    } else {
        walk(groupLine + 1, endOf(groupLine + 1, TagGroupEnd), all,
             [&](const QString& l) {
                 // The dash may be anywhere in the line, the one before the name included;
                 // lineNumber copes with dashed and undashed numbers alike.
                 return l.contains(u'-') ? lineNumber(l) == stored : l.mid(11, 4) == stored;
             },
             true);
    }
    return tree;
}

QStringList TDriveFiles::BitList(const QStringList& lines, const QString& prod, const QString& paramNo)
{
    return BitList(Index(lines), prod, paramNo);
}

QStringList TDriveFiles::BitList(const TTable& t, const QString& prod, const QString& paramNo)
{
    const QStringList& lines = t.Lines;
    const qsizetype n = lines.size();
    const QString key = TQuickKeyConv::SearchKey(paramNo, prod);
    // A line may carry the number in its search form or as given, so both are looked up and the
    // nearer hit in the block is used.
    const auto* byKey = Find(t.ByParamKey, key);
    const auto* byNo = Find(t.ByParamKey, paramNo);
    // The first parameter line of either key inside a block of the product.
    for (qsizetype p : t.ProdTags) {
        if (!(lines[p].startsWith(TagProd) && lines[p].mid(TagProd.size()) == prod))
            continue;
        const qsizetype end = FirstAfter(&t.ProdEnds, p, n);
        const qsizetype i = std::min(FirstAfter(byKey, p, n), FirstAfter(byNo, p, n));
        // Not in this block: a later block of the same product may still hold it.
        if (i >= end)
            continue;
        QStringList items;
        for (qsizetype j = i + 2; j < n; ++j) {
            const QString& l = lines[j];
            if (l.contains(TagRange) || l.contains(TagRangeEnd) || l.contains(NullLine) || l.contains(TagAddr))
                break;
            // Empty lines are kept as items, because dropping one would shift the bit number of
            // each item after it.
            items.append(l.trimmed());
        }
        return items;
    }
    return {};
}

TDriveFiles::TOptions TDriveFiles::MergeOptions(const QStringList& lines, const QString& prod, const QString& key)
{
    return MergeOptions(Index(lines), prod, key);
}

TDriveFiles::TOptions TDriveFiles::MergeOptions(const TTable& t, const QString& prod, const QString& key)
{
    const QStringList& lines = t.Lines;
    const qsizetype n = lines.size();
    TOptions o;
    // The key is used as given, without SearchKey, so the caller has to pass it in the form the
    // file stores.
    const auto* byKey = Find(t.ByDetailKey, key);
    if (!byKey)
        return o;
    // The first word parameter of the key inside a block of the product.
    for (qsizetype p : t.ProdTags) {
        if (lines[p].mid(TagProd.size()) != prod)
            continue;
        const qsizetype end = FirstAfter(&t.ProdEndLines, p, n);
        for (auto it = std::upper_bound(byKey->begin(), byKey->end(), p); it != byKey->end() && *it < end; ++it) {
            const qsizetype i = *it;
            // The same key can occur more than once in a block; an entry whose next line does not
            // name a word type is passed over for the next one.
            if (!lines.value(i + 1).contains(QLatin1String("Word")))
                continue;
            o.Found = true;
            // Options begin seven lines below the parameter: with the parameter at 40, the type is
            // read at 41 and options from 47. Found stays true even when no option line follows.
            for (qsizetype j = i + 7; j < n; ++j) {
                const QString& l = lines[j];
                if (l.contains(TagRangeEnd) || l.contains(TagRange))
                    break;
                if (!l.isEmpty())
                    o.Lines.append(l);
            }
            return o;
        }
    }
    return o;
}

QString TDriveFiles::ParamDescription(const QStringList& lines, const QString& prod, const QString& paramNo)
{
    return ParamDescription(Index(lines), prod, paramNo);
}

QString TDriveFiles::ParamDescription(const TTable& t, const QString& prod, const QString& paramNo)
{
    const qsizetype i = DetailLine(t, prod, TQuickKeyConv::SearchKey(paramNo, prod));
    if (i >= t.Lines.size())
        return {};
    // Cuts after the first " - " and, unlike ParamName, does not trim: "<prod_addr>0516 - Speed"
    // gives "Speed".
    const qsizetype d = t.Lines[i].indexOf(QLatin1String(" - "));
    return d < 0 ? QString() : t.Lines[i].mid(d + 3);
}
