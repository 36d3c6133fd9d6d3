// The main window's page commands on a real main window and page window: tools, line
// buttons, zoom, adding and stepping pages, the text and position tool bars, the edit
// menu state, the object limit and the page settings openers.
#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "appui/TSetDlgMakers.h"
#include "pages/TPageCanvas.h"
#include "platform/ui/TUpDown.h"
#include "shell/TStatusPanelBar.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

class PageCommands : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        TVhm::ScreenWidth = [](const TVhm*) { return 1024; };
        TVhm::ClipboardHolds = [](const QString& f) { return Clipboard.contains(f); };
        Clipboard.clear();
        First = AddPage(QByteArray());
        Second = AddPage(QByteArray());
        Page = OpenPage(First);
        Other = OpenPage(Second);
        Page->FormActivate(Page);
    }
    void TearDown() override
    {
        TSetDlgMakers::Clear();
        TVhm::ScreenWidth = Width;
        TVhm::ClipboardHolds = Holds;
        TVhm::PickFont = Font;
        PageTest::TearDown();
    }

    // A new object of type t at page pixel (x, y), the only one selected.
    TKivObj* Add(TKivObjType t, int x = 0, int y = 0)
    {
        TKivObj* o = Page->AddObj(t, x, y);
        EXPECT_NE(o, nullptr) << t;
        Select({o});
        return o;
    }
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
    int Count(int msg) const { return int(Messages.count(MsgText(msg))); }

    static inline QStringList Clipboard;
    int First = 0, Second = 0;
    THmPage* Page = nullptr;
    THmPage* Other = nullptr;

private:
    decltype(TVhm::ScreenWidth) Width = TVhm::ScreenWidth;
    decltype(TVhm::ClipboardHolds) Holds = TVhm::ClipboardHolds;
    decltype(TVhm::PickFont) Font = TVhm::PickFont;
};

TEST_F(PageCommands, ToolsFromTheBarAndTheMenuSetThePagesTool)
{
    TVhm& v = Main();
    v.TbVal->trigger();
    EXPECT_EQ(Page->Tool, 22);
    EXPECT_TRUE(v.TbVal->isChecked());
    EXPECT_FALSE(v.tbPointTo->isChecked());

    // From the menu no button shows down, the pointer neither.
    v.MmBtn->trigger();
    EXPECT_EQ(Page->Tool, 13);
    EXPECT_FALSE(v.TbVal->isChecked());
    EXPECT_FALSE(v.TbBtn->isChecked());
    EXPECT_FALSE(v.tbPointTo->isChecked());

    v.TbRect->trigger();
    EXPECT_EQ(Page->Tool, 17);
    EXPECT_EQ(Page->GeomKind, 2);
    EXPECT_TRUE(v.TbRect->isChecked());
    v.MmPoly->trigger();
    EXPECT_EQ(Page->GeomKind, 11);
    EXPECT_FALSE(v.TbPoly->isChecked());

    v.tbPointTo->trigger();
    EXPECT_EQ(Page->Tool, 0);
    EXPECT_EQ(Page->GeomKind, 0);
    EXPECT_TRUE(v.tbPointTo->isChecked());
}

TEST_F(PageCommands, TheDottedLineButtonRedrawsSelectedShapesAndMarksTheProject)
{
    TVhm& v = Main();
    TKivObj* a = Page->AddObj(17, 0, 0);
    TKivObj* b = Page->AddObj(17, 20, 20);
    TKivObj* text = Page->AddObj(1, 40, 40);
    Select({a, b, text});
    v.Modified = false;
    v.Compiled = true;
    v.TbDot->trigger();
    EXPECT_EQ(v.LineWidth, 1);
    EXPECT_EQ(v.LineStyle, 2);
    EXPECT_TRUE(v.TbDot->isChecked());
    EXPECT_EQ(static_cast<TGeom*>(a)->PenStyle, TPenStyle::Dot);
    EXPECT_EQ(static_cast<TGeom*>(b)->PenStyle, TPenStyle::Dot);
    EXPECT_TRUE(v.Modified);
    EXPECT_FALSE(v.Compiled);
    v.TbTLine->trigger();
    EXPECT_EQ(v.LineWidth, 3);
    EXPECT_EQ(v.LineStyle, 0);
    EXPECT_EQ(static_cast<TGeom*>(a)->PenWidth, 3);
    EXPECT_FALSE(v.TbDot->isChecked());
}

