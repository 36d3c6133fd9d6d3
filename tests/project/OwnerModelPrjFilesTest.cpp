// The open project's files alone, without a window: its lock and whether the editor may act
// on its copies, which copies are this editor's and which go at a save or a drop, and what
// the title file and the files held travelling out with a copy and back.
#include "platform/TFileLock.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "project/TPrjFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
class OwnerModelPrjFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        F.Forget();
        TProcessId::SetHostForTests({});
    }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QStringList CopyFiles() const { return {P("~Demo.kve"), P("~Demo.Til"), P("~Demo.kve.Sta"), P("~Demo.rcp")}; }
    // Writes files as a set and returns their digests, as a save of the set records them.
    TPrjFiles::TDigests Put(const QStringList& files, const QByteArray& mark)
    {
        TSafeFileSet set(files.first() + QStringLiteral(".Jnl"));
        for (const QString& f : files)
            set.Add(f, mark + ' ' + f.toUtf8());
        EXPECT_TRUE(set.Commit());
        return set.Digests();
    }
    // The project named and its lock taken, as an open of Demo.kve does.
    void Adopt()
    {
        F.Name(P("Demo.kve"));
        TFileLock::TOwner owner;
        F.LockTaken(TFileLock::Take(F.File(), &owner), owner);
    }
    // Demo.kve's lock as an editor of another computer left it.
    void LockedElsewhere()
    {
        TProcessId::SetHostForTests(QStringLiteral("far-away"));
        ASSERT_EQ(TFileLock::Take(P("Demo.kve")), TFileLock::TTake::Taken);
        TProcessId::SetHostForTests({});
    }
    QTemporaryDir Tmp;
    TPrjFiles F;
};
}

// Whose lock it is decides whether the editor acts on the project's copies: its own or one
// whose holder has gone it holds; another computer's stays shared and is not released here.
TEST_F(OwnerModelPrjFiles, TheLockDecidesWhoseCopiesMayGo)
{
    Adopt();
    EXPECT_FALSE(F.Shared());
    EXPECT_TRUE(F.Holds(P("Demo.kve")));
    EXPECT_FALSE(F.Holds(P("Other.kve")));
    EXPECT_TRUE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
    F.Forget();
    EXPECT_FALSE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
    EXPECT_TRUE(F.File().isEmpty());
    EXPECT_TRUE(F.Owns());  // nothing to hold

    LockedElsewhere();
    Adopt();
    EXPECT_TRUE(F.Shared());
    EXPECT_EQ(F.SharedHost(), QStringLiteral("far-away"));
    EXPECT_FALSE(F.Holds(P("Demo.kve")));
    EXPECT_FALSE(F.Owns());  // the user decided at the open, not a later tick
    // Its copies are another editor's: neither a drop nor a save removes them.
    const TPrjFiles::TDigests copies = Put(CopyFiles(), "theirs");
    F.CopiesOpened(copies, copies);
    F.DropCopies();
    F.CopiesOpened(copies, copies);
    F.SavedOverCopies();
    for (const QString& f : CopyFiles())
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    F.Forget();
    EXPECT_TRUE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));  // not this editor's

    // Its holder gone since: the lock is taken over at the next ask.
    ASSERT_TRUE(TSafeFile::Remove(TFileLock::LockFile(P("Demo.kve"))));
    F.Name(P("Demo.kve"));
    F.LockTaken(TFileLock::TTake::Held, {});
    EXPECT_TRUE(F.Shared());
    EXPECT_TRUE(F.Owns());
    EXPECT_FALSE(F.Shared());
    EXPECT_TRUE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
}

