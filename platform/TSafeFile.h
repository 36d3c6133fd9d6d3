#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Writes a whole file through a temporary file in the same folder that is renamed over
// the target only once every byte is on disk, so a failed or interrupted write leaves
// the old file as it was.
class TSafeFile final {
public:
    // False (with the reason in error) when the file could not be written completely.
    static bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Tests stop a write part-way: the hook sees the target and the bytes already
    // written and returns false to make the write fail there.
    using TFailHook = std::function<bool(const QString& path, qint64 written)>;
    static void SetFailHook(TFailHook hook);
};