TEST_F(PageCommands, ZoomFollowsTheScreenLimit)
{
    TVhm& v = Main();
    ASSERT_EQ(Page->Zoom, 2);
    v.TbZoomIn->trigger();
    EXPECT_EQ(Page->Zoom, 4);
    EXPECT_EQ(Page->Canvas()->width(), 128 * 4 * 2);
    EXPECT_TRUE(v.TbZoomIn->isEnabled());
    v.TbZoomIn->trigger();
    EXPECT_EQ(Page->Zoom, 8);
    EXPECT_FALSE(v.TbZoomIn->isEnabled());  // 1024 / 128 = 8 fit
    EXPECT_TRUE(v.TbZoomOut->isEnabled());

    v.MmPageSize->menu()->aboutToShow();
    EXPECT_TRUE(v.MmPgSize800->isChecked());
    EXPECT_TRUE(v.MmPgSize400->isEnabled());
    v.MmPgSize1600->setVisible(true);  // hidden in the menu: shown to see its state
    v.MmPageSize->menu()->aboutToShow();
    EXPECT_FALSE(v.MmPgSize1600->isEnabled());
    v.MmPgSize200->trigger();
    EXPECT_EQ(Page->Zoom, 2);

    // Activation keeps to the same limit.
    TVhm::ScreenWidth = [](const TVhm*) { return 300; };
    Page->Zoom = 2;
    v.PageCommandState(*Page);
    EXPECT_FALSE(v.TbZoomIn->isEnabled());
    v.MmPageSize->menu()->aboutToShow();
    EXPECT_FALSE(v.MmPgSize400->isEnabled());

    // Hiding the grid sets every window back to the default zoom.
    v.TbZoomOut->trigger();
    EXPECT_EQ(Page->Zoom, 1);
    v.MmPtDisable->trigger();
    EXPECT_FALSE(v.MmPtEnable->isChecked());
    EXPECT_EQ(Page->Zoom, 2);
    EXPECT_EQ(Other->Zoom, 2);
}

TEST_F(PageCommands, AddingAndSteppingPages)
{
    TVhm& v = Main();
    v.Modified = false;
    v.MmAddPg->trigger();
    ASSERT_EQ(v.PgDataList.size(), 3u);
    EXPECT_EQ(HmPage->windowTitle(), "2:");
    EXPECT_EQ(HmPage->PageNo, 2);
    EXPECT_EQ(v.CurPgData, v.PgDataList[2].get());
    EXPECT_TRUE(v.Modified);

    // Back through the windows in list order; the first one has no previous.
    v.TbPrePg->trigger();
    EXPECT_EQ(HmPage, Other);
    v.TbPrePg->trigger();
    EXPECT_EQ(HmPage, Page);
    v.TbPrePg->trigger();
    EXPECT_EQ(HmPage, Page);
    v.TbNextPg->trigger();
    EXPECT_EQ(HmPage, Other);

    while (v.PgDataList.size() < 260)
        v.PgDataList.push_back(std::make_unique<PgDataStr>());
    v.MmAddPg->trigger();
    EXPECT_EQ(v.PgDataList.size(), 260u);
    EXPECT_EQ(Count(293), 1);
}

