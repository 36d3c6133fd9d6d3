// Multiple copy: the address numbering and the references each type counts on, from
// tests/data/pages/multicopy.cases; the layout, the undo and a refused paste on a real page;
// the dialog through its named widgets, rendered to MultiCopy.png beside the test program.
#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/TClipPayload.h"
#include "pages/TFrmMultiCopy.h"
#include "platform/IniFile.h"
#include "pages/TObjRefs.h"
#include "platform/ui/TUpDown.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTextStream>
#include <QtTest/QTest>

namespace {

// Returns the words after `kind` from every matching line of the case file, one list per line. A
// file that cannot be opened only records a failure here and gives an empty result, so callers
// assert that the result is not empty before looping over it.
std::vector<QStringList> CaseLines(const QString& kind)
{
    std::vector<QStringList> lines;
    QFile f(TestEnv::DataDir() + "/pages/multicopy.cases");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Text from the first # on is dropped and repeated spaces make no empty words. Blank and
        // comment-only lines therefore give an empty list, which has to be tested before w[0] is
        // read.
        const QStringList w = in.readLine().section(u'#', 0, 0).split(u' ', Qt::SkipEmptyParts);
        if (!w.isEmpty() && w[0] == kind)
            lines.push_back(w.mid(1));
    }
    return lines;
}

// Gives each test an empty, activated page in a project whose device table is loaded. Tests put
// the source object on it with AddObj, mark it with SelectOnly and read the copies back by index
// with Obj.
class MultiCopy : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // A controller's devices, so that addresses count on.
        DevInfo->LoadHmiList(AppFolders::DataFile("HMI\\HMI.hmi"));
        EXPECT_EQ(DevInfo->LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
        DevInfo->DefWordAddr = 0x4064;  // D100
        DevInfo->DefWordText = QStringLiteral("D100");
        // The clipboard belongs to the whole application, so anything put there earlier would
        // still be present when this test starts.
        QGuiApplication::clipboard()->clear();
        A = AddPage({});
        Page = OpenPage(A);
        Page->FormActivate(Page);
    }
    // Selection is held in three places: each object's own flag, the page's SelList and CurObj.
    // All three are set together so that they agree on the one object.
    void SelectOnly(TKivObj* o)
    {
        for (const auto& x : *Page->ObjList)
            x->SetSelected(false);
        Page->SelList = {o};
        o->SetSelected(true);
        Page->CurObj = o;
    }
    // Objects stand in the order they were made, so on a page with one source, 0 is the source and
    // 1 onwards are the copies. The index is not checked, and the list keeps ownership of the
    // object.
    TKivObj* Obj(int i) { return (*Page->ObjList)[size_t(i)].get(); }

    int A = 0;
    THmPage* Page = nullptr;
};

}

// A case line holds the columns H, the rows V and the order, then the expected steps. Cell 0,0 is
// the source and is skipped, so H = 2 and V = 2 needs three steps, for the cells (0,1), (1,0) and
// (1,1), with the column first.
TEST_F(MultiCopy, NumberingInBothOrders)
{
    const std::vector<QStringList> cases = CaseLines("number");
    ASSERT_FALSE(cases.empty());
    for (const QStringList& c : cases) {
        const int H = c[0].toInt(), V = c[1].toInt(), order = c[2].toInt();
        QStringList got;
        for (int i = 0; i < H; ++i)
            for (int j = 0; j < V; ++j)
                if (i || j)
                    got << QString::number(TMultiCopy::AddrStep(i, j, H, V, order));
        EXPECT_EQ(got, c.mid(3)) << c.join(u' ').toStdString();
    }
}

