/*
 * Checks which transfer commands the communication menu offers in each edit mode, and how the main
 * window starts the offline simulator. The menu test reuses one window for its cases: it sets the
 * mode and the page list, calls the menu's click handler and reads back six actions. The simulator
 * tests share a fixture that points the window at a scratch program folder, loads one 40-byte page
 * into an unsaved project and collects message box texts through a hook. They then call the same
 * simulator command and compare the boxes, the simulation file and the project's state with what
 * is expected.
 */
#include "platform/ui/UiSeams.h"
#include "pages/PgDataStr.h"
#include "appui/ShowMsg.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TMenuCase {
    const char* Name;
    int EditMode;
    bool Page;
    const char* Enabled;  // R read, W write, S start-up screen, M user menu
};

TEST(ComMenu, EnablesTheTransfersOfTheEditMode)
{
    const TMenuCase cases[] = {
        {"start-up screen", 1, true, "S"},
        {"user menu", 2, true, "M"},
        {"pages", 3, true, "RW"},
        {"pages mode without a page", 3, false, "R"},
        {"no project", 0, false, "R"},
    };
    TVhm vhm;
    for (const TMenuCase& c : cases) {
        vhm.PgDataList.clear();
        if (c.Page)
            vhm.PgDataList.push_back(std::make_unique<PgDataStr>());
        vhm.EditMode = c.EditMode;
        // The window is shared by the cases, so the actions are switched on again first. Without
        // this, an action turned off by the case before would still look right when the handler
        // leaves it alone.
        for (QAction* a : {vhm.MmComWrt, vhm.TbComWrt, vhm.MmComRead, vhm.TbComRead, vhm.MmUserStart, vhm.MmUserMenu})
            a->setEnabled(true);
        vhm.MmComClick(vhm.MmCom);
        const QString on = c.Enabled;
        EXPECT_EQ(vhm.MmComRead->isEnabled(), on.contains('R')) << c.Name;
        EXPECT_EQ(vhm.TbComRead->isEnabled(), on.contains('R')) << c.Name;
        EXPECT_EQ(vhm.MmComWrt->isEnabled(), on.contains('W')) << c.Name;
        EXPECT_EQ(vhm.TbComWrt->isEnabled(), on.contains('W')) << c.Name;
        EXPECT_EQ(vhm.MmUserStart->isEnabled(), on.contains('S')) << c.Name;
        EXPECT_EQ(vhm.MmUserMenu->isEnabled(), on.contains('M')) << c.Name;
    }
}

// A main window whose program folder is a scratch folder, with or without a simulator.
class SimStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook answers Ok at once, so no box blocks the test, and it is in place before the
        // window is built.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            FBoxes << c.Text;
            return QMessageBox::Ok;
        });
        FVhm = std::make_unique<TVhm>();
        V().AppDir = FAppDir.path() + "/";
        V().PrjVersion = 150;
        V().PgDataList.push_back(std::make_unique<PgDataStr>());
        V().PgDataList.back()->PgData = QByteArray(40, '\x01');
        V().Modified = true;
        V().HasFileName = false;
        // A simulation file left by an earlier run would make the later existence checks
        // meaningless in both directions.
        QFile::remove(TVhm::SimFile());
    }
    void TearDown() override
    {
        // The window is destroyed while the hook still stands, so a box raised on the way out is
        // also answered.
        FVhm.reset();
        UiSeams::ResetHooks();
        QFile::remove(TVhm::SimFile());
    }
    // A simulator that writes its arguments and working folder to a file.
    QString InstallSimulator()
    {
        const QString out = FAppDir.filePath("ran.txt");
        QFile f(FAppDir.filePath("KivSimu"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a ".part" name and then renames it, so the test that waits for
        // ran.txt can't read a half-written line.
        f.write(QString("#!/bin/sh\necho \"$@\" \"$(pwd)\" > '%1.part' && mv '%1.part' '%1'\n").arg(out).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return out;
    }
    TVhm& V() { return *FVhm; }

    QTemporaryDir FAppDir;
    std::unique_ptr<TVhm> FVhm;
    QStringList FBoxes;
};

TEST_F(SimStart, StartsTheSimulatorOnACopyAndLeavesTheProjectUnsaved)
{
    const QString ran = InstallSimulator();
    V().MmSimOFFLineClick(V().MmSimOFFLine);
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(TVhm::SimFile()));
    // The script runs as its own process, so its output is waited for, up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
    QFile f(ran);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(f.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith("/OFFLine ")) << line.toStdString();
    EXPECT_TRUE(V().Modified);
    EXPECT_FALSE(V().HasFileName);
    EXPECT_EQ(V().PrjVersion, 150);
}

TEST_F(SimStart, OldProjectIsRefused)
{
    InstallSimulator();
    V().PrjVersion = 108;
    V().MmSimOFFLineClick(V().MmSimOFFLine);
    EXPECT_EQ(FBoxes, QStringList{"The version not support!!"});
    EXPECT_FALSE(QFile::exists(TVhm::SimFile()));
}

TEST_F(SimStart, MissingSimulatorIsReported)
{
    V().MmSimOFFLineClick(V().MmSimOFFLine);
    ASSERT_EQ(FBoxes.size(), 1);
    EXPECT_TRUE(FBoxes[0].contains("KivSimu")) << FBoxes[0].toStdString();
    EXPECT_TRUE(FBoxes[0].contains("not found")) << FBoxes[0].toStdString();
    EXPECT_TRUE(V().Modified);
}

TEST_F(SimStart, ImageFillingTheObjectMemoryIsRefusedWithMessage26)
{
    InstallSimulator();
    ASSERT_TRUE(V().BuildImage());
    // The first build gives the image length, and the page then grows by what is left of the
    // capacity. An image equal to the capacity is already refused, so one that is accepted has to
    // be shorter.
    const qint64 spare = V().ImageCapacity() - V().ImageLen;
    V().PgDataList.back()->PgData.append(QByteArray(int(spare), '\x02'));  // exactly full
    V().MmSimOFFLineClick(V().MmSimOFFLine);
    EXPECT_EQ(FBoxes, QStringList{MsgText(26)});
    EXPECT_FALSE(QFile::exists(TVhm::SimFile()));
}

}
