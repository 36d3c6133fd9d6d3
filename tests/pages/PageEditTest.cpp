// Mouse and key editing on a real page window, driven with QTest events, checked on the
// records the page stores when another page is activated. The gestures and the records
// they must leave are cases in tests/data/pages/*.cases (and KIV_TEST_CORPUS); the format
// is described at the top of tests/data/pages/gestures.cases.
#include "pages/TInspectorSeam.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageCanvas.h"
#include "pages/TScratchFile.h"
#include "shell/TStatusPanelBar.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"
#include "support/pages/TFakePageHost.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QtTest/QTest>

namespace {

struct TStoredRec {
    int Type, L, T, R, B;
    bool operator==(const TStoredRec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TStoredRec& r)
{
    return os << r.Type << ' ' << r.L << ' ' << r.T << ' ' << r.R << ' ' << r.B;
}

// The object records of a page block: type and edges in panel pixels.
std::vector<TStoredRec> StoredObjRecs(const QByteArray& block)
{
    auto u16 = [&](int at) { return int(quint8(block[at])) << 8 | quint8(block[at + 1]); };
    std::vector<TStoredRec> recs;
    for (int pos = 0; pos + 4 <= block.size();) {
        const int code = u16(pos), len = u16(pos + 2);
        if (len < 4 || pos + len > block.size())
            break;
        if (code < 1000 && len >= 12)
            recs.push_back({qint16(code), u16(pos + 4), u16(pos + 6), u16(pos + 8), u16(pos + 10)});
        pos += len;
    }
    return recs;
}

struct TGestureCase {
    QString Name;
    QString Where;
    QString Page;
    std::vector<QStringList> Steps;
    QStringList Dialogs;
    std::vector<TStoredRec> Records;
};

std::vector<TGestureCase> LoadGestureCases()
{
    QStringList files;
    auto add = [&](const QString& dir) {
        // The multiple-copy cases share the folder; they are read by their own test.
        for (const QString& name : QDir(dir).entryList({"*.cases"}, QDir::Files, QDir::Name))
            if (name != u"multicopy.cases")
                files << QDir(dir).filePath(name);
    };
    add(TestEnv::DataDir() + "/pages");
    if (const QString corpus = TestEnv::CorpusDir(); !corpus.isEmpty()) {
        add(corpus);
        add(corpus + "/pages");
    }
    std::vector<TGestureCase> cases;
    for (const QString& path : files) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        QTextStream in(&f);
        bool records = false;
        for (int n = 1; !in.atEnd(); ++n) {
            const QString line = in.readLine().section(u'#', 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
            if (w[0] == u"case") {
                cases.push_back({w.value(1), QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(n),
                                 QStringLiteral("empty"), {}, {}, {}});
                records = false;
            } else if (cases.empty()) {
                ADD_FAILURE() << path.toStdString() << ":" << n << ": a step before the first case";
            } else if (w[0] == u"page") {
                cases.back().Page = w.value(1);
            } else if (w[0] == u"dialogs") {
                cases.back().Dialogs = w.mid(1);
            } else if (w[0] == u"records") {
                records = true;
            } else if (records) {
                EXPECT_EQ(w.size(), 5) << path.toStdString() << ":" << n;
                cases.back().Records.push_back(
                    {w.value(0).toInt(), w.value(1).toInt(), w.value(2).toInt(), w.value(3).toInt(), w.value(4).toInt()});
            } else {
                cases.back().Steps.push_back(w);
            }
        }
    }
    return cases;
}

Qt::KeyboardModifiers GestureMods(const QStringList& step, int from)
{
    Qt::KeyboardModifiers m;
    for (const QString& w : step.mid(from)) {
        if (w == u"shift")
            m |= Qt::ShiftModifier;
        else if (w == u"alt")
            m |= Qt::AltModifier;
    }
    return m;
}

// A pointer movement with no button held.
void HoverCanvas(QWidget* w, QPoint p)
{
    QMouseEvent me(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &me);
}

class PageEdit : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (int d = int(TObjDlg::TxtEdit); d <= int(TObjDlg::ValStGet); ++d)
            TObjDlgMakers::Set(TObjDlg(d), [d](THmPage& owner, TKivObj&) {
                auto dlg = std::make_unique<QDialog>(&owner);
                dlg->setObjectName(QString::fromLatin1(TObjDlgMakers::Name(TObjDlg(d))));
                return dlg;
            });
        UiSeams::SetExecHook([this](QDialog& d) {
            Shown << d.objectName();
            return int(QDialog::Rejected);
        });
        Main().show();
        Host = std::make_unique<TFakePageHost>(*TPageHost::Current());
    }
    void TearDown() override
    {
        TObjDlgMakers::Clear();
        PageTest::TearDown();
    }

