// Undo, redo and the clipboard on a real main window and page window: the end-to-end run
// with keys and mouse, the edge cases of pasting, page paste and snapshots, and the damaged
// payloads of tests/data/pages/clipboard (and KIV_TEST_CORPUS).
#include "KivObj/KivObj.h"
#include "bench/BenchPages.h"
#include "appui/ShowMsg.h"
#include "pages/TClipPayload.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageWriter.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtTest/QTest>
#include <functional>
#include <set>

namespace {

struct TRec {
    int Type, L, T;
    bool operator==(const TRec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TRec& r)
{
    return os << '{' << r.Type << ' ' << r.L << ' ' << r.T << '}';
}

// The object records of a block: type and top-left corner in panel pixels.
std::vector<TRec> ObjRecs(QByteArrayView block)
{
    auto u16 = [&](qsizetype at) { return int(quint8(block[at])) << 8 | quint8(block[at + 1]); };
    std::vector<TRec> recs;
    for (qsizetype pos = 0; pos + 4 <= block.size();) {
        const int code = u16(pos), len = u16(pos + 2);
        if (len < 4 || pos + len > block.size())
            break;
        if (code < 1000 && len >= 8)
            recs.push_back({code, u16(pos + 4), u16(pos + 6)});
        pos += len;
    }
    return recs;
}

class Clipboard : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        QGuiApplication::clipboard()->clear();
        A = AddPage(PageBlocks::Lamp(10, 10) + PageBlocks::Lamp(40, 10, 0x20));
        Page = OpenPage(A);
        Other = OpenPage(AddPage({}));
        Page->FormActivate(Page);
        Main().Modified = false;
    }

    TKivObj* Obj(int i) { return (*Page->ObjList)[size_t(i)].get(); }
    void Select(const std::vector<TKivObj*>& objs)
    {
        for (const auto& o : *Page->ObjList)
            o->SetSelected(false);
        Page->SelList = objs;
        for (TKivObj* o : objs)
            o->SetSelected(true);
        Page->CurObj = objs.empty() ? nullptr : objs.front();
        Main().EditMenuRefresh(*Page);
    }
    // The page as it stores itself now.
    std::vector<TRec> Stored()
    {
        EXPECT_GE(Page->CompilePage(), 0);
        return ObjRecs(Block(A));
    }
    void PutObjs(const QByteArray& recs) { TClipPayload::Put(TClipPayload::ObjFormat, TClipPayload::Wrap(recs)); }

    int A = 0;
    THmPage* Page = nullptr;
    THmPage* Other = nullptr;
};

}

