#include "platform/ui/UiSeams.h"
#include "shell/TRecReader.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>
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
    // Another library of the program under the reader's name: it loads but exports nothing.
    ASSERT_TRUE(QFile::copy(FHome + QStringLiteral("/libKivCore.so"),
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
