#include "platform/ui/UiSeams.h"
#include "appui/TRecReader.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"

#include "project/TPgJumpRec.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
// Points the program folder at a scratch copy for one test and collects the messages.
class RecReaderFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FHome = qgetenv("KIVEDIT_HOME");
        qputenv("KIVEDIT_HOME", FDir.path().toLocal8Bit());
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            FMessages << c.Text;
            EXPECT_EQ(c.Caption, QLatin1String(UiSeams::MsgCaption));
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        qputenv("KIVEDIT_HOME", FHome);
        UiSeams::ResetHooks();
    }

    QTemporaryDir FDir;
    QByteArray FHome;
    QStringList FMessages;
};
}

TEST_F(RecReaderFolder, AMissingLibraryIsReportedAndNothingIsCalled)
{
    TRecReader reader(150);
    EXPECT_FALSE(reader.Load());
    EXPECT_FALSE(reader.Loaded());
    EXPECT_FALSE(reader.Entries().Complete());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("Recread105")));
    EXPECT_TRUE(FMessages[0].contains(FDir.path()));

    // The older readers lie outside the editor; asking for them is reported the same way.
    TRecReader old(101);
    EXPECT_FALSE(old.Load());
    ASSERT_EQ(FMessages.size(), 2);
    EXPECT_TRUE(FMessages[1].contains(QLatin1String("Recread101")));
}

TEST_F(RecReaderFolder, ALibraryWithoutTheEntryPointsIsReportedByName)
{
    // Another library under the reader's name: it loads but exports none of the entries.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIV_TEST_NOENTRIES_LIB),
                            FDir.path() + QStringLiteral("/libRecread105.so")));
    TRecReader reader(150);
    EXPECT_FALSE(reader.Load());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("_DataToPgJmp")));
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("_DatatoObjInfo")));
}

TEST_F(RecReaderFolder, ABrokenLibraryFileIsReported)
{
    QFile f(FDir.path() + QStringLiteral("/libRecread105.so"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    f.close();
    TRecReader reader(150);
    EXPECT_FALSE(reader.Load());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("could not be loaded")));
}

namespace {
class VhmRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            FMessages << c.Text;
            return QMessageBox::Ok;
        });
        FVhm = std::make_unique<TVhm>();
    }
    void TearDown() override
    {
        FVhm.reset();
        UiSeams::ResetHooks();
    }

    std::unique_ptr<TVhm> FVhm;
    QStringList FMessages;
};
}

TEST_F(VhmRecords, TheMainWindowStartsWithResetRecordsAndReadsItsBlockBack)
{
    TVhm& vhm = *FVhm;
    EXPECT_EQ(vhm.DefPlcStation, 1);
    EXPECT_EQ(vhm.Prj.SysFunKey[0].BtnType, 0xFF);
    EXPECT_EQ(vhm.Prj.ClockValSet.Addr, -1);
    ASSERT_TRUE(vhm.Prj.RcpRec);

    vhm.Prj.ClockValSet.Addr = 0x700;
    vhm.PgJmpAdd()->TargetPg = 4;
    vhm.ImageBuf = QByteArray(64, char(0xFF));
    const int len = vhm.SysToImage();
    EXPECT_EQ(len, 13 + 18);
    EXPECT_EQ(vhm.ImageBuf.size(), 64);

    vhm.PrjVersion = vhm.CurVersion;
    vhm.ClockValSetReset();
    vhm.PgJmpClear();
    EXPECT_TRUE(vhm.DataToSysBlk(vhm.ImageBuf, 0, len));
    EXPECT_EQ(vhm.Prj.ClockValSet.Addr, 0x700);
    ASSERT_EQ(vhm.Prj.SysPgJump.size(), 1u);
    EXPECT_EQ(vhm.Prj.SysPgJump[0]->TargetPg, 4);
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(VhmRecords, WithoutTheReaderLibraryTheEditorReportsItAndGoesOn)
{
    TVhm& vhm = *FVhm;
    vhm.Prj.ClockValSet.Addr = 0x700;
    const int len = vhm.SysToImage();
    vhm.ClockValSetReset();
    vhm.PrjVersion = vhm.CurVersion;

    QTemporaryDir empty;
    const QByteArray home = qgetenv("KIVEDIT_HOME");
    qputenv("KIVEDIT_HOME", empty.path().toLocal8Bit());
    EXPECT_FALSE(vhm.DataToSysBlk(vhm.ImageBuf, 0, len));
    qputenv("KIVEDIT_HOME", home);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QLatin1String("Recread105")));
    EXPECT_EQ(vhm.Prj.ClockValSet.Addr, -1);

    // The window still works, and the next decode with the library in place goes through.
    vhm.FormActivate(&vhm);
    EXPECT_TRUE(vhm.DataToSysBlk(vhm.ImageBuf, 0, len));
    EXPECT_EQ(vhm.Prj.ClockValSet.Addr, 0x700);
    EXPECT_FALSE(vhm.DataToSysBlk(vhm.ImageBuf, 0, int(vhm.ImageBuf.size()) + 1));
}