// The page is driven as a user drives it; after each step the block the page stores is
// checked (panel pixels: the page is at zoom 2 with dots of 2 x 2, 4 page pixels a panel pixel).
TEST_F(Clipboard, KeysMouseAndEditButtonsEndToEnd)
{
    TVhm& v = Main();
    v.resize(900, 700);
    v.show();
    Page->show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Page->FormActivate(Page);
    TPageCanvas* c = Page->Canvas();
    c->setFocus();
    const std::vector<TRec> start = {{3, 10, 10}, {3, 40, 10}};
    ASSERT_EQ(Stored(), start);

    // Select the first lamp with a click.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(44, 44));
    ASSERT_EQ(Page->SelList.size(), 1u);
    EXPECT_EQ(Stored(), start);

    QTest::keyClick(c, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(v.TbPaste->isEnabled());
    EXPECT_EQ(Stored(), start);

    // The copy lands two dots right and below (one panel pixel at this zoom and dot).
    QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Page->ObjCount(), 3);
    TKivObj* copy = Obj(2);
    EXPECT_EQ(Page->SelList, std::vector<TKivObj*>{copy});
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}, {3, 11, 11}}));

    // Drag the copy 20 panel pixels to the right.
    const QPoint grab(copy->Left + 6, copy->Top + 6);
    QTest::mousePress(c, Qt::LeftButton, {}, grab);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(c, grab + QPoint(20 * i, 0));
    QTest::mouseRelease(c, Qt::LeftButton, {}, grab + QPoint(80, 0));
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}, {3, 31, 11}}));

    QTest::keyClick(c, Qt::Key_Delete);
    EXPECT_EQ(Stored(), start);
    EXPECT_TRUE(Page->SelList.empty());

    QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}, {3, 31, 11}}));
    EXPECT_TRUE(Page->SelList.empty());
    EXPECT_TRUE(v.TbRedo->isEnabled());

    QTest::keyClick(c, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Stored(), start);

    // The tool buttons: undo twice (the delete, then the drag), redo, select, cut, paste.
    v.TbUndo->trigger();
    v.TbUndo->trigger();
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}, {3, 11, 11}}));
    v.TbRedo->trigger();
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}, {3, 31, 11}}));
    Select({Obj(1)});
    v.TbCut->trigger();
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 31, 11}}));
    v.TbPaste->trigger();
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 10, 10}, {3, 31, 11}, {3, 41, 11}}));
    Select({Obj(0)});
    v.TbDel->trigger();
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 31, 11}, {3, 41, 11}}));
    EXPECT_FALSE(v.TbState_Box->isEnabled());
    v.TbCopy->trigger();  // nothing selected: an empty copy
    EXPECT_EQ(Stored(), (std::vector<TRec>{{3, 31, 11}, {3, 41, 11}}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The paste commands follow what the clipboard holds, also when another program puts
// something else on it or takes it away between two looks.
TEST_F(Clipboard, PasteFollowsWhatTheClipboardHolds)
{
    TVhm& v = Main();
    Page->FormActivate(Page);
    Page->PopSelAllClick(Page->PopSelAll);
    ASSERT_FALSE(Page->SelList.empty());
    const auto refresh = [&] {
        QCoreApplication::processEvents();
        v.EditMenuRefresh(*Page);
        return v.TbPaste->isEnabled();
    };
    EXPECT_FALSE(refresh());
    v.TbCopy->trigger();
    EXPECT_TRUE(refresh());
    EXPECT_TRUE(refresh()) << "asked again";
    QGuiApplication::clipboard()->setText(QStringLiteral("a text of another program"));
    EXPECT_FALSE(refresh());
    v.TbCopy->trigger();
    EXPECT_TRUE(refresh());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(refresh());
}

TEST_F(Clipboard, ACopyIsWhatThePageWriterWrites)
{
    Select({Obj(1), Obj(0)});
    Page->PopCopyClick(Page);
    const std::vector<TKivObj*> sel = Page->SelList;
    const QByteArray recs = TPageWriter::PageBlock(*Page, &sel, false, 0);
    EXPECT_EQ(TClipPayload::Get(TClipPayload::ObjFormat), TClipPayload::Wrap(recs));
    // In the selection's order, without page records.
    EXPECT_EQ(ObjRecs(recs), (std::vector<TRec>{{3, 40, 10}, {3, 10, 10}}));
    EXPECT_FALSE(Main().Modified);
}

TEST_F(Clipboard, PasteOffsetsAtTheEdges)
{
    // 128 x 64 panel pixels; a lamp is 16 x 16.
    struct TCase {
        int L, T;
        TRec Expect;
    };
    for (const TCase& tc : std::vector<TCase>{
             {10, 10, {3, 11, 11}}, {112, 10, {3, 111, 11}}, {112, 48, {3, 111, 47}}, {0, 48, {3, 1, 47}}}) {
        PutObjs(PageBlocks::Lamp(quint16(tc.L), quint16(tc.T)));
        Page->PopPasteClick(Page);
        const std::vector<TRec> recs = Stored();
        EXPECT_EQ(recs.back(), tc.Expect) << tc.L << ',' << tc.T;
    }
    // Two objects land on their sources, both selected.
    PutObjs(PageBlocks::Lamp(10, 10) + PageBlocks::Lamp(40, 10));
    Page->PopPasteClick(Page);
    EXPECT_EQ(Page->SelList.size(), 2u);
    const std::vector<TRec> recs = Stored();
    EXPECT_EQ(std::vector<TRec>(recs.end() - 2, recs.end()), (std::vector<TRec>{{3, 10, 10}, {3, 40, 10}}));
    EXPECT_TRUE(Main().Modified);
}

// Every type pasted, twice over: each object with the picture, place and size it has where
// it was copied, painted once it is on the page as on opening.
TEST_F(Clipboard, PastedObjectsShowAsTheirOriginals)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* from = OpenPage(AddPage(BenchPages::MixedPage(0, 0, 2 * int(std::size(BenchPages::Types)))));
    THmPage* to = OpenPage(AddPage({}));
    from->FormActivate(from);
    ASSERT_TRUE(from->ObjList && from->ObjCount() > 0);
    struct TShown {
        int Type;
        QRect Place;
        QImage Picture;
    };
    auto shown = [](const THmPage& page) {
        std::vector<TShown> objs;
        for (const auto& o : *page.ObjList)
            objs.push_back({o->ObjType, QRect(o->Left, o->Top, o->Width, o->Height), o->ObjBmp.Image()});
        return objs;
    };
    const std::vector<TShown> want = shown(*from);
    from->PopSelAllClick(from);
    from->PopCopyClick(from);
    to->FormActivate(to);
    to->PopPasteClick(to);
    const std::vector<TShown> got = shown(*to);
    ASSERT_EQ(got.size(), want.size());
    std::set<int> types;
    for (size_t i = 0; i < want.size(); ++i) {
        types.insert(want[i].Type);
        EXPECT_EQ(got[i].Type, want[i].Type) << i;
        EXPECT_EQ(got[i].Place, want[i].Place) << i;
        EXPECT_TRUE(got[i].Picture == want[i].Picture) << "object " << i << ", type " << want[i].Type;
    }
    EXPECT_EQ(types.size(), std::size(BenchPages::Types) - 2) << "the older numeric forms open as the newer";
}

TEST_F(Clipboard, PasteRetypesOlderNumericFormsAndModelOneSkipsMeters)
{
    TVhm& v = Main();
    PutObjs(PageBlocks::Num2(70, 2));
    v.PanelModel = 3;
    Page->PopPasteClick(Page);
    EXPECT_EQ(Page->SelList.front()->ObjType, 22);

    // A meter between two lamps.
    TKivObj* meter = Page->AddObj(9, 0, 0);
    ASSERT_NE(meter, nullptr);
    Select({Obj(0), meter, Obj(1)});
    Page->PopCopyClick(Page);
    v.PanelModel = 1;
    Page->PopPasteClick(Page);
    ASSERT_EQ(Page->SelList.size(), 2u);
    EXPECT_EQ(Page->SelList[0]->ObjType, 3);
    EXPECT_EQ(Page->SelList[1]->ObjType, 3);
}

TEST_F(Clipboard, UndoRedoRules)
{
    // Right after opening, undo restores nothing but keeps the present state for redo.
    Page->PopUndoClick(Page);
    EXPECT_EQ(Page->ObjCount(), 2);
    EXPECT_EQ(Page->RedoList.size(), 1u);
    EXPECT_TRUE(Main().Modified);

    Select({Obj(0)});
    Page->PopDelClick(Page);
    EXPECT_TRUE(Page->RedoList.empty());
    Page->PopUndoClick(Page);
    EXPECT_EQ(Page->ObjCount(), 2);
    EXPECT_TRUE(Page->SelList.empty());
    EXPECT_EQ(Page->CurObj, nullptr);
    for (const auto& o : *Page->ObjList)
        EXPECT_FALSE(o->Selected);
    // A drag after an undo keeps the redo list; a push empties it.
    Page->AppendUndo();
    EXPECT_EQ(Page->RedoList.size(), 1u);
    Page->PushUndo();
    EXPECT_TRUE(Page->RedoList.empty());

    // Direct appends stop growing at their own depth.
    for (int i = 0; i < THmPage::AppendDepth + 5; ++i)
        Page->AppendUndo();
    EXPECT_EQ(Page->UndoList.size(), size_t(THmPage::AppendDepth));

    // Redo puts the present state on the undo list without dropping any.
    Page->UndoList.resize(12);
    Page->PopUndoClick(Page);
    Page->PopRedoClick(Page);
    EXPECT_EQ(Page->UndoList.size(), 12u);
}

TEST_F(Clipboard, PagePasteAsksReplacesAndUndoes)
{
    TVhm& v = Main();
    // A page with every setting, copied whole.
    const int full = AddPage(PageBlocks::FullPage());
    THmPage* source = OpenPage(full);
    source->FormActivate(source);
    v.Modified = true;
    source->MmCopyAllClick(source);
    // The copy stored the page first.
    ASSERT_EQ(TClipPayload::Get(TClipPayload::PageFormat), TClipPayload::Wrap(Block(full)));

    // Into the empty page: nothing asked. This model runs no page macro: the note says
    // the page's macro was not taken.
    Other->FormActivate(Other);
    Other->MmPasteAllClick(Other);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_FALSE(Messages.front().contains(MsgText(195)));
    EXPECT_TRUE(Messages.front().contains(MsgText(1006).arg(1))) << Messages.front().toStdString();
    EXPECT_EQ(Other->PgMacroLines, 0);
    Messages.clear();
    EXPECT_EQ(Other->ObjCount(), 6);
    EXPECT_EQ(Other->PgJmpList.size(), 1u);

    // Into the page with objects: Cancel leaves it, with one more snapshot and no redo.
    Page->FormActivate(Page);
    v.Modified = false;
    Page->RedoList.push_back(QByteArray("x"));
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return QMessageBox::Cancel;
    });
    Page->MmPasteAllClick(Page);
    EXPECT_EQ(Messages, QStringList{MsgText(195)});
    EXPECT_EQ(Page->ObjCount(), 2);
    // Nothing changed: no snapshot, the redo kept, the project not modified.
    EXPECT_TRUE(Page->UndoList.empty());
    EXPECT_EQ(Page->RedoList.size(), 1u);
    EXPECT_FALSE(v.Modified);

    // Yes replaces objects and settings; one undo brings back the page as it was, without
    // the pasted conditions, keys, alarms and hide flag.
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::Yes; });
    Page->MmPasteAllClick(Page);
    EXPECT_TRUE(v.Modified);
    EXPECT_TRUE(Page->RedoList.empty());
    EXPECT_EQ(Page->ObjCount(), 6);
    EXPECT_EQ(Page->PgJmpList.size(), 1u);
    EXPECT_EQ(Page->HideFlags[0], 1);
    Page->PopUndoClick(Page);
    Page->PopUndoClick(Page);
    EXPECT_EQ(Page->ObjCount(), 2);
    EXPECT_TRUE(Page->PgJmpList.empty());
    EXPECT_EQ(Page->HideFlags[0], 0);
    EXPECT_EQ(Page->PgAlarm[1].Addr, -1);
    EXPECT_EQ(std::count(Page->PgFunKeyUsed.begin(), Page->PgFunKeyUsed.end(), 1), 0);
    EXPECT_EQ(Page->PgWriteDev.Addr, -1);
    // And two redos bring the pasted page back.
    Page->PopRedoClick(Page);
    Page->PopRedoClick(Page);
    EXPECT_EQ(Page->PgJmpList.size(), 1u);

    // Outside edit mode 3 the page commands do nothing.
    v.EditMode = 1;
    Page->MmCopyAllClick(Page);
    v.TbUndo->trigger();
    EXPECT_EQ(Page->PgJmpList.size(), 1u);
    v.EditMode = 3;
}

