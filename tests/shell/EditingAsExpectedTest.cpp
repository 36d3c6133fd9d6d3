// Editing as a user expects it, on the shown main window with real mouse and key events:
// keys go to the window that has the focus, a box's answer gives them back, an inspector
// edit keeps its page window, the object limit follows undo, the tool-bar keys toggle, file
// dialogs remember their folders, and the commands follow the page windows. These run
// offscreen and again under a window manager ("tool_windows_under_wm"); the box answers on
// X without one ("boxes_on_x11").
#include "KivObj/TKivObj.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TPropBase.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"
#include "pages/TFrmMultiCopy.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPageCanvas.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/PaintCount.h"
#include "support/WaitUntil.h"
#include "support/shell/NewFromMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

QByteArray RowName(const TPropBase& row)
{
    return QByteArray(row.Name.constData());
}

// What the user sees of the objects of every page window: kind, place and size.
using TObjSig = std::vector<std::tuple<int, int, int, int, int>>;

class EditingAsExpected : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini", "Folders.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        TVhm::SystemLangId = [] { return 1033; };
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        StartUp(QString(), 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        Settle(100);
        // As large as the screen lets it be; without a window manager it is given the
        // screen's free area itself.
        Vhm->showMaximized();
        Settle(150);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (Vhm->frameGeometry().width() < screen.width() * 9 / 10)
            Vhm->setGeometry(screen);
        Activate();
    }
    // The main window active again after a dialog, as a window manager makes it (the
    // offscreen platform leaves no window active).
    static void Activate()
    {
        Vhm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Vhm));
        Settle(50);
    }
    void TearDown() override
    {
        TVhm::SelectModel = nullptr;
        if (Vhm)
            Vhm->Modified = false;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
        TVhm::SystemLangId = &LangId::SystemDefault;
    }

    // File > New through the new-project dialog with its first choices: a KIV-31S panel.
    static void NewProject()
    {
        NewFromMenu();
        ASSERT_EQ(Vhm->PgFormList.size(), 1);
        ASSERT_TRUE(WaitUntil([] { return Vhm->ObjInspectorWindow() && Vhm->ObjInspectorWindow()->isVisible(); }));
        UiSeams::SetExecHook(nullptr);
        Activate();
    }
    static TDlgProp* Inspector() { return qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow()); }

    // A click, its window made active first as a window manager does.
    static void Click(QWidget* w, QPoint p)
    {
        if (QApplication::activeWindow() != w->window()) {
            w->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        }
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        Settle();
    }
    // A key as the keyboard gives it: shortcuts first, then the focus widget, and on to
    // its parents while none takes it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        if (qEnvironmentVariableIsSet("AT_DEBUG"))
            qWarning("key %d to %s (%s) active %s", int(key), focus ? focus->metaObject()->className() : "-",
                     focus ? qPrintable(focus->objectName()) : "-",
                     QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(Vhm), key, mods);
        Settle(30);
    }
    // The tool's object placed at p on page (its window made active by the click), then
    // chosen by a click on it.
    static TKivObj* Place(THmPage* page, QAction* tool, QPoint p)
    {
        QWidget* canvas = page->Canvas();
        Click(canvas, QPoint(canvas->width() - 3, canvas->height() - 3));  // the window first
        tool->trigger();
        const int before = page->ObjCount();
        Click(page->Canvas(), p);
        if (page->ObjCount() != before + 1)
            return nullptr;
        TKivObj* o = page->ObjList->back().get();
        Click(page->Canvas(), QPoint(o->Left + 2, o->Top + 2));
        return o;
    }
    // One object of each tool placed left to right, a new row where room is left no more.
    static std::vector<TKivObj*> PlaceInRows(THmPage* page, std::initializer_list<QAction*> tools, int room)
    {
        std::vector<TKivObj*> objs;
        QPoint at(1, 1);
        int rowBottom = 0;
        for (QAction* tool : tools) {
            if (at.x() + room > page->Canvas()->width())
                at = QPoint(1, rowBottom + 1);
            TKivObj* o = Place(page, tool, at);
            if (!o) {
                ADD_FAILURE() << tool->objectName().toStdString();
                return {};
            }
            objs.push_back(o);
            at.rx() = o->Left + o->Width + 1;
            rowBottom = std::max(rowBottom, o->Top + o->Height);
        }
        return objs;
    }
    static TObjSig Objects()
    {
        TObjSig sig;
        for (THmPage* page : Vhm->PgFormList)
            if (page->ObjList)
                for (const auto& o : *page->ObjList)
                    sig.emplace_back(int(o->ObjType), o->Left, o->Top, o->Width, o->Height);
        return sig;
    }
    static int RowOf(const QByteArray& name)
    {
        const auto& rows = Inspector()->Grid().VisItems;
        for (size_t i = 0; i < rows.size(); ++i)
            if (RowName(*rows[i]) == name)
                return int(i);
        return -1;
    }
    // A click on the name or the value of the inspector row.
    static void ClickRow(int row, int col)
    {
        TDlgProp* d = Inspector();
        const QRect cell = d->Grid().CellRect(col, row);
        Click(d->View(), cell.topLeft() + QPoint(6, cell.height() / 2));
    }
    // Typed into the inspector row and committed with Enter, as the user does.
    static void EditRow(const QByteArray& name, const QString& text)
    {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name.constData();
        ClickRow(row, 1);
        QLineEdit* edit = Inspector()->EdtTxt();
        ASSERT_FALSE(edit->isHidden()) << name.constData();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        Press(Qt::Key_Return);
        Settle(100);
    }
    int Count(int msg) const { return int(Boxes.count(MsgText(msg))); }

    QStringList Boxes;
};

// ---- Keys in the tool windows ------------------------------------------------------------