TEST_F(PageCommands, EditMenuFollowsTheSelectionTheClipboardAndUndo)
{
    TVhm& v = Main();
    TKivObj* lamp = Page->AddObj(3, 0, 0);
    TKivObj* pic = Page->AddObj(6, 40, 0);
    Clipboard = {v.CfMyFormat, v.CfAllPageFormat};
    Select({});
    for (QAction* act : {v.TbDel, v.TbCut, v.TbCopy, v.MmMoveUp, v.TbStepUp, Page->PopDel, Page->MmMoveUp})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_TRUE(v.MmCopyAll->isEnabled());
    EXPECT_TRUE(v.TbPaste->isEnabled());
    EXPECT_FALSE(v.MmPasteAll->isEnabled());  // objects on the clipboard come first
    EXPECT_FALSE(v.TbUndo->isEnabled());

    Select({pic});
    for (QAction* act : {v.TbDel, v.TbCopy, v.MmMoveUp, v.MmMultiCopy, v.TbStepUp, Page->MmMovTop})
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_FALSE(v.TbSideUp->isEnabled());
    EXPECT_FALSE(v.MmCopyAll->isEnabled());
    EXPECT_TRUE(v.TbState_Box->isEnabled());
    EXPECT_EQ(v.TbState_Box->count(), static_cast<TActBmp*>(pic)->TotalState);

    Select({lamp});
    ASSERT_EQ(v.TbState_Box->count(), 2);
    EXPECT_EQ(v.TbState_Box->itemText(1), "1");

    Select({lamp, pic});
    EXPECT_FALSE(v.MmMoveUp->isEnabled());
    EXPECT_FALSE(v.MmMultiCopy->isEnabled());
    EXPECT_TRUE(v.TbSideUp->isEnabled());
    EXPECT_TRUE(v.TbMemo->toPlainText().isEmpty());

    Clipboard = {v.CfAllPageFormat};
    Page->UndoList.push_back(QByteArray("x"));
    Select({});
    EXPECT_FALSE(v.TbPaste->isEnabled());
    EXPECT_TRUE(v.MmPasteAll->isEnabled());
    EXPECT_TRUE(Page->MmPasteAll->isEnabled());
    EXPECT_TRUE(v.TbUndo->isEnabled());
    EXPECT_TRUE(Page->PopUndo->isEnabled());
    EXPECT_FALSE(v.TbRedo->isEnabled());

    v.PanelModel = 9;
    v.EditMenuRefresh(*Page);
    EXPECT_FALSE(Page->PopPgJump->isVisible());
    EXPECT_FALSE(Page->ChkHideSet->isVisible());
}

