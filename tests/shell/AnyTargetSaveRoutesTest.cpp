// The project's own writes against every target a write can find at their names: Save As
// onto it, Save of a project whose file or side file was replaced by it (the change-on-disk
// check first), and the auto-save copy. Each ends at once, names the path and its kind, and
// leaves what is there as it was; a link to a plain file and a huge sparse file are saved.
// Then the causes a save meets in its folder: a folder that does not exist, a volume gone.
#include "appui/ShowMsg.h"
#include "link/TPanelSeries.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/AnyTargets.h"
#include "support/RunClock.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;

const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

class AnyTargetSave : public ::testing::Test {
public:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen.isEmpty() ? QString() : Chosen.takeFirst(); });
        UiSeams::SetExecHook([](QDialog&) { return int(QDialog::Rejected); });
        Folder = Tmp.path();
    }
    void TearDown() override
    {
        if (V)
            V->Modified = false;
        V.reset();
        UiSeams::ResetHooks();
    }
    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }
    void PutDemo(const QString& base)
    {
        for (const char* ext : DemoExts)
            Put(base + QLatin1String(ext), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    }
    void NewEditor(bool autoSave = false)
    {
        V.reset();
        V = ShownEditor(autoSave ? 5 : 0);
    }
    void Open(const QString& kve)
    {
        Chosen = {kve};
        V->TbOpenClick(nullptr);
    }
    void Edit()
    {
        V->PgDataList[0]->Title += QStringLiteral(" changed");
        V->MarkModified();
    }

    QTemporaryDir Tmp;
    QString Folder;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
};

struct TSaveRoute {
    const char* Name;
    const char* Target;  // the name the hostile thing takes in the project's folder
    bool AutoSave;
    // Runs the command after the project was opened (and the target made); false when the
    // route has nothing to run after the open (its write came with the open).
    std::function<void(AnyTargetSave& t, TVhm& v)> Run;
};

class AnyTargetSaveRoutes : public AnyTargetSave, public ::testing::WithParamInterface<TSaveRoute> {};

TEST_P(AnyTargetSaveRoutes, AnyTargetIsRefusedWithItsKindOrSavedThroughALink)
{
    const TSaveRoute& r = GetParam();
    for (const TAnyTarget& t : AnyTargetRows()) {
        const std::string at = std::string(r.Name) + " onto " + AnyTargetName(t);
        QTemporaryDir dir;
        Folder = dir.path();
        PutDemo(P(QStringLiteral("Demo")));
        const QString target = P(QLatin1String(r.Target));
        TAnyTargetMaker maker;
        NewEditor(r.AutoSave);
        Boxes.clear();
        // The auto-save copy is written with the open: its target is there before.
        if (r.AutoSave && !maker.Make(t, target)) {
            std::cout << "[ skipped  ] " << at << ": cannot be made here\n";
            continue;
        }
        TAnyTargetMaker::TWas was = TAnyTargetMaker::Was(target);
        TRunClock clock;
        Open(P(QStringLiteral("Demo.kve")));
        ASSERT_FALSE(V->PgDataList.empty()) << at << ": " << Boxes.join(u'\n').toStdString();
        if (!r.AutoSave) {
            Edit();
            if (!maker.Make(t, target)) {
                std::cout << "[ skipped  ] " << at << ": cannot be made here\n";
                continue;
            }
            was = TAnyTargetMaker::Was(target);
            clock.start();
        }
        r.Run(*this, *V);
        // What is refused ends at once; a file written waits for the disk's syncs as well.
        EXPECT_LT(clock.elapsed(), !t.Cause ? 5000 : r.AutoSave ? 3000 : 1000) << at;
        const QString told = Boxes.join(u'|');
        if (t.Cause) {
            EXPECT_TRUE(TAnyTargetMaker::Was(target) == was) << at << ": what was there was replaced";
            EXPECT_TRUE(told.contains(QFileInfo(target).fileName())) << at << ": " << told.toStdString();
            EXPECT_TRUE(told.contains(WriteCauseText(t.Cause))) << at << ": " << told.toStdString();
            EXPECT_FALSE(Said(28)) << at << ": said to be saved";
        } else {
            EXPECT_EQ(QFileInfo(target).isSymLink(), t.Link) << at;
            EXPECT_LT(QFileInfo(target).size(), 16 * 1024 * 1024) << at << ": not written";
            EXPECT_FALSE(told.contains(WriteCauseText(TSafeFile::IsPipe))) << at;
        }
        V->Modified = false;
        V.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, AnyTargetSaveRoutes, ::testing::Values(
    TSaveRoute{"Save As", "Other.kve", false, [](AnyTargetSave& t, TVhm& v) {
        t.Chosen = {QFileInfo(t.P(QStringLiteral("Other.kve"))).absoluteFilePath()};
        v.MmSaveAsClick(nullptr);
    }},
    TSaveRoute{"Save over the project file", "Demo.kve", false, [](AnyTargetSave&, TVhm& v) { v.SavePrj(); }},
    TSaveRoute{"Save over a side file", "Demo.Til", false, [](AnyTargetSave&, TVhm& v) { v.SavePrj(); }},
    TSaveRoute{"the auto-save copy", "~Demo.kve", true, [](AnyTargetSave&, TVhm& v) { v.AutoSaveTimerProc(); }}),
    [](const auto& info) {
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(AnyTargetSave, AnyTargetSaveAsIntoAMissingFolderNamesTheFolderNotTheDiskSpace)
{
    PutDemo(P(QStringLiteral("Demo")));
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    ASSERT_FALSE(V->PgDataList.empty());
    Boxes.clear();
    Chosen = {P(QStringLiteral("missing/Other.kve"))};
    V->MmSaveAsClick(nullptr);
    EXPECT_FALSE(Said(69)) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Said(882)) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("missing"))));
    EXPECT_EQ(V->PrjFile(), P(QStringLiteral("Demo.kve")));
}