TEST_F(EditingAsExpected, KeysInToolWindowsActThereOrNowhereAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* text = Place(page, Vhm->TbStTxt, QPoint(40, 30));
    ASSERT_TRUE(text);
    ASSERT_EQ(Inspector()->ShownObj, text);
    Vhm->ShowMsgWindow({QStringLiteral("A finding")});
    Settle(100);
    ASSERT_TRUE(FrmMsgShow && FrmMsgShow->isVisible());
    const TObjSig before = Objects();

    struct TPlace {
        const char* Name;
        std::function<void()> Focus;
    };
    const std::vector<TPlace> places = {
        {"inspector row name",
         [] {
             // The object chosen again: the inspector shows its rows.
             THmPage* p = Vhm->PgFormList[0];
             TKivObj* o = p->ObjList->front().get();
             Click(p->Canvas(), QPoint(o->Left + 2, o->Top + 2));
             ClickRow(RowOf("Y"), 0);
         }},
        {"page tree",
         [] {
             QTreeWidget* tree = FrameTreeView->TreeViewPage;
             Click(tree->viewport(), tree->visualItemRect(FrameTreeView->PagesRoot()).center());
         }},
        {"message window", [] { Click(FrmMsgShow->MemoMsg->viewport(), QPoint(5, 5)); }},
    };
    const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right,
                            Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,      Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Escape};
    for (const TPlace& place : places)
        for (Qt::Key key : keys) {
            const std::unique_ptr<char[]> name(QTest::toString(key));
            SCOPED_TRACE(std::string(place.Name) + ", key " + name.get());
            place.Focus();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            EXPECT_FALSE(Vhm->MdiArea->isAncestorOf(focus));
            Press(key);
            // The page in edit again (a key in the tree may have chosen the start-up screen).
            Click(page->Canvas(), QPoint(page->Canvas()->width() - 3, page->Canvas()->height() - 3));
            EXPECT_EQ(Objects(), before);
            EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
            Boxes.clear();
        }

    // Up and Down move between the inspector's rows. (The page was put away and read
    // again while the tree chose the start-up screen: its object is a new one.)
    ASSERT_EQ(page->ObjCount(), 1);
    text = page->ObjList->front().get();
    Click(page->Canvas(), QPoint(text->Left + 2, text->Top + 2));
    const int y = RowOf("Y");
    ClickRow(y, 0);
    Press(Qt::Key_Down);
    EXPECT_EQ(Inspector()->Grid().Row, y + 1);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(Inspector()->Grid().Row, y - 1);
    EXPECT_EQ(Objects(), before);
    // The page itself still takes them.
    Click(page->Canvas(), QPoint(text->Left + 2, text->Top + 2));
    const int left = text->Left;
    Press(Qt::Key_Right);
    EXPECT_GT(text->Left, left);
}

// ---- Boxes ---------------------------------------------------------------------------------

// However a box, a dialog, a file or a font dialog is answered, the keys are back in the page once it goes and
// the main window is active. One asked right after an answer, before the window has the
// activation back, has the keys while it is up, and the page has them after it.
TEST_F(EditingAsExpected, EveryAnswerToABoxGivesTheKeysBackAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* text = Place(page, Vhm->TbStTxt, QPoint(40, 30));
    ASSERT_TRUE(text);
    QWidget* canvas = page->Canvas();
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    UiSeams::SetMsgBoxHook(nullptr);

    using TAnswer = std::function<void(QDialog&)>;
    struct TModal {
        std::function<void()> Ask;
        TAnswer Answer;
    };
    const auto box = [](TAnswer answer) -> TModal {
        return {[] { UiSeams::MessageBox(QStringLiteral("A question"), QMessageBox::Ok | QMessageBox::Cancel); },
                std::move(answer)};
    };
    const auto fileDialog = [](TAnswer answer) -> TModal {
        return {[] { UiSeams::GetOpenFileName(Vhm, QStringLiteral("Open"), QDir::tempPath(), QString(), QString()); },
                std::move(answer)};
    };
    const auto dialog = [](TAnswer answer) -> TModal {
        return {[] {
                    QDialog dlg(Vhm);
                    UiSeams::ExecDialog(dlg);
                },
                std::move(answer)};
    };
    const auto fontDialog = [](TAnswer answer) -> TModal {
        return {[] { UiSeams::GetFont(Vhm, QApplication::font()); }, std::move(answer)};
    };
    const auto key = [](Qt::Key k) -> TAnswer {
        return [k](QDialog& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, k); };
    };
    const TAnswer clickOk = [](QDialog& d) {
        QTest::mouseClick(static_cast<QMessageBox&>(d).button(QMessageBox::Ok), Qt::LeftButton);
    };
    const TAnswer closeWindow = [](QDialog& d) { d.windowHandle()->close(); };
    struct TRoute {
        const char* Name;
        std::vector<TModal> Modals;  // asked one right after the other
    };
    const TRoute routes[] = {
        {"Enter", {box(key(Qt::Key_Return))}},
        {"Escape", {box(key(Qt::Key_Escape))}},
        {"a click on its button", {box(clickOk)}},
        {"its window closed", {box(closeWindow)}},
        {"a question right after an answer", {box(key(Qt::Key_Return)), box(key(Qt::Key_Escape))}},
        {"a file dialog cancelled", {fileDialog(key(Qt::Key_Escape))}},
        {"a file dialog right after an answer", {box(key(Qt::Key_Return)), fileDialog(closeWindow)}},
        {"a dialog cancelled", {dialog(key(Qt::Key_Escape))}},
        {"a dialog right after an answer", {box(key(Qt::Key_Return)), dialog(key(Qt::Key_Escape))}},
        {"a font dialog cancelled", {fontDialog(key(Qt::Key_Escape))}},
    };
    for (int round = 0; round < 2; ++round)
        for (const TRoute& route : routes) {
            SCOPED_TRACE(std::string(route.Name) + (round ? ", again" : ""));
            for (const TModal& modal : route.Modals) {
                bool hadKeys = false;
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    ASSERT_TRUE(dialog);
                    hadKeys = WaitUntil([dialog] { return QApplication::activeWindow() == dialog; }, 3000);
                    modal.Answer(*dialog);
                });
                modal.Ask();
                EXPECT_TRUE(hadKeys);
            }
            EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Vhm && QApplication::focusWidget() == canvas; }, 3000))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
            // The next key moves the page's object.
            const int left = text->Left;
            Press(Qt::Key_Right);
            EXPECT_GT(text->Left, left);
        }
}

// ---- Inspector edits with several windows open -----------------------------------------

struct TWindows {
    const char* Name;
    int Pages;        // normal page windows open
    bool StartScreen; // the object lies on the start-up screen
};

class InspectorEditsAsExpected : public EditingAsExpected, public ::testing::WithParamInterface<TWindows> {};

