// The orders in which an editor once removed work it was never shown, each with a second
// editor in a process of its own: a dead owner's copies under a lock taken over by a tick,
// a lock this user cannot read, a close with no edit over a declined copy, and how the
// question that offers a copy says it stands after saves, closes and carry-overs.
#include "appui/ShowMsg.h"
#include "platform/TFileLock.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/MsgFragment.h"
#include "support/shell/ShownEditor.h"
#include "support/shell/TFatMount.h"
#include "support/shell/TOwnerProc.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>

namespace {
using TestFiles::Bytes;
using Btn = QMessageBox::StandardButton;
const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

int Unreadable(const QString&)
{
    return EACCES;
}

class NeverShown : public ::testing::Test {
public:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? Btn::No : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen.isEmpty() ? QString() : Chosen.takeFirst(); });
    }
    void TearDown() override
    {
        TFileLock::SetReadFailHook(nullptr);
        V.reset();
        UiSeams::ResetHooks();
    }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    void PutDemo(const QString& stem)
    {
        for (const char* ext : DemoExts)
            TestFiles::Put(P(stem + QLatin1String(ext)), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    }
    void NewEditor()
    {
        V.reset();
        V = ShownEditor(5);
    }
    void Open(const QString& name, QList<Btn> answers = {})
    {
        Boxes.clear();
        Answers = std::move(answers);
        Chosen = {P(name)};
        V->TbOpenClick(nullptr);
    }
    void Edit(const QString& title)
    {
        V->PgDataList[0]->Title = title;
        V->MarkModified();
    }
    // Every file of the folder by its bytes' digest.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> out;
        for (const QString& f : QDir(Tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            out[f] = QCryptographicHash::hash(Bytes(P(f)), QCryptographicHash::Sha256).toHex();
        return out;
    }
    std::map<QString, QByteArray> Copies() const
    {
        std::map<QString, QByteArray> out = Files();
        std::erase_if(out, [](const auto& f) { return !f.first.startsWith(u'~'); });
        return out;
    }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgFragment(n)); }
    std::string Told() const { return Boxes.join(u'\n').toStdString(); }

    QTemporaryDir Tmp;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
    QList<Btn> Answers;
};
}

// A edits Demo with interval auto-save and dies; B, told at its open that A has it, takes
// A's lock at its next tick. A's copies are never moved nor removed by B (its ticks, its
// save, its close); the next open offers them, with their time, as older than B's save.
TEST_F(NeverShown, ADeadOwnersCopiesUnderALockTakenOverByATickWaitForTheNextOpen)
{
    PutDemo(QStringLiteral("Demo"));
    TOwnerProc a(Tmp.path(), {}, false, nullptr);
    a.Send(QStringLiteral("open Demo.kve"));
    a.Send(QStringLiteral("edit 3"));
    a.Send(QStringLiteral("tick"));
    const std::map<QString, QByteArray> copies = Copies();
    ASSERT_EQ(copies.size(), 5u);
    NewEditor();
    Open(QStringLiteral("Demo.kve"), {Btn::Yes});
    EXPECT_TRUE(Said(949)) << Told();
    EXPECT_FALSE(Said(121)) << Told();
    // While A lives, 949 said all there is to say of the copies.
    Boxes.clear();
    Edit(QStringLiteral("B0"));
    V->AutoSaveTimerProc();
    EXPECT_TRUE(Boxes.isEmpty()) << Told();
    a.Kill();
    Edit(QStringLiteral("B1"));
    V->AutoSaveTimerProc();
    EXPECT_FALSE(TFileLock::HeldByOther(P("Demo.kve")).has_value()) << "the tick took the dead owner's lock";
    EXPECT_EQ(Copies(), copies);
    // A's copies hold the copy slot from here: B writes none, and says so once.
    EXPECT_TRUE(Said(1087)) << Told();
    EXPECT_TRUE(Boxes.join(u'|').contains(ShownPath(P("~Demo.kve")))) << Told();
    Boxes.clear();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(28)) << Told();
    Edit(QStringLiteral("B2"));
    V->AutoSaveTimerProc();
    EXPECT_FALSE(Said(1087)) << Told();
    Answers = {Btn::No};
    V->MmClosePrjClick(nullptr);
    EXPECT_EQ(Copies(), copies);
    NewEditor();
    Open(QStringLiteral("Demo.kve"), {Btn::Yes});
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Said(1083)) << "saved by B after the copy: older\n" << Told();
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T3"));
}

