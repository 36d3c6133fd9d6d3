// Projects copied from other systems: title files in any line end and marking, side files
// named in any case or by other editors' rule, a path at the system's limit, a name longer
// than the screen is wide.
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "shell/TVhm.h"
#include "support/TCodePageScope.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;

QString DemoDir()
{
    return TestEnv::DataDir() + QStringLiteral("/shell/projects");
}

class OtherSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Text.contains(MsgText(940)) ? Unread : QMessageBox::Yes;
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall& c) {
            Calls << c;
            return Target;
        });
        Folder = Tmp.path();
    }
    void TearDown() override
    {
        V.reset();
        UiSeams::ResetHooks();
    }

    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }
    QStringList Files() const { return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The demo project's files under other names: kve, then titles, start-up screen, recipe
    // (an empty name: none).
    void PutSet(const QString& kve, const QString& til, const QString& sta, const QString& rcp)
    {
        const QString names[] = {kve, til, sta, rcp};
        const char* exts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};
        for (int i = 0; i < 4; ++i)
            if (!names[i].isEmpty())
                Put(P(names[i]), Bytes(DemoDir() + QStringLiteral("/Demo") + QLatin1String(exts[i])));
    }
    void NewEditor()
    {
        V.reset();
        V = std::make_unique<TVhm>();
        V->show();
        QApplication::processEvents();
        V->AppTitle = QStringLiteral("KivEditor");
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        V->LangIndex = 2;
        Boxes.clear();
    }
    void Open(const QString& kve)
    {
        Target = kve;
        V->TbOpenClick(nullptr);
    }
    QStringList Titles() const
    {
        QStringList out;
        for (const auto& page : V->PgDataList)
            out << page->Title;
        return out;
    }

    QTemporaryDir Tmp;
    QString Folder, Target;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
    QList<UiSeams::TFileCall> Calls;
    QMessageBox::StandardButton Unread = QMessageBox::Cancel;  // the answer to message 940
};

QByteArray Utf16(const QString& text, bool le)
{
    QByteArray out = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(le ? lo : hi).append(le ? hi : lo);
    }
    return out;
}

const QString Pump = QString::fromUtf8("Насос"), Open_ = QString::fromUtf8("öffnen"), Main = QString::fromUtf8("主畫面");
}