TEST_P(InspectorEditsAsExpected, TheEditedWindowStaysActiveWithItsObjectAsExpected)
{
    const TWindows c = GetParam();
    NewProject();
    while (Vhm->PgFormList.size() < c.Pages) {
        Vhm->MmAddPg->trigger();
        Settle();
    }
    ASSERT_EQ(Vhm->PgFormList.size(), c.Pages);
    QList<THmPage*> targets;
    if (c.StartScreen) {
        QTreeWidget* tree = FrameTreeView->TreeViewPage;
        Click(tree->viewport(), tree->visualItemRect(FrameTreeView->StartRoot()).center());
        Settle(100);
        ASSERT_TRUE(FirstPage);
        targets << FirstPage;
    } else {
        targets = Vhm->PgFormList;
    }
    for (THmPage* page : targets) {
        SCOPED_TRACE(page->windowTitle().toStdString());
        TKivObj* text = Place(page, Vhm->TbStTxt, QPoint(16, 16));
        ASSERT_TRUE(text);
        ASSERT_EQ(Inspector()->ShownObj, text);
        struct TEdit {
            QByteArray Row;
            QString Value;
        };
        for (const TEdit& e : {TEdit{"Text", QStringLiteral("HELLO")}, TEdit{"X", QStringLiteral("30")},
                               TEdit{"Y", QStringLiteral("20")}}) {
            SCOPED_TRACE(e.Row.constData());
            EditRow(e.Row, e.Value);
            EXPECT_EQ(Vhm->MdiArea->activeSubWindow(), page);
            EXPECT_EQ(page->CurObj, text);
            EXPECT_EQ(page->SelList, std::vector<TKivObj*>{text});
            EXPECT_TRUE(text->Selected);
            EXPECT_EQ(Inspector()->ShownObj, text);
            EXPECT_FALSE(Inspector()->Grid().VisItems.empty());
        }
        EXPECT_EQ(text->Left / (text->DotWidth * int(text->ObjSize)), 30);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, InspectorEditsAsExpected,
                         ::testing::Values(TWindows{"TwoPages", 2, false}, TWindows{"ThreePages", 3, false},
                                           TWindows{"StartScreenAndPage", 1, true},
                                           TWindows{"StartScreenAndTwoPages", 2, true}),
                         [](const ::testing::TestParamInfo<TWindows>& i) { return i.param.Name; });

// ---- The object limit --------------------------------------------------------------------

TEST_F(EditingAsExpected, MultipleCopyUndoAndTheObjectLimitAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* text = Place(page, Vhm->TbStTxt, QPoint(8, 8));
    ASSERT_TRUE(text);
    const int limit = page->ProjectEnv().ObjNumber();
    ASSERT_GT(limit, 2);
    auto multiCopy = [&] {
        UiSeams::SetExecHook([](QDialog& d) {
            auto* dlg = qobject_cast<TFrmMultiCopy*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            dlg->UD_DirH->SetPosition(12);
            dlg->UD_DirV->SetPosition(9);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
            return d.result();
        });
        Vhm->MmMultiCopy->trigger();
        Settle();
        UiSeams::SetExecHook(nullptr);
        Activate();
    };
    auto undoSteps = [&] { return page->UndoList.size(); };

    // To the limit: one message, one undo step.
    size_t steps = undoSteps();
    multiCopy();
    EXPECT_EQ(page->ItemCount(), limit);
    EXPECT_EQ(Count(379), 1) << Boxes.join('\n').toStdString();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_FALSE(Vhm->TbStTxt->isEnabled());

    // Undo gives back what the limit took: the tools, paste and the message.
    Click(page->Canvas(), QPoint(text->Left + 2, text->Top + 2));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page->ObjCount(), 1);
    EXPECT_TRUE(Vhm->TbStTxt->isEnabled());
    EXPECT_EQ(page->PasteForbidden, 0);
    // Redo takes it again, without a second message.
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(page->ItemCount(), limit);
    EXPECT_FALSE(Vhm->TbStTxt->isEnabled());
    EXPECT_EQ(Count(379), 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(page->ObjCount(), 1);

    // Again: copies made, one more message, one more step.
    Boxes.clear();
    TKivObj* source = page->ObjList->front().get();
    Click(page->Canvas(), QPoint(source->Left + 2, source->Top + 2));
    steps = undoSteps();
    multiCopy();
    EXPECT_EQ(page->ItemCount(), limit);
    EXPECT_EQ(Count(379), 1) << Boxes.join('\n').toStdString();
    EXPECT_EQ(undoSteps(), steps + 1);

    // At the limit nothing is added, and no step: once the message.
    Boxes.clear();
    const TObjSig full = Objects();
    steps = undoSteps();
    multiCopy();
    EXPECT_EQ(Objects(), full);
    EXPECT_EQ(Count(379), 1) << Boxes.join('\n').toStdString();
    EXPECT_EQ(undoSteps(), steps);
    // A paste there adds nothing either.
    page->Canvas()->setFocus();
    Press(Qt::Key_V, Qt::ControlModifier);
    page->PopPasteClick(page);
    EXPECT_EQ(Objects(), full);
    EXPECT_EQ(undoSteps(), steps);
}

// ---- Tool-bar keys -----------------------------------------------------------------------

TEST_F(EditingAsExpected, ToolBarKeysToggleEveryTimeAsExpected)
{
    NewProject();
    const std::vector<std::tuple<Qt::Key, QToolBar*, QAction*>> rows = {
        {Qt::Key_F1, Vhm->EditToolBar, Vhm->StandTbarSet}, {Qt::Key_F2, Vhm->ObjToolBar, Vhm->ObjTBarSet},
        {Qt::Key_F3, Vhm->GeomToolBar, Vhm->GeomTBarSet},  {Qt::Key_F4, Vhm->PosTooBar, Vhm->PosTBarSet},
        {Qt::Key_F5, Vhm->PostSetToolBar, Vhm->PostTBarSet}};
    THmPage* page = Vhm->PgFormList[0];
    Click(page->Canvas(), QPoint(100, 60));
    for (const auto& [key, bar, mark] : rows) {
        SCOPED_TRACE(bar->objectName().toStdString());
        ASSERT_TRUE(bar->isVisible());
        for (bool shown : {false, true, false, true}) {
            Press(key, Qt::ControlModifier);
            EXPECT_EQ(bar->isVisible(), shown);
            EXPECT_EQ(mark->isChecked(), shown);
        }
    }
}

// ---- Remembered folders ------------------------------------------------------------------

TEST_F(EditingAsExpected, EveryFileDialogStartsInItsKindsFolderAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* pic = Place(page, Vhm->TbStBmp, QPoint(20, 20));
    ASSERT_TRUE(pic);
    QTemporaryDir dir;
    QImage img(8, 8, QImage::Format_Mono);
    img.fill(0);
    QString asked;  // the folder the last dialog started in
    QString answer;
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        asked = QFileInfo(c.Dir).isDir() ? QDir(c.Dir).absolutePath() : QFileInfo(c.Dir).absolutePath();
        return answer;
    });
    // Each row: a command that opens a dialog of one kind.
    struct TKind {
        const char* Name;
        const char* File;
        std::function<void()> Open;
    };
    const std::vector<TKind> kinds = {
        {"page picture", "page.bmp", [] { Vhm->MmImageToFile->trigger(); }},
        {"page as text", "page.txt", [] { Vhm->MmPage1SaveClick(Vhm->MmPage1Save); }},
        {"picture of the tool bar", "pic.bmp",
         [page, pic] {
             Click(page->Canvas(), QPoint(pic->Left + 2, pic->Top + 2));
             Vhm->TbBmpReadClick(Vhm->TbBmpRead);
         }},
        {"picture of the inspector", "pic.bmp",
         [page, pic] {
             Click(page->Canvas(), QPoint(pic->Left + 2, pic->Top + 2));
             int row = -1;
             const auto& rows = Inspector()->Grid().VisItems;
             for (size_t i = 0; i < rows.size(); ++i)
                 if (rows[i]->PropType == TPropBase::pkBmpDlg)
                     row = int(i);
             ASSERT_GE(row, 0);
             const QRect cell = Inspector()->Grid().CellRect(1, row);
             Click(Inspector()->View(), QPoint(cell.right() - 4, cell.center().y()));
         }},
        {"language file", "texts.lan", [] { TLangFile::WriteLanFile(Vhm, 2); }},
    };
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.Name);
        const QString folder = dir.filePath(QString::fromLatin1(k.Name).replace(' ', '_'));
        ASSERT_TRUE(QDir().mkpath(folder));
        answer = QDir(folder).filePath(QLatin1String(k.File));
        if (answer.endsWith(QLatin1String(".bmp"))) {
            ASSERT_TRUE(img.save(answer, "BMP"));
        }
        k.Open();
        ASSERT_FALSE(asked.isEmpty());
        asked.clear();
        answer.clear();  // the second time cancelled
        k.Open();
        EXPECT_EQ(asked, folder);
    }
    // The picture dialogs share one folder.
    answer.clear();
    kinds[2].Open();
    EXPECT_EQ(asked, dir.filePath(QStringLiteral("picture_of_the_inspector")));
}

