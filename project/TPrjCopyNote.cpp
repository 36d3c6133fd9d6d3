/*
 * Keeps a text note beside a working copy of a project and uses it to judge whether the copy or
 * the project's files are newer. Encode writes tab-separated lines between a head and an end mark,
 * and Decode accepts only a note that has both and names a project. Verdict first compares the
 * files themselves; only if they differ does it ask Against whether the project still matches the
 * digests recorded in Base.
 */
#include "project/TPrjCopyNote.h"

#include "platform/TFileNames.h"
#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {
constexpr char NoteHead[] = "KivCopy 1";
constexpr char NoteEnd[] = "End";
constexpr qint64 MaxNote = 16 * 1024 * 1024;
// Larger than any file of a project: such a file is not the one the copy was made against.
constexpr qint64 MaxNoteFile = 64 * 1024 * 1024;

QByteArray Hex64(const QString& text)
{
    // Base64 contains neither tab nor line break, so a name with such characters cannot split a
    // field or a line.
    return text.toUtf8().toBase64();
}

QString Unhex64(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromBase64(field));
}
}

QByteArray TPrjCopyNote::Encode() const
{
    QByteArray out = QByteArray(NoteHead) + '\n';
    out += "Project\t" + Hex64(Project) + '\n';
    out += "Writer\t" + Writer.toLatin1() + '\t' + Hex64(Host) + '\n';
    out += "Written\t" + Written.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    // A dash records that the file did not exist when the digests were taken; Decode turns it back
    // into an empty digest.
    for (const auto& [name, digest] : Base)
        out += "Base\t" + Hex64(name) + '\t' + (digest.isEmpty() ? QByteArray("-") : digest) + '\n';
    if (TitleKnown)
        out += "Titles\t" + QByteArray(TitleUnread ? "part" : "whole") + '\t' + TitleBytes.toBase64() + '\n';
    if (NothingUnsaved)
        out += "Unsaved\tnone\n";
    out += QByteArray(NoteEnd) + '\n';
    return out;
}

std::optional<TPrjCopyNote> TPrjCopyNote::Decode(const QByteArray& bytes)
{
    if (bytes.size() > MaxNote)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n');
    // The shortest note has a head, one more line and the end mark. Another head is refused
    // outright, while unknown lines further down are tolerated.
    if (lines.size() < 3 || lines.first() != NoteHead)
        return std::nullopt;
    TPrjCopyNote n;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        // The end mark is what proves the note whole. A note broken off earlier runs out of the
        // loop and is refused, even if all its lines can be read.
        if (lines[i] == NoteEnd)
            return n.Project.isEmpty() ? std::nullopt : std::optional(n);
        if (f[0] == "Project" && f.size() == 2)
            n.Project = Unhex64(f[1]);
        else if (f[0] == "Writer" && f.size() == 3) {
            n.Writer = QString::fromLatin1(f[1]);
            n.Host = Unhex64(f[2]);
        } else if (f[0] == "Written" && f.size() == 2)
            n.Written = QDateTime::fromString(QString::fromLatin1(f[1]), Qt::ISODateWithMs);
        else if (f[0] == "Base" && f.size() == 3)
            n.Base.emplace_back(Unhex64(f[1]), f[2] == "-" ? QByteArray() : f[2]);
        else if (f[0] == "Titles" && f.size() == 3) {
            n.TitleKnown = true;
            // Any word but "whole" counts as partly unread, so an unknown value never passes for
            // complete titles.
            n.TitleUnread = f[1] != "whole";
            n.TitleBytes = QByteArray::fromBase64(f[2]);
        } else if (f[0] == "Unsaved" && f.size() == 2) {
            n.NothingUnsaved = f[1] == "none";
        }
        // Lines of later versions are passed over.
    }
    return std::nullopt;  // cut short
}

QString TPrjCopyNote::NoteFile(const QString& copyKve)
{
    return copyKve + QStringLiteral(".Own");
}

QString TPrjCopyNote::AsideName(const QString& copyFile, int n)
{
    // The number follows the full name, extension included: "a.kve" with 2 gives "a.kve~2".
    return copyFile + QLatin1Char('~') + QString::number(n);
}

bool TPrjCopyNote::Guards(const QString& kve) const
{
    const QFileInfo info(kve);
    return TFileNames::Same(info.absolutePath(), Project, info.fileName());
}

int TPrjCopyNote::Against(const QString& folder) const
{
    // Without recorded digests there is nothing to compare, which is neither a match nor a change.
    if (Base.empty())
        return 0;
    for (const auto& [name, digest] : Base) {
        const QString path = QDir(folder).filePath(name);
        // Stays empty for a missing file and so equals the empty digest of a file that was already
        // absent. A file that has since appeared or vanished counts as a change.
        QByteArray now;
        if (QFileInfo::exists(path)) {
            // This digest hides the recorded one only inside the block; the comparison below uses
            // the recorded one again. A file that yields no digest counts as changed.
            const auto digest = TUserFile::Digest(path, MaxNoteFile);
            if (!digest)
                return -1;
            // The comparison is on text, so Base must hold lower-case hexadecimal digits as toHex
            // writes them.
            now = digest->second.toHex();
        }
        if (now != digest)
            return -1;
    }
    return 1;
}

TPrjCopyNote::TVerdict TPrjCopyNote::Verdict(const QString& folder,
                                             const std::vector<std::pair<QString, QString>>& copyToOwn) const
{
    auto read = [](const QString& path) -> std::optional<QByteArray> {
        QFile f(path);
        if (!f.exists() || !f.open(QIODevice::ReadOnly) || f.size() > MaxNote * 4)
            return std::nullopt;
        return f.readAll();
    };
    // The files hold what the copy holds, byte for byte: neither is newer.
    bool same = !copyToOwn.empty();
    for (const auto& [copy, own] : copyToOwn) {
        const bool copyThere = QFileInfo::exists(copy), ownThere = QFileInfo::exists(own);
        // A file present only in the copy is always a difference. One present only in the project
        // counts just for the first pair, so a further file that the copy lacks is passed over.
        if (copyThere != ownThere && (copyThere || copy == copyToOwn.front().first)) {
            same = false;
            break;
        }
        if (copyThere && read(copy) != read(own)) {
            same = false;
            break;
        }
    }
    // Pairs missing on both sides leave same true, so the first copy file must really exist. With
    // an empty list same is false and front() is not reached.
    if (same && QFileInfo::exists(copyToOwn.front().first))
        return TVerdict::Same;
    // The project's files differ from the copy here. If they still match the digests, the copy
    // holds the later work, unless the note says nothing was unsaved; if they have changed since,
    // the copy is the older one.
    switch (Against(folder)) {
    case 1: return NothingUnsaved ? TVerdict::Same : TVerdict::Newer;
    case -1: return TVerdict::Older;
    default: return TVerdict::Unknown;
    }
}