// A case line holds a type number and then one word for each of the three references: "-" for one
// that must not move, "word" or "bit" for the kind it counts by, and anything else for the
// object's own first kind.
TEST_F(MultiCopy, EveryTypeCountsOnItsOwnReferences)
{
    const TDeviceInfo& dev = *DevInfo;
    const std::vector<QStringList> cases = CaseLines("type");
    ASSERT_FALSE(cases.empty());
    for (const QStringList& c : cases) {
        const TKivObjType t = TKivObjType(c[0].toInt());
        SCOPED_TRACE(c.join(u' ').toStdString());
        TKivObj* o = Page->AddObj(t, 0, 0);
        ASSERT_NE(o, nullptr);
        // Done before the references are fetched, so that they are those of a button of kind 0.
        if (auto* b = dynamic_cast<TKivBtnBase*>(o))
            b->BtnKind = 0;
        // The references point into the object itself, so values written through them are what
        // StepObjAddr starts from, and reading them afterwards shows what it left.
        std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(*o);
        for (const TObjRefs::TRef& r : refs)
            if (r.Exists()) {
                *r.Addr = dev.DefWordAddr;
                if (r.Bit)
                    *r.Bit = 0;
            }
        TMultiCopy::StepObjAddr(*o, 1, dev);
        for (int k = 0; k < 3; ++k) {
            // A word missing from the line comes back as an empty string, which is not "-", so
            // that reference must exist and is checked with FirstKind.
            const QString how = c.value(k + 1);
            if (how == u"-") {
                if (refs[size_t(k)].Exists()) {
                    EXPECT_EQ(*refs[size_t(k)].Addr, dev.DefWordAddr) << k;
                }
                continue;
            }
            ASSERT_TRUE(refs[size_t(k)].Exists()) << k;
            const TObjRefs::TRef& r = refs[size_t(k)];
            const int kind = how == u"word" ? 1 : how == u"bit" ? 0 : TObjRefs::FirstKind(*o);
            int bit = 0;
            // The object was stepped by 1, so one call gives the expected address. Null Mem and
            // Name pointers count as false, and bit starts at 0 just as the reference's own bit
            // did.
            const qint32 want =
                dev.NextDevAddr(dev.DefWordAddr, kind, r.Mem && *r.Mem, r.Name && *r.Name, bit, TObjRefs::ValLen(*o));
            EXPECT_EQ(*r.Addr, want) << k;
            if (r.Bit) {
                EXPECT_EQ(*r.Bit, bit) << k;
            }
        }
        // A reference without an address stays without one.
        for (const TObjRefs::TRef& r : refs)
            if (r.Exists())
                *r.Addr = -1;
        TMultiCopy::StepObjAddr(*o, 3, dev);
        for (const TObjRefs::TRef& r : refs)
            if (r.Exists()) {
                EXPECT_EQ(*r.Addr, -1);
            }
    }
}

TEST_F(MultiCopy, DefaultsOnAWordGiveThreeCopiesAndOneUndoTakesThemAway)
{
    TKivObj* num = Page->AddObj(22, 8, 8);
    ASSERT_NE(num, nullptr);
    std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(*num);
    const qint32 W = DevInfo->DefWordAddr;
    *refs[0].Addr = W;
    SelectOnly(num);
    // An entry is put in the redo list beforehand, so that the size check after the run shows
    // copying does not empty it.
    Page->RedoList.push_back(QByteArray("kept"));
    const size_t undo = Page->UndoList.size();

    ASSERT_EQ(TMultiCopy::Run(*Page, {}), 3);
    ASSERT_EQ(Page->ObjCount(), 4);
    EXPECT_EQ(Page->UndoList.size(), undo + 1);
    EXPECT_EQ(Page->RedoList.size(), 1u);
    // Made column by column: below, right, below right.
    const TPageEnv env = Page->ProjectEnv();
    // The default gap is two grid cells, scaled by the page's zoom.
    const int gapX = 2 * env.GridW() * Page->Zoom, gapY = 2 * env.GridH() * Page->Zoom;
    auto addr = [](TKivObj* o) { return *TObjRefs::Of(*o)[0].Addr; };
    int bit = 0;
    qint32 next[4] = {W, 0, 0, 0};
    // Each address is counted on from the one before, so next[k] is the source's address moved k
    // times. Copies are made down the columns but numbered along the rows: the right one takes
    // next[1], the one below next[2], the one below right next[3].
    for (int k = 1; k < 4; ++k)
        next[k] = DevInfo->NextDevAddr(next[k - 1], 1, false, true, bit, 0);
    EXPECT_EQ(next[1], W + 1);
    EXPECT_EQ(QPoint(Obj(1)->Left, Obj(1)->Top), QPoint(8, 8 + num->Height + gapY));
    EXPECT_EQ(addr(Obj(1)), next[2]);
    EXPECT_EQ(QPoint(Obj(2)->Left, Obj(2)->Top), QPoint(8 + num->Width + gapX, 8));
    EXPECT_EQ(addr(Obj(2)), next[1]);
    EXPECT_EQ(QPoint(Obj(3)->Left, Obj(3)->Top), QPoint(8 + num->Width + gapX, 8 + num->Height + gapY));
    EXPECT_EQ(addr(Obj(3)), next[3]);
    // The source alone is selected and current; the copies are not.
    EXPECT_EQ(Page->SelList, std::vector<TKivObj*>{num});
    EXPECT_EQ(Page->CurObj, num);
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(Obj(k)->Selected);

    // A single undo has to take away all three copies, matching the one entry the run added.
    Page->PopUndoClick(Page);
    EXPECT_EQ(Page->ObjCount(), 1);
}

