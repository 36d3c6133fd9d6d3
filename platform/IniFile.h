#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Ini file with the Windows profile semantics the editor's files rely on: section
// and key names match case-insensitively, values are kept raw (only the blanks around
// them are dropped), the first of duplicate keys wins, and order is kept on writing.
// Text is read as UTF-8, or in the legacy code page when it is not valid UTF-8.
class IniFile final {
public:
    explicit IniFile(QString fileName);
    // A file's contents read already: as if read from fileName.
    IniFile(QString fileName, const QByteArray& contents);

    const QString& FileName() const { return FFileName; }
    bool Loaded() const { return FLoaded; }  // the file existed and was read

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QStringList ReadSection(const QString& section) const;          // key names
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString& section) const;    // "key=value" lines
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the whole file through a temporary file renamed over it; false when
    // that fails, and the old file stays.
    bool UpdateFile() const;

    // Parses text as the file's contents (replaces what was read).
    void SetText(const QString& text);
    QString Text() const;

private:
    // Positions of names in a list by their folded ASCII form; names that are not ASCII are
    // compared one by one. Kept up to date with every change of the list.
    struct TIndex {
        QHash<QString, qsizetype> Ascii;
        std::vector<qsizetype> Others;
        void Add(const QString& name, qsizetype pos);
        // The position of name in items, -1 when it is not there.
        template <class T, class TNameFn>
        qsizetype Find(const std::vector<T>& items, const QString& name, TNameFn nameOf) const;
    };
    struct TEntry {
        QString Key;
        QString Value;
    };
    struct TSection {
        QString Name;
        std::vector<TEntry> Entries;
        TIndex Index;  // of Entries
    };
    static const QString& KeyOf(const TEntry& e) { return e.Key; }
    static const QString& NameOf(const TSection& s) { return s.Name; }
    void IndexSections();
    static void IndexEntries(TSection& s);
    const TSection* FindSection(const QString& name) const;
    TSection* FindSection(const QString& name);
    const TEntry* FindEntry(const QString& section, const QString& key) const;
    void Load(const QByteArray& bytes);

    QString FFileName;
    bool FLoaded = false;
    std::vector<TSection> FSections;
    TIndex FSectionIndex;  // of FSections
};
