/*
 * Checks each driver in data/BIN against a tab-separated list of recorded times and hashes. The
 * list is read into a map first; then each source file's hash is compared with its entry, and the
 * copy in the program folder must carry the recorded time. A final count finds entries without a
 * driver.
 */
#include "platform/AppFolders.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

// The bundled drivers keep their recorded times in the program folder, so a panel is sent
// a driver only when it changed; a changed driver must come with a new recorded time.
TEST(DriverStamps, EveryBundledDriverHasItsRecordedTime)
{
    const QString root = TestEnv::DataDir() + QStringLiteral("/../..");
    QFile list(root + QStringLiteral("/data-src/DriverStamps.tsv"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    struct TStamp { qint64 Time; QByteArray Hash; };
    QMap<QString, TStamp> stamps;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Three fields: file name, time in seconds since the epoch, shortened hash.
        const QList<QByteArray> f = line.split('\t');
        ASSERT_EQ(f.size(), 3) << line.constData();
        stamps.insert(QString::fromLatin1(f[0]), {f[1].toLongLong(), f[2]});
    }
    const QDir source(root + QStringLiteral("/data/BIN"));
    const QStringList drivers = source.entryList(QDir::Files);
    ASSERT_FALSE(drivers.isEmpty());
    for (const QString& name : drivers) {
        SCOPED_TRACE(name.toStdString());
        // Asserted before stamps[name] is used, since operator[] would insert an empty entry.
        ASSERT_TRUE(stamps.contains(name)) << "no recorded time";
        QFile f(source.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The list keeps the first 16 hex digits, that is 8 of the 32 digest bytes.
        const QByteArray hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().left(16);
        EXPECT_EQ(hash, stamps[name].Hash) << "the driver changed: record a new time and its hash";
        const QFileInfo laid(AppFolders::DataFile(QStringLiteral("BIN/") + name));
        ASSERT_TRUE(laid.isFile());
        EXPECT_EQ(laid.lastModified().toSecsSinceEpoch(), stamps[name].Time);
    }
    EXPECT_EQ(stamps.size(), drivers.size()) << "a recorded driver is no longer bundled";
}
