// Projects copied from other systems: title files in any line end and marking, side files
// named in any case or by other editors' rule, a path at the system's limit, a name longer
// than the screen is wide, and pastes between projects of other controllers and models.
#include "KivObj/ObjAs.h"
#include "KivObj/TKivGetValBase.h"
#include "appui/ShowMsg.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/TClipPayload.h"
#include "pages/TFrmMultiCopy.h"
#include "pages/THmPage.h"
#include "pages/TObjRefs.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "shell/TVhm.h"
#include "support/TCodePageScope.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;

class OtherSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return c.Text.contains(MsgText(951)) ? Unread : QMessageBox::Yes;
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
    void ClearFolder() const
    {
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
    }
    // The project's files, without the lock of the editor that has it open.
    QStringList Files() const
    {
        QStringList out;
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (!TestFiles::IsLockFile(f))
                out << f;
        return out;
    }

    // The demo project's files under other names: kve, then titles, start-up screen, recipe
    // (an empty name: none).
    void PutSet(const QString& kve, const QString& til, const QString& sta, const QString& rcp)
    {
        const QString names[] = {kve, til, sta, rcp};
        const char* exts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};
        for (int i = 0; i < 4; ++i)
            if (!names[i].isEmpty())
                Put(P(names[i]), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(exts[i])));
    }
    void NewEditor()
    {
        V.reset();
        V = ShownEditor(0);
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
    QMessageBox::StandardButton Unread = QMessageBox::Cancel;  // the answer to message 951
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
// same titles in the same encoding and line ends (a marked one without its mark). One that
// cannot be read is named, and the save asks before it writes over it.
TEST_F(OtherSystems, TitleFilesOfEveryLineEndAndMarkOpenAndSaveUnchanged)
{
    const QString utf = QStringLiteral("[Title]\r\n") + Pump + QStringLiteral("\r\n") + Open_ + QStringLiteral("\r\n") + Main + QStringLiteral("\r\n");
    struct TCase {
        const char* Name;
        const char* CodePage;
        QByteArray Til;
        QStringList Titles;  // empty: the file cannot be read
    };
    const TCase cases[] = {
        {"CR LF", "CP1252", "[Title]\r\nMain\r\nLamp\r\nText\r\n", {"Main", "Lamp", "Text"}},
        {"LF", "CP1252", "[Title]\nMain\n\nText\n", {"Main", "", "Text"}},
        {"CR", "CP1252", "[Title]\rMain\r\rText\r", {"Main", "", "Text"}},
        {"CR CR LF", "CP1252", "[Title]\r\r\nMain\r\r\n\r\r\nText\r\r\n", {"Main", "", "Text"}},
        {"UTF-8 with mark", "CP1252", "\xEF\xBB\xBF" + utf.toUtf8(), {Pump, Open_, Main}},
        {"UTF-8 without mark", "CP1252", utf.toUtf8(), {Pump, Open_, Main}},
        {"UTF-8 without mark, Cyrillic page", "CP1251", utf.toUtf8(), {Pump, Open_, Main}},
        {"UTF-8 without mark, Chinese page", "CP950", utf.toUtf8(), {Pump, Open_, Main}},
        {"UTF-16 LE with mark", "CP1252", Utf16(utf, true), {Pump, Open_, Main}},
        {"UTF-16 BE with mark", "CP1252", Utf16(utf, false), {Pump, Open_, Main}},
        {"CP950", "CP950", CodePage::ToCodePage(QStringLiteral("[Title]\r\n") + Main + QStringLiteral("\r\nA\r\n") + Main + QStringLiteral("2\r\n"), QStringLiteral("CP950")),
         {Main, "A", Main + "2"}},
        {"CP1251", "CP1251", CodePage::ToCodePage(QStringLiteral("[Title]\r\n") + Pump + QStringLiteral("\r\n") + Pump + QStringLiteral(" 2\r\nB\r\n"), QStringLiteral("CP1251")),
         {Pump, Pump + " 2", "B"}},
        {"not a title file", "CP1252", "Titles of another program\r\nMain\r\n", {}},
        {"UTF-16 cut in a character", "CP1252", Utf16(utf, true) + "x", {}},
    };
    for (const TCase& c : cases) {
        const TCodePageScope cp(c.CodePage);
        ClearFolder();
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
            EXPECT_FALSE(Said(951)) << c.Name;
            const QByteArray saved = Bytes(P(QStringLiteral("Demo.Til")));
            // A marked file is written without its mark, "[Title]" first, in the code page
            // where its titles fit.
            const bool marked = c.Til.startsWith("\xEF\xBB\xBF") || c.Til.startsWith("\xFF\xFE") || c.Til.startsWith("\xFE\xFF");
            const QString cp = QLatin1String(c.CodePage);
            const auto form = TPrjFile::TitlesFit(c.Titles, cp) ? TPrjFile::TTitleEnc::Legacy : TPrjFile::TTitleEnc::Utf8;
            EXPECT_EQ(saved, marked ? TPrjFile::EncodeTitles(c.Titles, form, "\r\n", cp) : c.Til) << c.Name;
            EXPECT_EQ(TPrjFile::DecodeTitles(saved, 3), c.Titles) << c.Name;
            continue;
        }
        // Asked; Cancel keeps the file and saves nothing, Yes writes the project's titles.
        EXPECT_TRUE(Said(951)) << c.Name;
        EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), c.Til) << c.Name;
        Unread = QMessageBox::Yes;
        V->TbSaveClick(nullptr);
        Unread = QMessageBox::Cancel;
        EXPECT_EQ(TPrjFile::DecodeTitles(Bytes(P(QStringLiteral("Demo.Til"))), 3), (QStringList{"", "", ""})) << c.Name;
        // Once written, the file is the project's own: the next save asks nothing.
        Boxes.clear();
        V->TbSaveClick(nullptr);
        EXPECT_FALSE(Said(951)) << c.Name;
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
        ClearFolder();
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
    Put(kve, Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve")));
    Put(folder + QStringLiteral("/Deep.Til"), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.Til")));
    Put(folder + QStringLiteral("/Deep.rcp"), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.rcp")));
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
    EXPECT_GE(V->frameGeometry().left(), screen.left());
    EXPECT_LE(V->frameGeometry().right(), screen.right());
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
    EXPECT_TRUE(Boxes.join(u'|').contains(MsgText(952).arg(20).arg(DevInfo->MachineNames.value(0))))
        << Boxes.join(u'\n').toStdString();
}

// ---- Pastes between projects ---------------------------------------------------------------

namespace {
// The demo project as another controller's and panel model's; levelThree: its passwords
// carry user level 3 (the demo's second password does).
QByteArray DemoAs(int plcType, int model, bool levelThree)
{
    QByteArray kve = Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve"));
    kve[0] = char(plcType);
    kve[1] = 0;
    kve[2] = char(model);
    kve[3] = 0;
    if (!levelThree)
        kve[432 + 7 + 6] = 0;
    return kve;
}

struct TRef {
    QString Text;  // as the project's controller names it
    int Station, Port;
};
}

class OtherSystemsPaste : public OtherSystems {
protected:
    TKivGetValBase* PlaceInput(const TRef& wr, const QString& rd, const QString& nt, int level)
    {
        THmPage* page = HmPage;
        TKivObj* o = page->AddObj(23, 20, 20);
        auto* in = ObjAs<TKivGetValBase>(o);
        if (!in)
            return nullptr;
        in->WrAddr = Addr(wr.Text, 1);
        in->WrStation = quint8(wr.Station);
        in->WrPort = quint8(wr.Port);
        in->RdOn = in->CallOn = true;
        in->RdAddr = Addr(rd, 1);
        in->CallAddr = Addr(nt, 0);
        in->UserLevel = level;
        return in;
    }
    qint32 Addr(const QString& text, int kind) const
    {
        if (text.startsWith(u'$'))
            return qint32(text.mid(1).toUInt(nullptr, 16));
        return DevInfo->DevTxtToAddr(text, kind, false, true);
    }
    QString Text(qint32 addr, int kind) const { return DevInfo->StoredAddrTxt(addr, kind, false, true, 0, 0); }
    void CopyAll()
    {
        THmPage* page = HmPage;
        page->SelList.clear();
        for (const auto& o : *page->ObjList)
            page->SelList.push_back(o.get());
        page->PopCopyClick(nullptr);
    }
    TKivGetValBase* Pasted(int i = 0) const
    {
        const auto& sel = HmPage->SelList;
        return i < int(sel.size()) ? ObjAs<TKivGetValBase>(sel[size_t(i)]) : nullptr;
    }
    // The one message a paste gave, or nothing.
    QString Note() const
    {
        QStringList notes;
        for (const QString& b : Boxes)
            if (b.startsWith(MsgText(953)))
                notes << b;
        return notes.size() == 1 ? notes.front() : QString::number(notes.size()) + QStringLiteral(" notes");
    }
};

// A numeric input of a Generic-PLC KIV-31S project pasted into a Modbus RTU KIV-39S one and
// back: each address converted as a PLC type change converts it, station and port kept, an
// address that cannot be converted kept in its "$" form, the level no password carries
// reset, and one message saying so.
TEST_F(OtherSystemsPaste, PastesBetweenControllersConvertAsAPlcTypeChangeAndSaySo)
{
    Put(P(QStringLiteral("Gen.kve")), DemoAs(3, 0, true));
    Put(P(QStringLiteral("Mod.kve")), DemoAs(43, 7, false));
    struct TCase {
        const char* Name;
        TRef Wr;
        QString Rd, Nt;
        TRef WrThere;  // in the Modbus project
        QString RdThere, NtThere;
        // Pasted back: the Modbus devices map to the first of the Generic PLC's devices of
        // their kind, as a PLC type change back maps them.
        QString WrBack, RdBack, NtBack;
    };
    const TCase cases[] = {
        {"words and a bit", {"D100", 1, 0}, "D101", "M5", {"30101", 1, 0}, "30102", "00006", "T100", "T101", "X5"},
        {"a station and port", {"D7", 2, 1}, "T3", "X7", {"30008", 2, 1}, "30004", "00008", "T7", "T3", "X7"},
        {"a \"$\" address", {"$7F0000", 1, 0}, "D0", "S999", {"$7F0000", 1, 0}, "30001", "01000", "$7F0000", "T0", "$3E7"},
    };
    for (const TCase& c : cases) {
        NewEditor();
        Open(P(QStringLiteral("Gen.kve")));
        ASSERT_TRUE(HmPage) << c.Name;
        HmPage->FreeObjList();
        ASSERT_TRUE(PlaceInput(c.Wr, c.Rd, c.Nt, 3)) << c.Name;
        CopyAll();
        Open(P(QStringLiteral("Mod.kve")));
        ASSERT_EQ(V->PlcType, 43) << c.Name;
        HmPage->FreeObjList();
        Boxes.clear();
        HmPage->PopPasteClick(nullptr);
        TKivGetValBase* in = Pasted();
        ASSERT_TRUE(in) << c.Name;
        EXPECT_EQ(Text(in->WrAddr, 1), c.WrThere.Text) << c.Name;
        EXPECT_EQ(in->WrStation, c.WrThere.Station) << c.Name;
        EXPECT_EQ(in->WrPort, c.WrThere.Port) << c.Name;
        EXPECT_EQ(Text(in->RdAddr, 1), c.RdThere) << c.Name;
        EXPECT_EQ(Text(in->CallAddr, 0), c.NtThere) << c.Name;
        EXPECT_EQ(in->UserLevel, 3) << c.Name;  // kept, and named for the user to decide
        const QString note = Note();
        EXPECT_TRUE(note.contains(MsgText(954).arg(1))) << c.Name << ": " << note.toStdString();
        EXPECT_TRUE(note.contains(MsgText(1005).arg(1))) << c.Name << ": " << note.toStdString();
        EXPECT_EQ(note.contains(MsgText(955).arg(1)), c.WrThere.Text.startsWith(u'$')) << c.Name << ": " << note.toStdString();
        // And back into the Generic project, whose passwords carry no level here to reset.
        CopyAll();
        Open(P(QStringLiteral("Gen.kve")));
        HmPage->FreeObjList();
        Boxes.clear();
        HmPage->PopPasteClick(nullptr);
        in = Pasted();
        ASSERT_TRUE(in) << c.Name << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_EQ(Text(in->WrAddr, 1), c.WrBack) << c.Name;
        EXPECT_EQ(in->WrStation, c.Wr.Station) << c.Name;
        EXPECT_EQ(in->WrPort, c.Wr.Port) << c.Name;
        EXPECT_EQ(Text(in->RdAddr, 1), c.RdBack) << c.Name;
        EXPECT_EQ(Text(in->CallAddr, 0), c.NtBack) << c.Name;
        EXPECT_EQ(in->UserLevel, 3) << c.Name;
    }
    // A Modbus register the Generic PLC has no number for keeps its "$" form there.
    NewEditor();
    Open(P(QStringLiteral("Mod.kve")));
    HmPage->FreeObjList();
    ASSERT_TRUE(PlaceInput({"39999", 1, 0}, "30001", "00001", 0));
    const qint32 raw = Addr(QStringLiteral("39999"), 1);
    CopyAll();
    Open(P(QStringLiteral("Gen.kve")));
    HmPage->FreeObjList();
    Boxes.clear();
    HmPage->PopPasteClick(nullptr);
    TKivGetValBase* in = Pasted();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->WrAddr, raw);
    EXPECT_TRUE(Text(in->WrAddr, 1).startsWith(u'$')) << Text(in->WrAddr, 1).toStdString();
    EXPECT_EQ(Text(in->RdAddr, 1), QStringLiteral("T0"));
    EXPECT_TRUE(Note().contains(MsgText(955).arg(1))) << Note().toStdString();
    // Within one project nothing is converted or said.
    CopyAll();
    Boxes.clear();
    HmPage->PopPasteClick(nullptr);
    EXPECT_EQ(Note(), QStringLiteral("0 notes"));
}

// From a KIV-76S page to a KIV-31S one: a numeric display reaching past the smaller page is
// cut to it, a lamp beyond it is left out, and the one message names both.
TEST_F(OtherSystemsPaste, APasteIntoASmallerPanelSaysWhatWasCutAndLeftOut)
{
    Put(P(QStringLiteral("Small.kve")), DemoAs(3, 0, true));
    NewEditor();
    Open(P(QStringLiteral("Small.kve")));
    ASSERT_TRUE(HmPage);
    HmPage->FreeObjList();
    auto rec = [](qint16 type, quint16 l, quint16 t, quint16 w, quint16 h, const QByteArray& body) {
        TByteWriter out;
        out.S16BE(type);
        out.U16BE(quint16(14 + body.size()));
        for (quint16 v : {l, t, quint16(l + w - 1), quint16(t + h - 1)})
            out.U16BE(v);
        out.U8(0);
        out.U8(6);
        out.Bytes(body);
        return out.Data();
    };
    // A numeric display of D0 and a bit lamp of M0, as this editor's copy writes them.
    const QByteArray dev = QByteArray::fromHex("00001000" "01" "01" "00" "00" "00");
    const QByteArray display = rec(22, 100, 20, 48, 8, dev + QByteArray::fromHex("0100050101000200"));
    const QByteArray lamp = rec(3, 200, 87, 16, 16, QByteArray::fromHex("00000800" "01" "01" "00" "00" "00") + QByteArray::fromHex("040500"));
    TClipPayload::Put(TClipPayload::ObjFormat, TClipPayload::Wrap(display + lamp),
                      TClipPayload::TSource{3, 8, P(QStringLiteral("Big.kve"))});
    Boxes.clear();
    HmPage->PopPasteClick(nullptr);
    ASSERT_EQ(HmPage->SelList.size(), 1u);
    const TKivObj* shown = HmPage->SelList.front();
    const int unit = HmPage->Zoom * 2;  // screen pixels of a panel pixel
    // Cut at the page's right edge (and moved off its source as a single paste is).
    EXPECT_EQ(shown->Width / unit, 28);
    EXPECT_LE((shown->Left + shown->Width) / unit, 128);
    const QString note = Note();
    EXPECT_TRUE(note.contains(MsgText(956).arg(1))) << note.toStdString();
    EXPECT_TRUE(note.contains(MsgText(957).arg(1))) << note.toStdString();
    EXPECT_FALSE(note.contains(MsgText(954).arg(1))) << note.toStdString();
}

// A whole page copied in the Generic project and pasted into the Modbus one: its objects'
// addresses are converted as an object paste converts them, and said once.
TEST_F(OtherSystemsPaste, APagePastedIntoAnotherControllersProjectIsConverted)
{
    Put(P(QStringLiteral("Gen.kve")), DemoAs(3, 0, true));
    Put(P(QStringLiteral("Mod.kve")), DemoAs(43, 7, false));
    NewEditor();
    Open(P(QStringLiteral("Gen.kve")));
    ASSERT_TRUE(HmPage);
    HmPage->FreeObjList();
    ASSERT_TRUE(PlaceInput({"D100", 1, 0}, "D101", "M5", 0));
    HmPage->MmCopyAllClick(nullptr);
    Open(P(QStringLiteral("Mod.kve")));
    Boxes.clear();
    HmPage->MmPasteAllClick(nullptr);  // the page's own content is replaced: answered Yes
    TKivGetValBase* in = nullptr;
    for (const auto& o : *HmPage->ObjList)
        in = in ? in : ObjAs<TKivGetValBase>(o.get());
    ASSERT_TRUE(in) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Text(in->WrAddr, 1), QStringLiteral("30101"));
    EXPECT_EQ(Text(in->RdAddr, 1), QStringLiteral("30102"));
    EXPECT_EQ(Text(in->CallAddr, 0), QStringLiteral("00006"));
    EXPECT_TRUE(Note().contains(MsgText(954).arg(1))) << Note().toStdString();
}