    // Runs one gesture on the canvas; false for a step this runner does not know.
    bool Run(TPageCanvas* c, THmPage* page, const QStringList& s)
    {
        auto pt = [&](int i) { return QPoint(s.value(i).toInt(), s.value(i + 1).toInt()); };
        if (s[0] == u"tool") {
            page->Tool = qint16(s.value(1).toInt());
            page->GeomKind = s.value(2).toInt();
        } else if (s[0] == u"click") {
            HoverCanvas(c, pt(1));
            QTest::mouseClick(c, Qt::LeftButton, GestureMods(s, 3), pt(1));
        } else if (s[0] == u"dblclick") {
            HoverCanvas(c, pt(1));
            QTest::mouseClick(c, Qt::LeftButton, {}, pt(1));
            QTest::mouseDClick(c, Qt::LeftButton, {}, pt(1));
            QTest::mouseRelease(c, Qt::LeftButton, {}, pt(1));
        } else if (s[0] == u"drag") {
            const QPoint a = pt(1), b = pt(3);
            HoverCanvas(c, a);
            QTest::mousePress(c, Qt::LeftButton, GestureMods(s, 5), a);
            for (int i = 1; i <= 4; ++i)
                QTest::mouseMove(c, a + (b - a) * i / 4);
            QTest::mouseRelease(c, Qt::LeftButton, GestureMods(s, 5), b);
        } else if (s[0] == u"key") {
            static const std::map<QString, Qt::Key> keys = {
                {"left", Qt::Key_Left}, {"right", Qt::Key_Right}, {"up", Qt::Key_Up}, {"down", Qt::Key_Down}};
            const auto k = keys.find(s.value(1));
            if (k == keys.end())
                return false;
            const int times = s.size() > 2 && s.last().toInt() > 0 ? s.last().toInt() : 1;
            for (int i = 0; i < times; ++i)
                QTest::keyClick(c, k->second, GestureMods(s, 2));
        } else {
            return false;
        }
        return true;
    }

    QStringList Shown;
    // Outlives the page windows, which TearDown frees.
    std::unique_ptr<TFakePageHost> Host;
};
}

TEST_F(PageEdit, GesturesLeaveTheirRecordsInTheStoredPage)
{
    const std::vector<TGestureCase> cases = LoadGestureCases();
    ASSERT_FALSE(cases.empty());
    for (const TGestureCase& tc : cases) {
        SCOPED_TRACE((tc.Where + QLatin1Char(' ') + tc.Name).toStdString());
        Shown.clear();
        Main().Modified = false;
        const int a = AddPage(tc.Page == u"full" ? PageBlocks::FullPage() : QByteArray());
        const int b = AddPage({});
        THmPage* pageA = OpenPage(a);
        THmPage* pageB = OpenPage(b);
        pageA->SetHost(Host.get());
        pageA->show();
        pageA->FormActivate(pageA);
        ASSERT_EQ(pageA->Zoom, 2);
        auto* canvas = pageA->Canvas();
        for (const QStringList& step : tc.Steps)
            EXPECT_TRUE(Run(canvas, pageA, step)) << step.join(u' ').toStdString();
        EXPECT_EQ(Shown, tc.Dialogs);

        pageB->FormActivate(pageB);
        EXPECT_EQ(StoredObjRecs(Block(a)), tc.Records);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
        Messages.clear();
    }
}

namespace {
// A page window of the fixture's full page, active, with a fake host.
class PageEditRules : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        A = AddPage(PageBlocks::FullPage());
        Page = OpenPage(A);
        Other = OpenPage(AddPage({}));
        Host = std::make_unique<TFakePageHost>(*TPageHost::Current());
        Page->SetHost(Host.get());
        Page->FormActivate(Page);
        Main().Modified = false;
    }
    TKivObj* Obj(int i) { return (*Page->ObjList)[size_t(i)].get(); }
    std::vector<TKivObjType> Order() const
    {
        std::vector<TKivObjType> t;
        for (const auto& o : *Page->ObjList)
            t.push_back(o->ObjType);
        return t;
    }

    std::unique_ptr<TFakePageHost> Host;
    int A = 0;
    THmPage* Page = nullptr;
    THmPage* Other = nullptr;
};
}

