// What the project's files object decides about work this session was never shown: which
// copy sets it may set aside or write over, when a close carries its copy over the
// project's files, how a copy stands to the files it was offered against, and a lock this
// user cannot read.
#include "platform/TFileLock.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "project/TPrjCopyNote.h"
#include "project/TPrjFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>
#include <unistd.h>

namespace {
int Unreadable(const QString&)
{
    return EACCES;
}

class PrjFilesNeverShown : public ::testing::Test {
public:
    void TearDown() override
    {
        TFileLock::SetReadFailHook(nullptr);
        F.Forget();
    }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QStringList CopyFiles() const { return {P("~Demo.kve"), P("~Demo.Til"), P("~Demo.kve.Own")}; }
    TPrjFiles::TDigests Put(const QStringList& files, const QByteArray& mark)
    {
        TSafeFileSet set(files.first() + QStringLiteral(".Jnl"));
        for (const QString& f : files)
            set.Add(f, mark + ' ' + f.toUtf8());
        EXPECT_TRUE(set.Commit());
        return set.Digests();
    }
    QTemporaryDir Tmp;
    TPrjFiles F;
};
}

// Only a set this session wrote, or one it was shown and declined, is its to set aside or
// write over: another session's set (its editor died while this one shared the project),
// a set declined but written again since, and a set with a file this user cannot read are
// left as they are.
TEST_F(PrjFilesNeverShown, OnlyASetThisSessionWasShownIsSetAsideOrWrittenOver)
{
    using S = TPrjFiles::TCopySlot;
    struct TCase {
        const char* Label;
        std::function<void(PrjFilesNeverShown&)> Make;
        S Slot;
    };
    const TCase cases[] = {
        {"none there", [](PrjFilesNeverShown&) {}, S::Own},
        {"written here", [](PrjFilesNeverShown& t) { t.F.CopyFilesWritten(t.Put(t.CopyFiles(), "mine")); }, S::Own},
        {"declined at the open", [](PrjFilesNeverShown& t) { t.F.CopiesOpened({}, t.Put(t.CopyFiles(), "shown")); }, S::Offered},
        {"another session's, never shown", [](PrjFilesNeverShown& t) { t.Put(t.CopyFiles(), "theirs"); }, S::Foreign},
        {"declined, then written again by its editor",
         [](PrjFilesNeverShown& t) {
             t.F.CopiesOpened({}, t.Put(t.CopyFiles(), "shown"));
             t.Put(t.CopyFiles(), "later");
         },
         S::Foreign},
        {"written here, then by another session",
         [](PrjFilesNeverShown& t) {
             t.F.CopyFilesWritten(t.Put(t.CopyFiles(), "mine"));
             t.Put(t.CopyFiles(), "theirs");
         },
         S::Foreign},
        // Not a copy at all: the copy is written and the write door names what stands there.
        {"a folder in a copy's place",
         [](PrjFilesNeverShown& t) { ASSERT_TRUE(QDir().mkpath(t.P("~Demo.Til"))); },
         S::Own},
        {"a file there that cannot be read",
         [](PrjFilesNeverShown& t) {
             t.Put(t.CopyFiles(), "theirs");
             QFile(t.P("~Demo.Til")).setPermissions({});
         },
         S::Foreign},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Permissions do not stop root from reading.
        if (::geteuid() == 0 && std::string(c.Label) == "a file there that cannot be read")
            continue;
        F.ForgetCopies();
        c.Make(*this);
        EXPECT_EQ(F.CopySlot(CopyFiles()), c.Slot);
        for (const QString& f : CopyFiles())
            QDir(f).exists() ? QDir(f).removeRecursively() : QFile::remove(f);
    }
}

