#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A Motorola S-record firmware file, read and checked whole before anything is sent:
// every line must be one well-formed record (type, byte count, hexadecimal digits and
// checksum), so the boot loader only ever receives the records exactly as they stand.
// The last record is the file's one termination record (S7, S8 or S9): the boot loader
// reports the end of an update only for it. Lines end in LF, CR or CR LF; blanks at a
// line's end, blank lines at the file's end and a final end-of-file byte 0x1A are not
// part of the records.
class TSRecFile final {
public:
    // A record holds at most 255 counted bytes after its type and count.
    static constexpr int MaxLineLen = 4 + 2 * 255;
    // Blanks after a record that are read past and ignored.
    static constexpr int MaxTrailing = 64;
    // Larger than any image a panel's memory takes, written as records.
    static constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

    // The checked file, or nothing and a message naming the first bad line.
    static std::optional<TSRecFile> Load(const QString& path, QString& error);

    // An S7, S8 or S9 record: the end of an image.
    static bool IsTermination(QByteArrayView line);

    // The file's lines without their line ends, in file order.
    const QList<QByteArray>& Lines() const { return FLines; }
    int LineCount() const { return int(FLines.size()); }
    // 16-bit sum of the data bytes of the S1, S2 and S3 records.
    quint16 DataSum() const { return FDataSum; }
    // The text of every S0 record, in file order (possibly empty texts).
    const QStringList& Headers() const { return FHeaders; }
    // SHA-256 of every byte of the file as read: two loads differ in it wherever any byte
    // differs (line ends and blanks included).
    const QByteArray& Digest() const { return FDigest; }

private:
    TSRecFile() = default;
    // Checks one line and takes in its sum and header; returns why it is bad, or nothing.
    QString AddLine(const QByteArray& line);

    QList<QByteArray> FLines;
    quint16 FDataSum = 0;
    QStringList FHeaders;
    QByteArray FDigest;
};
