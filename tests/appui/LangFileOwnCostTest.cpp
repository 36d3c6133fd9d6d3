// What applying a language file costs the editor itself: every window applies its language's
// file as it shows, and the file is read from disk once per language while it stays as it
// is, whichever window asks.
#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "appui/TLangTable.h"
#include "platform/AppFolders.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
}

QByteArray Texts(const char* caption)
{
    return QByteArray("[Native]\nFontName=Arial\nFontSize=9\n[OwnForm]\nOwnForm.Caption=Own\nOwnForm.Lab.Caption=")
        + caption + "\n";
}

// A program folder of its own, with two languages' files, for the length of a test.
class LangFileOwnCost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        OldHome = qgetenv("KIVEDIT_HOME");
        qputenv("KIVEDIT_HOME", QFile::encodeName(Home.path()));
        Write(Lan(2), Texts("english"));
        Write(Lan(0), Texts("chinese"));
    }
    void TearDown() override
    {
        if (OldHome.isNull())
            qunsetenv("KIVEDIT_HOME");
        else
            qputenv("KIVEDIT_HOME", OldHome);
    }
    QString Lan(int lang) const { return Home.filePath(TLangTable::LanFileName(lang)); }

    // A new window of the form's kind, shown in a language: what its label then says.
    static QString Shown(int lang)
    {
        QDialog form;
        form.setObjectName("OwnForm");
        auto* lab = new QLabel(&form);
        lab->setObjectName("Lab");
        ApplyLanguageFile(&form, lang);
        return lab->text();
    }

    QTemporaryDir Home;
    QByteArray OldHome;
};
}

// Windows opened one after another, in two languages in turn: each language's file is read
// once; rewritten on disk, that language's file is read once more and its new texts shown,
// the other language's still not read again.
TEST_F(LangFileOwnCost, ALanguageFileIsReadOncePerLanguageAndAgainWhenItChanges)
{
    const int before = TLangFile::DiskReads();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Shown(2), "english");
        EXPECT_EQ(Shown(0), "chinese");
    }
    EXPECT_EQ(TLangFile::DiskReads() - before, 2);

    Write(Lan(0), Texts("chinese, changed"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Shown(0), "chinese, changed");
        EXPECT_EQ(Shown(2), "english");
    }
    EXPECT_EQ(TLangFile::DiskReads() - before, 3);

    // The same bytes written again: read to see that, the parse kept.
    Write(Lan(2), Texts("english"));
    EXPECT_EQ(Shown(2), "english");
    EXPECT_EQ(Shown(2), "english");
    EXPECT_EQ(TLangFile::DiskReads() - before, 4);

    // Gone: nothing read, the texts stay as they were; back, read once.
    ASSERT_TRUE(QFile::remove(Lan(0)));
    EXPECT_EQ(Shown(0), "");
    EXPECT_EQ(TLangFile::DiskReads() - before, 4);
    Write(Lan(0), Texts("chinese, back"));
    EXPECT_EQ(Shown(0), "chinese, back");
    EXPECT_EQ(Shown(0), "chinese, back");
    EXPECT_EQ(TLangFile::DiskReads() - before, 5);
}

// The program folder's file named in another case is found, and a folder whose names stay
// the same is not listed again for each window; renamed, the file is found under its new
// name.
TEST_F(LangFileOwnCost, AFileNamedInAnotherCaseIsFoundAgainAfterARename)
{
    const QString lower = Home.filePath(TLangTable::LanFileName(3).toLower());
    Write(lower, Texts("russian"));
    // The folder settled long ago, as an installed one has.
    const QByteArray dir = QFile::encodeName(Home.path());
    const utimbuf old{1'000'000'000, 1'000'000'000};
    ASSERT_EQ(::utime(dir.constData(), &old), 0);
    EXPECT_EQ(AppFolders::DataFile(TLangTable::LanFileName(3)), lower);
    const int before = TLangFile::DiskReads();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Shown(3), "russian");
    EXPECT_LE(TLangFile::DiskReads() - before, 1);

    const QString upper = Home.filePath(TLangTable::LanFileName(3).toUpper());
    ASSERT_TRUE(QFile::rename(lower, upper));
    ASSERT_EQ(::utime(dir.constData(), &old), 0);  // the change time still moves
    EXPECT_EQ(AppFolders::DataFile(TLangTable::LanFileName(3)), upper);
    EXPECT_EQ(Shown(3), "russian");
    ASSERT_TRUE(QFile::remove(upper));
    EXPECT_EQ(AppFolders::DataFile(TLangTable::LanFileName(3)), Home.filePath(TLangTable::LanFileName(3)));
    EXPECT_EQ(Shown(3), "");
}