TEST_F(PageEditRules, PushUndoKeepsTenAndDirectAppendsKeepTheRedoList)
{
    for (int i = 0; i < 11; ++i) {
        Obj(0)->Left = i * 4;
        Page->PushUndo();
    }
    ASSERT_EQ(Page->UndoList.size(), 10u);
    EXPECT_TRUE(Main().Modified);
    // The oldest state (Left 0) is gone: the first kept snapshot has the clock at 4 page
    // pixels, 1 panel pixel.
    EXPECT_EQ(StoredObjRecs(Page->UndoList.front())[0].L, 1);
    EXPECT_EQ(StoredObjRecs(Page->UndoList.back())[0].L, 10);

    Page->RedoList.push_back(QByteArray("redo"));
    Page->AppendUndo();
    EXPECT_EQ(Page->UndoList.size(), 11u);
    EXPECT_EQ(Page->RedoList.size(), 1u);
    // An arrow move appends too, with the place before the move.
    Page->SelList = {Obj(0)};
    Obj(0)->Left = 40;
    Obj(0)->RecordSelRgn();
    quint16 key = 39;
    Page->FormKeyDown(key, 0);
    EXPECT_EQ(Page->UndoList.size(), 12u);
    EXPECT_EQ(StoredObjRecs(Page->UndoList.back())[0].L, 10);
    EXPECT_EQ(Obj(0)->Left, 44);
    EXPECT_EQ(Page->RedoList.size(), 1u);
    Page->PushUndo();
    EXPECT_EQ(Page->UndoList.size(), 12u);
    EXPECT_TRUE(Page->RedoList.empty());

    // A page without objects gives an empty snapshot.
    Other->FormActivate(Other);
    EXPECT_TRUE(Other->UndoSnapshot().isEmpty());
}

TEST_F(PageEditRules, ZOrderCommandsReorderAndMarkThePage)
{
    // Clock, lamp, numeric display, picture, unit symbol, shape; put the shape over the
    // clock so that three objects overlap.
    TKivObj* shape = Obj(5);
    shape->Left = Obj(0)->Left;
    shape->Top = Obj(0)->Top;
    Page->CurObj = Obj(3);
    Page->MmMovTopClick(Page);
    EXPECT_EQ(Order(), (std::vector<TKivObjType>{16, 3, 22, 19, 17, 5}));
    EXPECT_TRUE(Main().Modified);
    Main().Modified = false;
    Page->MmMovbuttonClick(Page);
    EXPECT_EQ(Order(), (std::vector<TKivObjType>{5, 16, 3, 22, 19, 17}));
    EXPECT_TRUE(Main().Modified);
    // Of the others only the shape overlaps the clock: one step up puts the clock over it,
    // one step down under it again.
    Page->CurObj = Obj(1);  // the clock
    Page->MmMoveUpClick(Page);
    EXPECT_EQ(Order(), (std::vector<TKivObjType>{5, 3, 22, 19, 17, 16}));
    Page->MmMoveDnClick(Page);
    EXPECT_EQ(Order(), (std::vector<TKivObjType>{5, 3, 22, 19, 16, 17}));
}

TEST_F(PageEditRules, StepsStopAtTheEdgesAndAlignUsesTheOutermostEdge)
{
    const QSize client = Page->ClientSize();
    TKivObj* clock = Obj(0);
    TKivObj* lamp = Obj(1);
    clock->Top = 2;   // less than a step (4) below the top
    lamp->Left = client.width() - lamp->Width - 1;
    Page->SelList = {clock, lamp};
    Page->StepObjs(0);
    EXPECT_EQ(clock->Top, 0);
    Page->StepObjs(3);
    EXPECT_EQ(lamp->Left, client.width() - lamp->Width);
    Page->StepObjs(3);
    EXPECT_EQ(lamp->Left, client.width() - lamp->Width);
    EXPECT_TRUE(Main().Modified);

    Page->SelList = {clock, lamp, Obj(2)};
    // The two steps right took the clock from 8 to 16.
    Page->AlignObjs(6);
    EXPECT_EQ(clock->Left, 16);
    EXPECT_EQ(lamp->Left, 16);
    EXPECT_EQ(Obj(2)->Left, 16);
    EXPECT_EQ(QPoint(lamp->SelRgn[0]), QPoint(16, lamp->Top));
}