// ---- Command states ------------------------------------------------------------------------

TEST_F(EditingAsExpected, CommandsFollowThePageWindowsAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* display = Place(page, Vhm->TbVal, QPoint(20, 20));
    ASSERT_TRUE(display);
    EXPECT_NE(Vhm->TbFont_Box->currentIndex(), -1);
    for (QAction* act : {Vhm->MmEle, Vhm->MmPageSet, Vhm->MmPgImageCopy})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();

    // The last page window closed: what acts on one waits for one.
    page->close();
    Settle();
    ASSERT_TRUE(Vhm->PgFormList.isEmpty());
    ASSERT_FALSE(Vhm->PgDataList.empty());
    // The page macro with its menu, the page settings.
    for (QAction* act : {Vhm->MmEle, Vhm->MmPageSet, Vhm->MmCopyAll, Vhm->MmPgImageCopy, Vhm->MmMultiCopy,
                         Vhm->MmUndo, Vhm->MmSelAll})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_EQ(Vhm->TbFont_Box->currentIndex(), -1);

    // A page opened again brings them back, Select All (and so its Ctrl+A) with its objects.
    Vhm->CreatePageForm(0);
    Settle();
    ASSERT_GT(Vhm->PgFormList[0]->ObjCount(), 0);
    for (QAction* act : {Vhm->MmEle, Vhm->MmPageSet, Vhm->MmPgImageCopy, Vhm->MmCopyAll, Vhm->MmSelAll})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();

    // The project closed: the font box shows nothing.
    THmPage* again = Vhm->PgFormList[0];
    TKivObj* o = again->ObjList->front().get();
    Click(again->Canvas(), QPoint(o->Left + 2, o->Top + 2));
    ASSERT_NE(Vhm->TbFont_Box->currentIndex(), -1);
    Vhm->MmClosePrj->trigger();
    Settle();
    ASSERT_TRUE(Vhm->PgDataList.empty());
    EXPECT_EQ(Vhm->TbFont_Box->currentIndex(), -1);
    EXPECT_TRUE(Vhm->TbFont_Box->currentText().isEmpty());
}

// ---- Window sizes -------------------------------------------------------------------------

// A project named on the command line (as the model conversion starts the editor on the
// converted project) opens before the window system gives the main window its size: the
// page window takes its whole page once the area has room, and the area's room again when
// it shrinks, as after File > Open.
TEST_F(EditingAsExpected, PageWindowFitsAfterACommandLineOpenAsExpected)
{
    NewProject();
    QTemporaryDir dir;
    ASSERT_TRUE(Vhm->BuildImage());
    ASSERT_TRUE(Vhm->SavePrjFile(dir.filePath(QStringLiteral("Small"))));
    Vhm->Modified = false;
    Vhm->HasFileName = true;
    Vhm->close();
    FreeAutoForms();
    QFile kve(AppFolders::UserFile(QStringLiteral("Kve.ini")));
    ASSERT_TRUE(kve.open(QIODevice::WriteOnly));
    kve.write("[Version]=150\r\n[WindowState]=0\r\n[Width]=480\r\n[Height]=420\r\n[Path]=\r\n[Files]=0\r\n");
    kve.close();

    StartUp(dir.filePath(QStringLiteral("Small.kve")), 0);
    ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible() && !Vhm->PgFormList.isEmpty(); }));
    Settle(200);
    THmPage* page = Vhm->PgFormList[0];
    QScrollArea* scroller = page->Scroller();
    const QSize canvas = page->Canvas()->size();
    ASSERT_GT(canvas.width(), Vhm->MdiArea->viewport()->width());  // cut at first
    const QSize cut = page->size();

    // The window system's size, as when it maximises the window it has shown.
    Vhm->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Settle(200);
    ASSERT_GE(Vhm->MdiArea->viewport()->width(), canvas.width() + 20);
    EXPECT_GT(page->width(), cut.width());
    EXPECT_EQ(scroller->viewport()->size(), canvas);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    // Smaller again: the area's room, with a scroll bar, inside the area.
    Vhm->resize(480, 420);
    Settle(200);
    EXPECT_TRUE(Vhm->MdiArea->viewport()->rect().contains(page->geometry()));
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());

    // A window the user sized keeps the size given.
    Vhm->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Settle(200);
    page->resize(200, 150);
    Settle();
    Vhm->resize(700, 600);
    Settle(200);
    EXPECT_EQ(page->size(), QSize(200, 150));
}

// ---- The text tool bar ----------------------------------------------------------------------