// Copies go only as this editor knows them: a drop takes its own and keeps those declined at
// the open; a save takes both; a file changed since (another editor's work) stays.
TEST_F(OwnerModelPrjFiles, OnlyCopiesAsThisEditorKnewThemGo)
{
    struct TCase {
        const char* Name;
        bool Save;          // else a drop
        const char* Since;  // "": nothing; else this copy file written again by another
        bool OwnGo, DeclinedGo;
    };
    const TCase cases[] = {
        {"drop", false, "", true, false},
        {"save", true, "", true, true},
        {"drop, copy rewritten since", false, "~Demo.Til", true, false},
        {"save, declined copy rewritten since", true, "~Demo.kve~1", true, true},
    };
    const QStringList declinedFiles = {P("~Demo.kve~1"), P("~Demo.Til~1")};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Adopt();
        const TPrjFiles::TDigests own = Put(CopyFiles(), "own");
        const TPrjFiles::TDigests declined = Put(declinedFiles, "declined");
        F.CopiesOpened(own, declined);
        if (*c.Since) {
            ASSERT_TRUE(TSafeFile::Write(P(QLatin1String(c.Since)), "another editor's"));
        }
        c.Save ? F.SavedOverCopies() : F.DropCopies();
        for (const QString& f : CopyFiles())
            EXPECT_EQ(QFile::exists(f), !c.OwnGo || f == P(QLatin1String(c.Since))) << f.toStdString();
        for (const QString& f : declinedFiles)
            EXPECT_EQ(QFile::exists(f), !c.DeclinedGo || f == P(QLatin1String(c.Since))) << f.toStdString();
        EXPECT_TRUE(F.CopyOwn().empty());
        EXPECT_EQ(F.CopyDeclined().empty(), c.Save);
        F.Forget();
        for (const QString& f : QDir(Tmp.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
    }
}

// The copies on disk are this editor's only while each is as it wrote it; exact also asks
// that none is missing. Set aside, its own become declined ones only when they were its
// project's.
TEST_F(OwnerModelPrjFiles, CopiesAreThisEditorsOnlyAsItWroteThem)
{
    Adopt();
    EXPECT_TRUE(F.CopiesAsWritten(CopyFiles(), true));  // none there, none written
    F.CopyFilesWritten(Put(CopyFiles(), "own"));
    EXPECT_TRUE(F.CopiesAsWritten(CopyFiles(), true));
    ASSERT_TRUE(QFile::remove(P("~Demo.rcp")));
    EXPECT_FALSE(F.CopiesAsWritten(CopyFiles(), true));
    EXPECT_TRUE(F.CopiesAsWritten(CopyFiles(), false));
    ASSERT_TRUE(TSafeFile::Write(P("~Demo.Til"), "another editor's"));
    EXPECT_FALSE(F.CopiesAsWritten(CopyFiles(), false));

    const TPrjFiles::TDigests moved = {{P("~Demo.kve~1"), "d1"}};
    F.CopiesOpened(F.CopyOwn(), {{P("~Demo.kve"), "old"}, {P("~Demo.kve~2"), "kept"}});
    F.CopiesSetAside(CopyFiles(), moved, false);
    EXPECT_TRUE(F.CopyOwn().empty());
    EXPECT_EQ(F.CopyDeclined(), (TPrjFiles::TDigests{{P("~Demo.kve~2"), "kept"}}));
    F.CopiesSetAside(CopyFiles(), moved, true);
    EXPECT_EQ(F.CopyDeclined(), (TPrjFiles::TDigests{{P("~Demo.kve~2"), "kept"}, {P("~Demo.kve~1"), "d1"}}));
}

// A copy taken at the open is kept until an edit, holds unsaved work until a save or a drop;
// a failed copy is told once until one is written again; the close carries a whole copy once.
TEST_F(OwnerModelPrjFiles, ACopysStateFollowsItsWritesAndTheOpen)
{
    F.CopyOpening();
    F.CopyTaken(true, "unedited");
    EXPECT_TRUE(F.CopyTaken());
    EXPECT_TRUE(F.CopyUnsaved());
    EXPECT_TRUE(F.TakenUnchanged("unedited"));
    EXPECT_FALSE(F.TakenUnchanged("edited"));
    F.CopyWritten(false);
    EXPECT_FALSE(F.CopyTaken());
    EXPECT_TRUE(F.CopyUnsaved());  // still the work taken at the open
    EXPECT_FALSE(F.CopyFailed());
    EXPECT_TRUE(F.CopyFailed());  // told already
    EXPECT_FALSE(F.TakeCopyWhole());
    F.CopyWritten(true);
    EXPECT_FALSE(F.CopyFailed());  // told again after a copy was written
    F.CopyWritten(true);
    EXPECT_TRUE(F.TakeCopyWhole());
    EXPECT_FALSE(F.TakeCopyWhole());
    F.SavedOverCopies();
    EXPECT_FALSE(F.CopyUnsaved());

    F.CopyTaken(false, "ignored");
    EXPECT_FALSE(F.CopyTaken());
    EXPECT_FALSE(F.TakenUnchanged("ignored"));
    F.CopyWritten(false);
    EXPECT_FALSE(F.CopyUnsaved());
}

// Whose files a set is, and what the editor knows of the title file and the files goes out
// with a copy's note and comes back from it: a title file not read whole stays guarded, a file saved after the
// copy is still asked about.
TEST_F(OwnerModelPrjFiles, WhatItKnowsTravelsOutWithACopyAndBack)
{
    const QStringList set = {P("Demo.kve"), P("Demo.Til"), P("Demo.kve.Sta"), P("Demo.rcp")};
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
    ASSERT_TRUE(TSafeFile::Write(P("Demo.Til"), "titles"));
    Adopt();
    // Files there that it never read are not its own until it has read or written the set.
    EXPECT_EQ(F.NotOwn(P("Demo.kve"), set), P("Demo.kve"));
    F.Disk().Note(P("Demo.kve"), set);
    EXPECT_EQ(F.NotOwn(P("Demo.kve"), set), QString());
    EXPECT_EQ(F.NotOwn(P("Other.kve"), {P("Other.kve"), P("Demo.Til")}), P("Demo.Til"));
    EXPECT_EQ(F.NotOwn(P("Other.kve"), {P("Other.kve")}), QString());
    TPrjFile::TTitleFile read;
    read.Bytes = "[Title]\r\nMain\r\n";
    read.Whole = false;
    read.CodePage = QStringLiteral("CP1251");
    F.TitlesRead(read, P("Demo.Til"));
    EXPECT_TRUE(F.TitleUnreadThere(P("Demo.Til")));
    EXPECT_FALSE(F.TitleUnreadThere(P("~Demo.Til")));

    const std::optional<TPrjCopyNote> note = TPrjCopyNote::Decode(F.CopyNote(P("Demo.kve"), false).Encode());
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Guards(P("Demo.kve")));
    EXPECT_TRUE(note->TitleKnown);
    EXPECT_TRUE(note->TitleUnread);
    EXPECT_EQ(note->TitleBytes, read.Bytes);
    EXPECT_EQ(note->Base.size(), 4u);
    EXPECT_TRUE(note->NothingUnsaved) << "the project as read";
    EXPECT_FALSE(TPrjCopyNote::Decode(F.CopyNote(P("Demo.kve"), true).Encode())->NothingUnsaved) << "edited";
    // Another project's note carries no knowledge of these files.
    EXPECT_TRUE(F.CopyNote(P("Other.kve"), false).Base.empty());

    // Saved after the copy; the copy taken in a new editor.
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "saved since"));
    F.Forget();
    TPrjFiles back;
    back.Name(P("Demo.kve"));
    back.Disk().Note(P("Demo.kve"), set);
    back.Disk().TakeBase(note->Base);
    back.TitlesRead(read, note->TitleUnread ? P("Demo.Til") : QString());
    EXPECT_EQ(back.Disk().Changed(P("Demo.kve")), P("Demo.kve"));
    EXPECT_TRUE(back.TitleUnreadThere(P("Demo.Til")));
    EXPECT_EQ(back.CopyNote(P("Demo.kve"), false).TitleUnread, true);

    // A copy written over the unread file keeps it guarded; the project's own save does not,
    // and keeps the form it wrote; whether it widened the titles is told once.
    TPrjFile::TTitleWrite wrote;
    wrote.Bytes = "\xEF\xBB\xBF[Title]\r\nMain\r\n";
    wrote.After.Bytes = wrote.Bytes;
    wrote.After.Enc = TPrjFile::TTitleEnc::Utf8Bom;
    wrote.Widened = true;
    back.TitlesWritten(P("~Demo.Til"), wrote, false);
    EXPECT_TRUE(back.TitleUnreadThere(P("Demo.Til")));
    EXPECT_EQ(back.Title().Bytes, read.Bytes);
    EXPECT_FALSE(back.TakeWidened());
    back.TitlesWritten(P("Demo.Til"), wrote, true);
    EXPECT_FALSE(back.TitleUnreadThere(P("Demo.Til")));
    EXPECT_EQ(back.Title().Enc, TPrjFile::TTitleEnc::Utf8Bom);
    EXPECT_TRUE(back.TakeWidened());
    EXPECT_FALSE(back.TakeWidened());
    EXPECT_FALSE(back.CopyNote(P("Demo.kve"), false).TitleUnread);
    back.Forget();
}
