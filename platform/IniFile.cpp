#include "platform/IniFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {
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

// The keys a section has been given while a file is parsed, for finding duplicates without
// comparing each new key with every key before it.
struct TKeysSeen {
    QSet<QString> Ascii;            // folded
    std::vector<qsizetype> Others;  // entries whose keys are not ASCII
};
}

IniFile::IniFile(QString fileName) : FFileName(std::move(fileName))
{
    QFile f(FFileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    Load(f.readAll());
}

IniFile::IniFile(QString fileName, const QByteArray& contents) : FFileName(std::move(fileName))
{
    Load(contents);
}

void IniFile::Load(const QByteArray& bytes)
{
    FLoaded = true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = CodePage::FromLegacy(bytes);
    SetText(text);
}

void IniFile::SetText(const QString& text)
{
    FSections.clear();
    TSection* cur = nullptr;
    std::vector<TKeysSeen> seen;  // by section
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            cur = FindSection(name);
            if (!cur) {
                FSections.push_back({name, {}});
                seen.emplace_back();
                cur = &FSections.back();
            }
            continue;
        }
        if (!cur)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
        // The first of duplicate keys wins.
        TKeysSeen& keys = seen[size_t(cur - FSections.data())];
        const QString folded = AsciiFolded(key);
        bool dup = false;
        if (!folded.isNull()) {
            dup = keys.Ascii.contains(folded);
            for (qsizetype i = 0; !dup && i < qsizetype(keys.Others.size()); ++i)
                dup = SameName(cur->Entries[size_t(keys.Others[size_t(i)])].Key, key);
        } else {
            for (const TEntry& e : cur->Entries)
                dup = dup || SameName(e.Key, key);
        }
        if (dup)
            continue;
        if (!folded.isNull())
            keys.Ascii.insert(folded);
        else
            keys.Others.push_back(qsizetype(cur->Entries.size()));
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
    for (const TSection& s : FSections)
        if (SameName(s.Name, name))
            return &s;
    return nullptr;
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
    for (const TEntry& e : s->Entries)
        if (SameName(e.Key, key))
            return &e;
    return nullptr;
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
        FSections.push_back({section, {}});
        s = &FSections.back();
    }
    for (TEntry& e : s->Entries) {
        if (SameName(e.Key, key)) {
            e.Value = value;
            return;
        }
    }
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
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    if (TSection* s = FindSection(section))
        std::erase_if(s->Entries, [&](const TEntry& e) { return SameName(e.Key, key); });
}

bool IniFile::UpdateFile() const
{
    QSaveFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Text().toUtf8());
    return f.commit();
}