TEST_F(MultiCopy, EdgesGapsAndRefusals)
{
    // A gap of 0 lays the copies edge to edge; at the page's edge they stop there.
    TKivObj* lamp = Page->AddObj(3, 0, 0);
    SelectOnly(lamp);
    TMultiCopy::TSet s;
    s.H = 10;
    s.V = 1;
    s.GapH = 0;
    ASSERT_EQ(TMultiCopy::Run(*Page, s), 9);
    const int w = lamp->Width, client = Page->ClientSize().width();
    EXPECT_EQ(Obj(1)->Left, w);
    EXPECT_EQ(Obj(7)->Left, 7 * w);
    // Ten across would run past the page, yet all nine copies are made; the last is held with its
    // right side on the page's edge.
    EXPECT_EQ(Obj(9)->Left, client - w);

    // A cleared direction is one row: copies across only.
    Page->FormCreate(Page);
    // The page has been set up anew and is empty, so the source is made and selected again and the
    // earlier pointer is replaced.
    lamp = Page->AddObj(3, 0, 0);
    SelectOnly(lamp);
    // Resetting brings back the default two columns and the default gaps. With V = 0 counted as
    // one row, 2 * 1 cells less the source leave one copy.
    s = {};
    s.V = 0;
    EXPECT_EQ(TMultiCopy::Run(*Page, s), 1);

    // At the object limit the copies stop and nothing else moves.
    Page->FormCreate(Page);
    lamp = Page->AddObj(3, 0, 0);
    SelectOnly(lamp);
    Page->PasteForbidden = 1;
    EXPECT_EQ(TMultiCopy::Run(*Page, {}), 0);
    EXPECT_EQ(Page->ObjCount(), 1);
    EXPECT_EQ(QPoint(lamp->Left, lamp->Top), QPoint(0, 0));
    EXPECT_EQ(Messages.count(MsgText(379)), 1);
}