// A volume unmounted under the open project leaves its bare mount folder: the save names the
// missing volume and writes nothing there, the change check included.
TEST_F(AnyTargetSave, AnyTargetAVolumeGoneIsNamedAndNothingIsWrittenInItsPlace)
{
    const QString stick = P(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(stick));
    PutDemo(stick + QStringLiteral("/Demo"));
    NewEditor();
    Open(stick + QStringLiteral("/Demo.kve"));
    ASSERT_FALSE(V->PgDataList.empty());
    Edit();
    ASSERT_TRUE(QDir().rename(stick, P(QStringLiteral("gone"))));
    ASSERT_TRUE(QDir().mkpath(stick));
    Boxes.clear();
    V->AutoSave = true;
    V->AutoSaveTimerProc();
    EXPECT_EQ(V->SavePrj(), 2);
    EXPECT_TRUE(Said(1105) || Boxes.join(u'|').contains(MsgText(1105).arg(QDir::toNativeSeparators(stick))))
        << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(Said(28));
    EXPECT_TRUE(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        << QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    EXPECT_TRUE(V->Modified);
}

// What the command line names and the user-menu model file go through the read door: a pipe,
// a device or a folder is named with its cause, never taken as missing or passed over.
TEST_F(AnyTargetSave, AnyTargetTheCommandLineAndTheUserMenuFileNameTheReadDoorsCause)
{
    const QString pipe = P(QStringLiteral("pipe.kve"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), Folder})
        EXPECT_EQ(CmdLineProject(QLatin1Char('"') + path + QLatin1Char('"')), path);
    NewEditor();
    const QString menu = AppFolders::UserFile(QStringLiteral("UserMenu/") + TPanelSeries::Name(0) + QStringLiteral("/UserMenu.Men"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(menu).absolutePath()));
    QFile::remove(menu);
    ASSERT_EQ(::mkfifo(QFile::encodeName(menu).constData(), 0644), 0);
    Boxes.clear();
    TRunClock clock;
    V->Kiv311Click(nullptr);
    EXPECT_LT(clock.elapsed(), 1000);
    const QString told = Boxes.join(u'|');
    QFile::remove(menu);
    EXPECT_FALSE(Said(86)) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(menu))) << told.toStdString();
    EXPECT_TRUE(told.contains(MsgText(1021))) << told.toStdString();
}
}