// Every kind of title file opens with its titles, and a save with no edit writes back the
// same titles in the same encoding (line ends become CR LF). One that cannot be read is
// named, and the save asks before it writes over it.
TEST_F(OtherSystems, TitleFilesOfEveryLineEndAndMarkOpenAndSaveUnchanged)
{
    const QString utf = QStringLiteral("[Title]\r\n") + Pump + QStringLiteral("\r\n") + Open_ + QStringLiteral("\r\n") + Main + QStringLiteral("\r\n");
    struct TCase {
        const char* Name;
        const char* CodePage;
        QByteArray Til;
        QStringList Titles;  // empty: the file cannot be read
        bool SameBytes;      // a save writes the file back byte for byte
    };
    const TCase cases[] = {
        {"CR LF", "CP1252", "[Title]\r\nMain\r\nLamp\r\nText\r\n", {"Main", "Lamp", "Text"}, true},
        {"LF", "CP1252", "[Title]\nMain\n\nText\n", {"Main", "", "Text"}, false},
        {"CR", "CP1252", "[Title]\rMain\r\rText\r", {"Main", "", "Text"}, false},
        {"CR CR LF", "CP1252", "[Title]\r\r\nMain\r\r\n\r\r\nText\r\r\n", {"Main", "", "Text"}, false},
        {"UTF-8 with mark", "CP1252", "\xEF\xBB\xBF" + utf.toUtf8(), {Pump, Open_, Main}, true},
        {"UTF-8 without mark", "CP1252", utf.toUtf8(), {Pump, Open_, Main}, true},
        {"UTF-8 without mark, Cyrillic page", "CP1251", utf.toUtf8(), {Pump, Open_, Main}, true},
        {"UTF-8 without mark, Chinese page", "CP950", utf.toUtf8(), {Pump, Open_, Main}, true},
        {"UTF-16 LE with mark", "CP1252", Utf16(utf, true), {Pump, Open_, Main}, true},
        {"UTF-16 BE with mark", "CP1252", Utf16(utf, false), {Pump, Open_, Main}, true},
        {"CP950", "CP950", CodePage::ToCodePage(QStringLiteral("[Title]\r\n") + Main + QStringLiteral("\r\nA\r\n") + Main + QStringLiteral("2\r\n"), QStringLiteral("CP950")),
         {Main, "A", Main + "2"}, true},
        {"CP1251", "CP1251", CodePage::ToCodePage(QStringLiteral("[Title]\r\n") + Pump + QStringLiteral("\r\n") + Pump + QStringLiteral(" 2\r\nB\r\n"), QStringLiteral("CP1251")),
         {Pump, Pump + " 2", "B"}, true},
        {"not a title file", "CP1252", "Titles of another program\r\nMain\r\n", {}, true},
        {"UTF-16 cut in a character", "CP1252", Utf16(utf, true) + "x", {}, true},
    };
    for (const TCase& c : cases) {
        const TCodePageScope cp(c.CodePage);
        for (const QString& f : Files())
            QFile::remove(P(f));
        PutSet(QStringLiteral("Demo.kve"), {}, QStringLiteral("Demo.kve.Sta"), QStringLiteral("Demo.rcp"));
        Put(P(QStringLiteral("Demo.Til")), c.Til);
        NewEditor();
        Open(P(QStringLiteral("Demo.kve")));
        ASSERT_EQ(V->PgDataList.size(), 3u) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        const bool readable = !c.Titles.isEmpty();
        const QStringList want = readable ? c.Titles : QStringList{"", "", ""};
        EXPECT_EQ(Titles(), want) << c.Name;
        EXPECT_EQ(Said(896), !readable) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        if (!readable) {
            EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("Demo.Til"))) << c.Name;
        }
        Boxes.clear();
        V->TbSaveClick(nullptr);
        if (readable) {
            EXPECT_FALSE(V->Modified) << c.Name << ": " << Boxes.join(u'\n').toStdString();
            EXPECT_FALSE(Said(940)) << c.Name;
            const QByteArray saved = Bytes(P(QStringLiteral("Demo.Til")));
            if (c.SameBytes) {
                EXPECT_EQ(saved, c.Til) << c.Name;
            }
            EXPECT_EQ(TPrjFile::DecodeTitles(saved, 3), c.Titles) << c.Name;
            continue;
        }
        // Asked; Cancel keeps the file and saves nothing, Yes writes the project's titles.
        EXPECT_TRUE(Said(940)) << c.Name;
        EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), c.Til) << c.Name;
        Unread = QMessageBox::Yes;
        V->TbSaveClick(nullptr);
        Unread = QMessageBox::Cancel;
        EXPECT_EQ(TPrjFile::DecodeTitles(Bytes(P(QStringLiteral("Demo.Til"))), 3), (QStringList{"", "", ""})) << c.Name;
        // Once written, the file is the project's own: the next save asks nothing.
        Boxes.clear();
        V->TbSaveClick(nullptr);
        EXPECT_FALSE(Said(940)) << c.Name;
    }
}