// ---- One message per paste, whatever its route ------------------------------------------------

namespace {
// The note's lines: for each kind of change its count and the objects it names.
struct TNoteLine {
    int Count = -1;
    QStringList Names;
};
std::map<int, TNoteLine> NoteLines(const QString& note)
{
    std::map<int, TNoteLine> out;
    const QStringList lines = note.split(u'\n');
    for (const int msg : {954, 955, 956, 957, 961, 1002, 1003, 1004, 1005}) {
        const QStringList parts = MsgText(msg).split(QStringLiteral("%1"));
        if (parts.size() != 2)
            continue;
        const QRegularExpression head(QLatin1Char('^') + QRegularExpression::escape(parts[0]) + QStringLiteral("(\\d+)")
                                      + QRegularExpression::escape(parts[1]) + QLatin1Char('$'));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (const QRegularExpressionMatch m = head.match(lines[i]); m.hasMatch())
                out[msg] = {m.captured(1).toInt(), lines[i + 1].trimmed().split(QStringLiteral(", "))};
    }
    return out;
}
}

class PasteNoteEveryRoute : public OtherSystemsPaste {
protected:
    // The object's name as a note gives it: its kind and its place in panel pixels.
    static QString NameOf(const TKivObj& o, QPoint at) { return o.InfoTxt + QStringLiteral(" [%1,%2]").arg(at.x()).arg(at.y()); }
    int UnitW() const { return HmPage->Zoom * HmPage->ProjectEnv().GridW(); }
    int UnitH() const { return HmPage->Zoom * HmPage->ProjectEnv().GridH(); }
    TKivObj* Place(TKivObjType t, int x, int y, int w = 0, int h = 0)
    {
        TKivObj* o = HmPage->AddObj(t, x * UnitW(), y * UnitH());
        if (!o)
            return nullptr;
        o->Left = x * UnitW();
        o->Top = y * UnitH();
        if (w > 0) {
            o->SetWidth(w * UnitW());
            o->SetHeight(h * UnitH());
            o->BmpWidthSet(o->Width / HmPage->Zoom);
            o->BmpHeightSet(o->Height / HmPage->Zoom);
        }
        o->RecordSelRgn();
        return o;
    }
    QStringList Notes() const
    {
        QStringList notes;
        for (const QString& b : Boxes)
            if (b.startsWith(MsgText(953)))
                notes << b;
        return notes;
    }
};