TEST_F(Clipboard, APageTooLargeForTheImageIsNotPasted)
{
    const int full = AddPage(PageBlocks::FullPage());
    THmPage* source = OpenPage(full);
    source->FormActivate(source);
    source->MmCopyAllClick(source);
    Other->FormActivate(Other);
    DevInfo->ObjDataAddrEnd = DevInfo->ObjDataAddr + 200;  // far below the copied page
    Other->MmPasteAllClick(Other);
    EXPECT_EQ(Other->ObjCount(), 0);
    EXPECT_EQ(Messages, QStringList{MsgText(26)});
}

// Every paste that adds nothing, refused, cancelled or left out whole, leaves the page and
// the project as they were: no snapshot, not modified.
TEST_F(Clipboard, APasteThatAddsNothingLeavesTheProjectUnmodified)
{
    struct TCase {
        const char* Name;
        std::function<void()> Paste;
    };
    const auto objs = [this](const QByteArray& recs) {
        return [this, recs] {
            PutObjs(recs);
            Page->PopPasteClick(Page);
        };
    };
    const auto page = [this](std::function<void()> set, QMessageBox::StandardButton answer) {
        return [this, set, answer] {
            if (set)
                set();
            UiSeams::SetMsgBoxHook([this, answer](const UiSeams::TMsgBoxCall& c) {
                Messages << c.Text;
                return answer;
            });
            Page->MmPasteAllClick(Page);
        };
    };
    const auto copyPage = [this] {
        THmPage* source = OpenPage(AddPage(PageBlocks::FullPage()));
        source->FormActivate(source);
        source->MmCopyAllClick(source);
        Page->FormActivate(Page);
    };
    const TCase cases[] = {
        {"objects: nothing on the clipboard",
         [this] {
             QGuiApplication::clipboard()->clear();
             Page->PopPasteClick(Page);
         }},
        {"objects: every one outside the page", objs(PageBlocks::Lamp(1000, 10) + PageBlocks::Lamp(1000, 20))},
        {"objects: no object record", objs(QByteArray::fromHex("03F2000480830D0A"))},
        {"objects: the paste limit",
         [this] {
             PutObjs(PageBlocks::Lamp(10, 10));
             Page->PasteForbidden = 1;
             Page->PasteObjs();
             Page->PasteForbidden = 0;
         }},
        {"page: nothing on the clipboard", page([] { QGuiApplication::clipboard()->clear(); }, QMessageBox::Yes)},
        {"page: the question cancelled", page(copyPage, QMessageBox::Cancel)},
        {"page: too large for the image",
         page([copyPage] {
             copyPage();
             DevInfo->ObjDataAddrEnd = DevInfo->ObjDataAddr + 200;
         }, QMessageBox::Yes)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Page->FormActivate(Page);
        ASSERT_GE(Page->CompilePage(), 0);
        const QByteArray before = Block(A);
        const size_t undo = Page->UndoList.size();
        const int count = Page->ObjCount();
        Main().Modified = false;
        const qint32 end = DevInfo->ObjDataAddrEnd;
        c.Paste();
        EXPECT_FALSE(Main().Modified);
        EXPECT_EQ(Page->UndoList.size(), undo);
        EXPECT_EQ(Page->ObjCount(), count);
        EXPECT_GE(Page->CompilePage(), 0);
        EXPECT_EQ(Block(A).toHex().toStdString(), before.toHex().toStdString());
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& b) {
            Messages << b.Text;
            return QMessageBox::Ok;
        });
        DevInfo->ObjDataAddrEnd = end;
    }
}