TEST_F(PageEditRules, APolylineIsMadeOnTheDoubleClickOrItsHundredthPoint)
{
    Page->Tool = 17;
    Page->GeomKind = 11;
    auto* canvas = Page->Canvas();
    // The page's free area is right of x = 410.
    for (QPoint p : {QPoint(420, 60), QPoint(500, 60), QPoint(500, 120)})
        QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
    EXPECT_EQ(Page->PolyPtCount, 3);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(420, 120));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(420, 120));
    EXPECT_EQ(Page->ObjCount(), 7);
    EXPECT_EQ(Page->ObjList->back()->ObjType, 17);
    EXPECT_EQ(Page->PolyPtCount, 0);
    EXPECT_EQ(Page->Tool, 0);
    EXPECT_TRUE(Host->Calls.contains(QStringLiteral("tbPointToClick")));
    EXPECT_EQ(Page->UndoList.size(), 1u);

    // A right click abandons the points.
    Page->Tool = 17;
    Page->GeomKind = 11;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(440, 200));
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(460, 220));
    EXPECT_EQ(Page->PolyPtCount, 0);
    EXPECT_EQ(Page->ObjCount(), 7);

    // The hundredth point ends the polyline; no click writes past the points.
    Page->Tool = 17;
    Page->GeomKind = 11;
    for (int i = 0; i < 100; ++i)
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(420 + (i % 10) * 8, 130 + (i / 10) * 12));
    EXPECT_EQ(Page->ObjCount(), 8);
    EXPECT_EQ(Page->PolyPtCount, 0);
    EXPECT_EQ(Page->Tool, 0);
}

TEST_F(PageEditRules, ClosingStoresAModifiedPageAndStaysOpenWhenItCannot)
{
    Obj(0)->Left = 0;
    Main().MarkModified();
    const QByteArray before = Block(A);
    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    ASSERT_TRUE(QDir().mkpath(scratch));
    EXPECT_FALSE(Page->FormClose(Page));
    EXPECT_EQ(Block(A), before);
    EXPECT_TRUE(Page->ObjList.has_value());
    Messages.clear();

    // Stored also when it is not the active page.
    ASSERT_TRUE(QDir(scratch).removeRecursively());
    HmPage = Other;
    EXPECT_TRUE(Page->FormClose(Page));
    EXPECT_EQ(StoredObjRecs(Block(A))[0].L, 0);
    HmPage = Page;
}

TEST_F(PageEditRules, WhileATransferRunsTheMouseAndKeysDoNothing)
{
    Host->Transfer = true;
    const std::vector<TKivObjType> order = Order();
    QTest::mouseClick(Page->Canvas(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(Page->Canvas(), Qt::Key_Right);
    EXPECT_TRUE(Page->SelList.empty());
    EXPECT_FALSE(Page->PopAutoPopup);
    EXPECT_FALSE(Main().Modified);
    EXPECT_EQ(Order(), order);
    EXPECT_TRUE(Page->FormClose(Page) == false);
}

TEST_F(PageEditRules, TheCanvasShowsTheResizeZoneUnderThePointer)
{
    auto* canvas = Page->Canvas();
    // The clock: page pixels 8..168 x 8..48; one panel pixel is 4 x 4.
    HoverCanvas(canvas, QPoint(9, 9));
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeFDiagCursor);
    HoverCanvas(canvas, QPoint(166, 28));
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeHorCursor);
    HoverCanvas(canvas, QPoint(88, 46));
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeVerCursor);
    HoverCanvas(canvas, QPoint(60, 28));
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    // With a placing tool the background shows the cross.
    Page->Tool = 22;
    HoverCanvas(canvas, QPoint(450, 200));
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);
}