// A lock this user cannot read (another user's under umask 077) is someone's it cannot
// know: the open names it with the cause, offers none of the copies beside it, and nothing
// this editor does (ticks, a save, a close) moves, removes or replaces the lock or them.
TEST_F(NeverShown, ALockThatCannotBeReadIsNamedAndItsOwnersCopiesAreLeft)
{
    PutDemo(QStringLiteral("Demo"));
    TOwnerProc a(Tmp.path(), {}, false, nullptr, 077);
    a.Send(QStringLiteral("open Demo.kve"));
    a.Send(QStringLiteral("edit 4"));
    a.Send(QStringLiteral("tick"));
    a.Kill();  // whether its editor still runs cannot be told from here either way
    const QString lock = TFileLock::LockFile(P("Demo.kve"));
    const QByteArray lockBytes = Bytes(lock);
    const std::map<QString, QByteArray> copies = Copies();
    ASSERT_EQ(copies.size(), 5u);
    TFileLock::SetReadFailHook(&Unreadable);
    NewEditor();
    Open(QStringLiteral("Demo.kve"), {Btn::Yes});
    EXPECT_TRUE(Said(949)) << Told();
    EXPECT_TRUE(Boxes.join(u'|').contains(ReadCauseText(EACCES))) << Told();
    EXPECT_FALSE(Said(121)) << Told();
    ASSERT_FALSE(V->PgDataList.empty());
    Edit(QStringLiteral("Mine"));
    V->AutoSaveTimerProc();
    V->TbSaveClick(nullptr);
    Answers = {Btn::No};
    V->MmClosePrjClick(nullptr);
    EXPECT_EQ(Bytes(lock), lockBytes);
    EXPECT_EQ(Copies(), copies);
    // Saving over it as another name asks too, naming nobody.
    NewEditor();
    PutDemo(QStringLiteral("Other"));
    Open(QStringLiteral("Other.kve"));
    Boxes.clear();
    Chosen = {P("Demo.kve")};
    Answers = {Btn::Yes, Btn::No};
    V->MmSaveAsClick(nullptr);
    EXPECT_TRUE(Said(1084)) << Told();
    EXPECT_EQ(Bytes(lock), lockBytes);
}

// The order the close once rewrote the files in: A edits Demo~1, its copy written, and dies;
// the next open offers the copy as newer and is told No; a close with no edit writes no byte
// of the project, and the copy, offered again, is still newer. The files saved since by a
// session never shown it, it is older; carried over the files, it is the same.
TEST_F(NeverShown, ACloseWithNoEditWritesNothingAndTheCopyKeepsItsStanding)
{
    PutDemo(QStringLiteral("Demo~1"));
    {
        TOwnerProc a(Tmp.path(), {}, false, nullptr);
        a.Send(QStringLiteral("open Demo~1.kve"));
        a.Send(QStringLiteral("edit 5"));
        a.Send(QStringLiteral("tick"));
        a.Kill();
    }
    auto project = [this] {
        std::map<QString, QByteArray> out = Files();
        std::erase_if(out, [](const auto& f) { return !f.first.startsWith(QLatin1String("Demo~1.")); });
        return out;
    };
    const std::map<QString, QByteArray> before = project();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        NewEditor();
        Open(QStringLiteral("Demo~1.kve"), {Btn::No});
        EXPECT_TRUE(Said(121)) << Told();
        EXPECT_TRUE(Said(1082)) << "newer\n" << Told();
        Boxes.clear();
        V->MmClosePrjClick(nullptr);
        EXPECT_TRUE(Boxes.isEmpty()) << Told();
        EXPECT_EQ(project(), before);
        V.reset();
    }
    // Exit with no edit: the same.
    NewEditor();
    Open(QStringLiteral("Demo~1.kve"), {Btn::No});
    V->close();
    V.reset();
    EXPECT_EQ(project(), before);
    // Saved after it (another project saved under its name, which leaves its copies): older.
    PutDemo(QStringLiteral("Other"));
    NewEditor();
    Open(QStringLiteral("Other.kve"));
    Edit(QStringLiteral("Saved"));
    Chosen = {P("Demo~1.kve")};
    Answers = {Btn::Yes, Btn::Yes};
    V->MmSaveAsClick(nullptr);
    V->MmClosePrjClick(nullptr);
    ASSERT_NE(project(), before);
    NewEditor();
    Open(QStringLiteral("Demo~1.kve"), {Btn::No});
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Said(1083)) << "older\n" << Told();
    V->MmClosePrjClick(nullptr);
    // The copy taken and carried over the files at a close: neither newer nor older.
    NewEditor();
    Open(QStringLiteral("Demo~1.kve"), {Btn::Yes});
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T5")) << Told() << "\n" << QDir(Tmp.path()).entryList(QDir::Files).join(u' ').toStdString();
    const QString copy = Boxes.join(u'|').section(MsgText(121), 1).section(u'?', 0, 0);
    V.reset();
    const QString copyKve = QDir::fromNativeSeparators(copy);
    ASSERT_TRUE(QFileInfo::exists(copyKve)) << copy.toStdString();
    const QString slot = copyKve.section(u'/', -1).section(QLatin1String(".kve"), 1);  // "" or "~n"
    // As a carry-over leaves them: the project's files hold the copy's bytes.
    for (const char* ext : DemoExts) {
        const QString from = P(QStringLiteral("~Demo~1") + QLatin1String(ext) + slot);
        if (QFileInfo::exists(from))
            ASSERT_TRUE(TSafeFile::Write(P(QStringLiteral("Demo~1") + QLatin1String(ext)), Bytes(from)));
    }
    NewEditor();
    Open(QStringLiteral("Demo~1.kve"), {Btn::No});
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Said(1086)) << "the same\n" << Told();
}

