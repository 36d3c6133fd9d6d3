// The panel model conversion over the open project: a converted project lands beside the
// old one under its new name and the editor starts again with it; the live page's keys
// follow; a refused or failed conversion leaves the project and its files as they were;
// converting there and back with inverse key maps gives the project back.
#include "KivObj/TKivBtnBase.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "project/TSysBlockWriter.h"
#include "projsettings/TFrmHMIProtoLogic.h"
#include "projsettings/TFrmKivMap.h"
#include "projsettings/TFunKeySetLogic.h"
#include "platform/AppFolders.h"
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <set>

namespace {
using TFiles = std::map<QString, QByteArray>;

// Drives the editor without a user. Hooks stand in for message boxes, the file dialog, the modal
// dialog loop and the start of the new editor, and record what they were asked. A test builds a
// project with Make, converts it with Run, looks at the result from AtStart and reads the new file
// back with Open. DevInfo and HmPage live outside the window and are shared by the windows a test
// makes one after the other.
struct KivMapOpener : ::testing::Test {
    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    // Boxes collects the message box texts and Started the files the new editor was asked to open.
    // Files queues the file dialog's answers; once it is empty the dialog returns an empty string,
    // as if no file was chosen.
    QStringList Boxes, Started, Files;
    QList<QMessageBox::StandardButton> Answers;  // Yes once they run out
    std::function<void(TFrmKivMap&)> Adjust;     // the dialog's rows before OK
    std::function<void()> AtStart;               // the editor's state as the new one starts
    QString Target;

    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            // Answers are used up in the order the boxes appear, so a test queues a reply only as
            // far as the last box that needs something other than Yes.
            return Answers.isEmpty() ? QMessageBox::Yes : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Files.isEmpty() ? QString() : Files.takeFirst(); });
        // Returning true tells the conversion that the new editor is running. AtStart is called
        // from here because the converted project is still loaded in the window at this moment.
        KivMapStartEditor = [this](const QString& file) {
            Started << file;
            if (AtStart)
                AtStart();
            return true;
        };
        Fresh();
    }
    void TearDown() override
    {
        // The hooks go last, so that anything the window asks while it is destroyed still reaches
        // them instead of opening a real dialog that nobody would answer.
        TSafeFile::SetFailHook(nullptr);
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    void Fresh()
    {
        // The old window must be gone before the next is built. The assignment alone would
        // construct the new one first, and two windows would share DevInfo and HmPage for a while.
        V.reset();
        V = std::make_unique<TVhm>();
        V->AppTitle = QStringLiteral("KivEditor");
        // The tests compare the folder's files byte for byte, so the editor must not save on its
        // own.
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        V->show();
        QApplication::processEvents();
    }
    QString P(const QString& name) const { return Dir.filePath(name); }

    // A project of the model with the given pages, saved as name.kve in the test's folder.
    void Make(int model, int plc, const QString& name, const std::vector<QByteArray>& pages, bool save = true)
    {
        // LoadDevInfo takes no arguments, so the machine and the model have to be in the window
        // before it is called.
        V->PlcType = plc;
        V->PanelModel = model;
        V->LoadDevInfo();
        V->ImageBufAlloc();
        V->Prj.FunKeyTableReset();
        // An empty byte array makes a page without objects; the tests that add buttons through the
        // live page start from one.
        for (const QByteArray& b : pages) {
            V->PgDataList.push_back(std::make_unique<PgDataStr>());
            V->PgDataList.back()->PgData = b;
            V->PgDataList.back()->Title = QStringLiteral("P");
        }
        V->PrjName = name;
        V->OpenDlg.InitialDir = Dir.path();
        V->OpenDlg.FileName = P(name + ".kve");
        V->PrjVersion = V->CurVersion;
        // The state of a project that was never saved. With save false it stays so, and the caller
        // either adds keys and buttons and saves by itself or tests how an unsaved project
        // converts.
        V->HasFileName = false;
        V->Modified = true;
        if (!save)
            return;
        // Pages are compiled before the image is built from them, and the image before it is
        // written. SavePrjFile gets the path without an ending, while Open needs the .kve.
        ASSERT_TRUE(V->CompileAll());
        ASSERT_TRUE(V->BuildImage());
        ASSERT_TRUE(V->SavePrjFile(P(name))) << Boxes.join(u'\n').toStdString();
    }
    void Open(const QString& file)
    {
        // Loading goes into a new window, so nothing left from the conversion can make the file
        // look complete.
        Fresh();
        V->OpenDlg.FileName = file;
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
    }
    // The model command: the dialog chooses the target and presses OK.
    int Run(const QString& target)
    {
        // Stays -1 if the command ends before the dialog is executed, so a caller can tell this
        // from Rejected, which is 0, and Accepted, which is 1.
        int result = -1;
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* dlg = qobject_cast<TFrmKivMap*>(&d);
            // An EXPECT with a return of its own, because a fatal assertion returns no value and
            // cannot be used in a lambda that returns int.
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            // The list names the models as the new-project list and the status bar do.
            for (int k = 0; k < dlg->CB_KivType->count(); ++k) {
                const QString shown = dlg->CB_KivType->itemText(k);
                EXPECT_TRUE(DevInfo->HmiList.contains(shown)) << shown.toStdString();
            }
            // ModelIndex turns the target's name into the index of the text shown in HmiList. That
            // text is then searched in the box, whose positions differ from the model numbers as
            // it lists just the models on offer.
            const int i = dlg->CB_KivType->findText(DevInfo->HmiList.value(KivMapConvert::ModelIndex(target)));
            dlg->CB_KivType->setCurrentIndex(i);
            // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test
            // emits it to make the dialog react to the new target.
            emit dlg->CB_KivType->activated(i);
            // Comes after the choice of the target, so that Adjust sees and changes the key rows
            // made for that target.
            if (Adjust)
                Adjust(*dlg);
            dlg->BtnOK->click();
            result = d.result();
            return result;
        });
        V->MmKivSetClick(nullptr);
        return result;
    }
    // Takes a snapshot of the folder as file name to content, without subfolders. Comparing two
    // snapshots shows added, removed and changed files at once.
    TFiles DirFiles() const
    {
        TFiles m;
        for (const QString& f : QDir(Dir.path()).entryList(QDir::Files)) {
            QFile file(P(f));
            m[f] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        return m;
    }
    // Returns copies of the page data, which stay valid when the window and its pages are
    // replaced.
    std::vector<QByteArray> Blocks() const
    {
        std::vector<QByteArray> b;
        for (const auto& p : V->PgDataList)
            b.push_back(p->PgData);
        return b;
    }
    // Reads a 16-bit value, high byte first: 03 E9 gives 3 * 256 + 233 = 1001. Without the casts a
    // byte from 80 up would be negative where char is signed and spoil the result.
    static int Word(const QByteArray& b, int at) { return quint8(b[at]) << 8 | quint8(b[at + 1]); }
};