// A click on an object that moves nothing, in its middle or on an edge of its resize zones,
// takes no undo snapshot and leaves Undo as it was, on a fresh page and after an edit; a
// drag of the same object takes one, and so does an arrow move, which turns Undo on.
TEST_F(PageEditRules, AClickThatMovesNothingTakesNoSnapshotAndLeavesUndoAsItWas)
{
    auto* canvas = Page->Canvas();
    auto undoShown = [this] {
        const bool on = Main().MmUndo->isEnabled();
        EXPECT_EQ(Main().TbUndo->isEnabled(), on);
        EXPECT_EQ(Page->PopUndo->isEnabled(), on);
        return on;
    };
    // The clock: page pixels 8..168 x 8..48; its middle, a corner and an edge.
    const QPoint middle(60, 28), corner(9, 9), edge(166, 28);
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "after an edit" : "on a fresh page");
        if (edited) {
            Page->PushUndo();
            Main().EditMenuRefresh(*Page);
        }
        Main().Modified = false;
        const std::vector<QByteArray> undo = Page->UndoList;
        ASSERT_EQ(undo.size(), edited ? 1u : 0u);
        for (const QPoint at : {middle, corner, edge, middle}) {
            HoverCanvas(canvas, at);
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
            ASSERT_EQ(Page->SelList.size(), 1u);
            EXPECT_EQ(Page->UndoList, undo);
            EXPECT_EQ(undoShown(), edited);
            EXPECT_FALSE(Main().Modified);
        }
    }
    const std::vector<QByteArray> undo = Page->UndoList;
    HoverCanvas(canvas, middle);
    QTest::mousePress(canvas, Qt::LeftButton, {}, middle);
    QTest::mouseMove(canvas, middle + QPoint(16, 8));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, middle + QPoint(16, 8));
    ASSERT_EQ(Page->UndoList.size(), undo.size() + 1);
    EXPECT_EQ(Page->UndoList.front(), undo.front());
    EXPECT_TRUE(undoShown());
    EXPECT_TRUE(Main().Modified);

    // With nothing to undo, the first arrow move's snapshot turns Undo on.
    Page->UndoList.clear();
    Main().EditMenuRefresh(*Page);
    ASSERT_FALSE(undoShown());
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_EQ(Page->UndoList.size(), 1u);
    EXPECT_TRUE(undoShown());
}

// Every kind of click brings the commands, the tool buttons, the status bar and the
// inspector in line with the page once: a click's press or its release, not both (a drag
// twice: the press shows what it took, the release where it went), and the state it leaves
// is what a refresh of its own then gives.
TEST_F(PageEditRules, AClickRefreshesTheCommandsOnceAndLeavesThemInLine)
{
    auto* canvas = Page->Canvas();
    int shown = 0;
    InspectorSeam::SetHook([&shown](InspectorSeam::TStep step, THmPage&, TKivObj*) {
        shown += step == InspectorSeam::ShowObj;
    });
    auto state = [this] {
        QStringList s;
        for (const QObject* owner : {static_cast<const QObject*>(&Main()), static_cast<const QObject*>(Page)})
            for (const QAction* a : owner->findChildren<QAction*>())
                s << a->objectName() + (a->isEnabled() ? u'+' : u'-') + (a->isChecked() ? u'x' : u' ')
                         + (a->isVisible() ? u' ' : u'h');
        for (const QWidget* w : Main().findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            QString v = w->objectName() + (w->isEnabled() ? u'+' : u'-');
            if (auto* box = qobject_cast<const QComboBox*>(w))
                v += QString::number(box->currentIndex());
            else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
                v += spin->text();
            else if (auto* label = qobject_cast<const QLabel*>(w))
                v += label->text();
            else if (auto* memo = qobject_cast<const QPlainTextEdit*>(w))
                v += memo->toPlainText();
            s << v;
        }
        s << QString::number(quintptr(Page->CurObj)) << QString::number(Page->SelList.size());
        return s;
    };
    auto centre = [this](int i) {
        const TKivObj* o = Obj(i);
        return QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2);
    };
    const QPoint clock = centre(0), lamp = centre(1), free(450, 200);
    ASSERT_EQ(canvas->HitTest(clock), Obj(0));
    ASSERT_EQ(canvas->HitTest(lamp), Obj(1));
    ASSERT_EQ(canvas->HitTest(free), nullptr);
    auto click = [canvas](QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        HoverCanvas(canvas, at);
        QTest::mouseClick(canvas, button, keys, at);
    };
    // The window system asks for the pop-up as the right button goes down.
    auto rightClick = [canvas](QPoint at) {
        HoverCanvas(canvas, at);
        QTest::mousePress(canvas, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
        QApplication::sendEvent(canvas, &menu);
        QTest::mouseRelease(canvas, Qt::RightButton, {}, at);
    };
    auto drag = [canvas](QPoint from, QPoint to) {
        HoverCanvas(canvas, from);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    };
    struct TClick {
        const char* Name;
        std::function<void()> Do;
        int Refreshes;
        size_t Selected;
    };
    const std::vector<TClick> clicks = {
        {"select", [&] { click(clock); }, 1, 1},
        {"select again", [&] { click(clock); }, 1, 1},
        {"select another", [&] { click(lamp); }, 1, 1},
        {"add with shift", [&] { click(clock, Qt::LeftButton, Qt::ShiftModifier); }, 1, 2},
        {"deselect", [&] { click(free); }, 1, 0},
        {"on the background", [&] { click(free); }, 1, 0},
        {"drag", [&] { drag(clock, clock + QPoint(16, 8)); }, 2, 1},
        {"rubber band", [&] { drag(free, free + QPoint(-8, -8)); }, 1, 0},
        {"rubber band over the lamp", [&] { drag(lamp + QPoint(-40, -40), lamp + QPoint(40, 40)); }, 2, 1},
        {"right click on an object", [&] { rightClick(clock); }, 1, 1},
        {"right click on the background", [&] { rightClick(free); }, 1, 1},
    };
    for (const TClick& c : clicks) {
        Host->Calls.clear();
        shown = 0;
        c.Do();
        QCoreApplication::processEvents();
        if (Page->PgPopMm && Page->PgPopMm->isVisible())
            Page->PgPopMm->hide();
        EXPECT_EQ(Page->SelList.size(), c.Selected) << c.Name;
        EXPECT_EQ(Host->Calls.count(QStringLiteral("EditMenuRefresh")), c.Refreshes) << c.Name;
        EXPECT_EQ(shown, c.Refreshes) << c.Name << ": the inspector shows the object once a refresh";
        const QStringList after = state();
        Main().EditMenuRefresh(*Page);
        const QStringList again = state();
        for (qsizetype i = 0; i < std::min(after.size(), again.size()); ++i)
            EXPECT_EQ(after[i], again[i]) << c.Name;
        EXPECT_EQ(after.size(), again.size()) << c.Name;
    }
    InspectorSeam::SetHook({});
}

