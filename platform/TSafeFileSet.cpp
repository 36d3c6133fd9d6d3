#include "platform/TSafeFileSet.h"

#include "platform/TFileLock.h"
#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/TFileStamp.h"
#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <optional>

#include <cstdio>

namespace {
// Names stand as they are between tabs in the first form; a set with a name no such line
// can hold (a tab, a line end, bytes that are no UTF-8) is written in the second, whose
// names are percent-encoded bytes of the file system. Earlier editors read the first only.
constexpr char JournalHead[] = "KivSaveSet 1";
constexpr char JournalHead2[] = "KivSaveSet 2";
constexpr char JournalEnd[] = "End";
// After the end that earlier editors read up to: what each target was when the journal was
// written ("O", name, size or -1 for none, digest).
constexpr char WasEnd[] = "Was End";
constexpr qint64 MaxJournal = 64 * 1024;

struct TJournalLine {
    bool Drop = false;
    QString Temp, Target;
    qint64 Size = 0;
    QByteArray Hash;
    bool WasKnown = false;
    qint64 WasSize = -1;  // -1: there was no such file
    QByteArray WasHash;
};

// A name as a field of a journal of the given form.
QByteArray NameField(const QString& name, bool encoded)
{
    const QByteArray bytes = QFile::encodeName(name);
    return encoded ? bytes.toPercentEncoding() : bytes;
}

QString FieldName(const QByteArray& field, bool encoded)
{
    return encoded ? QFile::decodeName(QByteArray::fromPercentEncoding(field)) : QString::fromUtf8(field);
}

// Whether a name stands as it is in a journal of the first form, and reads back the same.
bool PlainName(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    return !bytes.contains('\t') && !bytes.contains('\n') && !bytes.contains('\r') && QString::fromUtf8(bytes) == name
           && QFile::decodeName(bytes) == name;
}

// Larger than any file a set writes: such a target is known by its size alone.
constexpr qint64 MaxStateBytes = 64 * 1024 * 1024;

// A file's size and digest now; size -1 where there is none, -2 where what is there is no
// readable plain file (never what a journal recorded). Read through the door that never
// waits on a pipe and never holds the file whole.
std::pair<qint64, QByteArray> StateOf(const QString& path)
{
    const TSafeFile::TState state = TSafeFile::StateOf(path, MaxStateBytes);
    return {state.Size, state.Digest};
}

// The lines of a whole journal; nothing when it is cut short or not one of ours.
std::optional<std::vector<TJournalLine>> ReadJournal(const QString& journal)
{
    const std::optional<QByteArray> bytes = TUserFile::Read(journal, MaxJournal);
    if (!bytes)
        return std::nullopt;
    const QList<QByteArray> lines = bytes->split('\n');
    if (lines.size() < 3 || (lines.first() != JournalHead && lines.first() != JournalHead2))
        return std::nullopt;
    const bool encoded = lines.first() == JournalHead2;
    const QDir dir = QFileInfo(journal).absoluteDir();
    std::vector<TJournalLine> out;
    qsizetype i = 1;
    for (; i < lines.size(); ++i) {
        if (lines[i] == JournalEnd)
            break;
        const QList<QByteArray> f5 = lines[i].split('\t');
        if (f5.size() != 5 || (f5[0] != "R" && f5[0] != "D"))
            return std::nullopt;
        TJournalLine l;
        l.Drop = f5[0] == "D";
        const QString target = FieldName(f5[2], encoded);
        // Only files beside the journal: a journal never moves files elsewhere.
        if (target.isEmpty() || target.contains(QLatin1Char('/')))
            return std::nullopt;
        l.Target = dir.filePath(target);
        if (!l.Drop) {
            // A target that is a link was written beside the file it names.
            const QFileInfo written(TSafeFile::WriteTarget(l.Target));
            const QString temp = FieldName(f5[1], encoded);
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
    if (i >= lines.size())
        return std::nullopt;
    // What the targets were: known only where the whole record of it is there.
    std::vector<std::pair<qint64, QByteArray>> was;
    for (++i; i < lines.size(); ++i) {
        if (lines[i] == WasEnd) {
            if (was.size() == out.size())
                for (size_t k = 0; k < out.size(); ++k) {
                    out[k].WasKnown = true;
                    out[k].WasSize = was[k].first;
                    out[k].WasHash = was[k].second;
                }
            break;
        }
        const QList<QByteArray> f4 = lines[i].split('\t');
        bool ok = false;
        const qint64 size = f4.value(2).toLongLong(&ok);
        if (f4.size() != 4 || f4[0] != "O" || !ok || was.size() >= out.size()
            || dir.filePath(FieldName(f4[1], encoded)) != out[was.size()].Target)
            break;
        was.emplace_back(size, f4[3]);
    }
    return out;
}

// Whether every target of a journal is still what the journal was written against, or
// already what the set gives it: else the files were saved again since, and completing the
// set would put an older save over a newer one.
bool TargetsStand(const std::vector<TJournalLine>& lines)
{
    for (const TJournalLine& l : lines) {
        const bool pending = !l.Drop && QFileInfo::exists(l.Temp);
        const auto [size, hash] = StateOf(l.Target);
        const bool isNew = l.Drop ? size == -1 : size == l.Size && hash == l.Hash;
        const bool isOld = !l.WasKnown || (size == l.WasSize && (size < 0 || hash == l.WasHash));
        if (pending ? !isOld : !(isNew || (l.Drop && isOld)))
            return false;
    }
    return true;
}

// A journal and its temporaries renamed out of every editor's way, kept for the user: the
// new name of the journal. A journal that cannot be read names no temporaries: those of
// its writer (tag) beside it go aside with it.
QString PutAside(const QString& journal, const std::optional<std::vector<TJournalLine>>& lines,
                 const QStringList& targets = {}, const QString& tag = {})
{
    QString suffix;
    for (int n = 1; n < 1000; ++n) {
        suffix = QStringLiteral(".Aside-%1").arg(n);
        if (!QFileInfo::exists(journal + suffix))
            break;
    }
    if (lines)
        for (const TJournalLine& l : *lines)
            if (!l.Drop && QFileInfo::exists(l.Temp))
                ::rename(QFile::encodeName(l.Temp).constData(), QFile::encodeName(l.Temp + suffix).constData());
    if (!lines)
        for (const QString& t : targets) {
            const QFileInfo written(TSafeFile::WriteTarget(t));
            const QDir dir = written.absoluteDir();
            for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                if (TSafeFile::TempOwner(f, written.absoluteFilePath()) == tag) {
                    const QString temp = dir.filePath(f);
                    ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(temp + suffix).constData());
                }
        }
    ::rename(QFile::encodeName(journal).constData(), QFile::encodeName(journal + suffix).constData());
    TSafeFile::SyncFolder(QFileInfo(journal).absolutePath());
    return journal + suffix;
}

// Held while a set is put in place or completed: one editor's set at a time.
class TSetGuard final {
public:
    explicit TSetGuard(const QString& journalBase)
        : FLock(QFileInfo(journalBase).absolutePath() + QStringLiteral("/.") + QFileInfo(journalBase).fileName()
                + QStringLiteral(".Lck"))
    {
        FLock.setStaleLockTime(30000);
        FHeld = FLock.tryLock(0);
        FWaited = !FHeld && FLock.error() == QLockFile::LockFailedError;
        if (FWaited)
            FHeld = FLock.tryLock(TFileLock::WaitMs());
        // Where the folder takes no file the set cannot be written either; its writes say why.
        FBusy = !FHeld && FLock.error() == QLockFile::LockFailedError;
    }
    bool Waited() const { return FWaited; }
    bool Busy() const { return FBusy; }

private:
    QLockFile FLock;
    bool FHeld = false, FWaited = false, FBusy = false;
};

// A journal is named after its set and the process that wrote it.
constexpr int MarkChars = 1 + TProcessId::TagLength;

bool TempIsWhole(const TJournalLine& l)
{
    if (l.Size < 0)
        return false;
    const auto digest = TUserFile::Digest(l.Temp, l.Size);
    return digest && digest->first == l.Size && digest->second.toHex() == l.Hash;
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
    std::vector<TFileStamp> before;
    for (const TEntry& e : FEntries) {
        targets << e.Target;
        before.push_back(TFileStamp::Of(e.Target));
    }
    auto fail = [&](const QString& file) {
        if (failed)
            *failed = file;
        return false;
    };
    const QString last = FEntries.empty() ? FJournal : FEntries.back().Target;
    // Another editor putting its set in place is waited for; its set, once there, is not
    // written over unseen: this one loses and says so.
    const TSetGuard guard(FJournal);
    bool lost = guard.Busy();
    if (guard.Waited())
        for (size_t i = 0; i < FEntries.size() && !lost; ++i)
            lost = TFileStamp::Of(FEntries[i].Target) != before[i];
    if (lost) {
        TSafeFile::SetLastError(TSafeFile::RaceLost);
        if (error)
            *error = TSafeFile::CauseText(TSafeFile::RaceLost);
        return fail(last);
    }
    // What an earlier cut-off save left is completed first, where its targets still stand;
    // another editor's that waits is not saved over without the user's word.
    FSetAside.clear();
    const TFound found = RecoverHeld(FJournal, targets, error, FOtherHostsGone, FForeignAside);
    FSetAside = found.SetAside;
    FUnread = found.Unread;
    if (found.Done == TRecovery::Unfinished)
        return fail(last);
    if (found.Done == TRecovery::Busy || found.Pending) {
        const int cause = found.Pending && found.Done != TRecovery::Busy ? TSafeFile::ForeignPending : TSafeFile::SavedElsewhere;
        TSafeFile::SetLastError(cause);
        if (error)
            *error = TSafeFile::CauseText(cause);
        return fail(last);
    }

    // A file of the set that this user may not write or remove stops the set before anything
    // is written.
    for (const TEntry& e : FEntries)
        if (!TSafeFile::MayReplace(e.Target, error))
            return fail(e.Target);
    // The temporaries first: their names go into the journal too.
    for (TEntry& e : FEntries) {
        if (!e.Drop && !TSafeFile::WriteTemp(e.Target, e.Bytes, &e.Temp, error)) {
            DiscardTemps();
            return fail(e.Target);
        }
    }
    bool plain = true;
    for (const TEntry& e : FEntries)
        plain = plain && PlainName(QFileInfo(e.Target).fileName()) && (e.Drop || PlainName(QFileInfo(e.Temp).fileName()));
    const bool encoded = !plain;
    QByteArray journal = QByteArray(encoded ? JournalHead2 : JournalHead) + '\n';
    for (TEntry& e : FEntries) {
        const QByteArray name = NameField(QFileInfo(e.Target).fileName(), encoded);
        if (e.Drop) {
            journal += "D\t\t" + name + "\t0\t\n";
            continue;
        }
        journal += "R\t" + NameField(QFileInfo(e.Temp).fileName(), encoded) + '\t' + name + '\t'
                   + QByteArray::number(e.Bytes.size()) + '\t' + Digest(e.Bytes) + '\n';
    }
    journal += QByteArray(JournalEnd) + '\n';
    for (const TEntry& e : FEntries) {
        const auto [size, hash] = StateOf(e.Target);
        journal += "O\t" + NameField(QFileInfo(e.Target).fileName(), encoded) + '\t' + QByteArray::number(qMax<qint64>(size, -1)) + '\t'
                   + hash + '\n';
    }
    journal += QByteArray(WasEnd) + '\n';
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
    const QString own = OwnJournal(FJournal);
    if (journaled && !TSafeFile::Write(own, journal, error)) {
        DiscardTemps();
        return fail(last);
    }
    for (TEntry& e : FEntries) {
        const bool done = e.Drop ? TSafeFile::Remove(e.Target, error) : TSafeFile::Replace(e.Temp, e.Target, error);
        e.Temp.clear();
        if (!done)
            return fail(e.Target);  // the journal stays: the next open completes the set
    }
    if (journaled && !TSafeFile::Remove(own, error))
        return fail(own);
    return true;
}

TSafeFileSet::TSafeFileSet(const QString& journal) : FJournal(JournalPath(journal)) {}

QString TSafeFileSet::JournalPath(const QString& journal)
{
    // Named after the main file, the journal is longer than it: it must fit wherever that does.
    return TSafeFile::Fitted(journal, 7);
}

QString TSafeFileSet::OwnJournal(const QString& base)
{
    // With its maker's mark where the folder has room for it and its temporary's.
    if (TSafeFile::Fitted(base, 7 + 2 * MarkChars) != base)
        return base;
    return base + QLatin1Char('~') + TProcessId::SelfTag();
}

TSafeFileSet::TRecovery TSafeFileSet::Recover(const QString& given, const QStringList& targets, QString* error,
                                              bool otherHostsGone)
{
    const QString base = JournalPath(given);
    // An editor putting its set in place is waited for: then its set is whole.
    const TSetGuard guard(base);
    if (guard.Busy()) {
        if (error)
            *error = TSafeFile::CauseText(TSafeFile::SavedElsewhere);
        return TRecovery::Busy;
    }
    return RecoverHeld(base, targets, error, otherHostsGone, false).Done;
}

TSafeFileSet::TFound TSafeFileSet::RecoverHeld(const QString& base, const QStringList& targets, QString* error,
                                              bool otherHostsGone, bool foreignAside)
{
    const QFileInfo baseInfo(base);
    const QDir dir = baseInfo.absoluteDir();
    const QString baseName = baseInfo.fileName();
    TFound out;
    bool othersLeft = false;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // Named as the volume names files: a save of "Demo.kve" is found from "DEMO.KVE".
        if (!TFileNames::StartsWith(dir.path(), f, baseName))
            continue;
        const QString rest = f.mid(baseName.size());
        const bool journal = rest.isEmpty() || (rest.size() == MarkChars && rest.front() == QLatin1Char('~'));
        if (!journal)
            continue;
        const QString path = dir.filePath(f);
        const QString tag = rest.mid(1);
        const auto lines = ReadJournal(path);
        if (!TSafeFile::MayRemoveOf(tag, otherHostsGone)) {
            // Another editor's: its save is its own, unless the user said to save over it.
            if (foreignAside) {
                out.SetAside << PutAside(path, lines);
                continue;
            }
            // Where it has put a file in place the files are part old and part new; a
            // whole journal that waits holds a save not yet on disk.
            bool started = false;
            if (lines)
                for (const TJournalLine& l : *lines)
                    if (l.Drop ? !QFileInfo::exists(l.Target) : !QFileInfo::exists(l.Temp))
                        started = true;
            othersLeft = othersLeft || started;
            out.Pending = out.Pending || (lines && TargetsStand(*lines));
            continue;
        }
        if (lines) {
            // The journal is written after every temporary was whole on disk, so the set
            // goes forward; a temporary already renamed is simply gone.
            bool whole = true;
            for (const TJournalLine& l : *lines)
                if (!l.Drop && QFileInfo::exists(l.Temp) && !TempIsWhole(l))
                    whole = false;
            if (whole && !TargetsStand(*lines)) {
                // Saved again since: the later save stays, this one is kept aside.
                out.SetAside << PutAside(path, lines);
                if (out.Done == TRecovery::Nothing)
                    out.Done = TRecovery::SetAside;
                if (error && out.Done == TRecovery::SetAside)
                    *error = out.SetAside.join(QLatin1Char('\n'));
                continue;
            }
            if (whole) {
                for (const TJournalLine& l : *lines) {
                    const bool put = l.Drop ? TSafeFile::Remove(l.Target, error)
                                            : !QFileInfo::exists(l.Temp) || TSafeFile::Replace(l.Temp, l.Target, error);
                    // What is left says which files are new: it stays for a place where
                    // the set can be completed.
                    if (!put) {
                        out.Done = TRecovery::Unfinished;
                        return out;
                    }
                }
                out.Done = TRecovery::Completed;
            }
        } else if (QFileInfo::exists(path)) {
            // What it would have put in place is not known: it and its writer's temporaries
            // are kept aside for the user, the files on disk stay as they are.
            const QString aside = PutAside(path, std::nullopt, targets, tag);
            out.SetAside << aside;
            out.Unread << aside;
            if (out.Done == TRecovery::Nothing || out.Done == TRecovery::SetAside)
                out.Done = TRecovery::Unreadable;
            if (error)
                *error = out.Unread.join(QLatin1Char('\n'));
            continue;
        }
        TSafeFile::Remove(path);
    }
    // The temporaries of journals, marked or of earlier versions.
    for (const QString& f : dir.entryList({baseName + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString rest = f.mid(baseName.size());
        const QString journal = rest.size() > MarkChars && rest.front() == QLatin1Char('~') ? base + rest.left(MarkChars) : base;
        if (const auto tag = TSafeFile::TempOwner(f, journal); tag && TSafeFile::MayRemoveOf(*tag, otherHostsGone))
            QFile::remove(dir.filePath(f));
    }
    for (const QString& t : targets)
        TSafeFile::RemoveTemps(t, otherHostsGone);
    if (othersLeft) {
        if (error)
            *error = TSafeFile::CauseText(TSafeFile::SavedElsewhere);
        out.Done = TRecovery::Busy;
    }
    return out;
}