TEST_F(MultiCopy, TheDialogByItsWidgets)
{
    TKivObj* text = Page->AddObj(1, 0, 0);
    SelectOnly(text);
    bool shown = false;
    // The hook runs in place of the dialog's modal loop, so the widgets are worked from here and
    // the returned code ends the dialog.
    UiSeams::SetExecHook([&](QDialog& d) {
        auto& dlg = dynamic_cast<TFrmMultiCopy&>(d);
        dlg.show();
        shown = true;
        EXPECT_EQ(FrmMultiCopy, &dlg);
        // A text counts no addresses.
        EXPECT_FALSE(dlg.ChkBoxInsAddr->isChecked());
        EXPECT_FALSE(dlg.ChkBoxInsAddr->isEnabled());
        EXPECT_FALSE(dlg.RdoGpInsAddr->isEnabled());
        EXPECT_EQ(dlg.EditH->text(), "2");
        QTest::mouseClick(dlg.UD_DirH->UpBtn, Qt::LeftButton);
        EXPECT_EQ(dlg.EditH->text(), "3");
        dlg.ChkboxVdir->click();
        EXPECT_FALSE(dlg.EditV->isEnabled());
        EXPECT_FALSE(dlg.UD_DirV->isEnabled());
        dlg.EdtDisH->setText("0");
        // setText does not emit editingFinished, which normally follows Enter or loss of focus, so
        // it is sent by hand for the up-down to take the typed 0.
        emit dlg.EdtDisH->editingFinished();
        EXPECT_EQ(dlg.UD_DisH->Position(), 0);
        const TMultiCopy::TSet s = dlg.Settings();
        EXPECT_EQ(s.H, 3);
        // With the vertical box cleared, the settings give a single row.
        EXPECT_EQ(s.V, 1);
        dlg.adjustSize();
        EXPECT_TRUE(dlg.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("MultiCopy.png")));
        dlg.findChild<QPushButton*>("BtnOK")->click();
        return int(QDialog::Accepted);
    });
    Main().MmMultiCopyClick(Main().MmMultiCopy);
    EXPECT_TRUE(shown);
    EXPECT_EQ(FrmMultiCopy, nullptr);
    // Three columns by one row give two copies beside the source, and the gap of 0 puts them at
    // one and two widths.
    EXPECT_EQ(Page->ObjCount(), 3);
    EXPECT_EQ(Obj(1)->Left, text->Width);
    EXPECT_EQ(Obj(2)->Left, 2 * text->Width);
}

// The window's caption is the language file's, in every language.
TEST_F(MultiCopy, EditsKeepChoicesCaptionFollowsTheLanguage)
{
    SelectOnly(Page->AddObj(1, 0, 0));
    // The order matters: each file's position is the LangIndex it is compared under.
    const char* const files[] = {"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"};
    for (int lang = 0; lang < 4; ++lang) {
        Main().LangIndex = lang;
        const IniFile lan(TestEnv::AppDir() + u'/' + QLatin1String(files[lang]));
        QString title;
        UiSeams::SetExecHook([&](QDialog& d) {
            d.show();
            title = d.windowTitle();
            // Rejecting closes the dialog without copying; only its caption is wanted.
            return int(QDialog::Rejected);
        });
        Main().MmMultiCopyClick(Main().MmMultiCopy);
        EXPECT_EQ(title, lan.ReadString("FrmMultiCopy", "FrmMultiCopy.Caption", "?")) << files[lang];
    }
    Main().LangIndex = 2;
}

TEST_F(MultiCopy, CopiesStopWhereTheImageIsFull)
{
    TKivObj* lamp = Page->AddObj(3, 0, 0);
    SelectOnly(lamp);
    Main().Modified = true;
    // The size of the selection's records is taken as what one copy costs. With 40 bytes each, 140
    // are left free: three copies take 120 and the fourth no longer fits in 20.
    const qint64 rec = Page->SelectionRecords().size();
    ASSERT_GT(rec, 0);
    // Another page leaves the image room for three copies and a half.
    const int other = AddPage(QByteArray(int(Main().ImageRoom() - rec * 7 / 2), '\0'));
    TMultiCopy::TSet s;
    s.H = 10;
    s.V = 1;
    s.GapH = 0;
    EXPECT_EQ(TMultiCopy::Run(*Page, s), 3);
    EXPECT_EQ(Page->ObjCount(), 4);
    EXPECT_EQ(Messages.count(MsgText(26)), 1);

    // With room for every copy, all are made; only the copies laid at the page's edge,
    // past which they would lie, are named.
    Messages.clear();
    // Emptying the filler page gives the room back. The settings stay the same, so the room alone
    // raises the count from 3 to 9.
    Main().PgDataList[size_t(other)]->PgData.clear();
    Page->FormCreate(Page);
    lamp = Page->AddObj(3, 0, 0);
    SelectOnly(lamp);
    EXPECT_EQ(TMultiCopy::Run(*Page, s), 9);
    EXPECT_EQ(Page->ObjCount(), 10);
    EXPECT_FALSE(Messages.join(QLatin1Char('\n')).contains(MsgText(26))) << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(Messages.size(), 1) << Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Page->RoomChecked);
}
