#pragma once
// Whole files read and written by tests, beside the editor's own writer.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace TestFiles {
// The file's bytes; empty when it cannot be read.
inline QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hidden lock file an editor keeps beside the project it has open (".<name>.Lck"), and
// the temporary of one whose making was cut off: listings of a project's files leave
// them out.
inline bool IsLockFile(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".Lck"));
}

// Makes bytes the whole file; a file that cannot be written fails the test.
inline void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}
}
