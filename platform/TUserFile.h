#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

class QFile;

// The one way a file the user named is read, by the editor and the firmware updater alike.
// What is not a plain file (a folder, a device, a pipe, a socket, a file of the system's
// own that makes its data as it is read) is refused from its kind alone, before a call
// that could wait for data that never comes; a file is read only up to what its format
// can hold. A refusal keeps its cause (LastError()): an errno, or one of the codes below.
// Uses QtCore only: the updater builds it in without the rest of the platform layer.
class TUserFile final {
public:
    // Causes of the reader's own, beyond every errno.
    static constexpr int NotAFile = 0x30001;     // a device, a pipe or a socket
    static constexpr int SystemFile = 0x30002;   // the system makes its data as it is read
    static constexpr int TooLarge = 0x30003;     // more than the format can hold

    // The whole file, at most maxBytes; nothing (and the cause) when it is refused or
    // could not be read.
    static std::optional<QByteArray> Read(const QString& path, qint64 maxBytes);
    // Opens path for reading block by block (file must not be open); false with the cause.
    // The size is checked once here: a reader that goes on stops at maxBytes itself.
    static bool Open(QFile& file, const QString& path, qint64 maxBytes);
    // The size and SHA-256 digest (raw bytes) of a file, read block by block and never held
    // whole; refused like Read, and a file that grows past maxBytes while read is TooLarge.
    static std::optional<std::pair<qint64, QByteArray>> Digest(const QString& path, qint64 maxBytes);
    // Whether path is a plain file holding exactly bytes (read no further than their size).
    static bool Holds(const QString& path, const QByteArray& bytes);
    // Only the checks of Open, nothing opened: 0 for a file that may be read, else the
    // cause. A chooser's preview or a completer asks this.
    static int Check(const QString& path, qint64 maxBytes);
    // Whether path lies on a file system the system makes as it is read (proc, sysfs, ...).
    static bool SystemMadeAt(const QString& path);

    // The cause of this thread's last refusal (0 when none).
    static int LastError();
    // The cause in English words ("it is a folder"); maxBytes names the limit passed.
    static QString CauseText(int error, qint64 maxBytes = 0);
    // The path and its cause in one English line, for the updater's messages.
    static QString Refusal(const QString& path, int error, qint64 maxBytes = 0);
};
