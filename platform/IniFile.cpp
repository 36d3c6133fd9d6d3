#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/IniCache.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"

#include <QFile>
#include <QSet>
#include <QByteArrayView>

namespace {
// Larger than any settings file the editor writes or reads.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// An ASCII name in lower case, or a null string for any other name. Two ASCII names are the
// same name exactly when these are equal.
QString AsciiFolded(const QString& name)
{
    QString out(name.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return {};
        *to++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
    }
    return out;
}

// A line a person or a program of ours could have written: no control characters (tabs
// aside) and nothing that failed to decode.
bool Readable(QStringView line)
{
    for (const QChar c : line)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F || c == QChar::ReplacementCharacter)
            return false;
    return true;
}
}

void IniFile::TIndex::Add(const QString& name, qsizetype pos)
{
    const QString folded = AsciiFolded(name);
    if (folded.isNull())
        Others.push_back(pos);
    else
        Ascii.insert(folded, pos);
}

template <class T, class TNameFn>
qsizetype IniFile::TIndex::Find(const std::vector<T>& items, const QString& name, TNameFn nameOf) const
{
    // Names are unique by case-insensitive comparison, so one match is the match. A name
    // that is not ASCII may still match an ASCII one, by its case folding.
    const QString folded = AsciiFolded(name);
    if (!folded.isNull()) {
        const auto it = Ascii.constFind(folded);
        if (it != Ascii.constEnd())
            return *it;
        for (qsizetype i : Others)
            if (SameName(nameOf(items[size_t(i)]), name))
                return i;
        return -1;
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (SameName(nameOf(items[i]), name))
            return qsizetype(i);
    return -1;
}

void IniFile::IndexSections()
{
    FSectionIndex = {};
    for (size_t i = 0; i < FSections.size(); ++i)
        FSectionIndex.Add(FSections[i].Name, qsizetype(i));
}

void IniFile::IndexEntries(TSection& s)
{
    s.Index = {};
    for (size_t i = 0; i < s.Entries.size(); ++i)
        s.Index.Add(s.Entries[i].Key, qsizetype(i));
}

IniFile::IniFile(QString fileName) : FFileName(std::move(fileName))
{
    // What is not a settings file (a pipe, a device, a huge file) reads as an empty one.
    if (const std::optional<QByteArray> bytes = TUserFile::Read(FFileName, MaxFileBytes))
        Load(*bytes);
}

IniFile::IniFile(QString fileName, const QByteArray& contents) : FFileName(std::move(fileName))
{
    Load(contents);
}

void IniFile::Load(const QByteArray& bytes)
{
    FLoaded = true;
    // Decoded once: a large file of another program's bytes costs its text once.
    SetText(QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : CodePage::FromLegacy(bytes));
}

void IniFile::SetText(const QString& text)
{
    FSections.clear();
    FSectionIndex = {};
    TSection* cur = nullptr;
    // Line by line in place: a large file of junk costs its text once, not once more per line.
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(from, end - from);
        from = end + 1;
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!Readable(line)) {
            // Damage or another program's bytes: neither kept nor written back. A section
            // header of such bytes takes its lines with it.
            if (line.startsWith(QLatin1Char('[')))
                cur = nullptr;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            cur = FindSection(name);
            if (!cur) {
                FSections.push_back({name, {}, {}});
                FSectionIndex.Add(name, qsizetype(FSections.size()) - 1);
                cur = &FSections.back();
            }
            continue;
        }
        if (!cur)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toString();
        // The first of duplicate keys wins.
        if (cur->Index.Find(cur->Entries, key, KeyOf) >= 0)
            continue;
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed().toString();
        cur->Index.Add(key, qsizetype(cur->Entries.size()));
        cur->Entries.push_back({key, value});
    }
}

QString IniFile::Text() const
{
    QString out;
    for (const TSection& s : FSections) {
        out += QLatin1Char('[') + s.Name + QStringLiteral("]\n");
        for (const TEntry& e : s.Entries)
            out += e.Key + QLatin1Char('=') + e.Value + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out;
}

const IniFile::TSection* IniFile::FindSection(const QString& name) const
{
    const qsizetype i = FSectionIndex.Find(FSections, name, NameOf);
    return i < 0 ? nullptr : &FSections[size_t(i)];
}

IniFile::TSection* IniFile::FindSection(const QString& name)
{
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const IniFile::TEntry* IniFile::FindEntry(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    const qsizetype i = s->Index.Find(s->Entries, key, KeyOf);
    return i < 0 ? nullptr : &s->Entries[size_t(i)];
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TEntry* e = FindEntry(section, key);
    return e ? e->Value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    QString v = ReadString(section, key, QString());
    bool ok = false;
    int n = 0;
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    else if (v.startsWith(QLatin1Char('$')))
        n = v.mid(1).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* s = FindSection(section))
        for (const TEntry& e : s->Entries)
            keys << e.Key;
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const TSection& s : FSections)
        names << s.Name;
    return names;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const TSection* s = FindSection(section))
        for (const TEntry& e : s->Entries)
            lines << e.Key + QLatin1Char('=') + e.Value;
    return lines;
}

bool IniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    TSection* s = FindSection(section);
    if (!s) {
        FSections.push_back({section, {}, {}});
        FSectionIndex.Add(section, qsizetype(FSections.size()) - 1);
        s = &FSections.back();
    }
    if (const qsizetype i = s->Index.Find(s->Entries, key, KeyOf); i >= 0) {
        s->Entries[size_t(i)].Value = value;
        return;
    }
    s->Index.Add(key, qsizetype(s->Entries.size()));
    s->Entries.push_back({key, value});
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section)
{
    std::erase_if(FSections, [&](const TSection& s) { return SameName(s.Name, section); });
    IndexSections();
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    if (TSection* s = FindSection(section)) {
        std::erase_if(s->Entries, [&](const TEntry& e) { return SameName(e.Key, key); });
        IndexEntries(*s);
    }
}

bool IniFile::UpdateFile() const
{
    const QByteArray bytes = Text().toUtf8();
    // A file that holds these bytes already stays as it is: no rewrite and no flush to disk.
    if (!bytes.isEmpty() && TUserFile::Holds(FFileName, bytes))
        return true;
    const bool written = TSafeFile::Write(FFileName, bytes);
    IniCache::Forget(FFileName);
    return written;
}