// A KIV-76S page of a Generic PLC project (a round meter 50 x 50 at (1,58), a lamp beyond a
// KIV-39S page's right edge, a numeric input of user level 3) goes into a Modbus KIV-39S
// project by the object paste and by the whole-page paste, three inputs go between the
// controllers, and a multiple copy lays copies against the page's edge: each paste gives one
// message naming every object it converted, moved, cut, left out or kept a level no password
// carries for, and
// each line's count is the number of objects it names.
TEST_F(PasteNoteEveryRoute, EveryRouteGivesOneMessageNamingEachObjectItChanged)
{
    Put(P(QStringLiteral("Big.kve")), DemoAs(3, 8, true));
    Put(P(QStringLiteral("Small.kve")), DemoAs(43, 7, false));
    struct TExpect {
        QStringList Converted, Moved, Cut, Dropped, Level;
    };
    enum TRoute { Objects, WholePage, ThreeInputs, MultiCopy };
    struct TCase {
        const char* Name;
        TRoute Route;
    };
    const TCase cases[] = {{"object paste", Objects},
                           {"whole-page paste", WholePage},
                           {"three objects between controllers", ThreeInputs},
                           {"multiple copy", MultiCopy}};
    for (const TCase& c : cases) {
        NewEditor();
        TExpect want;
        Open(P(QString::fromLatin1(c.Route == MultiCopy ? "Small.kve" : "Big.kve")));
        ASSERT_TRUE(HmPage) << c.Name;
        HmPage->FreeObjList();
        if (c.Route == MultiCopy) {
            // Four columns of a lamp 16 wide, 8 apart, from 50 left of the page's right
            // edge: the third and fourth would lie past it.
            TKivObj* lamp = Place(3, HmPage->ClientSize().width() / UnitW() - 50, 10);
            ASSERT_TRUE(lamp) << c.Name;
            HmPage->SelList = {lamp};
            HmPage->CurObj = lamp;
            Boxes.clear();
            TMultiCopy::TSet set;
            set.H = 4;
            set.V = 1;
            set.GapH = 8;
            ASSERT_EQ(TMultiCopy::Run(*HmPage, set), 3) << c.Name;
            for (const auto& o : *HmPage->ObjList)
                if (o->Left + o->Width == HmPage->ClientSize().width() && o.get() != lamp)
                    want.Moved << NameOf(*o, {o->Left / UnitW(), o->Top / UnitH()});
            ASSERT_FALSE(want.Moved.isEmpty()) << c.Name;
        } else {
            std::vector<TKivObj*> inputs;
            if (c.Route == ThreeInputs) {
                for (int i = 0; i < 3; ++i)
                    inputs.push_back(PlaceInput({QStringLiteral("D%1").arg(100 + i), 1, 0}, "D200", "M5", 0));
                int y = 0;
                for (TKivObj* in : inputs) {
                    in->Top = (y += 12) * UnitH();
                    want.Converted << NameOf(*in, {in->Left / UnitW(), in->Top / UnitH()});
                }
            } else {
                TKivObj* meter = Place(9, 1, 58, 50, 50);
                TKivObj* lamp = Place(3, 200, 10);
                TKivObj* in = PlaceInput({"D100", 1, 0}, "D101", "M5", 3);
                ASSERT_TRUE(meter && lamp && in) << c.Name;
                in->Left = 30 * UnitW();
                in->Top = 4 * UnitH();
                const QString meterName = NameOf(*meter, {1, 58}), lampName = NameOf(*lamp, {200, 10}),
                              inName = NameOf(*in, {30, 4});
                want.Cut << meterName;
                want.Level << inName;
                want.Converted << inName;
                // The object paste leaves out what lies outside the page; the page paste
                // brings it onto the page as opening a page does.
                (c.Route == Objects ? want.Dropped : want.Moved) << lampName;
                if (c.Route == WholePage) {
                    want.Converted << lampName;
                    // A page key of that level goes with the page, and keeps it too.
                    HmPage->PgFunKey[2].BtnType = 0;
                    HmPage->PgFunKey[2].UserLevel = 3;
                    HmPage->PgFunKeyUsed[2] = 1;
                    want.Level << MsgText(109) + QStringLiteral(" 2");
                }
                // The meter's device is the controller's unless it is a panel one.
                const TObjRefs::TRef dev = TObjRefs::Of(*meter)[0];
                if (dev.Addr && *dev.Addr != -1 && !(dev.Mem && *dev.Mem))
                    want.Converted << meterName;
            }
            if (c.Route == WholePage)
                HmPage->MmCopyAllClick(nullptr);
            else
                CopyAll();
            Open(P(QStringLiteral("Small.kve")));
            ASSERT_EQ(V->PlcType, 43) << c.Name;
            HmPage->FreeObjList();
            Boxes.clear();
            if (c.Route == WholePage)
                HmPage->MmPasteAllClick(nullptr);
            else
                HmPage->PopPasteClick(nullptr);
        }
        const QStringList notes = Notes();
        ASSERT_EQ(notes.size(), 1) << c.Name << ": " << Boxes.join(u'|').toStdString();
        // The page's own message on objects moved at opening is not given beside it.
        EXPECT_FALSE(Said(541)) << c.Name;
        const std::map<int, TNoteLine> lines = NoteLines(notes.front());
        for (const auto& [msg, line] : lines)
            EXPECT_EQ(line.Count, line.Names.size()) << c.Name << " " << msg;
        auto names = [&](int msg) { return lines.count(msg) ? lines.at(msg).Names : QStringList(); };
        auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        EXPECT_EQ(sorted(names(954)), sorted(want.Converted)) << c.Name << ": " << notes.front().toStdString();
        EXPECT_EQ(names(961), want.Moved) << c.Name << ": " << notes.front().toStdString();
        EXPECT_EQ(names(956), want.Cut) << c.Name << ": " << notes.front().toStdString();
        EXPECT_EQ(names(957), want.Dropped) << c.Name << ": " << notes.front().toStdString();
        EXPECT_EQ(names(1005), want.Level) << c.Name << ": " << notes.front().toStdString();
        EXPECT_FALSE(lines.count(955)) << c.Name;
        EXPECT_EQ(HmPage->PgFunKey[2].UserLevel, c.Route == WholePage ? 3 : 0) << c.Name;
        // What the note says is what the page holds: the levels are kept, the meter fits.
        for (const auto& o : *HmPage->ObjList) {
            if (auto* in = ObjAs<TKivGetValBase>(o.get())) {
                EXPECT_EQ(in->UserLevel, c.Route == ThreeInputs ? 0 : 3) << c.Name;
            }
            EXPECT_LE(o->Left + o->Width, HmPage->ClientSize().width()) << c.Name;
            EXPECT_LE(o->Top + o->Height, HmPage->ClientSize().height()) << c.Name;
        }
    }
}