// Makes a key record that can be recognised by its write address. The other two addresses are -1,
// for none, and the braces zero whatever is not set here, so two records made with the same
// address compare equal.
TFunKeyRec Key(qint32 addr)
{
    TFunKeyRec k{};
    k.WrAddr = addr;
    k.WrNameFlag = 1;
    k.WrStation = 1;
    k.RdAddr = k.NtAddr = -1;
    k.RdNameFlag = k.NtNameFlag = 1;
    k.RdStation = k.NtStation = 1;
    k.StateNum = 1;
    k.BtnType = 0;
    return k;
}
}

TEST_F(KivMapOpener, A39SProjectBecomesLine76SBesideItAndReadsBackEqual)
{
    Make(7, 3, QStringLiteral("Line_39S"), {PageBlocks::Shape(10, 10, 19, 19)});
    const TFiles before = DirFiles();
    std::vector<QByteArray> converted;
    QByteArray sys;
    // Runs while the start of the new editor is being requested. By then the project must carry
    // the new model and name and count as saved, since the new editor reads it from the file.
    AtStart = [&] {
        converted = Blocks();
        sys = TSysBlockWriter::SysToImage(V->Prj);
        EXPECT_EQ(V->PanelModel & 0x0F, 8);
        EXPECT_EQ(V->PrjName, "Line_76S");
        EXPECT_FALSE(V->Modified);
    };
    EXPECT_EQ(Run(QStringLiteral("Kiv76S")), QDialog::Accepted);
    EXPECT_EQ(Started, QStringList{P("Line_76S.kve")});
    EXPECT_FALSE(V->isVisible());
    // The old project's files are untouched.
    TFiles after = DirFiles();
    // Looking up a file that has gone yields an empty entry, so a deleted file fails here like a
    // changed one. Files added by the conversion are allowed.
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(after[name], bytes) << name.toStdString();
    ASSERT_EQ(converted.size(), 1u);
    // The frame at 10,10 - 19,19 of the 39S stands at 15,16 - 28,30 on the 76S.
    const QByteArray& b = converted[0];
    // The words at 4, 6, 8 and 10 are left, top, right and bottom. Widths grow by 3/2 and heights
    // by 8/5, rounded down: 10 gives 15 and 16, 19 gives 28 (28.5) and 30 (30.4).
    EXPECT_EQ(Word(b, 4), 15);
    EXPECT_EQ(Word(b, 6), 16);
    EXPECT_EQ(Word(b, 8), 28);
    EXPECT_EQ(Word(b, 10), 30);

    Open(P("Line_76S.kve"));
    EXPECT_EQ(V->PanelModel & 0x0F, 8);
    EXPECT_EQ(V->PlcType, 3);
    EXPECT_EQ(Blocks(), converted);
    EXPECT_EQ(TSysBlockWriter::SysToImage(V->Prj), sys);
}