// A press names the object it leaves selected in the status bar once, with what the object
// says of itself now, whether the commands' refresh after it named the object or not.
TEST_F(PageEditRules, APressNamesItsObjectOnceAsExpected)
{
    struct TPress {
        const char* Name;
        int Obj;
        TShiftState Shift;
        bool Refresh;  // the refresh reaches the main window, which names the selection
        int MovedBy;   // page pixels the object moved by since it was last named
    };
    const std::vector<TPress> presses = {
        {"select", 0, ssLeft, true, 0},
        {"select again", 0, ssLeft, true, 0},
        {"select another", 1, ssLeft, true, 0},
        {"select it again after it moved", 1, ssLeft, true, 8},
        {"with alt", 2, ssAlt, true, 0},
        {"add with shift", 0, ssShift, true, 0},
        {"no naming refresh", 1, ssLeft, false, 0},
        {"no naming refresh, after a move", 1, ssLeft, false, 4},
        {"no naming refresh, add with shift", 2, ssShift, false, 0},
    };
    // The words, built apart from the page's own.
    auto fresh = [this](const TKivObj& o) {
        const TPageEnv env = Page->ProjectEnv();
        const int z = std::max(Page->Zoom, 1), gw = std::max(env.GridW(), 1), gh = std::max(env.GridH(), 1);
        return QStringLiteral("%1 (%2, %3) [W=%4, H=%5] ")
            .arg(o.InfoTxt)
            .arg(o.Left / z / gw)
            .arg(o.Top / z / gh)
            .arg(o.Width / z / gw)
            .arg(o.Height / z / gh);
    };
    for (const TPress& p : presses) {
        SCOPED_TRACE(p.Name);
        TKivObj* o = Obj(p.Obj);
        o->Left += p.MovedBy;
        o->RecordSelRgn();
        const std::vector<TKivObj*> before = Page->SelList;
        Host->PassRefresh = p.Refresh;
        Host->StatusSets.clear();
        Page->ObjMouseDown(o, Qt::LeftButton, p.Shift, 2, 2);
        if (p.Shift & ssShift) {
            // Added to the selection: the bar names an object it named before, as it was;
            // one press, one naming at most.
            ASSERT_EQ(Page->SelList.size(), before.size() + 1);
            EXPECT_LE(Host->StatusSets[1], 1);
            bool found = false;
            for (const TKivObj* s : Page->SelList)
                found = found || Host->Status[1] == fresh(*s);
            EXPECT_TRUE(found || (!p.Refresh && Host->StatusSets[1] == 0)) << Host->Status[1].toStdString();
        } else {
            ASSERT_EQ(Page->SelList, std::vector<TKivObj*>{o});
            EXPECT_EQ(Host->StatusSets[1], 1);
            EXPECT_EQ(Host->Status[1], fresh(*o));
            EXPECT_EQ(Main().VhmStaBar->PanelText(1), fresh(*o));
        }
        Page->ObjMouseUp(o, Qt::LeftButton, {}, 2, 2);
    }
    Host->PassRefresh = true;
}
