/*
 * Checks how the command line becomes a project path, how the program starts, and how its main
 * window closes. The start tests call StartUp and then run the message loop until the global main
 * window shows, while the close tests build a window of their own and answer its save question
 * from a field. Message boxes go to hooks that record them, so no test waits for a user. Both
 * fixtures destroy their windows before they reset the hooks.
 */
#include "macros/TDlgInst.h"
#include "pages/THmPage.h"
#include "pages/TPgListFrm.h"
#include "platform/LangId.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "print/TBtnLab.h"
#include "print/TBtnLabPrint.h"
#include "quickkey/TQuickKeySet.h"
#include "shell/TLogo.h"
#include "shell/TTMacro.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TCmdCase {
    const char* Text;
    const char* Path;
};

class CmdLine : public ::testing::TestWithParam<TCmdCase> {};

// Quotes are dropped by count and not as pairs: in "/p/a"b".kve the one before /p and the one
// after a go, and the one after b is the third and stays.
TEST_P(CmdLine, DropsTheFirstTwoQuotesOnly)
{
    EXPECT_EQ(CmdLinePath(QString::fromUtf8(GetParam().Text)).toStdString(), GetParam().Path);
}

INSTANTIATE_TEST_SUITE_P(Cases, CmdLine, ::testing::Values(
    TCmdCase{"", ""},
    TCmdCase{"/p/My Project.kve", "/p/My Project.kve"},
    TCmdCase{"\"/p/My Project.kve\"", "/p/My Project.kve"},
    TCmdCase{"/p/a\"b.kve", "/p/ab.kve"},                // one quote in the middle goes
    TCmdCase{"\"/p/a\"b\".kve", "/p/ab\".kve"},           // the third quote stays
    TCmdCase{"  /p/x.kve ", "  /p/x.kve "}));             // nothing is trimmed

TEST(CmdLineProject, OpensWhatIsThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("My Project.kve");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // The space in the file name has split the path into two arguments; the program's name is left
    // out and the rest joined with one space, which gives "My Project.kve" back.
    EXPECT_EQ(CmdLineText({"KivEdt110", dir.path() + "/My", "Project.kve"}), path);
    EXPECT_EQ(CmdLineProject('"' + path + '"'), path);
    EXPECT_EQ(CmdLineProject(path), path);
    EXPECT_EQ(CmdLineProject('"' + path + "\"\""), "");  // three quotes: no such file
    EXPECT_EQ(CmdLineProject(dir.path()), dir.path());   // the open names a folder as such
    EXPECT_EQ(CmdLineProject(dir.filePath("missing.kve")), "");
    EXPECT_EQ(CmdLineProject(""), "");
}

// Runs the message loop until the main window is up.
bool WaitForMainWindow()
{
    QElapsedTimer t;
    t.start();
    // The limit of 5000 ms makes a window that never shows a failed test instead of a hanging one.
    while (!(Vhm && Vhm->isVisible()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked afresh, so a window that came up in the last pass counts even when the time has run
    // out.
    return Vhm && Vhm->isVisible();
}

class StartUpRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before StartUp, so that the English help file expected below does not depend
        // on the machine's language. It is static and outlives the fixture, hence the reset in
        // TearDown.
        TVhm::SystemLangId = [] { return 1033; };  // a first start on an English system
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        TVhm::SystemLangId = &LangId::SystemDefault;
        // The forms go while the box hook still stands, so a message put during their closing is
        // recorded and opens no box that nobody would answer.
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
    }
    QStringList Boxes;
};

TEST_F(StartUpRun, MakesTheFormsShowsTheSplashThenTheMainWindow)
{
    // Returns with the splash up and the main window made but hidden. The checks down to the wait
    // must not run the message loop, or the splash could end before they look.
    StartUp(QString(), 50);
    ASSERT_NE(Vhm, nullptr);
    for (QWidget* form : std::initializer_list<QWidget*>{TMacro, PgListFrm, BtnLab, BtnLabPrint, DlgInst, QuickKeySet}) {
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    }
    ASSERT_FALSE(Logo.isNull());
    EXPECT_TRUE(Logo->isVisible());
    EXPECT_FALSE(Vhm->isVisible());  // not before the splash has had its time
    EXPECT_EQ(Vhm->windowTitle(), Vhm->AppTitle);
    EXPECT_TRUE(Vhm->HelpFile.endsWith("KIVEDIT_HLP_EN.HLP"));
    EXPECT_FALSE(Vhm->windowIcon().isNull());

    ASSERT_TRUE(WaitForMainWindow());
    // The wait stops as soon as the main window is visible; this pass lets events still pending be
    // handled before the splash is expected gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Logo.isNull());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
    EXPECT_TRUE(Vhm->EditToolBar->isVisible());
    EXPECT_FALSE(Vhm->ObjToolBar->isVisible());  // no project yet
    EXPECT_FALSE(Vhm->MmView->isEnabled());

    const QPixmap shot = Vhm->grab();
    EXPECT_FALSE(shot.isNull());
    shot.save(QCoreApplication::applicationDirPath() + "/KivEdt110-start.png");
}

