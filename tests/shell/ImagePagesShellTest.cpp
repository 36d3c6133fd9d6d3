// The main window's start-up and user-menu pages: the user-menu loader opens a window per
// page, saving stores the windows first, closing the project frees them.
#include "appui/ShowMsg.h"
#include "pages/TImagePage.h"
#include "pages/TPgListFrm.h"
#include "pages/TScratchFile.h"
#include "support/pages/PageFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

namespace {

class ImagePagesShell : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Questions are answered Yes.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        Main().FreeImagePages();
        PageTest::TearDown();
    }
};

TEST_F(ImagePagesShell, TheUserMenuOpensAWindowPerPageAndSavesWhatTheyHold)
{
    Main().Kiv311Click(nullptr);
    ASSERT_EQ(Main().EditMode, 2);
    ASSERT_EQ(Main().UserMenuPages.size(), qsizetype(Main().UserMenuPgDataList.size()));
    ASSERT_FALSE(Main().UserMenuPages.isEmpty());
    // A picture placed in the first window only, and a second page: saving the menu
    // stores the windows first.
    TImagePage* first = Main().UserMenuPages.front();
    first->PopSelAllClick(first);
    first->PopDelClick(first);
    first->AddObj(5, 0, 0);
    auto second = std::make_unique<PgDataStr>();
    second->PgData = PageBlocks::Picture(2, 2, 8, 8);
    Main().UserMenuPgDataList.push_back(std::move(second));
    Main().Modified = true;
    EXPECT_EQ(Main().SaveUserMenus(), 6);
    EXPECT_EQ(qint16(quint8(Main().UserMenuPgDataList.front()->PgData[1])), 5);

    // Opened again from the user's folder: a window per page, in order.
    Main().Kiv311Click(nullptr);
    ASSERT_EQ(Main().UserMenuPages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        TImagePage* page = Main().UserMenuPages[i];
        EXPECT_EQ(page->UserMenuIndex, i);
        EXPECT_TRUE(page->windowTitle().endsWith(QStringLiteral(" - ") + QString::number(i)));
        EXPECT_EQ(page->Zoom, std::max(int(DevInfo->Default_PageSize), 1));
        ASSERT_EQ(page->ObjCount(), 1);
        EXPECT_EQ(page->ObjList->front()->ObjType, 5);
    }
    EXPECT_EQ(ImagePage, Main().UserMenuPages.back());
    Main().ClearPrj();
    QFile::remove(AppFolders::UserFile(QStringLiteral("UserMenu/Kiv-31/UserMenu.Men")));
}

// A user-menu file whose panel model or controller type has no installed tables is refused
// with a message, as a damaged one is: the editor stays as it was.
TEST_F(ImagePagesShell, AUserMenuOfAnUnknownModelOrControllerIsRefused)
{
    QFile installed(AppFolders::DataFile(QStringLiteral("UserMenu/Kiv-31/UserMenu.Men")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    const QByteArray good = installed.readAll();
    const QString user = AppFolders::UserFile(QStringLiteral("UserMenu/Kiv-31/UserMenu.Men"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).path()));
    struct TCase {
        int At;  // 0 the controller type, 2 the panel model (16-bit little-endian)
        quint16 Value;
    };
    for (const TCase& c : {TCase{2, 32767}, TCase{2, 0xFFFF}, TCase{2, 10}, TCase{0, 32767}, TCase{0, 0xFFFF}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.At << " value " << c.Value);
        QByteArray bad = good;
        bad[c.At] = char(c.Value & 0xFF);
        bad[c.At + 1] = char(c.Value >> 8);
        QFile f(user);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();
        Messages.clear();
        const int model = Main().PanelModel, plc = Main().PlcType;
        Main().Kiv311Click(nullptr);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(MsgText(502))) << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].contains(QDir::toNativeSeparators(user)));
        EXPECT_NE(Main().EditMode, 2);
        EXPECT_TRUE(Main().UserMenuPgDataList.empty());
        EXPECT_EQ(Main().PanelModel, model);
        EXPECT_EQ(Main().PlcType, plc);
    }
    // The file as installed opens.
    QFile::remove(user);
    Messages.clear();
    Main().Kiv311Click(nullptr);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Main().EditMode, 2);
    Main().ClearPrj();
}

