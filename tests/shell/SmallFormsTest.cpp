/*
 * Checks four small parts of the shell: the opener of installed documents, the about box, the
 * message window and the splash. The first two share a fixture whose hooks record requested URLs
 * and message texts, so a test clicks or calls and then reads two lists. The message window is
 * taken through showing, floating, closing and showing again, with its signals counted between the
 * stages. The splash is compared with its picture file pixel by pixel.
 */
#include "platform/ui/UiSeams.h"
#include "shell/AppVersion.h"
#include <QImage>
#include <QCoreApplication>
#include "platform/AppFolders.h"
#include "shell/TLogo.h"
#include "shell/TAboutBox.h"
#include "shell/TDocOpener.h"
#include "shell/TFrmMsgShow.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
struct TSeams : ::testing::Test {
    QList<QUrl> Opened;
    QStringList Boxes;
    void SetUp() override
    {
        // Both hooks hold this fixture's address, so TearDown has to remove them before gtest
        // destroys it; a later call would write into lists that are gone.
        TDocOpener::SetHook([this](const QUrl& u) { Opened << u; return true; });
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        TDocOpener::SetHook(nullptr);
        UiSeams::ResetHooks();
    }
};
using HelpCommands = TSeams;
using AboutBox = TSeams;
}

TEST_F(HelpCommands, OpenTheLanguagesDocumentOrSayFileNotFound)
{
    EXPECT_EQ(TDocOpener::HelpFile(0), "KivEditor160_TC.chm");
    EXPECT_EQ(TDocOpener::HelpFile(1), "KivEditor160_SC.chm");
    EXPECT_EQ(TDocOpener::HelpFile(3), "KivEditor160_EN.chm");  // Russian reads the English help
    EXPECT_EQ(TDocOpener::ChangeLogFile(2), "KivEditor160_change_EN.pdf");

    EXPECT_FALSE(TDocOpener::OpenInstalled("KivEditor160_XX.chm"));
    EXPECT_EQ(Boxes, QStringList{"File not found!"});
    EXPECT_TRUE(Opened.isEmpty());

    // An installed document is found whatever the case of its name.
    const QString name = "DATA3Enu.Lan";
    EXPECT_TRUE(TDocOpener::OpenInstalled("data3enu.LAN"));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].isLocalFile());
    // The URL carries the name as it is spelled on disk: endsWith heeds case, so handing back the
    // requested "data3enu.LAN" would fail here.
    EXPECT_TRUE(Opened[0].toLocalFile().endsWith("/" + name));
}

TEST_F(AboutBox, OpensTheProductPageOfTheLanguage)
{
    EXPECT_NE(TAboutBox::ProductUrl(2), TAboutBox::ProductUrl(0));
    EXPECT_EQ(TAboutBox::ProductUrl(1), TAboutBox::ProductUrl(0));
    EXPECT_EQ(TAboutBox::ProductUrl(3), TAboutBox::ProductUrl(0));
    // Language 2 is used because 0, 1 and 3 share one page; with any of those a box that ignored
    // its language could still pass.
    TAboutBox box(nullptr, 2);
    box.show();
    EXPECT_FALSE(box.ProductName->text().isEmpty());
    EXPECT_EQ(box.Version->text(), "Version " + AppVersion());  // the splash's version too
    QTest::mouseClick(box.CmpAddr_Lab, Qt::LeftButton);
    EXPECT_EQ(Opened, QList<QUrl>{QUrl(TAboutBox::ProductUrl(2))});
    QTest::mouseClick(box.btn_OK, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(MessageWindow, DocksOrFloatsAsTheUserLeftIt)
{
    QMainWindow main;
    main.setCentralWidget(new QLabel("pages"));
    main.resize(800, 600);
    main.show();
    auto* w = new TFrmMsgShow(&main);
    QSignalSpy floatChanged(w, &TFrmMsgShow::FloatChanged);

    w->ShowFindings("Message", {"[Page 1] error", "[Page 2] warning"}, false);
    EXPECT_EQ(w->windowTitle(), "Message");
    EXPECT_EQ(w->MemoMsg->toPlainText(), "[Page 1] error\n[Page 2] warning");
    EXPECT_FALSE(w->isFloating());
    EXPECT_EQ(main.dockWidgetArea(w), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(floatChanged.count(), 0);  // placed by the program, not by the user

    w->setFloating(true);  // the user drags it out
    ASSERT_EQ(floatChanged.count(), 1);
    // Taking the entry also empties the spy, so the zero at the end shows that neither the close
    // nor the second showing reported a float change.
    EXPECT_TRUE(floatChanged.takeFirst()[0].toBool());

    QSignalSpy closed(w, &TFrmMsgShow::Closed);
    w->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());

    w->ShowFindings("Message", {"again"}, true);  // the next check shows it floating again
    EXPECT_TRUE(w->isFloating());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->width(), main.width());
    EXPECT_EQ(floatChanged.count(), 0);
}

// The splash writes the program's version into its picture.
TEST(Splash, ShowsTheProgramsVersion)
{
    TLogo logo;
    ASSERT_TRUE(logo.LoadPicture(AppFolders::DataFile("LOGO_20120717.jpg")));
    QImage clean(AppFolders::DataFile("LOGO_20120717.jpg"));
    // Both pictures are brought to one format, so that only differing colours count as changed
    // pixels.
    const QImage shown = logo.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    clean = clean.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), clean.size());
    int changed = 0;
    // The area is 90 by 20, or 1800 pixels, of which more than 50 must differ from the file;
    // writing placed elsewhere would not count.
    for (int y = 195; y < 215; ++y)
        for (int x = 190; x < 280; ++x)
            changed += shown.pixel(x, y) != clean.pixel(x, y);
    EXPECT_GT(changed, 50);
    logo.Image1->pixmap().save(QCoreApplication::applicationDirPath() + "/Splash.png");
}