TEST(RecReaderUse, AReaderInUseOutlivesOtherReadersOfTheSameLibrary)
{
    const QByteArray path = TRecReader::LibPath(150).toLocal8Bit();
    {
        TRecReader keep(150);
        ASSERT_TRUE(keep.Load());
        for (int i = 0; i < 3; ++i) {
            TRecReader other(150);
            ASSERT_TRUE(other.Load());
        }
        void* probe = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        ASSERT_NE(probe, nullptr);
        dlclose(probe);
        // A page-change record: device reference, then the bit condition.
        TPgJumpRec jump;
        const uchar rec[18] = {0x03, 0xE8, 0x00, 0x12, 0, 0, 0, 5, 0x01, 0, 0, 0, 0, 0, 0, 0, 7, 1};
        EXPECT_GT(keep.Entries().DataToPgJmp(&jump, rec, 0), 0);
    }
    // The last reader gone, the library is unloaded again.
    EXPECT_EQ(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

// A command that decodes page after page holds the library: the readers of its pages find
// it loaded, and it is unloaded when the command ends.
TEST(RecReaderUse, ACommandHoldsTheLibraryUntilItEnds)
{
    const QByteArray path = TRecReader::LibPath(150).toLocal8Bit();
    {
        const TRecReaderHold hold(150);
        EXPECT_TRUE(TRecReaderHold::IsLoaded(150));
        for (int i = 0; i < 3; ++i) {
            TRecReader page(150);
            ASSERT_TRUE(page.Load());
        }
        EXPECT_TRUE(TRecReaderHold::IsLoaded(150));
        void* probe = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        ASSERT_NE(probe, nullptr);
        dlclose(probe);
    }
    EXPECT_FALSE(TRecReaderHold::IsLoaded(150));
    EXPECT_EQ(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

// A hold on a library that is not there says nothing: the readers report it.
TEST_F(RecReaderFolder, AHoldOnAMissingLibraryIsSilent)
{
    {
        const TRecReaderHold hold(150);
        EXPECT_FALSE(TRecReaderHold::IsLoaded(150));
    }
    EXPECT_TRUE(FMessages.isEmpty());
    TRecReader reader(150);
    EXPECT_FALSE(reader.Load());
    EXPECT_EQ(FMessages.size(), 1);
}

// While a command holds the library, the readers of its pages use it as loaded: the file is
// looked for only to load it.
TEST_F(RecReaderFolder, AHeldLibraryServesReadersWithoutItsFile)
{
    const QString copy = FDir.path() + QStringLiteral("/libRecread105.so");
    ASSERT_TRUE(QFile::copy(FHome + QStringLiteral("/libRecread105.so"), copy));
    {
        const TRecReaderHold hold(150);
        ASSERT_TRUE(TRecReaderHold::IsLoaded(150));
        ASSERT_TRUE(QFile::remove(copy));
        for (int i = 0; i < 2; ++i) {
            TRecReader page(150);
            ASSERT_TRUE(page.Load());
            EXPECT_TRUE(page.Entries().Complete());
        }
    }
    EXPECT_TRUE(FMessages.isEmpty());
    TRecReader later(150);
    EXPECT_FALSE(later.Load());
    EXPECT_EQ(FMessages.size(), 1);
}