TEST_F(ImagePagesShell, SavingStoresTheStartUpPageAndAFailedStoreWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Main().MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    FirstPage->AddObj(5, 0, 0);
    Main().EditMode = 3;

    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    ASSERT_TRUE(QDir().mkpath(scratch));
    EXPECT_FALSE(Main().SavePrjFile(dir.filePath("Start")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Start.kve")));
    EXPECT_TRUE(Main().StartPgData->PgData.isEmpty());
    QDir(scratch).removeRecursively();

    ASSERT_TRUE(Main().SavePrjFile(dir.filePath("Start")));
    EXPECT_EQ(Main().EditMode, 3);
    EXPECT_FALSE(Main().StartPgData->PgData.isEmpty());
    EXPECT_EQ(qint16(quint8(Main().StartPgData->PgData[1])), 5);
}

TEST_F(ImagePagesShell, ClosingTheProjectAsksForAStartUpPageAloneAndFreesTheWindows)
{
    Main().MmStartPgClick(nullptr);
    FirstPage->AddObj(5, 0, 0);
    Main().Modified = true;
    Messages.clear();
    // Saving is declined: the question was asked.
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    EXPECT_TRUE(Main().ClosePrj());
    EXPECT_FALSE(Messages.isEmpty());
    Main().ClearPrj();
    EXPECT_EQ(FirstPage, nullptr);
    EXPECT_EQ(ImagePage, nullptr);
    EXPECT_TRUE(Main().UserMenuPages.isEmpty());
}

}

namespace {

TEST_F(ImagePagesShell, ThePageButtonsStepThroughTheUserMenuPages)
{
    Main().EditMode = 2;
    for (int i = 0; i < 3; ++i)
        Main().UserMenuPgDataList.push_back(std::make_unique<PgDataStr>());
    Main().OpenUserMenuPages();
    TImagePage* first = Main().UserMenuPages.front();
    first->FormActivate(first);
    ASSERT_EQ(ImagePage, first);
    Main().TbNextPgClick(nullptr);
    EXPECT_EQ(ImagePage, Main().UserMenuPages[1]);
    Main().TbNextPgClick(nullptr);
    Main().TbNextPgClick(nullptr);
    EXPECT_EQ(ImagePage, Main().UserMenuPages[2]);
    EXPECT_FALSE(Main().TbNextPg->isEnabled());
    EXPECT_TRUE(Main().TbPrePg->isEnabled());
    Main().TbPrePgClick(nullptr);
    Main().TbPrePgClick(nullptr);
    EXPECT_EQ(ImagePage, first);
    EXPECT_FALSE(Main().TbPrePg->isEnabled());
}

}

namespace {

TEST_F(ImagePagesShell, TheStartUpCommandGoesThroughAShownPageManagerAndNormalPagesOpenPageZero)
{
    TPgListFrm manager(nullptr, &Main().PgListHost());
    PgListFrm = &manager;
    Main().StartPgData->PgData = PageBlocks::Picture(2, 2, 8, 8);
    PgListFrm->show();
    Main().MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    EXPECT_EQ(Main().EditMode, 1);
    EXPECT_EQ(FirstPage->windowTitle(), Main().MmStartPg->text().remove(QLatin1Char('&')));
    EXPECT_EQ(FirstPage->ObjCount(), 1);
    PgListFrm->SetPageKind(0);
    PgListFrm->hide();

    AddPage(QByteArray(), QStringLiteral("zero"));
    Main().MmKveClick(nullptr);
    EXPECT_EQ(Main().EditMode, 3);
    ASSERT_EQ(Main().PgFormList.size(), 1);
    EXPECT_EQ(Main().PgFormList.front()->PageNo, 0);
    PgListFrm = nullptr;
}

}

// Zoom > All pages reaches the window the mode edits: the start-up screen's, and every
// user-menu page's. The start-up window is captioned in the language switched to.
TEST_F(ImagePagesShell, LeftAloneAllPagesZoomReachesTheImagePages)
{
    AddPage(QByteArray());
    Main().MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    ASSERT_EQ(Main().EditMode, 1);
    Main().MmPgSize100AllClick(Main().MmPgSize200All);
    EXPECT_EQ(FirstPage->Zoom, 2);
    Main().MmPgSize100AllClick(Main().MmPgSize100All);
    EXPECT_EQ(FirstPage->Zoom, 1);
    // Its caption follows a language switch too.
    const QList<QAction*> langs = Main().MmLangSet->menu()->actions();
    ASSERT_GE(langs.size(), 3);
    Main().MmLangChtClick(langs[0]);
    EXPECT_EQ(FirstPage->windowTitle(), MsgText(270));
    Main().MmLangChtClick(langs[2]);
    EXPECT_EQ(FirstPage->windowTitle(), MsgText(270));

    Main().Modified = false;
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    Main().Kiv311Click(nullptr);
    ASSERT_EQ(Main().EditMode, 2);
    ASSERT_FALSE(Main().UserMenuPages.isEmpty());
    Main().MmPgSize100AllClick(Main().MmPgSize200All);
    for (TImagePage* page : Main().UserMenuPages)
        EXPECT_EQ(page->Zoom, 2) << page->UserMenuIndex;
    Main().ClearPrj();
}

// The user menu entered over a changed project, the question answered No: its window's
// commands (zoom, grid, the window menu, save) are up at once, without a click in the
// page; a language switch captions its windows in the new language.
TEST_F(ImagePagesShell, LeftAloneUserMenuAfterTheQuestionHasItsCommandsAndCaptions)
{
    AddPage(QByteArray());
    OpenPage(0);
    Main().Modified = true;
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return c.Buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    });
    Main().Kiv311Click(nullptr);
    ASSERT_EQ(Main().EditMode, 2);
    ASSERT_FALSE(Main().UserMenuPages.isEmpty());
    for (QAction* act : {Main().MmPgRatio, Main().MmPt, Main().MmWin, Main().MmSave})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();
    // The main window activated again as the question's box goes: they stay.
    Main().FormActivate(nullptr);
    for (QAction* act : {Main().MmPgRatio, Main().MmPt, Main().MmWin, Main().MmSave, Main().TbZoomIn})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();

    const QList<QAction*> langs = Main().MmLangSet->menu()->actions();
    ASSERT_GE(langs.size(), 3);
    for (int lang : {0, 2}) {
        Main().MmLangChtClick(langs[lang]);
        for (TImagePage* page : Main().UserMenuPages)
            EXPECT_EQ(page->windowTitle(), MsgText(194) + QStringLiteral(" - ") + QString::number(page->UserMenuIndex))
                << lang;
    }
    Main().ClearPrj();
}
