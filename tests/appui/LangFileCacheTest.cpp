#include "appui/TLangFile.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QString CaptionAfterApplying(const QString& path)
{
    QDialog form;
    form.setObjectName("TstForm");
    auto* lab = new QLabel(&form);
    lab->setObjectName("Lab");
    TLangFile(path).ApplyTo(&form, nullptr);
    return lab->text();
}
} // namespace

// A parsed language file is kept between forms: a file rewritten since (even to the same size
// and modification time), removed, or read in another code page is read afresh.
TEST(LangFileStore, AChangedFileIsReadAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DATA9Tst.Lan");
    Write(path, "[TstForm]\nTstForm.Lab.Caption=first\n");
    EXPECT_EQ(CaptionAfterApplying(path), "first");
    EXPECT_EQ(CaptionAfterApplying(path), "first");

    Write(path, "[TstForm]\nTstForm.Lab.Caption=second text\n");
    EXPECT_EQ(CaptionAfterApplying(path), "second text");

    // Same size, and the old modification time put back.
    QFile f(path);
    const QDateTime stamp = QFileInfo(path).lastModified();
    Write(path, "[TstForm]\nTstForm.Lab.Caption=fourth text\n");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(CaptionAfterApplying(path), "fourth text");

    // Not UTF-8: read in the legacy code page of the time.
    Write(path, "[TstForm]\nTstForm.Lab.Caption=\xC6\xE0\xF0\n");
    qputenv("KIVEDIT_CODEPAGE", "CP1251");
    EXPECT_EQ(CaptionAfterApplying(path), QStringLiteral("Жар"));
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    EXPECT_EQ(CaptionAfterApplying(path), QStringLiteral("Æàð"));
    qunsetenv("KIVEDIT_CODEPAGE");

    QFile::remove(path);
    EXPECT_FALSE(TLangFile(path).Exists());
    EXPECT_EQ(CaptionAfterApplying(path), "");
}