TEST_F(PageCommands, TheObjectLimitWarnsOnceAndStopsTheTools)
{
    TVhm& v = Main();
    for (int i = 0; i < 90; ++i)
        ASSERT_NE(Page->AddObj(3, (i % 8) * 32, (i / 8) * 8), nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(Page->AddPgJmp(), nullptr);
    Page->ObjNumberCheck(Page);
    EXPECT_EQ(Count(379), 0);
    EXPECT_TRUE(v.TbVal->isEnabled());

    // The 96th item: the object stays, the message shows once and the tools stop.
    ASSERT_NE(Page->AddObj(3, 0, 100), nullptr);
    EXPECT_EQ(Page->ItemCount(), 96);
    EXPECT_EQ(Count(379), 1);
    Page->ObjNumberCheck(Page);
    EXPECT_EQ(Count(379), 1);
    for (QAction* act : {v.TbVal, v.tbPointTo, v.TbLine, v.TbDot, v.MmEle, v.TbCopy, v.TbPaste, v.TbCurves})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_EQ(Page->AddObj(3, 0, 0), nullptr);
    EXPECT_EQ(Count(379), 2);  // the refused placing says why

    // One item fewer: the tools come back without a message; the next time it shows again.
    Page->PgJmpList.pop_back();
    Page->ObjNumberCheck(Page);
    EXPECT_TRUE(v.TbVal->isEnabled());
    EXPECT_EQ(Count(379), 2);
    Page->AddPgJmp();
    Page->ObjNumberCheck(Page);
    EXPECT_EQ(Count(379), 3);
}

TEST_F(PageCommands, PageChangeConditionsStopAtTwentyAndTheHideItemToggles)
{
    TVhm& v = Main();
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(Page->AddPgJmp(), nullptr);
    EXPECT_EQ(Page->AddPgJmp(), nullptr);
    EXPECT_EQ(Page->PgJmpList.back()->Station, 1);
    EXPECT_EQ(Page->PgJmpList.back()->NameFlag, 1);

    v.Modified = false;
    Page->ChkHideSet->trigger();
    EXPECT_EQ(Page->HideFlags[0], 1);
    EXPECT_TRUE(v.MmHide->isChecked());
    Page->ChkHideSet->trigger();
    EXPECT_EQ(Page->HideFlags[0], 0);
    EXPECT_FALSE(Page->ChkHideSet->isChecked());
    EXPECT_TRUE(v.Modified);
}

TEST_F(PageCommands, PageSettingsOpenTheirDialogsOrEverythingButThem)
{
    TVhm& v = Main();
    TSetDlgArgs seen;
    int shown = 0;
    TSetDlgMakers::Set(TSetDlg::SysSet, [&](QWidget* owner, const TSetDlgArgs& args) {
        seen = args;
        EXPECT_EQ(owner, Page);
        return std::make_unique<QDialog>(owner);
    });
    UiSeams::SetExecHook([&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Alarm Lamp...");
        return int(QDialog::Accepted);
    });
    v.SysSetScope = 1;
    v.MmLedSet->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(seen.RespIndex, 1);
    EXPECT_TRUE(seen.HideTimeGroup);
    EXPECT_EQ(v.SysSetScope, 0);

    // Without its dialog a command does every other step.
    TSetDlgMakers::Set(TSetDlg::PgJump, {});
    v.SysSetScope = 1;
    Page->PopPgJump->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(v.SysSetScope, 0);

    // No page window: the main-menu twins do nothing.
    HmPage = nullptr;
    v.MmLedSet->trigger();
    EXPECT_EQ(shown, 1);
}

TEST_F(PageCommands, TheTextBoxWritesTheLineOfTheChosenState)
{
    TVhm& v = Main();
    auto* text = static_cast<TStTxt*>(Add(1));
    text->Lines = {TnvLine{1, "a", {}}, TnvLine{1, "b", {}}};
    v.Modified = false;
    v.TbMemo->setPlainText("Hello");
    EXPECT_EQ(text->Lines[0].WideText, "Hello");
    EXPECT_EQ(text->Lines[0].Length, 5);
    EXPECT_TRUE(v.Modified);
    // The line chooser past the last line adds one and empties the box.
    v.TbMemo_UD->setValue(2);
    EXPECT_EQ(text->Lines.size(), 3);
    EXPECT_TRUE(v.TbMemo->toPlainText().isEmpty());
    v.TbMemo->setPlainText("third");
    EXPECT_EQ(text->Lines[2].WideText, "third");

    // A lamp in descending order with four states: state 1 is line 2, made when missing.
    auto* lamp = static_cast<TLight*>(Add(18));
    lamp->SetStateNum(4);
    lamp->Reverse = 1;
    lamp->StateTxts.clear();
    v.EditMenuRefresh(*Page);
    ASSERT_EQ(v.TbState_Box->count(), 4);
    v.TbState_Box->setCurrentIndex(1);
    v.TbMemo->setPlainText("on");
    ASSERT_GE(lamp->StateTxts.size(), 3);
    EXPECT_EQ(lamp->StateTxts[2].WideText, "on");

    // A two-state button with no state chosen takes nothing.
    auto* btn = static_cast<TKivBtnBase*>(Add(13));
    btn->StateTxts = {TnvLine{2, "up", {}}, TnvLine{4, "down", {}}};
    v.TbState_Box->setCurrentIndex(-1);
    v.TbMemo->setPlainText("x");
    EXPECT_EQ(btn->StateTxts[0].WideText, "up");
    EXPECT_EQ(btn->StateTxts[1].WideText, "down");
}

// Choosing a static text shows its first line and the line chooser on line 0, as a chooser
// set afresh shows it, whatever the chooser showed before; one that shows line 0 already is
// left as it is.
TEST_F(PageCommands, TheLineChooserShowsTheFirstLineAsExpected)
{
    TVhm& v = Main();
    auto* text = static_cast<TStTxt*>(Page->AddObj(1, 0, 0));
    TKivObj* lamp = Page->AddObj(3, 60, 0);  // no line chooser
    ASSERT_TRUE(text && lamp);
    text->Lines = {TnvLine{5, "first", {}}, TnvLine{6, "second", {}}};
    QSpinBox fresh;
    fresh.setRange(v.TbMemo_UD->minimum(), v.TbMemo_UD->maximum());
    fresh.setValue(1);
    fresh.setValue(0);
    auto typed = [&](const QString& s) {
        const QSignalBlocker block(v.TbMemo_UD);
        v.TbMemo_UD->findChild<QLineEdit*>()->setText(s);
    };
    struct TRoute {
        const char* Name;
        std::function<void()> Before;
    };
    const std::vector<TRoute> routes = {
        {"on line 2", [&] {
             const QSignalBlocker block(v.TbMemo_UD);
             v.TbMemo_UD->setValue(2);
         }},
        {"emptied", [&] {
             const QSignalBlocker block(v.TbMemo_UD);
             v.TbMemo_UD->clear();
         }},
        {"on line 0", [] {}},
        {"0 typed with a leading 0", [&] { typed(QStringLiteral("00")); }},
        {"7 typed", [&] { typed(QStringLiteral("7")); }},
        {"after another kind", [&] { Select({lamp}); }},
    };
    for (const TRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        Select({text});
        r.Before();
        Select({text});
        EXPECT_FALSE(v.TbMemo_UD->isHidden());
        EXPECT_EQ(v.TbMemo_UD->value(), 0);
        EXPECT_EQ(v.TbMemo_UD->text(), fresh.text());
        EXPECT_EQ(v.TbMemo->toPlainText(), "first");
        EXPECT_EQ(text->Lines.size(), 2);
    }
}

TEST_F(PageCommands, PositionButtonsAndTheFontTypeMarkTheProject)
{
    TVhm& v = Main();
    auto* text = static_cast<TStTxt*>(Add(1));
    EXPECT_TRUE(v.TbHMid->isEnabled());
    EXPECT_FALSE(v.TbBmpRead->isEnabled());
    v.Modified = false;
    v.TbHMid->trigger();
    EXPECT_EQ(text->TxtHPos, 2);
    v.TbRightSide->trigger();
    EXPECT_EQ(text->TxtHPos, 1);
    v.TbBottomSide->trigger();
    EXPECT_EQ(text->TxtVPos, 1);
    EXPECT_TRUE(v.Modified);

    auto* input = static_cast<TKivGetValBase*>(Add(23));
    EXPECT_TRUE(v.TbTopSide->isEnabled());
    EXPECT_FALSE(v.TbText->isEnabled());
    v.TbTopSide->trigger();
    EXPECT_EQ(input->VPos, 0);

    // A lamp with neither mode button down only repaints, and still marks.
    auto* lamp = static_cast<TLight*>(Add(18));
    v.TbText->setChecked(false);
    v.TbBmp->setChecked(false);
    const quint8 before = lamp->TxtHPos;
    v.Modified = false;
    v.TbLeftSideClick(&v);
    EXPECT_EQ(lamp->TxtHPos, before);
    EXPECT_TRUE(v.Modified);

    QFont chosen("Serif", 17);
    TVhm::PickFont = [&](TVhm*, const QFont&) -> std::optional<QFont> { return chosen; };
    v.Modified = false;
    v.TbFontType->trigger();
    EXPECT_EQ(lamp->ObjFont.pointSize(), 17);
    EXPECT_TRUE(v.Modified);
    TVhm::PickFont = [&](TVhm*, const QFont&) -> std::optional<QFont> { return std::nullopt; };
    v.Modified = false;
    v.TbFontType->trigger();
    EXPECT_FALSE(v.Modified);
}

TEST_F(PageCommands, StateAndFontBoxesChangeTheObjectAndMarkIt)
{
    TVhm& v = Main();
    auto* pic = static_cast<TActBmp*>(Add(6));
    pic->SetStateNum(4);
    v.EditMenuRefresh(*Page);
    v.Modified = false;
    v.TbState_Box->setCurrentIndex(2);
    v.TbState_BoxChange(v.TbState_Box);
    EXPECT_EQ(pic->CurPt, 2);
    EXPECT_TRUE(v.Modified);
    EXPECT_EQ(v.TbState_Box->currentIndex(), 2);
    // The up-down steps and stops at the last state.
    v.TbState_UDChangingEx(1);
    v.TbState_UDChangingEx(1);
    EXPECT_EQ(pic->CurPt, 3);

    auto* num = Add(22);
    EXPECT_TRUE(v.TbFont_Box->isEnabled());
    v.Modified = false;
    v.TbFont_Box->setCurrentIndex(3);
    v.TbFont_BoxChange(v.TbFont_Box);
    EXPECT_EQ(num->fontsize, 3);
    EXPECT_TRUE(v.Modified);
    Add(1);
    EXPECT_FALSE(v.TbFont_Box->isEnabled());
    EXPECT_EQ(v.TbFont_Box->currentIndex(), -1);
}

}