// A close carries a copy over the project's files only when the copy is whole and holds
// work the files lack; a close of a project the user did not edit writes nothing.
TEST_F(PrjFilesNeverShown, OnlyACopyHoldingUnsavedWorkIsCarriedOverAtClose)
{
    struct TCase {
        const char* Label;
        bool Whole, EditedCopy, Modified, Carried;
    };
    const TCase cases[] = {
        {"unedited, copy of the files as read", true, false, false, false},
        {"copy with an edit since the last save", true, true, false, true},
        {"modified: the save question decides", true, true, true, false},
        {"no whole copy", false, false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        F.ForgetCopies();
        F.CopyOpening();
        if (c.Whole)
            F.CopyWritten(c.EditedCopy);
        EXPECT_EQ(F.CarriesOverAtClose(c.Modified), c.Carried);
        if (!c.Modified)
            EXPECT_FALSE(F.CarriesOverAtClose(false)) << "asked once";
    }
}

// The question that offers a copy says how it stands to the project's files: newer while the
// files are as its editor knew them, older once they were saved since, the same once they
// hold the copy itself (carried over, or saved as it is) or while they are as its editor
// knew them and it held nothing unsaved (the bytes apart where a record is written anew); a
// note without the files' record says nothing.
TEST_F(PrjFilesNeverShown, ACopyIsNewerOlderOrTheSameByWhatWasSaved)
{
    using V = TPrjCopyNote::TVerdict;
    const std::vector<std::pair<QString, QString>> pairs = {{P("~Demo.kve"), P("Demo.kve")}, {P("~Demo.Til"), P("Demo.Til")}};
    auto write = [](const QString& f, const QByteArray& b) { ASSERT_TRUE(TSafeFile::Write(f, b)); };
    struct TCase {
        const char* Label;
        QByteArray Kve, Til;  // the project's files when the copy is offered
        bool Recorded;        // the note holds what its editor knew of the files
        V Verdict;
        bool NothingUnsaved = false;  // the copy's editor had no edit it had not saved
    };
    const TCase cases[] = {
        {"files as the editor knew them", "read kve", "read til", true, V::Newer},
        {"saved since", "saved kve", "read til", true, V::Older},
        {"the title file saved since", "read kve", "saved til", true, V::Older},
        {"the copy carried over them", "copy kve", "copy til", true, V::Same},
        {"no record of the files", "read kve", "read til", false, V::Unknown},
        {"nothing unsaved, files as the editor knew them", "read kve", "read til", true, V::Same, true},
        {"nothing unsaved, saved since", "saved kve", "read til", true, V::Older, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        write(P("~Demo.kve"), "copy kve");
        write(P("~Demo.Til"), "copy til");
        TPrjCopyNote note;
        note.Project = QStringLiteral("Demo.kve");
        note.NothingUnsaved = c.NothingUnsaved;
        if (c.Recorded)
            note.Base = {{QStringLiteral("Demo.kve"), TSafeFileSet::Digest("read kve")},
                         {QStringLiteral("Demo.Til"), TSafeFileSet::Digest("read til")}};
        write(P("Demo.kve"), c.Kve);
        write(P("Demo.Til"), c.Til);
        EXPECT_EQ(note.Verdict(Tmp.path(), pairs), c.Verdict);
    }
}

// A lock this user cannot read makes the project shared with an unknown editor, whose cause
// is kept for the message; the next tick does not take it over.
TEST_F(PrjFilesNeverShown, ALockThatCannotBeReadKeepsTheProjectShared)
{
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
    ASSERT_TRUE(TSafeFile::Write(TFileLock::LockFile(P("Demo.kve")), "KivLock 1\nfar\n999999\n1\nb\nx\nt\nEnd\n"));
    TFileLock::SetReadFailHook(&Unreadable);
    F.Name(P("Demo.kve"));
    TFileLock::TOwner owner;
    F.LockTaken(TFileLock::Take(F.File(), &owner), owner);
    EXPECT_TRUE(F.Shared());
    EXPECT_EQ(F.SharedUnread(), EACCES);
    EXPECT_FALSE(F.Owns());
    F.Forget();
    EXPECT_TRUE(QFileInfo::exists(TFileLock::LockFile(P("Demo.kve"))));
}
