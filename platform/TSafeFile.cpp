#include "platform/TSafeFile.h"

#include <QSaveFile>

namespace {
TSafeFile::TFailHook& FailHook()
{
    static TSafeFile::TFailHook hook;
    return hook;
}
}

void TSafeFile::SetFailHook(TFailHook hook)
{
    FailHook() = std::move(hook);
}

bool TSafeFile::Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    auto fail = [&](const QString& why) {
        file.cancelWriting();
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // In two halves, so a test can stop the write between them.
    const qint64 half = bytes.size() / 2;
    if (file.write(bytes.constData(), half) != half)
        return fail(file.errorString());
    if (FailHook() && !FailHook()(path, half))
        return fail(QStringLiteral("Write stopped"));
    if (file.write(bytes.constData() + half, bytes.size() - half) != bytes.size() - half)
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