// The status bar's object panel names a selected object at its place now, after a drag, an
// alignment, a paste and an undo alike, never one left behind at an old place.
TEST_F(PageCommands, TheStatusBarFollowsEveryMove)
{
    TVhm& v = Main();
    auto status = [&] { return v.VhmStaBar->PanelText(1); };
    auto namesSelected = [&](const char* when) {
        SCOPED_TRACE(when);
        if (Page->SelList.empty()) {
            EXPECT_EQ(status(), QString());
            return;
        }
        bool found = false;
        for (const TKivObj* o : Page->SelList)
            found = found || status() == Page->ObjStatusText(*o);
        EXPECT_TRUE(found) << status().toStdString();
    };
    TKivObj* lamp = Add(3, 0, 0);
    const QString before = Page->ObjStatusText(*lamp);
    EXPECT_EQ(status(), before);

    // A drag: press, move, release.
    Page->ObjMouseDown(lamp, Qt::LeftButton, ssLeft, 2, 2);
    Page->ObjMouseMove(lamp, ssLeft, 42, 22);
    Page->ObjMouseUp(lamp, Qt::LeftButton, {}, 42, 22);
    ASSERT_NE(lamp->Left, 0);
    EXPECT_NE(status(), before);
    EXPECT_EQ(status(), Page->ObjStatusText(*lamp));

    // Aligned with a second object: the lamp moves under the bar's name.
    TKivObj* text = Page->AddObj(1, 100, 60);
    ASSERT_NE(text, nullptr);
    Select({lamp, text});
    Page->ObjMouseDown(lamp, Qt::LeftButton, ssLeft, 2, 2);
    Page->ObjMouseUp(lamp, Qt::LeftButton, {}, 2, 2);
    v.TbSideDownClick(nullptr);
    namesSelected("aligned");
    EXPECT_EQ(status(), Page->ObjStatusText(*lamp));

    // A paste selects the copies: the bar names one of them, where it landed.
    Select({lamp});
    Page->PopCopyClick(Page);
    Page->PasteObjs();
    ASSERT_EQ(Page->SelList.size(), 1u);
    EXPECT_NE(Page->SelList.front(), lamp);
    namesSelected("pasted");

    // Undo gives the page before the paste back, nothing selected.
    Page->PopUndoClick(Page);
    namesSelected("undone");
}