TEST_F(KivMapOpener, AButtonOnAKeyTheTargetLacksIsUnboundOnThePageAndInEveryBlock)
{
    // 14 keys to 9 with the up/down keys redefinable, every key at its own position.
    Make(0, 3, QStringLiteral("Keys"), {QByteArray(), QByteArray()}, false);
    V->MmEnableUD->setChecked(true);
    // Key 12 does not exist among the target's 9 keys and must be dropped; key 2 exists on both
    // panels and must keep its place.
    V->Prj.SysFunKey[12] = Key(0x40);
    V->Prj.SysFunKeyUsed[12] = 1;
    V->Prj.SysFunKey[2] = Key(0x42);
    V->Prj.SysFunKeyUsed[2] = 1;
    // Counts down so that page 0 is made last and is the live page when the conversion runs, while
    // page 1 is checked through its block.
    for (int p = 1; p >= 0; --p) {
        V->CreatePageForm(p);
        ASSERT_TRUE(HmPage);
        auto* btn = dynamic_cast<TKivBtnBase*>(HmPage->AddObj(13, 4, 4));
        ASSERT_NE(btn, nullptr);
        // The binding is held in three places that have to agree: the button's own key, the page's
        // mark that a button uses the key, and the page's key record. The conversion has to clear
        // them together.
        btn->FunKey = 12;
        HmPage->PgBtnKeyUsed[12] = 1;
        HmPage->PgFunKey[12] = Key(0x50);
        HmPage->PgFunKeyUsed[12] = 1;
        V->MarkModified();
        // Writes the live objects back into the page's block; a negative result means failure.
        // Without it the block would still be the empty one from Make.
        ASSERT_GE(HmPage->CompilePage(), 0);
    }
    ASSERT_TRUE(V->BuildImage());
    ASSERT_TRUE(V->SavePrjFile(P("Keys")));
    THmPage* live = HmPage;
    AtStart = [&] {
        // The same page object must still be there: the conversion changes the open page in place.
        // Its button then has key 255, which means no key.
        ASSERT_EQ(HmPage, live);
        ASSERT_EQ(live->ObjList->size(), 1u);
        EXPECT_EQ(dynamic_cast<TKivBtnBase*>(live->ObjList->front().get())->FunKey, 255);
        EXPECT_EQ(live->PgBtnKeyUsed[12], 0);
        EXPECT_EQ(live->PgFunKeyUsed[12], 0);
        EXPECT_EQ(V->Prj.SysFunKey[12].WrAddr, -1);
        EXPECT_EQ(V->Prj.SysFunKey[2].WrAddr, 0x42);
        for (const auto& page : V->PgDataList) {
            const QByteArray& blk = page->PgData;
            // Walks the records of a block: a code word, then a length word that counts the 4
            // header bytes too. Taking at least 4 keeps a length of 0 from looping forever.
            for (int p = 0; p + 4 <= blk.size();) {
                const int code = Word(blk, p), len = Word(blk, p + 2);
                if (code == 13) {
                    // Byte 43 of a button record, code 13, is its key.
                    EXPECT_EQ(quint8(blk[p + 43]), 255);
                }
                // Code 1001 is a page key record. The page's single key was on position 12, so no
                // such record may be left.
                EXPECT_NE(code, 1001);
                p += std::max(len, 4);
            }
        }
    };
    EXPECT_EQ(Run(QStringLiteral("Kiv31S-NX")), QDialog::Accepted);
    EXPECT_EQ(Started, QStringList{P("Keys_31S-NX.kve")});
}

