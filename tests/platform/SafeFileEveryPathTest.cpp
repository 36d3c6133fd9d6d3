// The one writer with links, names at the length limit and a set cut off after its journal.
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as empty, so compare the result with non-empty text to prove
// that the file is there.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SaveFaultsEveryPathWriter : public ::testing::Test {
protected:
    // The hook is static and outlives the test object. Clearing it here also covers a test that an
    // ASSERT ends early.
    void TearDown() override { TSafeFile::SetFailHook(nullptr); }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QTemporaryDir Tmp;
};

TEST_F(SaveFaultsEveryPathWriter, ASetCutAfterItsJournalIsCompletedThroughItsLinks)
{
    ASSERT_TRUE(QDir(Tmp.path()).mkpath("real"));
    ASSERT_TRUE(QDir(Tmp.path()).mkpath("links"));
    for (const char* name : {"a.txt", "b.txt"}) {
        ASSERT_TRUE(TSafeFile::Write(P(QStringLiteral("real/") + QLatin1String(name)), "old"));
        // The relative target is resolved from the link's own folder, hence the step up out of
        // links.
        ASSERT_TRUE(QFile::link(QStringLiteral("../real/") + QLatin1String(name), P(QStringLiteral("links/") + QLatin1String(name))));
    }
    // A chain of two links ends at the file.
    ASSERT_TRUE(QFile::link(QStringLiteral("b.txt"), P("links/c.txt")));
    TSafeFileSet set(P("links/set.Jnl"));
    set.Add(P("links/a.txt"), "new a");
    set.Add(P("links/c.txt"), "new b");
    // The fault is keyed to the link's name c.txt, although the bytes are meant for real/b.txt.
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("c.txt"), TSafeFile::TStep::Rename));
    EXPECT_FALSE(set.Commit());
    // Recovery has to rename c.txt too, so the fault must be lifted first.
    TSafeFile::SetFailHook(nullptr);
    EXPECT_EQ(Bytes(P("real/b.txt")), "old");
    // Recovery gets the same link paths that were added to the set, and rolls forward: both files
    // end up new, not back at "old".
    EXPECT_EQ(TSafeFileSet::Recover(P("links/set.Jnl"), {P("links/a.txt"), P("links/c.txt")}), TSafeFileSet::TRecovery::Completed);
    EXPECT_EQ(Bytes(P("real/a.txt")), "new a");
    EXPECT_EQ(Bytes(P("real/b.txt")), "new b");
    // Renaming onto the link itself would have left a plain file in its place.
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_TRUE(QFileInfo(P(QStringLiteral("links/") + QLatin1String(name))).isSymLink()) << name;
    EXPECT_EQ(QDir(P("real")).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
    // The journal was in this folder, so the exact list also proves that it is gone; Hidden and
    // System keep dot files and broken links from slipping by.
    EXPECT_EQ(QDir(P("links")).entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(SaveFaultsEveryPathWriter, NamesUpToTheLimitGetTemporariesThatFit)
{
    // The extension takes 4 characters, so 255 means 251 times x plus .kve, the longest name
    // allowed. Anything a temporary adds to such a name must be made up by shortening it.
    for (const int length : {248, 249, 255}) {
        const QString name = QString(length - 4, u'x') + QStringLiteral(".kve");
        QString temp;
        ASSERT_TRUE(TSafeFile::WriteTemp(P(name), "bytes", &temp)) << length << " " << TSafeFile::CauseText(TSafeFile::LastError()).toStdString();
        // The limit counts encoded bytes, not characters.
        EXPECT_LE(QFile::encodeName(QFileInfo(temp).fileName()).size(), 255) << length;
        EXPECT_TRUE(TSafeFile::IsTempOf(QFileInfo(temp).fileName(), name)) << length;
        // Another long name's temporaries are not taken for this one's.
        EXPECT_FALSE(TSafeFile::IsTempOf(QFileInfo(temp).fileName(), QString(length - 4, u'x') + QStringLiteral(".KVE")));
        // WriteTemp leaves its file behind, so it is removed before the full write.
        TSafeFile::RemoveTemps(P(name));
        EXPECT_FALSE(QFileInfo::exists(temp)) << length;
        ASSERT_TRUE(TSafeFile::Write(P(name), "whole")) << length;
        EXPECT_EQ(Bytes(P(name)), "whole");
    }
    // Multi-byte characters are cut whole.
    const QString wide = QString(125, QChar(0x044F)) + QStringLiteral(".kve");  // 254 bytes
    EXPECT_TRUE(TSafeFile::Write(P(wide), "whole"));
    // Three names from the loop and the wide one; a fifth entry would be a leftover temporary.
    EXPECT_EQ(QDir(Tmp.path()).entryList(QDir::Files).size(), 4);
}
}