// A KIV-76S page with a page macro, a round meter and a lamp taller than a KIV-17S screen,
// pasted whole into a KIV-17S project: the note names each object left out by its own cause
// and says the page macro was not taken, which the smaller model could not show or remove.
TEST_F(PasteNoteEveryRoute, LeftAlonePagePasteNamesRealCausesAndThePageMacro)
{
    Put(P(QStringLiteral("Big.kve")), DemoAs(3, 8, true));
    Put(P(QStringLiteral("Tiny.kve")), DemoAs(3, 1, true));
    NewEditor();
    Open(P(QStringLiteral("Big.kve")));
    ASSERT_TRUE(HmPage);
    HmPage->FreeObjList();
    TKivObj* meter = Place(9, 1, 1, 20, 20);
    TKivObj* tall = Place(3, 40, 2, 16, 100);
    ASSERT_TRUE(meter && tall);
    TPrjData::MarcoDataReset(HmPage->PgMacro[0]);
    HmPage->PgMacro[0].OpCode = 0x8E;
    HmPage->PgMacro[0].Kind1 = 0xF0;
    HmPage->PgMacro[0].Value1 = 31;
    HmPage->PgMacro[0].Raw1 = 1;
    HmPage->PgMacroLines = 1;
    HmPage->MmCopyAllClick(nullptr);
    Open(P(QStringLiteral("Tiny.kve")));
    ASSERT_EQ(V->PanelModel & 0x0F, 1);
    HmPage->FreeObjList();
    Boxes.clear();
    HmPage->MmPasteAllClick(nullptr);
    const QStringList notes = Notes();
    ASSERT_EQ(notes.size(), 1) << Boxes.join(u'|').toStdString();
    const std::map<int, TNoteLine> lines = NoteLines(notes.front());
    EXPECT_FALSE(lines.count(957)) << notes.front().toStdString();  // nothing was outside the page
    ASSERT_TRUE(lines.count(1003)) << notes.front().toStdString();
    EXPECT_EQ(lines.at(1003).Count, 1);
    EXPECT_TRUE(lines.at(1003).Names.value(0).endsWith(QStringLiteral("[1,1]"))) << notes.front().toStdString();
    ASSERT_TRUE(lines.count(1002)) << notes.front().toStdString();
    EXPECT_TRUE(lines.at(1002).Names.value(0).endsWith(QStringLiteral("[40,2]"))) << notes.front().toStdString();
    EXPECT_TRUE(notes.front().contains(MsgText(1006).arg(1))) << notes.front().toStdString();
    EXPECT_EQ(HmPage->PgMacroLines, 0);
}

