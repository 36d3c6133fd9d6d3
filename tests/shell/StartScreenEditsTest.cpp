// Inspector edits of an object on the start-up screen, as a user makes them: the start-up
// window stays the active one and the object stays selected, with the inspector docked and
// floating. These run offscreen and again under a window manager ("tool_windows_under_wm").
#include "KivObj/TKivObj.h"
#include "KivObj/TPropBase.h"
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"
#include "pages/TImagePage.h"
#include "pages/TPageCanvas.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/TestEnv.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A row's label as the table holds it (stored with its closing zero byte).
QByteArray RowName(const TPropBase& row)
{
    return QByteArray(row.Name.constData());
}

class StartScreenEdits : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        if (GetParam()) {
            QFile loc(AppFolders::UserFile(QStringLiteral("Loc.ini")));
            ASSERT_TRUE(loc.open(QIODevice::WriteOnly));
            loc.write("[TreeViewPage]\r\nVisible=1\r\nLocation=1\r\nLeft=960\r\nTop=80\r\nWidth=220\r\nHeight=240\r\n"
                      "[ObjInspector]\r\nVisible=1\r\nLocation=1\r\nLeft=960\r\nTop=360\r\nWidth=320\r\nHeight=360\r\n");
        }
        StartUp(Dir.filePath(QStringLiteral("Demo.kve")), 0);
        ASSERT_TRUE(WaitUntil([] { return Vhm && Vhm->isVisible(); }));
        ASSERT_TRUE(WaitUntil([] {
            return Vhm->PageTreeWindow() && Vhm->PageTreeWindow()->isVisible() && Vhm->ObjInspectorWindow()
                   && Vhm->ObjInspectorWindow()->isVisible();
        }));
        Settle(150);
    }
    void TearDown() override
    {
        if (Vhm)
            Vhm->Modified = false;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
    }

    static TDlgProp* Inspector() { return qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow()); }

    // Clicks at p on the start-up page, as the user does (press, release).
    static void ClickPage(QPoint p)
    {
        QWidget* canvas = FirstPage->Canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, p);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, p);
        Settle();
    }

    // Types text into the inspector row named name and commits it the way given.
    static void EditRow(const QByteArray& name, const QString& text, bool enter)
    {
        TDlgProp* d = Inspector();
        int row = -1;
        for (size_t i = 0; i < d->Grid().VisItems.size(); ++i)
            if (RowName(*d->Grid().VisItems[i]) == name)
                row = int(i);
        ASSERT_GE(row, 0) << name.constData();
        const QRect cell = d->Grid().CellRect(1, row);
        QTest::mouseClick(d->View(), Qt::LeftButton, {}, cell.topLeft() + QPoint(6, cell.height() / 2));
        Settle();
        QLineEdit* edit = d->EdtTxt();
        ASSERT_FALSE(edit->isHidden()) << name.constData();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            // Committed by leaving the box for the page, where the user clicks the object
            // at its new place.
            QWidget* canvas = FirstPage->Canvas();
            canvas->activateWindow();
            canvas->setFocus(Qt::MouseFocusReason);
            Settle();
            const TKivObj* o = FirstPage->CurObj;
            ASSERT_TRUE(o);
            const QPoint at(o->Left + 2, o->Top + 2);
            QTest::mousePress(canvas, Qt::LeftButton, {}, at);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
        }
        Settle(150);
    }

    QTemporaryDir Dir;
    QStringList Boxes;
};

}

TEST_P(StartScreenEdits, InspectorEditKeepsTheWindowAndTheSelectionAsUserSet)
{
    // The start-up screen chosen in the page tree, a static text placed and selected on it.
    QTreeWidget* tree = FrameTreeView->TreeViewPage;
    QTreeWidgetItem* start = FrameTreeView->StartRoot();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(start).center());
    Settle(150);
    ASSERT_TRUE(FirstPage);
    ASSERT_EQ(Vhm->EditMode, 1);
    Vhm->TbStTxt->trigger();
    ClickPage(QPoint(40, 30));
    ASSERT_EQ(FirstPage->ObjCount(), 1);
    TKivObj* text = FirstPage->ObjList->front().get();
    ClickPage(QPoint(text->Left + 2, text->Top + 2));
    ASSERT_EQ(FirstPage->SelList.size(), 1u);
    ASSERT_EQ(Inspector()->ShownObj, text);

    struct TEdit {
        QByteArray Row;
        QString Value;
        bool Enter;
    };
    const int x0 = text->Left;
    for (const TEdit& e : {TEdit{"X", QStringLiteral("30"), true}, TEdit{"Text", QStringLiteral("Hello"), true},
                           TEdit{"X", QStringLiteral("36"), false}, TEdit{"Text", QStringLiteral("Hi"), false}}) {
        SCOPED_TRACE(e.Row.constData() + std::string(e.Enter ? " with Enter" : " left by a click"));
        EditRow(e.Row, e.Value, e.Enter);
        EXPECT_EQ(Vhm->MdiArea->activeSubWindow(), FirstPage);
        EXPECT_EQ(Vhm->EditMode, 1);
        ASSERT_EQ(FirstPage->ObjCount(), 1);
        EXPECT_EQ(FirstPage->ObjList->front().get(), text);
        EXPECT_EQ(FirstPage->CurObj, text);
        EXPECT_EQ(FirstPage->SelList, std::vector<TKivObj*>{text});
        EXPECT_TRUE(text->Selected);
        EXPECT_EQ(Inspector()->ShownObj, text);
        EXPECT_FALSE(Inspector()->Grid().VisItems.empty());
    }
    EXPECT_NE(text->Left, x0);

    // Typed into the text tool bar's box and left for the inspector: its Text row follows.
    Vhm->activateWindow();
    Vhm->TbMemo->setFocus();
    QTest::keyClicks(Vhm->TbMemo, QStringLiteral("!"));
    Vhm->TbMemo->clearFocus();
    Settle();
    EXPECT_EQ(Vhm->MdiArea->activeSubWindow(), FirstPage);
    EXPECT_EQ(Inspector()->ShownObj, text);
    bool shown = false;
    for (const TPropBase* row : Inspector()->Grid().VisItems)
        shown = shown || (RowName(*row) == "Text" && row->GetText() == Vhm->TbMemo->toPlainText());
    EXPECT_TRUE(shown) << Vhm->TbMemo->toPlainText().toStdString();
    EXPECT_EQ(FrameTreeView->TreeViewPage->currentItem(), FrameTreeView->StartRoot());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, StartScreenEdits, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Floating" : "Docked"; });