TEST_F(KivMapOpener, RefusalsLeaveTheProjectAndItsFilesAsTheyWere)
{
    // The cases stop the conversion at different points, from the first question about saving to
    // the writing of the new files, yet they share one set of checks.
    enum How { Cancel, NoTarget, Damaged, TooLarge, SaveFails, KeepOld, NoFileChosen };
    const struct {
        How Kind;
        const char* Name;
        int Msg;  // the box the refusal shows
    } cases[] = {
        {Cancel, "cancel", 31},          {NoTarget, "no target", 792},       {Damaged, "damaged page", 546},
        {TooLarge, "message 26", 26},
        {SaveFails, "failed save", 451}, {KeepOld, "replacement declined", 77}, {NoFileChosen, "no file chosen", 31},
    };
    for (const auto& c : cases) {
        Fresh();
        Boxes.clear();
        Started.clear();
        // The cases use the same project name, so files from the previous one would answer to this
        // one's names, for example in the question about replacing.
        QDir(Dir.path()).removeRecursively();
        QDir().mkpath(Dir.path());
        std::vector<QByteArray> pages{PageBlocks::Lamp(2, 2), PageBlocks::Clock(20, 20)};
        int model = 4, plc = 3;
        QString target = QStringLiteral("Kiv31S-RM-HV");
        if (c.Kind == NoTarget) {
            model = 1;
            plc = 97;
        }
        if (c.Kind == TooLarge) {
            // Fits the RM's memory, not the NX's.
            target = QStringLiteral("Kiv31S-NX3");
            QByteArray big;
            for (int i = 0; i < 290; ++i)
                big += PageBlocks::Picture(0, 0, 128, 64);
            pages = {big};
            // The rows on the target's up/down keys dropped: no key shares a position.
            Adjust = [](TFrmKivMap& d) {
                // NameCount is one past the last key name and selects no key for the row.
                d.Logic().SetChoice(5, d.Logic().NameCount());
                d.Logic().SetChoice(6, d.Logic().NameCount());
            };
        } else {
            // Adjust is a field and outlives the pass, so the choice made for the large project
            // has to be cleared for the cases after it.
            Adjust = nullptr;
        }
        // The record has code 3 and length 2, less than its own 4-byte header, so no walk over the
        // block can step past it. The size is passed because the text begins with a zero byte.
        if (c.Kind == Damaged)
            pages.push_back(PageBlocks::Lamp(4, 4) + QByteArray("\x00\x03\x00\x02", 4));
        // The damaged project is not compiled or saved here. Its bad page is the third, so page 0
        // can still be opened below.
        Make(model, plc, QStringLiteral("Plant"), pages, c.Kind != NoFileChosen && c.Kind != Damaged);
        V->CreatePageForm(0);
        THmPage* live = HmPage;
        ASSERT_TRUE(live && live->ObjList);
        const size_t objs = live->ObjList->size();
        // A saved project is marked modified so that the conversion asks about saving first, and
        // the answer is Cancel.
        if (c.Kind == Cancel) {
            V->MarkModified();
            Answers = {QMessageBox::Cancel};
        } else if (c.Kind == NoFileChosen || c.Kind == Damaged) {
            // No declines to save the project as it stands. With Files empty, the file dialog then
            // returns no path in the case without a chosen file.
            Answers = {QMessageBox::No};
        } else if (c.Kind == KeepOld) {
            // A file of the target's name is already there, and the offer to replace it is
            // declined. Its content must survive, which the folder comparison shows.
            QFile f(P("Plant_31S-RM-HV.kve"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("older");
            Answers = {QMessageBox::No};
        } else if (c.Kind == SaveFails) {
            // One write among the files of the new project fails. Files of the set that were
            // already written have to be removed again for the folder to match.
            TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("Plant_31S-RM-HV.Til"), TSafeFile::TStep::Write, 1));
        }
        // The state to return to is taken after the case has been prepared, so the older file, the
        // modified mark and the live page belong to it.
        const TFiles files = DirFiles();
        const std::vector<QByteArray> blocks = Blocks();
        const auto keys = V->Prj.SysFunKey;
        const bool modified = V->Modified, named = V->HasFileName;
        // One value of DevInfo is compared to see that the target's device data does not stay
        // loaded after a refusal; -1 stands for no device data.
        const int dev = DevInfo ? DevInfo->ObjDataAddrEnd : -1;

        // Both Rejected and the -1 of a dialog that was not executed count as refused.
        EXPECT_NE(Run(target), QDialog::Accepted) << c.Name;
        TSafeFile::SetFailHook(nullptr);
        EXPECT_TRUE(Started.isEmpty()) << c.Name;
        EXPECT_TRUE(V->isVisible()) << c.Name;
        EXPECT_EQ(V->PanelModel, model) << c.Name;
        EXPECT_EQ(V->PrjName, "Plant") << c.Name;
        EXPECT_EQ(V->Modified, modified) << c.Name;
        EXPECT_EQ(V->HasFileName, named) << c.Name;
        EXPECT_EQ(DevInfo ? DevInfo->ObjDataAddrEnd : -1, dev) << c.Name;
        EXPECT_TRUE(Blocks() == blocks) << c.Name;
        EXPECT_TRUE(V->Prj.SysFunKey == keys) << c.Name;
        EXPECT_TRUE(DirFiles() == files) << c.Name;
        // The shown text has its placeholders filled in, so only the message's fixed start is
        // searched: up to the first percent sign and at most 12 characters.
        EXPECT_TRUE(Boxes.join(u'|').contains(MsgText(c.Msg).section(u'%', 0, 0).left(12))) << c.Name << Boxes.join(u'|').toStdString();
        EXPECT_EQ(HmPage, live) << c.Name;
        EXPECT_EQ(live->ObjList->size(), objs) << c.Name;
    }
}