// Missing pictures never stop the start: the editor comes up and names what it missed.
TEST_F(StartUpRun, MissingPicturesAreReportedNotFatal)
{
    QTemporaryDir empty;
    const QByteArray home = qgetenv("KIVEDIT_HOME");
    qputenv("KIVEDIT_HOME", empty.path().toLocal8Bit());
    StartUp(QString(), 2000);
    const bool up = WaitForMainWindow();
    // Put back before the assertions: a failing ASSERT leaves the test at once, and later tests
    // would then look for their files in the empty folder.
    qputenv("KIVEDIT_HOME", home);
    ASSERT_TRUE(up);
    // Both pictures are missing, yet one box names them together.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains("Kiv.ico"));
    EXPECT_TRUE(Boxes[0].contains("LOGO_20120717.jpg"));
}

class CloseOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        FVhm = std::make_unique<TVhm>();
        QObject::connect(FVhm.get(), &TVhm::Closed, [this] { ++ClosedCount; });
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Questions << c;
            return Answer;
        });
        FVhm->show();  // the first showing loads the message table; these replace two
        FVhm->MsgList.Set(31, "Save changes to ");
        FVhm->MsgList.Set(501, "KivEditor");
    }
    void TearDown() override
    {
        // Destroyed here and not left to the member's own destructor, which would run after that
        // of Questions, declared later; a question put then would be recorded in a dead list.
        FVhm.reset();
        UiSeams::ResetHooks();
    }
    // Sets up one page and marks the project changed, which is what makes a close ask. The MDI
    // area owns the page; the form list and HmPage refer to it too and have to be cleared when it
    // goes.
    void ModifiedProject()
    {
        FVhm->PgDataList.push_back(std::make_unique<PgDataStr>());
        auto* page = new THmPage;
        FVhm->MdiArea->addSubWindow(page);
        FVhm->PgFormList << page;
        HmPage = page;
        FVhm->PrjName = "Line1";
        FVhm->OpenDlg.InitialDir = "/work";
        FVhm->Modified = true;
    }
    std::unique_ptr<TVhm> FVhm;
    QList<UiSeams::TMsgBoxCall> Questions;
    QMessageBox::StandardButton Answer = QMessageBox::Cancel;
    int ClosedCount = 0;
};

TEST_F(CloseOrder, CancellingTheSaveQuestionKeepsEverything)
{
    ModifiedProject();
    EXPECT_FALSE(FVhm->close());
    ASSERT_EQ(Questions.size(), 1);
    // Built from message 31, the folder "/work", the project name "Line1" with its extension, and
    // a question mark.
    EXPECT_EQ(Questions[0].Text, "Save changes to /work/Line1.kve?");
    EXPECT_EQ(Questions[0].Caption, "KivEditor");
    EXPECT_TRUE(Questions[0].Buttons & QMessageBox::Cancel);
    EXPECT_TRUE(FVhm->isVisible());
    EXPECT_EQ(FVhm->PgDataList.size(), 1u);
    EXPECT_EQ(FVhm->PgFormList.size(), 1);
    EXPECT_EQ(FVhm->MsgList.Text(501), "KivEditor");
    EXPECT_EQ(Tag(FVhm.get()), 15);  // the quiet mode stays set
    EXPECT_EQ(ClosedCount, 0);
}

// Yes that cannot save keeps the project and the window: nothing may be lost silently.
TEST_F(CloseOrder, AFailedSaveKeepsTheWindowOpen)
{
    ModifiedProject();
    Answer = QMessageBox::Yes;
    UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });  // Save As cancelled
    EXPECT_FALSE(FVhm->close());
    EXPECT_TRUE(FVhm->isVisible());
    EXPECT_EQ(FVhm->PgDataList.size(), 1u);
}

TEST_F(CloseOrder, DroppingTheProjectEmptiesAndFreesEverything)
{
    ModifiedProject();
    // Filled first, so that finding it empty afterwards proves the close cleared it.
    FVhm->RecentFiles = {"/work/Line1.kve"};
    Answer = QMessageBox::No;
    // Closing does not destroy the window, which the fixture owns, so its members can still be
    // read below.
    EXPECT_TRUE(FVhm->close());
    EXPECT_EQ(ClosedCount, 1);
    EXPECT_TRUE(FVhm->PgDataList.empty());
    EXPECT_TRUE(FVhm->PgFormList.isEmpty());
    EXPECT_EQ(HmPage, nullptr);
    EXPECT_TRUE(FVhm->MsgList.isEmpty());
    EXPECT_TRUE(FVhm->RecentFiles.isEmpty());
    EXPECT_EQ(FVhm->StartPgData, nullptr);
}

TEST_F(CloseOrder, NoProjectClosesWithoutAQuestion)
{
    // Answer is still Cancel here, so a question, had one been put, would have stopped the close.
    EXPECT_TRUE(FVhm->close());
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(ClosedCount, 1);
}

}