// A click on another object of the same kind: each tool that keeps its state is left as it
// is, rather than going off and on again (each change redraws the tool bar and lays it and
// the main window out again): the text mode, the line chooser, the state box's entries.
TEST_F(EditingAsExpected, RepaintsOnlyChangedToolsAtAClickOnAnotherObject)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* text1 = Place(page, Vhm->TbStTxt, QPoint(8, 8));
    TKivObj* text2 = Place(page, Vhm->TbStTxt, QPoint(8, 120));
    TKivObj* lamp1 = Place(page, Vhm->TbLighter, QPoint(260, 8));
    TKivObj* lamp2 = Place(page, Vhm->TbLighter, QPoint(260, 120));
    ASSERT_TRUE(text1 && text2 && lamp1 && lamp2);
    struct TCounts : QObject {
        int Layouts = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Layouts += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } bar, main;
    int modes = 0, entries = 0;
    QObject::connect(Vhm->TbText, &QAction::changed, [&] { ++modes; });
    QObject::connect(Vhm->TbState_Box->model(), &QAbstractItemModel::rowsInserted, [&] { ++entries; });
    QObject::connect(Vhm->TbState_Box->model(), &QAbstractItemModel::rowsRemoved, [&] { ++entries; });
    auto choose = [&](const TKivObj* o) { Click(page->Canvas(), QPoint(o->Left + 2, o->Top + 2)); };
    choose(text1);
    ASSERT_EQ(page->CurObj, text1);
    ASSERT_TRUE(Vhm->TbText->isChecked());
    ASSERT_TRUE(Vhm->TbMemo_UD->isVisible());
    Vhm->PosTooBar->installEventFilter(&bar);
    Vhm->installEventFilter(&main);
    modes = 0;
    choose(text2);
    EXPECT_EQ(page->CurObj, text2);
    EXPECT_TRUE(Vhm->TbText->isChecked());
    EXPECT_TRUE(Vhm->TbMemo_UD->isVisible());
    EXPECT_EQ(modes, 0);
    EXPECT_EQ(bar.Layouts, 0);
    EXPECT_EQ(main.Layouts, 0);

    choose(lamp1);
    ASSERT_EQ(page->CurObj, lamp1);
    ASSERT_TRUE(Vhm->TbState_Box->isEnabled());
    const int states = Vhm->TbState_Box->count();
    ASSERT_GT(states, 0);
    entries = 0;
    main.Layouts = 0;
    choose(lamp2);
    EXPECT_EQ(page->CurObj, lamp2);
    EXPECT_EQ(Vhm->TbState_Box->count(), states);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(main.Layouts, 0);
    Vhm->PosTooBar->removeEventFilter(&bar);
    Vhm->removeEventFilter(&main);
}