TEST_F(KivMapOpener, ThereAndBackWithInverseKeyMapsGivesTheProjectBack)
{
    // A 16-key project: key 3 to 14 and back, a button and a page key on key 3.
    Make(4, 3, QStringLiteral("Trip"), {QByteArray()}, false);
    V->Prj.SysFunKey[3] = Key(0x43);
    V->Prj.SysFunKeyUsed[3] = 1;
    V->CreatePageForm(0);
    auto* btn = dynamic_cast<TKivBtnBase*>(HmPage->AddObj(13, 6, 6));
    ASSERT_NE(btn, nullptr);
    btn->FunKey = 3;
    HmPage->PgBtnKeyUsed[3] = 1;
    HmPage->PgFunKey[3] = Key(0x53);
    HmPage->PgFunKeyUsed[3] = 1;
    V->MarkModified();
    ASSERT_TRUE(V->CompileAll());
    ASSERT_TRUE(V->BuildImage());
    ASSERT_TRUE(V->SavePrjFile(P("Trip")));
    // A project as it reads back from its file, as the converted one will.
    Open(P("Trip.kve"));
    const std::vector<QByteArray> blocks = Blocks();
    const auto keys = V->Prj.SysFunKey;
    const auto used = V->Prj.SysFunKeyUsed;

    // Exchanges the targets of rows 3 and 14. The exchange is its own inverse, so the same
    // function serves for both directions. Both choices are read before either is written.
    auto swap = [](TFrmKivMap& d) {
        const int a = d.Logic().Choice(3), b = d.Logic().Choice(14);
        d.Logic().SetChoice(3, b);
        d.Logic().SetChoice(14, a);
    };
    Adjust = swap;
    ASSERT_EQ(Run(QStringLiteral("Kiv31S-RM-HV")), QDialog::Accepted);
    Open(P("Trip_31S-RM-HV.kve"));
    // The system key, the button and the page key must move together from 3 to 14; position 3 is
    // left without an address.
    EXPECT_EQ(V->Prj.SysFunKey[14].WrAddr, 0x43);
    EXPECT_EQ(V->Prj.SysFunKey[3].WrAddr, -1);
    ASSERT_TRUE(HmPage && HmPage->ObjList && HmPage->ObjList->size() == 1);
    EXPECT_EQ(dynamic_cast<TKivBtnBase*>(HmPage->ObjList->front().get())->FunKey, 14);
    EXPECT_EQ(HmPage->PgFunKey[14].WrAddr, 0x53);

    Started.clear();
    ASSERT_EQ(Run(QStringLiteral("Kiv31S-RM")), QDialog::Accepted);
    // The new ending is added to the name here, whereas Line_39S had its ending replaced by the
    // target's.
    ASSERT_EQ(Started, QStringList{P("Trip_31S-RM-HV_31S-RM.kve")});
    Open(Started[0]);
    EXPECT_EQ(V->PanelModel & 0x0F, 4);
    // The complete key tables and page blocks are compared, so a value lost on either way would
    // show even if no single check names it.
    EXPECT_TRUE(V->Prj.SysFunKey == keys);
    EXPECT_TRUE(V->Prj.SysFunKeyUsed == used);
    EXPECT_TRUE(Blocks() == blocks);
}

