// Every route of the editor that reads a file the user named, against every path a user can
// name: each answers within a second with the path and its cause, and what was open stays.
#include "appui/ShowMsg.h"
#include "macros/TFileMacroTextStore.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/TUserFile.h"
#include "platform/TUserPicture.h"
#include "platform/ui/UiSeams.h"
#include "quickkey/TDriveFiles.h"
#include "shell/TKveIni.h"
#include "shell/TVhm.h"
#include "shell/TVhmFiles.h"
#include "shell/WinMain.h"
#include "support/AnyPaths.h"
#include "support/TestEnv.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the editor on a copied demo project and hands it paths it must refuse, with hooks answering
// the message boxes, dialogs and file chooser in place of a user. Hooks and tests meet in two
// fields: Boxes collects the texts shown, and NextFile is what the chooser returns. Each route is
// timed by AnyPathMs, then ExpectNamed checks its single box, so Boxes has to be cleared before
// every run. One test takes the routes that open a project, the other the recipe loader and the
// readers beneath further routes.
class AnyPathOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removed before StartUp, so settings left by an earlier run are not there to be read.
        QFile::remove(AppFolders::UserFile(QStringLiteral("Kve.ini")));
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
        // Any dialog run through the seam is rejected at once, so none waits for input.
        UiSeams::SetExecHook([](QDialog&) { return int(QDialog::Rejected); });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return NextFile; });
        StartUp(TestEnv::ProjectCopy(QStringLiteral("Demo.kve")), 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        Settle();
    }
    void TearDown() override
    {
        // With the flag cleared, closing the editor has no changes to ask about.
        if (Vhm)
            Vhm->Modified = false;
        FreeAutoForms();
        // Queued events run while the hooks are still set; the hooks capture this fixture and so
        // must be reset before it goes.
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
    }
    // The one box a route showed names the path and holds cause.
    void ExpectNamed(const QString& path, const QString& cause)
    {
        // Checked fatally because the lines below index the first box, which an empty list does
        // not have.
        ASSERT_EQ(Boxes.size(), 1) << Boxes.join(u'|').toStdString();
        EXPECT_TRUE(Boxes[0].contains(QDir::toNativeSeparators(path))) << Boxes[0].toStdString();
        EXPECT_TRUE(Boxes[0].contains(cause)) << Boxes[0].toStdString();
    }
    QStringList Boxes;
    QString NextFile;
};

TEST_F(AnyPathOpen, AnyPathOnEveryProjectRouteKeepsTheProject)
{
    const TAnyPaths paths;
    const QString project = Vhm->PrjFile();
    const size_t pages = Vhm->PgDataList.size();
    // With no pages open, the later page counts would match without proving that anything was
    // kept.
    ASSERT_GT(pages, 0u);
    struct TRoute {
        const char* Name;
        std::function<void(const QString&)> Run;
    };
    const TRoute routes[] = {
        {"File > Open", [this](const QString& path) { NextFile = path; Vhm->TbOpenClick(Vhm); }},
        {"a recent file", [](const QString& path) {
             // The path travels in the action's data, and the handler gets the action as its
             // sender, as from a menu entry.
             QAction recent;
             recent.setData(path);
             Vhm->MmFile1Click(&recent);
         }},
        {"the command line", [](const QString& path) { Vhm->OpenCmdLinePrj(path); }},
    };
    for (const TRoute& r : routes) {
        for (const TAnyPath& p : paths.Refused()) {
            SCOPED_TRACE((QLatin1String(r.Name) + QStringLiteral(": ") + p.Name).toStdString());
            Boxes.clear();
            EXPECT_LT(AnyPathMs([&] { r.Run(p.Path); }), 1000);
            ExpectNamed(p.Path, ReadCauseText(p.Cause, TVhmFiles::MaxPrjFileSize));
            EXPECT_EQ(Vhm->PrjFile(), project);
            EXPECT_EQ(Vhm->PgDataList.size(), pages);
            // A refusal must also leave the main window usable, not just the project unchanged.
            EXPECT_TRUE(Vhm->isEnabled());
        }
        // A plain file that is no project is refused as such.
        SCOPED_TRACE(r.Name);
        Boxes.clear();
        EXPECT_LT(AnyPathMs([&] { r.Run(paths.NoLineEnd); }), 1000);
        // This file can be read, so the box must hold message 502 and not one of the read causes.
        ExpectNamed(paths.NoLineEnd, MsgText(502));
        EXPECT_EQ(Vhm->PrjFile(), project);
        EXPECT_EQ(Vhm->PgDataList.size(), pages);
    }
}

TEST_F(AnyPathOpen, AnyPathAsRecipeMacroPictureOrSettingsKeepsWhatWasRead)
{
    const TAnyPaths paths;
    QTemporaryDir links;
    int n = 0;
    for (const TAnyPath& p : paths.Refused()) {
        SCOPED_TRACE(p.Name.toStdString());
        // A recipe file (by the name a recipe has): named with its cause, the recipe as it was.
        const QString rcp = links.filePath(QStringLiteral("r%1.rcp").arg(n++));
        // The link gives the path a recipe's name without touching what is there. Counting up n
        // keeps the names apart (r0.rcp, r1.rcp), since a link cannot be made over an existing
        // name.
        ASSERT_TRUE(QFile::link(p.Path, rcp));
        // A copy, so the comparison after the failed load is with the old words and not with the
        // live data.
        const std::vector<quint16> recipe = Vhm->Prj.RcpData;
        Boxes.clear();
        EXPECT_LT(AnyPathMs([&] { EXPECT_FALSE(Vhm->LoadRcpFile(rcp)); }), 1000);
        ExpectNamed(rcp, ReadCauseText(p.Cause, TVhmFiles::MaxPrjFileSize));
        EXPECT_EQ(Vhm->Prj.RcpData, recipe);
        // The readers under the macro, picture, settings and import routes refuse at once.
        EXPECT_LT(AnyPathMs([&] {
            // Starts as true, so the false expected below can only come from the reader.
            bool ok = true;
            EXPECT_TRUE(TFileMacroTextStore::ReadLines(p.Path, &ok).isEmpty());
            EXPECT_FALSE(ok);
            EXPECT_TRUE(TUserPicture::Read(p.Path).isNull());
            EXPECT_FALSE(IniFile(p.Path).Loaded());
            TKveIni ini;
            EXPECT_FALSE(ini.Read(p.Path, QString(), QString()));
            EXPECT_TRUE(TDriveFiles::ReadLines(p.Path, QStringLiteral("CP1252")).isEmpty());
        }), 1000);
        // Read after all the calls above, so it is the cause left by whichever of them set it
        // last.
        EXPECT_EQ(TUserFile::LastError(), p.Cause);
    }
}

}