// A click on an object of one kind after another kind shows what a click on it after none
// shows: the text box, the state, font and text tools, every command (on, checked, shown,
// its words), the status bar, the inspector's rows and columns, and the pixels of the tool
// bars and the inspector on the screen. A box's list, once
// opened, takes the box's state.
TEST_F(EditingAsExpected, EveryKindAfterEveryOtherShowsAsAfterNoneAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    QWidget* canvas = page->Canvas();
    // The round meter, the largest, at the left; the others side by side in rows beside
    // it, each placed where the last one ends.
    const QList<QAction*> tools = {Vhm->TbCirMeter, Vhm->TbStTxt, Vhm->TbMsg,      Vhm->TbBtn,
                                   Vhm->TbLighter,  Vhm->TbVal,   Vhm->TbInputVal, Vhm->TbActBmp};
    std::vector<TKivObj*> objs;
    QPoint at(1, 1);
    const int left = 208;
    int rowBottom = 0;
    for (QAction* tool : tools) {
        SCOPED_TRACE(tool->objectName().toStdString());
        if (at.x() + 192 > canvas->width())
            at = QPoint(left, rowBottom + 1);
        TKivObj* o = Place(page, tool, at);
        ASSERT_TRUE(o);
        objs.push_back(o);
        at.rx() = std::max(o->Left + o->Width + 1, left);
        if (tool != Vhm->TbCirMeter)
            rowBottom = std::max(rowBottom, o->Top + o->Height);
    }
    const QPoint none(canvas->width() - 3, canvas->height() - 3);
    auto choose = [&](const TKivObj* o) {
        Click(canvas, QPoint(o->Left + 2, o->Top + 2));
        ASSERT_EQ(page->CurObj, o);
        ASSERT_EQ(page->SelList.size(), 1u);
    };
    auto on = [](const QWidget* w) { return QStringLiteral("%1:%2").arg(w->isEnabled()).arg(w->isVisible()); };
    // What the user sees of the tools and the inspector, by name, and their pixels.
    auto shown = [&] {
        QStringList seen;
        seen << "memo " + Vhm->TbMemo->toPlainText() + " " + on(Vhm->TbMemo)
             << "memo label " + Vhm->TbMemo_Lab->text() + " " + on(Vhm->TbMemo_Lab)
             << QStringLiteral("line %1 ").arg(Vhm->TbMemo_UD->value()) + on(Vhm->TbMemo_UD)
             << "state " + on(Vhm->TbState_Lab) + on(Vhm->TbState_UD) + on(Vhm->TbState_Box)
                    + QStringLiteral(" %1 of %2").arg(Vhm->TbState_Box->currentIndex()).arg(Vhm->TbState_Box->count())
             << "font " + on(Vhm->TbFont_Lab) + on(Vhm->TbFont_Box) + " " + Vhm->TbFont_Box->currentText();
        // Every command of the window and the page window, wherever it shows.
        for (QObject* owner : std::initializer_list<QObject*>{Vhm, page})
            for (QAction* act : owner->findChildren<QAction*>())
                seen << QStringLiteral("%1 %2 %3:%4:%5")
                            .arg(act->objectName(), act->text())
                            .arg(act->isEnabled())
                            .arg(act->isChecked())
                            .arg(act->isVisible());
        for (QLabel* panel : Vhm->VhmStaBar->findChildren<QLabel*>())
            seen << panel->objectName() + " " + panel->text();
        TDlgProp* d = Inspector();
        seen << QStringLiteral("bar %1 to %2").arg(on(d->View()->Bar())).arg(d->View()->Bar()->maximum());
        for (const TPropBase* row : d->Grid().VisItems)
            seen << QString::fromLatin1(RowName(*row)) + " = " + row->GetText();
        Settle(10);
        // As painted on the screen, not as painted afresh.
        const QPixmap screen = Vhm->screen()->grabWindow(Vhm->winId());
        for (QToolBar* bar : Vhm->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            if (!bar->isVisible())
                continue;
            const QImage pixels = screen.copy(QRect(bar->mapTo(Vhm, QPoint()), bar->size())).toImage();
            seen << bar->objectName() + " "
                        + QString::number(qHashBits(pixels.constBits(), size_t(pixels.sizeInBytes())), 16);
        }
        // And it is what the window painted afresh there shows: no control kept a look from
        // before, nor was a change left out (the tool bars' controls and the status panels
        // are painted apart from the window).
        QList<QWidget*> fresh = {Vhm->VhmStaBar, Vhm->PosTooBar, Vhm->EditToolBar};
        for (QWidget* control : std::initializer_list<QWidget*>{Vhm->TbState_Lab, Vhm->TbFont_Lab, Vhm->TbMemo_Lab})
            if (QWidget* bar = control->parentWidget()->parentWidget(); !fresh.contains(bar))
                fresh << bar;
        for (QWidget* w : fresh) {
            const QRect place(w->mapTo(Vhm, QPoint()), w->size());
            Vhm->repaint(place);
            const QImage afresh = Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage();
            EXPECT_TRUE(screen.copy(place).toImage() == afresh) << w->objectName().toStdString();
        }
        return seen;
    };
    // The inspector's columns keep the widths an earlier object gave them while its rows
    // fit: they are those the rows now shown are fitted to, and painted so on the screen.
    auto inspectorAsFitted = [&] {
        TDlgProp* d = Inspector();
        const std::pair columns(d->Grid().ColWidths[0], d->Grid().ColWidths[1]);
        d->FormResize();
        EXPECT_EQ(std::pair(d->Grid().ColWidths[0], d->Grid().ColWidths[1]), columns);
        Settle(10);
        QWidget* view = d->View();
        const QPoint at = view->mapTo(Vhm, QPoint());
        const QImage painted = Vhm->screen()
                                   ->grabWindow(Vhm->winId(), at.x(), at.y(), view->width(), view->height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(painted == view->grab().toImage().convertToFormat(QImage::Format_RGB32));
    };
    std::vector<QStringList> afterNone;
    for (const TKivObj* o : objs) {
        Click(canvas, none);
        choose(o);
        afterNone.push_back(shown());
        inspectorAsFitted();
        // Each box's list opens as the box is: on, or not at all.
        for (QComboBox* box : {Vhm->TbState_Box, Vhm->TbFont_Box}) {
            if (!box->isEnabled() || box->count() == 0)
                continue;
            box->showPopup();
            Settle();
            EXPECT_TRUE(box->view()->isVisible()) << box->objectName().toStdString();
            EXPECT_TRUE(box->view()->isEnabled()) << box->objectName().toStdString();
            box->hidePopup();
            Settle();
            EXPECT_FALSE(box->view()->isVisible()) << box->objectName().toStdString();
        }
    }
    for (size_t a = 0; a < objs.size(); ++a)
        for (size_t b = 0; b < objs.size(); ++b) {
            if (a == b)
                continue;
            SCOPED_TRACE(QStringLiteral("kind %1, then kind %2").arg(objs[a]->ObjType).arg(objs[b]->ObjType).toStdString());
            choose(objs[a]);
            choose(objs[b]);
            EXPECT_EQ(shown().join('\n').toStdString(), afterNone[b].join('\n').toStdString());
            inspectorAsFitted();
        }

    // An inspector edit after them lands in the object chosen last, and in it alone.
    choose(objs[0]);
    choose(objs[2]);
    const int x = objs[2]->Left;
    std::vector<int> others;
    for (const TKivObj* o : objs)
        others.push_back(o->Left);
    EditRow("X", QString::number(x + 8));
    EXPECT_NE(objs[2]->Left, x);
    others[2] = objs[2]->Left;
    for (size_t i = 0; i < objs.size(); ++i)
        EXPECT_EQ(objs[i]->Left, others[i]) << i;
}

// A control of the text group shown just before the commands are set again shows as
// painted afresh: the paint it asked for as it showed is not dropped with those the
// refresh holds back.
TEST_F(EditingAsExpected, AControlShownBeforeARefreshIsPaintedAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    TKivObj* text = Place(page, Vhm->TbStTxt, QPoint(8, 8));
    ASSERT_TRUE(text);
    Click(page->Canvas(), QPoint(text->Left + 2, text->Top + 2));
    ASSERT_EQ(page->CurObj, text);
    ASSERT_TRUE(Vhm->TbMemo_UD->isVisible());
    QToolBar* bar = qobject_cast<QToolBar*>(Vhm->TbMemo_UD->parentWidget()->parentWidget());
    ASSERT_TRUE(bar);
    const QRect place(bar->mapTo(Vhm, QPoint()), bar->size());
    auto onScreen = [&] { return Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage(); };
    Vhm->TbMemo_UD->hide();
    Settle(10);
    Vhm->TbMemo_UD->show();
    Vhm->EditMenuRefresh(*page);
    Settle(10);
    const QImage shown = onScreen();
    Vhm->repaint(place);
    EXPECT_TRUE(shown == onScreen());
}

// A click that changes only the text the text box shows paints the box's page again, not
// the box's frame, its group and the tool bar under them; one that turns the box and its
// label on or off paints the group again under the label, the frame not (the style here
// draws it alike on and off). Either way the tool bar on the screen shows what it shows
// painted afresh. Routes: between two texts, to the same text, to a text of another
// kind, to an object without text and back.
TEST_F(EditingAsExpected, TextBoxGroupPaintedAgainOnlyWhereItChangedAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    QWidget* canvas = page->Canvas();
    const std::vector<TKivObj*> objs =
        PlaceInRows(page, {Vhm->TbStTxt, Vhm->TbStTxt, Vhm->TbStTxt, Vhm->TbMsg, Vhm->TbCirMeter}, 192);
    ASSERT_EQ(objs.size(), 5u);
    auto line = [](const QString& s) { return TnvLine{qint32(s.size()), s, {}}; };
    const QString pump = QStringLiteral("Pump 1"), valve = QStringLiteral("Valve 2");
    auto* st1 = dynamic_cast<TStTxt*>(objs[0]);
    auto* st2 = dynamic_cast<TStTxt*>(objs[1]);
    auto* same = dynamic_cast<TStTxt*>(objs[2]);
    auto* msg = dynamic_cast<TMsgTxt*>(objs[3]);
    ASSERT_TRUE(st1 && st2 && same && msg);
    st1->Lines = {line(pump)};
    st2->Lines = {line(valve)};
    same->Lines = {line(pump)};
    msg->StateTxts = {line(QStringLiteral("Motor on")), line(QStringLiteral("Motor off"))};
    TKivObj* meter = objs[4];

    QPlainTextEdit* memo = Vhm->TbMemo;
    QWidget* group = memo->parentWidget();
    auto* bar = qobject_cast<QToolBar*>(group->parentWidget());
    ASSERT_TRUE(bar);
    TPaintCount paints;
    const QRect place(bar->mapTo(Vhm, QPoint()), bar->size());
    auto onScreen = [&] { return Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage(); };
    auto choose = [&](const TKivObj* o) {
        Click(canvas, QPoint(o->Left + 2, o->Top + 2));
        ASSERT_EQ(page->CurObj, o);
        Settle(10);
    };
    struct TRoute {
        const char* Name;
        TKivObj *From, *To;
        std::optional<QString> Text;  // what the box shows then; unset: the message's line
        std::optional<bool> Group;    // the group painted again; unset: either
    };
    const TRoute routes[] = {
        {"text to another text", st1, st2, valve, false},
        {"and back", st2, st1, pump, false},
        {"text to the same text", st1, same, pump, false},
        {"text to a message", st1, msg, std::nullopt, std::nullopt},
        {"message to a text", msg, st2, valve, std::nullopt},
        {"text to no text", st1, meter, QString(), true},
        {"no text to a text", meter, st2, valve, true},
    };
    for (const TRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        choose(r.From);
        paints.Seen.clear();
        for (QObject* w : std::initializer_list<QObject*>{memo, group, bar})
            w->installEventFilter(&paints);
        choose(r.To);
        for (QObject* w : std::initializer_list<QObject*>{memo, group, bar})
            w->removeEventFilter(&paints);
        if (r.Text) {
            EXPECT_EQ(memo->toPlainText(), *r.Text);
        }
        EXPECT_EQ(paints.Seen[memo], 0);
        if (r.Group) {
            EXPECT_EQ(paints.Seen[group] > 0, *r.Group);
        }
        const QImage shown = onScreen();
        Vhm->repaint(place);
        EXPECT_TRUE(shown == onScreen());
    }
}

// A click on another object paints again, of the state, font and text groups, only the
// controls that show otherwise: not the state box where its entry shows the same words
// (its list grew or shrank), nor the text box's frame where only the box went on or off
// (its page shows that; the style here draws the frame alike), nor the label where only
// the others of its group changed. Both tool bars on the screen show what they show
// painted afresh.
TEST_F(EditingAsExpected, ToolGroupsPaintOnlyControlsThatShowOtherwiseAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    struct TRoute {
        QAction *From, *To;
        bool Frame, Label, StateBox;  // painted again
    };
    const TRoute routes[] = {
        {Vhm->TbStTxt, Vhm->TbVal, false, false, false},       // the box and the line chooser go
        {Vhm->TbVal, Vhm->TbStTxt, false, false, false},       // and come
        {Vhm->TbStTxt, Vhm->TbCirMeter, false, true, false},   // the box and its label go
        {Vhm->TbBtn, Vhm->TbVal, false, false, true},          // the box goes, the label stays
        {Vhm->TbValRange, Vhm->TbBtn, false, true, false},     // state 0 of more states
        {Vhm->TbBit, Vhm->TbValRange, false, false, false},    // state 0 of fewer states
        {Vhm->TbStTxt, Vhm->TbValRange, false, true, true},    // the states come
    };
    const std::vector<QAction*> tools = {Vhm->TbStTxt,  Vhm->TbVal,      Vhm->TbCirMeter,
                                         Vhm->TbBtn,    Vhm->TbValRange, Vhm->TbBit};
    const std::vector<TKivObj*> objs = PlaceInRows(
        page, {Vhm->TbStTxt, Vhm->TbVal, Vhm->TbCirMeter, Vhm->TbBtn, Vhm->TbValRange, Vhm->TbBit}, 100);
    ASSERT_EQ(objs.size(), tools.size());
    auto choose = [&](QAction* tool) {
        const TKivObj* o = objs[size_t(std::find(tools.begin(), tools.end(), tool) - tools.begin())];
        Click(page->Canvas(), QPoint(o->Left + 2, o->Top + 2));
        ASSERT_EQ(page->CurObj, o);
        Settle(10);
    };
    const std::vector<QWidget*> watched = {Vhm->TbMemo, Vhm->TbMemo_Lab, Vhm->TbState_Box};
    TPaintCount paints;
    for (const TRoute& r : routes) {
        SCOPED_TRACE((r.From->objectName() + " to " + r.To->objectName()).toStdString());
        choose(r.From);
        paints.Seen.clear();
        for (QWidget* w : watched)
            w->installEventFilter(&paints);
        choose(r.To);
        for (QWidget* w : watched)
            w->removeEventFilter(&paints);
        EXPECT_EQ(paints.Seen[Vhm->TbMemo] > 0, r.Frame);
        EXPECT_EQ(paints.Seen[Vhm->TbMemo_Lab] > 0, r.Label);
        EXPECT_EQ(paints.Seen[Vhm->TbState_Box] > 0, r.StateBox);
        for (QToolBar* bar : {Vhm->PosTooBar, Vhm->EditToolBar}) {
            const QRect place(bar->mapTo(Vhm, QPoint()), bar->size());
            const QImage shown = Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage();
            Vhm->repaint(place);
            EXPECT_TRUE(shown == Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage())
                << bar->objectName().toStdString();
        }
    }
}

TEST_F(EditingAsExpected, TextToolBarButtonsKeepTheirPlacesAsExpected)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    QWidget* fontType = Vhm->PosTooBar->widgetForAction(Vhm->TbFontType);
    ASSERT_TRUE(fontType);
    auto places = [&] { return std::pair{fontType->x(), Vhm->TbMemo_UD->mapTo(Vhm->PosTooBar, QPoint()).x()}; };
    // Nothing chosen yet: the places every kind keeps.
    Click(page->Canvas(), QPoint(page->Canvas()->width() - 3, page->Canvas()->height() - 3));
    const std::optional<std::pair<int, int>> first = places();
    for (QAction* tool : {Vhm->TbStTxt, Vhm->TbStBmp, Vhm->TbMsg, Vhm->TbBtn, Vhm->TbLighter, Vhm->TbVal,
                          Vhm->TbInputVal, Vhm->TbBit, Vhm->TbActBmp}) {
        SCOPED_TRACE(tool->objectName().toStdString());
        TKivObj* o = Place(page, tool, QPoint(8, 8));
        ASSERT_TRUE(o);
        Settle(50);
        EXPECT_EQ(places(), *first);
        // Deleted, nothing chosen: still in place.
        Press(Qt::Key_Delete);
        ASSERT_EQ(page->ObjCount(), 0);
        EXPECT_EQ(places(), *first);
    }
}