// ---- Title files through a sequence of commands -----------------------------------------------

// Three projects, a UTF-16 title file, a code-page one and one that cannot be read, opened,
// edited and saved in seeded random orders: each title file on disk holds what the last save
// wrote, keeps its encoding until a save writes other titles (then it starts with "[Title]"),
// and the unreadable one changes only once a save is allowed to write over it.
TEST_F(OtherSystems, TitleFilesKeepTheirEncodingThroughASequenceOfCommands)
{
    const QStringList names{"Wide", "Code", "Junk"};
    const QByteArray junk = "not a title file\r\n";
    struct TDisk {
        QStringList Titles;  // empty: the file cannot be read
        bool Wide = false;   // UTF-16 with its mark
    };
    std::map<QString, TDisk> disk;
    for (const QString& n : names) {
        PutSet(n + QStringLiteral(".kve"), {}, {}, {});
        const QStringList titles{n + QStringLiteral("0"), Pump, QStringLiteral("x")};
        if (n == QStringLiteral("Wide"))
            Put(P(n + QStringLiteral(".Til")), TPrjFile::EncodeTitles(titles, TPrjFile::TTitleEnc::Utf16Le));
        else if (n == QStringLiteral("Code"))
            Put(P(n + QStringLiteral(".Til")), TPrjFile::EncodeTitles({titles[0], QStringLiteral("y"), QStringLiteral("x")}));
        else
            Put(P(n + QStringLiteral(".Til")), junk);
        disk[n] = n == QStringLiteral("Wide")   ? TDisk{titles, true}
                  : n == QStringLiteral("Code") ? TDisk{{titles[0], "y", "x"}, false}
                                                : TDisk{};
    }
    // Edits are dropped at the close question; the unreadable file's question is answered
    // by the step.
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Boxes << c.Text;
        if (c.Text.startsWith(MsgText(31)))
            return QMessageBox::No;
        return c.Text.contains(MsgText(951)) ? Unread : QMessageBox::Yes;
    });
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        NewEditor();
        QString open;
        for (int step = 0; step < 24; ++step) {
            const int pick = int(rng() % 4);
            std::string what;
            if (pick == 0 || open.isEmpty()) {
                open = names[int(rng() % 3)];
                what = "open " + open.toStdString();
                Open(P(open + QStringLiteral(".kve")));
                const TDisk& d = disk[open];
                const QStringList shown = d.Titles.isEmpty() ? QStringList{"", "", ""} : d.Titles;
                ASSERT_EQ(Titles(), shown) << "seed " << seed << " step " << step << ": " << what;
            } else if (pick == 1) {
                what = "edit";
                V->PgDataList[0]->Title = QStringLiteral("E%1").arg(step);
                V->MarkModified();
            } else {
                Unread = rng() % 2 ? QMessageBox::Yes : QMessageBox::Cancel;
                what = Unread == QMessageBox::Yes ? "save, overwrite allowed" : "save, overwrite refused";
                TDisk& d = disk[open];
                const bool asked = d.Titles.isEmpty();
                V->TbSaveClick(nullptr);
                if (!asked || Unread == QMessageBox::Yes) {
                    d.Wide = d.Wide && d.Titles == Titles();
                    d.Titles = Titles();
                }
            }
            for (const QString& n : names) {
                const QByteArray bytes = Bytes(P(n + QStringLiteral(".Til")));
                const TDisk& d = disk[n];
                const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": "
                                          + what + ", " + n.toStdString();
                if (d.Titles.isEmpty()) {
                    ASSERT_EQ(bytes, junk) << where;
                    continue;
                }
                ASSERT_EQ(TPrjFile::DecodeTitles(bytes, 3), d.Titles) << where;
                ASSERT_EQ(bytes.startsWith("\xFF\xFE"), d.Wide) << where;
                ASSERT_TRUE(d.Wide || bytes.startsWith("[Title]")) << where;
            }
        }
    }
}