// The state up-down is arrows alone and steps the state the box shows; with no project the
// state and font boxes are off.
TEST_F(PageCommands, TheStateArrowsStepTheStateTheBoxShows)
{
    TVhm& v = Main();
    auto* pic = static_cast<TActBmp*>(Add(6));
    pic->SetStateNum(4);
    v.EditMenuRefresh(*Page);
    ASSERT_TRUE(v.TbState_UD->isEnabled());
    EXPECT_TRUE(v.TbState_UD->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(v.TbState_Box->currentText(), QStringLiteral("0"));
    for (const QString& want : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3")}) {
        v.TbState_UD->UpBtn->click();
        EXPECT_EQ(v.TbState_Box->currentText(), want);
        EXPECT_EQ(QString::number(pic->CurPt), want);
    }
    v.TbState_UD->DownBtn->click();
    EXPECT_EQ(v.TbState_Box->currentText(), QStringLiteral("2"));
    EXPECT_EQ(pic->CurPt, 2);
}

// The line chooser that appears for a static text keeps its room when hidden: the buttons
// after it stay where the pointer is.
TEST_F(PageCommands, TheTextBarsButtonsKeepTheirPlaces)
{
    TVhm& v = Main();
    v.resize(1300, 700);
    v.show();
    v.PosTooBar->show();
    QWidget* aa = v.PosTooBar->widgetForAction(v.TbFontType);
    ASSERT_TRUE(aa);
    // Shown, the area activates a window of its own choice: the test's page again.
    QCoreApplication::processEvents();
    v.MdiArea->setActiveSubWindow(Page);
    Page->FormActivate(Page);
    TKivObj* lamp = Page->AddObj(3, 0, 0);
    TKivObj* text = Page->AddObj(1, 40, 0);
    ASSERT_TRUE(lamp && text) << Messages.join(u'\n').toStdString();
    auto placeAfter = [&](TKivObj* o) {
        Select({o});
        QCoreApplication::processEvents();
        v.PosTooBar->layout()->activate();
        return aa->mapTo(&v, QPoint(0, 0));
    };
    const QPoint withLamp = placeAfter(lamp);
    EXPECT_TRUE(v.TbMemo_UD->isHidden());
    const QPoint withText = placeAfter(text);
    EXPECT_FALSE(v.TbMemo_UD->isHidden());
    EXPECT_EQ(withText, withLamp);
    EXPECT_EQ(placeAfter(lamp), withLamp);
}

namespace {

TEST_F(PageCommands, SmallModelsTakeOneCurvePerPage)
{
    TVhm& v = Main();
    v.PanelModel = 4;
    TKivObj* curve = Page->AddObj(14, 0, 0);
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(v.TbCurves->isEnabled());
    EXPECT_FALSE(v.TbXyCurve->isEnabled());
    EXPECT_TRUE(v.TbVal->isEnabled());
    Page->SelList.clear();
    Page->CurObj = nullptr;
    Page->ObjList->clear();
    Page->ObjNumberCheck(Page);
    EXPECT_TRUE(v.TbCurves->isEnabled());

    v.PanelModel = 7;
    ASSERT_NE(Page->AddObj(14, 0, 0), nullptr);
    EXPECT_TRUE(v.TbCurves->isEnabled());
}

TEST_F(PageCommands, ThePopUpMarksThePageSettingsThatHoldData)
{
    TVhm& v = Main();
    Page->AddPgJmp();
    Page->PgAlarm[1].Addr = 0x40;
    Page->PgMacroLines = 0;
    Page->PgMacroCleared = 1;
    Page->PgMacro[0].OpCode = 3;
    Page->PgPopMm->aboutToShow();
    EXPECT_TRUE(Page->PopPgJump->isChecked());
    EXPECT_TRUE(v.MmPgJump->isChecked());
    EXPECT_TRUE(Page->PopLedSet->isChecked());
    EXPECT_FALSE(v.MmBuzzerSet->isChecked());
    EXPECT_FALSE(Page->PopPgMacroSet->isChecked());  // compiled since: the lines tell
    EXPECT_FALSE(Page->PopPgMacroSet->isVisible());  // model 0 has no page macro
    v.PanelModel = 7;
    Page->PgMacroLines = 1;
    Page->PgPopMm->aboutToShow();
    EXPECT_TRUE(v.MmMacroSet->isChecked());
    EXPECT_EQ(Page->PgMacroCleared, 0);
    EXPECT_EQ(Page->Tool, 0);  // the pop-up takes the pointer tool
}

TEST_F(PageCommands, ThePopUpShowsTheKeysOfItsEditCommands)
{
    const std::pair<QAction*, const char*> keys[] = {
        {Page->PopUndo, "Ctrl+Z"}, {Page->PopRedo, "Ctrl+Alt+Z"}, {Page->PopDel, "Del"},
        {Page->PopCut, "Ctrl+X"},  {Page->PopCopy, "Ctrl+C"},     {Page->PopPaste, "Ctrl+V"},
    };
    for (const auto& [act, shown] : keys)
        EXPECT_EQ(act->shortcut(), QKeySequence(QString::fromLatin1(shown))) << shown;
    EXPECT_TRUE(Page->PopSelAll->shortcut().isEmpty());
}

}