// The text box after a click on an object shows what its text set afresh shows, whichever
// page the box took (one it kept from before, or its own filled again): the text, the
// cursor, its format and the scroll, nothing to undo, the page's font and the pixels on the
// screen. Routes go from a text to none and back, to and fro between two texts, round more
// texts than the box keeps pages, between a short and a long text, over a text the user
// typed, over a font the box was given, and along a row of objects where most ask for no
// text (there, once round, no page is filled again).
TEST_F(EditingAsExpected, TextBoxAfterEachClickShowsAsItsTextSetAfresh)
{
    NewProject();
    THmPage* page = Vhm->PgFormList[0];
    QWidget* canvas = page->Canvas();
    QPlainTextEdit* memo = Vhm->TbMemo;
    const std::vector<TKivObj*> objs = PlaceInRows(page,
                                                   {Vhm->TbStTxt, Vhm->TbStTxt, Vhm->TbMsg, Vhm->TbInputVal,
                                                    Vhm->TbCirMeter, Vhm->TbStTxt, Vhm->TbStTxt, Vhm->TbStTxt,
                                                    Vhm->TbStTxt, Vhm->TbStTxt},
                                                   100);
    ASSERT_EQ(objs.size(), 10u);
    auto line = [](const QString& s) { return TnvLine{qint32(s.size()), s, {}}; };
    const QString shortText = QStringLiteral("Pump 1");
    const QString longText = QStringLiteral("A line far longer than the text box shows at once, to its very end");
    const QString msgText = QStringLiteral("Motor on");
    auto* st1 = dynamic_cast<TStTxt*>(objs[0]);
    auto* st2 = dynamic_cast<TStTxt*>(objs[1]);
    auto* msg = dynamic_cast<TMsgTxt*>(objs[2]);
    ASSERT_TRUE(st1 && st2 && msg);
    st1->Lines = {line(shortText)};
    st2->Lines = {line(longText)};
    msg->StateTxts = {line(msgText), line(QStringLiteral("Motor off"))};
    TKivObj* input = objs[3];
    TKivObj* meter = objs[4];
    // Five more texts: more than the box keeps pages besides the one it shows.
    std::vector<std::pair<TKivObj*, QString>> round;
    for (size_t i = 5; i < objs.size(); ++i) {
        auto* st = dynamic_cast<TStTxt*>(objs[i]);
        ASSERT_TRUE(st);
        round.push_back({st, QStringLiteral("Valve %1").arg(i)});
        st->Lines = {line(round.back().second)};
    }
    QFont pageFont = memo->document()->defaultFont();

    // The box as the user sees it.
    auto seen = [&] {
        Settle(10);
        const QTextCursor c = memo->textCursor();
        const QTextDocument* doc = memo->document();
        const QRect place(memo->mapTo(Vhm, QPoint()), memo->size());
        const QImage pixels = Vhm->screen()->grabWindow(Vhm->winId()).copy(place).toImage();
        QByteArray format;
        QDataStream out(&format, QIODevice::WriteOnly);
        out << QTextFormat(memo->currentCharFormat());
        return QStringList{memo->toPlainText(),
                           QStringLiteral("cursor %1 %2").arg(c.position()).arg(c.anchor()),
                           QString::fromLatin1(format.toHex()),
                           QStringLiteral("scroll %1 of %2")
                               .arg(memo->horizontalScrollBar()->value())
                               .arg(memo->horizontalScrollBar()->maximum()),
                           QStringLiteral("undo %1 redo %2 modified %3")
                               .arg(doc->isUndoAvailable())
                               .arg(doc->isRedoAvailable())
                               .arg(doc->isModified()),
                           QStringLiteral("blocks %1 on %2").arg(doc->blockCount()).arg(memo->isEnabled()),
                           doc->defaultFont().toString(),
                           QString::number(qHashBits(pixels.constBits(), size_t(pixels.sizeInBytes())), 16)};
    };
    // A click on o: the box shows text, as the same text set afresh shows it.
    auto choose = [&](TKivObj* o, const QString& text) {
        Click(canvas, QPoint(o->Left + 2, o->Top + 2));
        ASSERT_EQ(page->CurObj, o);
        const QStringList now = seen();
        EXPECT_EQ(now.front(), text);
        EXPECT_TRUE(memo->document()->defaultFont() == pageFont);
        {
            const QSignalBlocker block(memo);
            memo->setPlainText(memo->toPlainText());
        }
        EXPECT_EQ(now.join('\n').toStdString(), seen().join('\n').toStdString());
    };
    const std::vector<std::pair<const char*, std::function<void()>>> routes = {
        {"a text, none and back",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 choose(st1, shortText);
                 choose(input, QString());
             }
         }},
        {"to and fro between two texts",
         [&] {
             std::array<QTextDocument*, 2> pages{};
             for (int i = 0; i < 4; ++i) {
                 choose(st1, shortText);
                 // By now each text has its page, shown again as the clicks come back to it.
                 if (i == 3) {
                     EXPECT_EQ(memo->document(), pages[0]);
                 }
                 pages[0] = memo->document();
                 choose(msg, msgText);
                 if (i == 3) {
                     EXPECT_EQ(memo->document(), pages[1]);
                 }
                 pages[1] = memo->document();
             }
             EXPECT_NE(pages[0], pages[1]);
         }},
        {"round more texts than the box keeps pages",
         [&] {
             for (int i = 0; i < 2; ++i)
                 for (const auto& [o, text] : round) {
                     choose(o, text);
                     choose(meter, QString());
                 }
             for (int i = 0; i < 2; ++i)
                 for (const auto& [o, text] : round)
                     choose(o, text);
             choose(round[0].first, round[0].second);
             choose(round[4].first, round[4].second);
             choose(round[0].first, round[0].second);
         }},
        {"a short and a long text, none between",
         [&] {
             choose(st1, shortText);
             choose(st2, longText);
             ASSERT_GT(memo->horizontalScrollBar()->maximum(), 0);  // the box scrolls it
             choose(input, QString());
             choose(st2, longText);
             choose(st1, shortText);
             choose(meter, QString());
             choose(st1, shortText);
             choose(msg, msgText);
             choose(meter, QString());
             choose(msg, msgText);
         }},
        {"over a text the user typed",
         [&] {
             choose(st1, shortText);
             memo->setFocus();
             QTest::keyClicks(memo, QStringLiteral("!"));
             memo->clearFocus();
             Settle(10);
             choose(input, QString());
             choose(st1, "!" + shortText);
             choose(input, QString());
             choose(st1, "!" + shortText);
         }},
        {"over a font the box was given",
         [&] {
             choose(st1, "!" + shortText);
             QFont larger = memo->font();
             larger.setPointSize(larger.pointSize() + 3);
             memo->setFont(larger);
             pageFont = memo->document()->defaultFont();
             ASSERT_TRUE(pageFont == larger);
             choose(input, QString());
             choose(st1, "!" + shortText);
             choose(st2, longText);
             choose(input, QString());
         }},
        {"a few texts along a row of objects of none, both ways",
         [&] {
             // Most objects ask for no text. From the second time round every click shows a
             // page kept with its text: none is filled again. The font set back first drops
             // the pages kept so far, and the texts were not asked lately: they start on the
             // box's present page alone.
             QFont font = memo->font();
             font.setPointSize(font.pointSize() - 3);
             memo->setFont(font);
             pageFont = memo->document()->defaultFont();
             const std::vector<std::pair<TKivObj*, QString>> row = {
                 round[0], {input, {}}, {meter, {}}, {input, {}}, round[1],
                 round[2], {meter, {}}, {input, {}}, {meter, {}}};
             const size_t turn = 2 * row.size() - 2;
             std::map<const QTextDocument*, QString> held;  // the text each page showed last
             for (int i = 0; i < 3; ++i)
                 for (size_t k = 0; k < turn; ++k) {
                     const auto& [o, text] = row[k < row.size() ? k : turn - k];
                     choose(o, text);
                     const auto was = held.find(memo->document());
                     if (i > 0) {
                         EXPECT_TRUE(was != held.end() && was->second == text) << text.toStdString();
                     }
                     held[memo->document()] = text;
                 }
         }},
    };
    for (const auto& [name, route] : routes) {
        SCOPED_TRACE(name);
        route();
    }
}

}