// An editor that only opened the project and died left copies of the project as it read it,
// its bytes apart where this editor writes a record anew: offered as the same, never as newer.
TEST_F(NeverShown, ADeadSessionsCopyOfTheProjectAsReadIsTheSame)
{
    PutDemo(QStringLiteral("Demo"));
    {
        TOwnerProc a(Tmp.path(), {}, false, nullptr);
        a.Send(QStringLiteral("open Demo.kve"));
        a.Kill();
    }
    ASSERT_TRUE(QFileInfo::exists(P("~Demo.kve"))) << "the open writes its copies";
    NewEditor();
    Open(QStringLiteral("Demo.kve"), {Btn::No});
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Said(1086)) << "the same\n" << Told();
    EXPECT_FALSE(Said(1082)) << Told();
}

// A project named with a tab and a "%2" (files copied in from elsewhere) shows the tab as \t
// and the "%2" as it stands in every message that names it or its copies: held by another editor, its copies left by that
// editor once it died, the close question, the copy offered at the next open, and a file of
// such a name that is no project. No message breaks its lines at the name.
TEST_F(NeverShown, ANameWithATabShowsItInEveryMessageNamingTheProject)
{
    const QString name = QStringLiteral("De\tmo%2");
    PutDemo(name);
    TOwnerProc a(Tmp.path(), {}, false, nullptr);
    const QString word = QString::fromLatin1(QFile::encodeName(name + QStringLiteral(".kve")).toPercentEncoding());
    a.Send(QStringLiteral("open ") + word);
    a.Send(QStringLiteral("edit 6"));
    a.Send(QStringLiteral("tick"));
    QStringList all;
    NewEditor();
    Open(name + QStringLiteral(".kve"));
    ASSERT_FALSE(V->PgDataList.empty()) << Told();
    all << Boxes;
    a.Kill();
    Boxes.clear();
    Edit(QStringLiteral("B1"));
    V->AutoSaveTimerProc();
    Answers = {Btn::No};
    V->MmClosePrjClick(nullptr);
    all << Boxes;
    NewEditor();
    Open(name + QStringLiteral(".kve"), {Btn::No});
    all << Boxes;
    TestFiles::Put(P(QStringLiteral("No\tproject.kve")), "not a project");
    Open(QStringLiteral("No\tproject.kve"));
    all << Boxes;
    const QString told = all.join(u'|');
    struct TNamed {
        int Msg;
        QString File;
    };
    const TNamed named[] = {{949, P(name + QStringLiteral(".kve"))},
                            {1087, P(QStringLiteral("~") + name + QStringLiteral(".kve"))},
                            {31, P(name + QStringLiteral(".kve"))},
                            {121, P(QStringLiteral("~") + name + QStringLiteral(".kve"))}};
    for (const TNamed& n : named) {
        SCOPED_TRACE(n.Msg);
        EXPECT_TRUE(told.contains(MsgFragment(n.Msg))) << told.toStdString();
        EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [&](const QString& box) {
            return box.contains(MsgFragment(n.Msg)) && box.contains(ShownPath(n.File));
        })) << told.toStdString();
    }
    EXPECT_TRUE(told.contains(ShownPath(P(QStringLiteral("No\tproject.kve"))))) << told.toStdString();
    EXPECT_TRUE(ShownPath(P(name)).contains(QLatin1String("De\\tmo")));
    for (const QString& box : all)
        EXPECT_FALSE(box.contains(u'\t')) << box.toStdString();
}

// On a volume that folds case, the open of DEMO.KVE that completes a cut save of Demo.kve
// reads the project whole the first time, under the name the save wrote; at each cut point.
TEST_F(NeverShown, AnOpenThatCompletesACutSaveReadsTheNamesItWroteOnAVolumeThatFoldsCase)
{
    TFatMount fat;
    if (!fat.Mounted())
        GTEST_SKIP() << fat.Why;
    for (const char* ext : DemoExts)
        TestFiles::Put(fat.Dir + QStringLiteral("/Demo") + QLatin1String(ext),
                       Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    int k = 30;
    for (const char* cut : {"Demo.Til", "Demo.kve"}) {
        SCOPED_TRACE(cut);
        std::cout << "[ NeverShown ] cut at " << cut << std::endl;
        ++k;
        {
            TOwnerProc a(fat.Dir, {}, false, nullptr);
            a.Send(QStringLiteral("open Demo.kve"));
            a.Send(QStringLiteral("edit %1").arg(k));
            a.Send(QStringLiteral("cutat %1").arg(QLatin1String(cut)));
            ASSERT_EQ(a.Send(QStringLiteral("save Y")), QStringLiteral("<gone>"));
        }
        NewEditor();
        Boxes.clear();
        Chosen = {fat.Dir + QStringLiteral("/DEMO.KVE")};
        V->TbOpenClick(nullptr);
        ASSERT_FALSE(V->PgDataList.empty()) << Told();
        EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T%1").arg(k)) << Told();
        EXPECT_FALSE(Said(896)) << Told();
        V->MmClosePrjClick(nullptr);
        V.reset();
    }
}