// A set copied from a system that upper-cased its names, one in mixed case, and one named
// by other editors' rule for an upper-case extension: each opens whole and is saved under
// the names it was read from, adding no file.
TEST_F(OtherSystems, SideFilesOfAnyCaseOpenAndAreSavedUnderTheirNames)
{
    struct TCase {
        const char* Name;
        QString Kve, Til, Sta, Rcp;
    };
    const TCase cases[] = {
        {"upper case", "DEMO.KVE", "DEMO.TIL", "DEMO.KVE.STA", "DEMO.RCP"},
        {"mixed case", "Demo.kve", "demo.til", "Demo.KVE.sta", "DEMO.rcp"},
        {"other editors' names for .KVE", "Plant.KVE", "Plant.KVE.Til", "Plant.KVE.kve.Sta", "Plant.KVE.rcp"},
        {"upper-case copy of those", "PLANT.KVE", "PLANT.KVE.TIL", "PLANT.KVE.KVE.STA", "PLANT.KVE.RCP"},
    };
    for (const TCase& c : cases) {
        for (const QString& f : Files())
            QFile::remove(P(f));
        PutSet(c.Kve, c.Til, c.Sta, c.Rcp);
        const QStringList before = Files();
        const QByteArray til = Bytes(P(c.Til)), sta = Bytes(P(c.Sta)), rcp = Bytes(P(c.Rcp));
        NewEditor();
        Open(P(c.Kve));
        ASSERT_EQ(V->PgDataList.size(), 3u) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_EQ(Titles(), (QStringList{"Main", "Lamp", "Text"})) << c.Name;
        ASSERT_TRUE(V->StartPgData) << c.Name;
        EXPECT_FALSE(V->StartPgData->PgData.isEmpty()) << c.Name;
        ASSERT_TRUE(V->Prj.RcpRec) << c.Name;
        EXPECT_GT(V->Prj.RcpRec->WordsPerRcp, 0) << c.Name;
        EXPECT_FALSE(Said(896)) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        V->TbSaveClick(nullptr);
        EXPECT_FALSE(V->Modified) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_EQ(Files(), before) << c.Name;
        EXPECT_EQ(Bytes(P(c.Til)), til) << c.Name;
        EXPECT_EQ(Bytes(P(c.Sta)), sta) << c.Name;
        EXPECT_EQ(Bytes(P(c.Rcp)), rcp) << c.Name;
    }
}

// Both names of a side file there: the one other editors give wins, and the open names the
// other, which a save leaves as it is.
TEST_F(OtherSystems, OfTwoCandidateSideFilesTheOtherEditorsNameWinsAndTheOtherIsNamed)
{
    PutSet(QStringLiteral("Plant.KVE"), QStringLiteral("Plant.KVE.Til"), {}, {});
    const QByteArray stemTitles = "[Title]\r\nX\r\nY\r\nZ\r\n";
    Put(P(QStringLiteral("Plant.Til")), stemTitles);
    NewEditor();
    Open(P(QStringLiteral("Plant.KVE")));
    ASSERT_EQ(V->PgDataList.size(), 3u) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Titles(), (QStringList{"Main", "Lamp", "Text"}));
    EXPECT_TRUE(Said(896));
    EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("Plant.Til"))) << Boxes.join(u'\n').toStdString();
    V->PgDataList[0]->Title = QStringLiteral("Edited");
    V->MarkModified();
    V->TbSaveClick(nullptr);
    EXPECT_FALSE(V->Modified);
    EXPECT_EQ(TPrjFile::DecodeTitles(Bytes(P(QStringLiteral("Plant.KVE.Til"))), 3), (QStringList{"Edited", "Lamp", "Text"}));
    EXPECT_EQ(Bytes(P(QStringLiteral("Plant.Til"))), stemTitles);
}