TEST_F(Clipboard, ThePasteLimitRefusesBeforeAnySnapshot)
{
    PutObjs(PageBlocks::Lamp(10, 10));
    Page->PasteForbidden = 1;
    EXPECT_EQ(Page->PasteObjs(), 0);
    EXPECT_EQ(Messages, QStringList{MsgText(379)});
    EXPECT_TRUE(Page->UndoList.empty());
}

namespace {
struct TClipCase {
    QString Name;
    int Pasted = 0;
    QByteArray Payload;
};

std::vector<TClipCase> LoadClipCases()
{
    std::vector<TClipCase> cases;
    auto add = [&](const QString& dir) {
        for (const QString& name : QDir(dir).entryList({"*.clip"}, QDir::Files, QDir::Name)) {
            QFile f(QDir(dir).filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
            TClipCase tc{name, -1, {}};
            QTextStream in(&f);
            while (!in.atEnd()) {
                const QString line = in.readLine().section(u'#', 0, 0).trimmed();
                if (line.isEmpty())
                    continue;
                if (tc.Pasted < 0)
                    tc.Pasted = line.toInt();
                else
                    tc.Payload += QByteArray::fromHex(line.toLatin1());
            }
            cases.push_back(tc);
        }
    };
    add(TestEnv::DataDir() + "/pages/clipboard");
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/clipboard");
    }
    return cases;
}
}

TEST_F(Clipboard, DamagedPayloadsPasteWhatIsWholeOrNothing)
{
    const std::vector<TClipCase> cases = LoadClipCases();
    ASSERT_GE(cases.size(), 5u);
    for (const TClipCase& tc : cases) {
        SCOPED_TRACE(tc.Name.toStdString());
        const int before = Page->ObjCount();
        TClipPayload::Put(TClipPayload::ObjFormat, tc.Payload);
        EXPECT_EQ(Page->PasteObjs(), tc.Pasted);
        EXPECT_EQ(Page->ObjCount(), before + tc.Pasted);
        if (tc.Pasted > 0) {
            EXPECT_EQ(int(Page->SelList.size()), tc.Pasted);
        }
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}
