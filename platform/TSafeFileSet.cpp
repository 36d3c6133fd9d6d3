#include "platform/TSafeFileSet.h"

#include "platform/TSafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {
constexpr char JournalHead[] = "KivSaveSet 1";
constexpr char JournalEnd[] = "End";
constexpr qint64 MaxJournal = 64 * 1024;

struct TJournalLine {
    bool Drop = false;
    QString Temp, Target;
    qint64 Size = 0;
    QByteArray Hash;
};

// The lines of a whole journal; nothing when it is cut short or not one of ours.
std::optional<std::vector<TJournalLine>> ReadJournal(const QString& journal)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxJournal)
        return std::nullopt;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 3 || lines.first() != JournalHead)
        return std::nullopt;
    const QDir dir = QFileInfo(journal).absoluteDir();
    std::vector<TJournalLine> out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i] == JournalEnd)
            return out;
        const QList<QByteArray> f5 = lines[i].split('\t');
        if (f5.size() != 5 || (f5[0] != "R" && f5[0] != "D"))
            return std::nullopt;
        TJournalLine l;
        l.Drop = f5[0] == "D";
        const QString target = QString::fromUtf8(f5[2]);
        // Only files beside the journal: a journal never moves files elsewhere.
        if (target.isEmpty() || target.contains(QLatin1Char('/')))
            return std::nullopt;
        l.Target = dir.filePath(target);
        if (!l.Drop) {
            // A target that is a link was written beside the file it names.
            const QFileInfo written(TSafeFile::WriteTarget(l.Target));
            const QString temp = QString::fromUtf8(f5[1]);
            if (temp.contains(QLatin1Char('/')) || !TSafeFile::IsTempOf(temp, written.absoluteFilePath()))
                return std::nullopt;
            l.Temp = written.absoluteDir().filePath(temp);
        }
        bool ok = false;
        l.Size = f5[3].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        l.Hash = f5[4];
        out.push_back(std::move(l));
    }
    return std::nullopt;
}

bool TempIsWhole(const TJournalLine& l)
{
    QFile f(l.Temp);
    if (!f.open(QIODevice::ReadOnly) || f.size() != l.Size)
        return false;
    return TSafeFileSet::Digest(f.readAll()) == l.Hash;
}
}

QByteArray TSafeFileSet::Digest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::vector<std::pair<QString, QByteArray>> TSafeFileSet::Digests() const
{
    std::vector<std::pair<QString, QByteArray>> out;
    for (const TEntry& e : FEntries)
        out.emplace_back(e.Target, e.Drop ? QByteArray() : Digest(e.Bytes));
    return out;
}

void TSafeFileSet::Add(const QString& target, const QByteArray& bytes)
{
    FEntries.push_back({target, bytes, false, {}});
}

void TSafeFileSet::Drop(const QString& target)
{
    FEntries.push_back({target, {}, true, {}});
}

void TSafeFileSet::DiscardTemps()
{
    for (TEntry& e : FEntries)
        if (!e.Temp.isEmpty()) {
            QFile::remove(e.Temp);
            e.Temp.clear();
        }
}

bool TSafeFileSet::Commit(QString* failed, QString* error)
{
    QStringList targets;
    for (const TEntry& e : FEntries)
        targets << e.Target;
    Recover(FJournal, targets);

    auto fail = [&](const QString& file) {
        if (failed)
            *failed = file;
        return false;
    };
    // A file of the set that this user may not write or remove stops the set before anything
    // is written.
    for (const TEntry& e : FEntries)
        if (!TSafeFile::MayReplace(e.Target, error))
            return fail(e.Target);
    QByteArray journal = QByteArray(JournalHead) + '\n';
    const QDir dir = QFileInfo(FJournal).absoluteDir();
    for (TEntry& e : FEntries) {
        const QByteArray name = QFileInfo(e.Target).fileName().toUtf8();
        if (e.Drop) {
            journal += "D\t\t" + name + "\t0\t\n";
            continue;
        }
        if (!TSafeFile::WriteTemp(e.Target, e.Bytes, &e.Temp, error)) {
            DiscardTemps();
            return fail(e.Target);
        }
        journal += "R\t" + QFileInfo(e.Temp).fileName().toUtf8() + '\t' + name + '\t'
                   + QByteArray::number(e.Bytes.size()) + '\t' + Digest(e.Bytes) + '\n';
    }
    journal += QByteArray(JournalEnd) + '\n';
    // A set of one file needs no journal: its rename alone replaces it whole.
    const bool journaled = FEntries.size() > 1;
    if (!journaled && !FEntries.empty() && !FEntries.front().Drop) {
        TEntry& e = FEntries.front();
        if (!TSafeFile::Replace(e.Temp, e.Target, error)) {
            DiscardTemps();
            return fail(e.Target);
        }
        return true;
    }
    if (journaled && !TSafeFile::Write(FJournal, journal, error)) {
        DiscardTemps();
        return fail(FEntries.empty() ? FJournal : FEntries.back().Target);
    }
    for (TEntry& e : FEntries) {
        const bool done = e.Drop ? TSafeFile::Remove(e.Target, error) : TSafeFile::Replace(e.Temp, e.Target, error);
        e.Temp.clear();
        if (!done)
            return fail(e.Target);  // the journal stays: the next open completes the set
    }
    if (journaled && !TSafeFile::Remove(FJournal, error))
        return fail(FJournal);
    return true;
}

TSafeFileSet::TSafeFileSet(const QString& journal) : FJournal(JournalPath(journal)) {}

QString TSafeFileSet::JournalPath(const QString& journal)
{
    // Named after the main file, the journal is longer than it: it must fit wherever that does.
    return TSafeFile::Fitted(journal, 7);
}

TSafeFileSet::TRecovery TSafeFileSet::Recover(const QString& given, const QStringList& targets, QString* error)
{
    const QString journal = JournalPath(given);
    TRecovery done = TRecovery::Nothing;
    if (QFileInfo::exists(journal)) {
        if (const auto lines = ReadJournal(journal)) {
            // The journal is written after every temporary was whole on disk, so the set
            // goes forward; a temporary already renamed is simply gone.
            bool whole = true;
            for (const TJournalLine& l : *lines)
                if (!l.Drop && QFileInfo::exists(l.Temp) && !TempIsWhole(l))
                    whole = false;
            if (whole) {
                for (const TJournalLine& l : *lines) {
                    const bool put = l.Drop ? TSafeFile::Remove(l.Target, error)
                                            : !QFileInfo::exists(l.Temp) || TSafeFile::Replace(l.Temp, l.Target, error);
                    // What is left says which files are new: it stays for a place where
                    // the set can be completed.
                    if (!put)
                        return TRecovery::Unfinished;
                }
                done = TRecovery::Completed;
            }
        }
        TSafeFile::Remove(journal);
    }
    TSafeFile::RemoveTemps(journal);
    for (const QString& t : targets)
        TSafeFile::RemoveTemps(t);
    return done;
}