// A project whose path is two bytes short of the system's limit is saved in place: the
// temporaries and the save's journal fit where the files do.
TEST_F(OtherSystems, APathTwoBytesShortOfTheLimitIsSavedInPlace)
{
    QString folder = Folder;
    const QString name = QStringLiteral("Deep.kve");
    const int want = PATH_MAX - 1 - 2;  // bytes of the project file's path
    while (QFile::encodeName(folder).size() + 1 + 201 + 1 + name.size() < want)
        folder += QLatin1Char('/') + QString(200, u'd');
    const int last = want - int(QFile::encodeName(folder).size()) - 1 - 1 - int(name.size());
    ASSERT_GT(last, 0);
    folder += QLatin1Char('/') + QString(last, u'e');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kve = folder + QLatin1Char('/') + name;
    ASSERT_EQ(QFile::encodeName(kve).size(), want);
    Put(kve, Bytes(DemoDir() + QStringLiteral("/Demo.kve")));
    Put(folder + QStringLiteral("/Deep.Til"), Bytes(DemoDir() + QStringLiteral("/Demo.Til")));
    Put(folder + QStringLiteral("/Deep.rcp"), Bytes(DemoDir() + QStringLiteral("/Demo.rcp")));
    NewEditor();
    Open(kve);
    ASSERT_EQ(V->PgDataList.size(), 3u) << Boxes.join(u'\n').toStdString();
    V->PgDataList[0]->Title = QStringLiteral("Saved");
    V->MarkModified();
    V->TbSaveClick(nullptr);
    EXPECT_FALSE(V->Modified) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(Said(451)) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(TPrjFile::DecodeTitles(Bytes(folder + QStringLiteral("/Deep.Til")), 3), (QStringList{"Saved", "Lamp", "Text"}));
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"Deep.Til", "Deep.kve", "Deep.rcp"}));
}

// A 245-character project name: the caption is the title bar's to elide; the main window
// is no wider than the screen, maximised or not.
TEST_F(OtherSystems, ALongProjectNameKeepsTheMainWindowOnTheScreen)
{
    const QString name = QString(245, u'N');
    PutSet(name + QStringLiteral(".kve"), name + QStringLiteral(".Til"), {}, {});
    NewEditor();
    Open(P(name + QStringLiteral(".kve")));
    ASSERT_EQ(V->PrjName, name) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(V->windowTitle().startsWith(name));
    const QRect screen = V->screen()->availableGeometry();
    QApplication::processEvents();
    EXPECT_LE(V->minimumWidth(), screen.width());
    EXPECT_LE(V->width(), screen.width());
    V->showMaximized();
    QApplication::processEvents();
    EXPECT_LE(V->width(), screen.width());
}

// The open dialog adds ".kve" to a name typed without it, as the save dialog does.
TEST_F(OtherSystems, TheOpenDialogAddsTheDefaultExtension)
{
    PutSet(QStringLiteral("Kve0.kve"), QStringLiteral("Kve0.Til"), {}, {});
    NewEditor();
    Open(P(QStringLiteral("Kve0")));
    ASSERT_FALSE(Calls.isEmpty());
    EXPECT_FALSE(Calls.last().Save);
    EXPECT_EQ(Calls.last().DefaultSuffix, QStringLiteral("kve"));
    EXPECT_FALSE(Said(82)) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->PrjName, QStringLiteral("Kve0"));
    EXPECT_EQ(V->PgDataList.size(), 3u);
}

// A PLC type that the panel model's machine list does not offer is named at open.
TEST_F(OtherSystems, APlcTypeOutsideTheModelsMachineListIsNamedAtOpen)
{
    PutSet(QStringLiteral("Demo.kve"), QStringLiteral("Demo.Til"), {}, {});
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    EXPECT_FALSE(Said(896)) << Boxes.join(u'\n').toStdString();
    QByteArray kve = Bytes(P(QStringLiteral("Demo.kve")));
    kve[0] = 20;  // a driver the KIV-31S list lacks
    Put(P(QStringLiteral("Other.kve")), kve);
    NewEditor();
    Open(P(QStringLiteral("Other.kve")));
    ASSERT_EQ(V->PlcType, 20);
    EXPECT_TRUE(Said(896));
    EXPECT_TRUE(Boxes.join(u'|').contains(MsgText(941).arg(20).arg(DevInfo->MachineNames.value(0))))
        << Boxes.join(u'\n').toStdString();
}