TEST_F(KivMapOpener, AProjectWithoutAFileGoesWhereTheUserChooses)
{
    Make(7, 3, QStringLiteral("Draft_39S"), {PageBlocks::Shape(1, 1, 4, 4)}, false);
    ASSERT_TRUE(QDir(Dir.path()).mkdir("out"));
    Answers = {QMessageBox::No};  // the project as it stands is not saved
    QString proposed;
    // Replaces the fixture's file hook to record what the dialog proposes and to answer with a
    // path in another folder, so the proposal and the user's choice can be told apart.
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        proposed = c.Dir;
        return P("out/Draft_76S.kve");
    });
    EXPECT_EQ(Run(QStringLiteral("Kiv76S")), QDialog::Accepted);
    EXPECT_EQ(Started, QStringList{P("out/Draft_76S.kve")});
    EXPECT_TRUE(QFile::exists(P("out/Draft_76S.kve")));
    EXPECT_FALSE(QFile::exists(P("Draft_39S.kve")));
    EXPECT_EQ(proposed, P("Draft_76S"));  // the new name in the project's folder
}

// Every conversion the dialog offers, with the grid as it shows: a project with a system
// key, a page key and a button on every key position (the panel's own up/down keys aside),
// objects at each edge of its screen, one beyond it on a page no window opened, line
// settings and panel settings.
TEST_F(KivMapOpener, EveryOfferedConversionConvertsAsShownAndKeepsObjectsAndSettings)
{
    struct TPair {
        int Src, Plc;
        QString Dst;
    };
    std::vector<TPair> pairs;
    // Many conversions are offered for both machines. A pair of source and target is taken once,
    // with the first machine that offers it, as insert reports true only for a new pair.
    std::set<std::pair<int, QString>> seen;
    for (int src : {0, 1, 2, 3, 4, 5, 7})
        for (int plc : {3, 12}) {
            TKivMapEnv env;
            env.PanelModel = src;
            env.PlcType = plc;
            env.DataFile = [](const QString& rel) { return AppFolders::DataFile(rel); };
            for (const QString& t : TFrmKivMapLogic(env).TargetList())
                if (seen.insert({src, t}).second)
                    pairs.push_back({src, plc, t});
        }
    ASSERT_EQ(pairs.size(), 35u);

    const QByteArray line{"\x18\x1B\x2C", 3};  // 19200 8E1, 19200 8O2, 38400 8E1
    int moves = 0;  // conversions that had to move an object onto the target's screen
    TPanelSetRec panel;
    panel.Backlight = 12;
    panel.Contrast = 8;
    panel.Buzzer = 1;
    panel.ComAddr = 5;
    for (size_t n = 0; n < pairs.size(); ++n) {
        const TPair& c = pairs[n];
        const int dst = KivMapConvert::ModelIndex(c.Dst);
        const QString what = QStringLiteral("%1 to %2").arg(c.Src).arg(c.Dst);
        SCOPED_TRACE(what.toStdString());
        Fresh();
        Boxes.clear();
        Started.clear();
        // Used for the size of the source's screen alone; the loaded DevInfo is set by Make.
        const auto src = TVhm::MakeDevInfo(c.Plc, c.Src, false);
        const int w = src->Width, h = src->Height;
        // The lamps are 16 by 16, so one at w - 16 ends on the last column, w - 1. The lamp on the
        // second page starts at column w and lies wholly outside the screen.
        const std::vector<QByteArray> pages{
            PageBlocks::Lamp(0, 0) + PageBlocks::Lamp(quint16(w - 16), quint16(h - 16))
                + PageBlocks::Clock(quint16(w - 40), 0) + PageBlocks::Clock(0, quint16(h - 10)),
            PageBlocks::Lamp(quint16(w), quint16(h / 2))};
        const QString name = QStringLiteral("Conv%1").arg(n);
        Make(c.Src, c.Plc, name, pages, false);
        // Set after Make, which loads the device data, and before the save, so that the values
        // reach the file. Of ComLine4 only the low byte is replaced.
        DevInfo->ComLine1 = quint8(line[0]);
        DevInfo->ComLine2 = quint8(line[1]);
        DevInfo->ComLine3 = quint8(line[2]);
        DevInfo->ComLine4 = (DevInfo->ComLine4 & ~0xFFu) | 0x35;
        V->Prj.PanelSet = panel;
        const auto [su, sd] = TFunKeyModel::UpDownKeys(c.Src);
        V->CreatePageForm(0);
        ASSERT_TRUE(HmPage);
        for (int k = 0; k < KivMapConvert::SourceKeyCount(c.Src); ++k) {
            if (k == su || k == sd)
                continue;
            // The address tells where a key came from: key 5 has 0x105 as a system key and 0x205
            // as a page key.
            V->Prj.SysFunKey[size_t(k)] = Key(0x100 + k);
            V->Prj.SysFunKeyUsed[size_t(k)] = 1;
            HmPage->PgFunKey[size_t(k)] = Key(0x200 + k);
            HmPage->PgFunKeyUsed[size_t(k)] = 1;
            // Eight buttons to a row, 8 pixels apart: key 10 stands at 4 + 8 * 2 = 20 and 4 + 8 *
            // 1 = 12.
            auto* btn = dynamic_cast<TKivBtnBase*>(HmPage->AddObj(13, 4 + 8 * (k % 8), 4 + 8 * (k / 8)));
            ASSERT_NE(btn, nullptr);
            btn->FunKey = quint8(k);
            HmPage->PgBtnKeyUsed[size_t(k)] = 1;
        }
        V->MarkModified();
        ASSERT_GE(HmPage->CompilePage(), 0);
        ASSERT_TRUE(V->BuildImage());
        ASSERT_TRUE(V->SavePrjFile(P(name)));

        KivMapConvert::TPlan plan;
        QList<int> nullRows;
        QString note;
        // Changes nothing in the grid; it copies the plan, the rows and the note as the dialog
        // shows them, to hold the result against them.
        Adjust = [&](TFrmKivMap& d) {
            plan = d.Logic().Plan();
            nullRows = d.Logic().UpDownRows();
            note = d.Label1->isVisibleTo(&d) ? d.Label1->text() : QString();
        };
        std::vector<QByteArray> converted;
        KivMapConvert::TKeyTable keys;
        KivMapConvert::TKeyUsed used;
        int dw = 0, dh = 0;
        std::array<quint8, 4> lines{};
        AtStart = [&] {
            converted = Blocks();
            keys = V->Prj.SysFunKey;
            used = V->Prj.SysFunKeyUsed;
            dw = DevInfo->Width;
            dh = DevInfo->Height;
            lines = {DevInfo->ComLine1, DevInfo->ComLine2, DevInfo->ComLine3, quint8(DevInfo->ComLine4)};
        };
        // The texts of the editor that closes with the conversion.
        const QString button = MsgText(48), movedText = MsgText(798).arg(1).arg(DevInfo->HmiList.value(dst));
        // Takes the text after the second placeholder and drops that placeholder's digit, which
        // leaves a fixed part that can be searched whatever numbers were filled in.
        const QString movedOnOpen = MsgText(541).section(u'%', 2).mid(1);
        ASSERT_EQ(Run(c.Dst), QDialog::Accepted) << Boxes.join(u'|').toStdString();
        ASSERT_EQ(Started.size(), 1);
        ASSERT_EQ(plan.DstModel, dst);

        // Rows on the target's up/down keys started on "NULL", named with their buttons.
        const bool nine = KivMapConvert::StoredKeyCount(dst) == 9;
        // Expected for targets that store 9 keys, except from sources 2 and 3, where the rows
        // start with a key.
        EXPECT_EQ(nullRows, (nine && c.Src != 2 && c.Src != 3 ? QList<int>{5, 6} : QList<int>{}));
        for (int row : nullRows)
            EXPECT_EQ(plan.Choice[size_t(row)], -1);
        EXPECT_EQ(note.count(button), nullRows.size()) << note.toStdString();

        // Keys: each where the grid put it, none on the target's up/down keys.
        const auto [tu, td] = TFunKeyModel::UpDownKeys(dst);
        for (int k = 0; k < int(plan.Choice.size()); ++k) {
            const int to = plan.Map(k);
            // Map gives the key's position on the target, or a negative number for a dropped key.
            // The source's up/down keys were given no record above and are left out.
            if (to >= 0 && k != su && k != sd) {
                EXPECT_EQ(keys[size_t(to)].WrAddr, 0x100 + k) << k;
            }
        }
        for (int u : {tu, td}) {
            EXPECT_EQ(keys[size_t(u)].WrAddr, -1) << u;
            EXPECT_EQ(used[size_t(u)], 0) << u;
        }
        // Objects: all on the target's screen, bindings and page keys off its up/down keys.
        ASSERT_GT(dw, 0);
        int buttons = 0;
        for (const QByteArray& b : converted)
            for (int p = 0; p + 4 <= b.size();) {
                const int code = Word(b, p), len = Word(b, p + 2);
                // A fatal check, because the walk advances by this length and would not end on 0.
                ASSERT_GE(len, 4);
                // Codes 1 to 25 are read as objects with a rectangle; other records, such as page
                // keys, hold something else at these offsets.
                if (code >= 1 && code <= 25) {
                    EXPECT_LE(Word(b, p + 4), Word(b, p + 8));
                    EXPECT_LT(Word(b, p + 8), dw) << code;
                    EXPECT_LE(Word(b, p + 6), Word(b, p + 10));
                    EXPECT_LT(Word(b, p + 10), dh) << code;
                }
                if (code == 13) {
                    const int k = quint8(b[p + 43]);
                    EXPECT_TRUE(k == 255 || (k < KivMapConvert::StoredKeyCount(dst) && k != tu && k != td)) << k;
                    buttons += k != 255;
                }
                if (code == 1001) {
                    EXPECT_NE(int(quint8(b[p + 33])), tu);
                    EXPECT_NE(int(quint8(b[p + 33])), td);
                }
                p += len;
            }
        int kept = 0;
        for (int k = 0; k < int(plan.Choice.size()); ++k)
            kept += k != su && k != sd && plan.Map(k) >= 0;
        // The number of bound buttons equals the number of keys the plan kept, so no button lost
        // its key without the grid saying so.
        EXPECT_EQ(buttons, kept);
        // The object beyond the source's screen came onto the target's, and was counted when
        // it had to move: the small screens lie within the larger ones.
        const int right = plan.Rescale() ? (w + 15) * 3 / 2 : w + 15;
        const int bottom = plan.Rescale() ? (h / 2 + 15) * 8 / 5 : h / 2 + 15;
        const bool beyond = right >= dw || bottom >= dh;
        EXPECT_EQ(Boxes.contains(movedText), beyond) << Boxes.join(u'|').toStdString();
        moves += beyond;

        // Line settings where the target has the port, its driver's elsewhere.
        const auto fresh = TVhm::MakeDevInfo(c.Plc, dst, false);
        const auto ports = TFrmHMIProtoLogic::PortsOf(dst);
        const quint8 defaults[] = {fresh->ComLine1, fresh->ComLine2, fresh->ComLine3};
        // A port the target has keeps the source's setting; for one it lacks, the value is what a
        // new project of this machine and model would get.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i], ports[i] ? quint8(line[qsizetype(i)]) : defaults[i]) << i;
        if (dst >= 7) {
            EXPECT_EQ(lines[3], c.Src >= 7 ? 0x35 : quint8(fresh->ComLine4));
        }

        // The file reads back with them and the panel settings, and no page needs a move.
        Boxes.clear();
        Open(Started[0]);
        // Opening a page is what would report an object moved onto the screen, so pages that
        // loading did not open are opened here. The search avoids a second form for the same page.
        for (int p = 0; p < int(V->PgDataList.size()); ++p)
            if (std::none_of(V->PgFormList.begin(), V->PgFormList.end(), [p](THmPage* f) { return f->PageNo == p; }))
                V->CreatePageForm(p);
        EXPECT_EQ(V->PgFormList.size(), 2);
        EXPECT_FALSE(Boxes.join(u'|').contains(movedOnOpen)) << Boxes.join(u'|').toStdString();
        EXPECT_EQ(V->PanelModel & 0x0F, dst);
        EXPECT_EQ(V->Prj.PanelSet, panel);
        EXPECT_EQ(DevInfo->ComLine1, lines[0]);
        EXPECT_EQ(DevInfo->ComLine2, lines[1]);
        EXPECT_EQ(DevInfo->ComLine3, lines[2]);
    }
    // Every conversion onto a 128-pixel-wide panel (21 from the others, 5 from the 17S), and
    // the 39S's to the 76S.
    EXPECT_EQ(moves, 27);
}
