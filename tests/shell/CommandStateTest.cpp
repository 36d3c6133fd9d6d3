#include "pages/THmPage.h"
#include "platform/ui/UiSeams.h"
#include "appui/ShowMsg.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Qt disables an action while it is hidden; the command's own state is the one it shows
// again when made visible.
bool Enabled(QAction* a)
{
    if (a->isVisible())
        return a->isEnabled();
    a->setVisible(true);
    const bool enabled = a->isEnabled();
    a->setVisible(false);
    return enabled;
}

class CommandState : public ::testing::Test {
protected:
    void SetUp() override { FVhm = std::make_unique<TVhm>(); }
    void TearDown() override
    {
        FVhm.reset();
        UiSeams::ResetHooks();
    }
    TVhm& V() { return *FVhm; }

    // A project of the given shape: page blocks, open page windows (the first active),
    // edit mode and PLC type.
    void Project(int pages, int windows, int editMode, int plcType = 0)
    {
        for (int i = 0; i < pages; ++i)
            V().PgDataList.push_back(std::make_unique<PgDataStr>());
        for (int i = 0; i < windows; ++i) {
            auto* page = new THmPage;
            V().MdiArea->addSubWindow(page);
            V().PgFormList << page;
        }
        HmPage = windows ? V().PgFormList.first() : nullptr;
        V().EditMode = editMode;
        V().PlcType = plcType;
    }

    std::unique_ptr<TVhm> FVhm;
};

// The states FormActivate is checked in; one letter per state in the table below.
struct TState {
    const char* Name;
    int Pages, Windows, EditMode, PlcType;
};
const TState States[] = {
    {"no project", 0, 0, 3, 0},
    {"normal page active", 1, 1, 3, 0},
    {"start-up page mode", 1, 1, 1, 0},
    {"user-menu mode", 1, 0, 2, 0},
    {"pages without windows, PLC 98", 1, 0, 3, 98},
};

// E enabled, d disabled, u left as it was; one letter per state above.
struct TRule {
    const char* Commands;
    const char* Expect;
};
const TRule Rules[] = {
    {"Mmfile MmComRead TbComRead", "EEEEE"},
    {"MmView MmGlobalSet MmWin TbViewPg MmSave MmPgDataSave TbSave TbPrint MmSaveAs MmPrint "
     "MmClosePrj MmEdit MmCompile TbTranslate",
     "dEEEE"},
    {"MmCom MmReadMe", "uEEEE"},
    {"MmComWrt TbAddPg", "dEddE"},
    {"TbComWrt MmEle MmPageSet", "dEddd"},
    {"TbCompAll", "dEEdd"},
    {"MmSelPort MmPLCSet", "dEEEd"},
    {"MmSysPgChgSet MmSysPowerOnSet MmParaset MmUserLevel MmKivSet MmSysFunKeySet "
     "MmSysBuzzerSet MmSysLedSet MmClock MmAutoSave MmPgRatio MmPt MmFunKeySet MmHMIProto",
     "dEEEE"},
    {"MmPageSize", "uEEdd"},
    // Nothing to zoom without the window of the mode: the start-up page's is not open.
    {"TbZoomIn TbZoomOut", "duddd"},
    {"TbPrePg TbNextPg TbUndo TbRedo TbDel TbCut TbCopy TbPaste", "duudd"},
    {"TbStepUp TbStepDown TbStepLeft TbStepRight TbSideUp TbSideDown TbSideLeft TbSideRight", "uuudd"},
    // Left on by a closed project, the font and state boxes would offer a choice of nothing.
    {"TbFont_Box TbFont_Lab TbState_Box TbState_Lab TbState_UD", "duudd"},
};

TEST_F(CommandState, FormActivateFollowsTheProjectState)
{
    for (int s = 0; s < int(std::size(States)); ++s) {
        for (const bool before : {true, false}) {
            SetUp();
            const TState& st = States[s];
            Project(st.Pages, st.Windows, st.EditMode, st.PlcType);
            auto set = [&](const QString& name, bool on) {
                if (QAction* a = V().findChild<QAction*>(name))
                    a->setEnabled(on);
                else
                    V().findChild<QWidget*>(name)->setEnabled(on);
            };
            auto get = [&](const QString& name) {
                if (QAction* a = V().findChild<QAction*>(name))
                    return Enabled(a);
                return V().findChild<QWidget*>(name)->isEnabled();
            };
            for (const TRule& rule : Rules)
                for (const QString& name : QString::fromLatin1(rule.Commands).split(' '))
                    set(name, before);
            V().FormActivate(&V());
            for (const TRule& rule : Rules) {
                const char e = rule.Expect[s];
                for (const QString& name : QString::fromLatin1(rule.Commands).split(' ')) {
                    const bool expected = e == 'E' || (e == 'u' && before);
                    EXPECT_EQ(get(name), expected)
                        << name.toStdString() << " in state '" << st.Name << "', before " << before;
                }
            }
        }
    }
}

TEST_F(CommandState, ObjectToolBarsHideWithoutProjectAndStayWithOne)
{
    V().show();
    V().FormActivate(&V());
    for (QToolBar* bar : {V().GeomToolBar, V().ObjToolBar, V().PostSetToolBar, V().PosTooBar})
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    EXPECT_TRUE(V().EditToolBar->isVisible());

    Project(1, 1, 3);
    V().ObjToolBar->show();
    V().FormActivate(&V());
    EXPECT_TRUE(V().ObjToolBar->isVisible());   // left to the docking layout
    EXPECT_FALSE(V().GeomToolBar->isVisible());
}

TEST_F(CommandState, FileMenuFollowsProjectModeAndRecentFiles)
{
    // No project: save, save as, export and close go off; the user-menu item is left alone.
    V().MmMenuSet->setVisible(false);
    V().MmfileClick(V().Mmfile);
    for (QAction* a : {V().MmSave, V().MmPgDataSave, V().MmSaveAs, V().MmClosePrj})
        EXPECT_FALSE(Enabled(a)) << a->objectName().toStdString();
    EXPECT_FALSE(V().MmMenuSet->isVisible());

    Project(1, 0, 3);
    V().PanelModel = 9;
    V().MmfileClick(V().Mmfile);
    EXPECT_FALSE(V().MmMenuSet->isVisible());
    EXPECT_TRUE(V().MmClosePrj->isEnabled());
    V().PanelModel = 4;
    V().MmfileClick(V().Mmfile);
    EXPECT_TRUE(V().MmMenuSet->isVisible());

    // User-menu mode without page blocks: close stays possible, save once pages exist.
    V().PgDataList.clear();
    V().EditMode = 2;
    V().MmfileClick(V().Mmfile);
    EXPECT_TRUE(V().MmClosePrj->isEnabled());
    EXPECT_FALSE(V().MmSave->isEnabled());
    V().UserMenuPgDataList.push_back(std::make_unique<PgDataStr>());
    V().MmfileClick(V().Mmfile);
    EXPECT_TRUE(V().MmSave->isEnabled());

    V().RecentFiles = {"/p/a.kve", "/p/R&D.kve", "/p/c.kve", "/p/d.kve", "/p/e.kve", "/p/f.kve"};
    V().MmfileClick(V().Mmfile);
    EXPECT_TRUE(V().MmFile5->isVisible());
    EXPECT_EQ(V().MmFile2->text(), "&2 /p/R&&D.kve");  // its number the key, the path literal
    EXPECT_EQ(V().MmFile2->data().toString(), "/p/R&D.kve");
    V().RecentFiles = {"/p/a.kve"};
    V().MmfileClick(V().Mmfile);
    EXPECT_TRUE(V().MmFile1->isVisible());
    EXPECT_FALSE(V().MmFile2->isVisible());
}

TEST_F(CommandState, EditMenuActsOnlyOnNormalPages)
{
    V().EditMode = 1;
    V().MmAddPg->setEnabled(false);
    V().MmEditClick(V().MmEdit);
    EXPECT_FALSE(V().MmAddPg->isEnabled());

    V().EditMode = 3;
    V().MmEditClick(V().MmEdit);
    EXPECT_TRUE(V().MmAddPg->isEnabled());
    for (QAction* a : {V().MmPgJump, V().MmFunKeyEt, V().MmHide, V().MmBuzzerSet, V().MmLedSet,
                       V().MmUndo, V().MmRedo, V().MmDel, V().MmCut, V().MmCopy, V().MmPaste,
                       V().MmSelAll})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(Enabled(V().MmPgData));

    // With a page window the items stay as the page left them; select-all needs objects.
    Project(1, 1, 3);
    V().MmUndo->setEnabled(true);
    V().MmEditClick(V().MmEdit);
    EXPECT_TRUE(V().MmUndo->isEnabled());
    EXPECT_FALSE(V().MmSelAll->isEnabled());
}

TEST_F(CommandState, ToolBarTogglesAlternateThroughTheViewMenu)
{
    V().show();
    Project(1, 1, 3);
    V().ObjToolBar->show();
    V().MmViewClick(V().MmView);
    EXPECT_TRUE(V().ObjTBarSet->isChecked());
    EXPECT_TRUE(V().MmFullScrnNpoint->isEnabled());

    V().ObjTBarSet->trigger();  // hides the bar; the mark follows it
    EXPECT_FALSE(V().ObjToolBar->isVisible());
    EXPECT_FALSE(V().ObjTBarSet->isChecked());
    V().MmViewClick(V().MmView);
    EXPECT_FALSE(V().ObjTBarSet->isChecked());
    V().ObjTBarSet->trigger();
    EXPECT_TRUE(V().ObjToolBar->isVisible());
    EXPECT_TRUE(V().ObjTBarSet->isChecked());

    V().StandTbarSet->trigger();
    EXPECT_FALSE(V().EditToolBar->isVisible());
    EXPECT_FALSE(V().StandTbarSet->isChecked());

    // Without page windows the full-screen items go off; the marks still follow the bars.
    V().ClearPrj();
    V().ObjToolBar->show();
    V().MmViewClick(V().MmView);
    EXPECT_FALSE(V().MmFullScrnNpoint->isEnabled());
    EXPECT_TRUE(V().ObjTBarSet->isChecked());
}

TEST_F(CommandState, HiddenTogglesInvertTheirMark)
{
    EXPECT_TRUE(V().MmTimeOut->isChecked());
    V().MmTimeOut->trigger();
    EXPECT_FALSE(V().MmTimeOut->isChecked());
    V().MmTimeOutClick(V().MmTimeOut);
    EXPECT_TRUE(V().MmTimeOut->isChecked());
    V().MmUserStartSetClick(V().MmUserStartSet);
    EXPECT_TRUE(V().MmUserStartSet->isChecked());
    V().MmUserMenuSetClick(V().MmUserMenuSet);
    EXPECT_TRUE(V().MmUserMenuSet->isChecked());
}

TEST_F(CommandState, WindowCommandsArrangeThePageWindows)
{
    V().resize(800, 600);
    V().show();
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        windows << V().MdiArea->addSubWindow(new QWidget);
        windows.last()->show();
    }
    const QRect area = V().MdiArea->viewport()->rect();

    V().MmVertClick(V().MmVert);  // one above the other
    int top = 0;
    for (QMdiSubWindow* w : windows) {
        EXPECT_EQ(w->geometry().left(), 0);
        EXPECT_EQ(w->geometry().width(), area.width());
        EXPECT_EQ(w->geometry().top(), top);
        top = w->geometry().bottom() + 1;
    }
    EXPECT_EQ(top, area.height());

    V().MmHorzClick(V().MmHorz);  // side by side
    int left = 0;
    for (QMdiSubWindow* w : windows) {
        EXPECT_EQ(w->geometry().top(), 0);
        EXPECT_EQ(w->geometry().height(), area.height());
        EXPECT_EQ(w->geometry().left(), left);
        left = w->geometry().right() + 1;
    }
    EXPECT_EQ(left, area.width());

    V().MmCascadeClick(V().MmCascade);
    EXPECT_LT(windows[0]->geometry().top(), windows[1]->geometry().top());
    EXPECT_LT(windows[0]->geometry().left(), windows[1]->geometry().left());
}

TEST_F(CommandState, MessagesComeFromTheListOrNameTheirNumber)
{
    QStringList boxes;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        boxes << c.Caption + "|" + c.Text;
        return QMessageBox::Ok;
    });
    V().MsgList.Set(32, "KivEditor");
    EXPECT_EQ(MsgText(32), "KivEditor");
    EXPECT_EQ(MsgText(9999), TMsgList::Placeholder(9999));
    ShowMsg(32);
    ShowMsg(-1);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "Vornix KivEditor|KivEditor");
    EXPECT_EQ(boxes[1], "Vornix KivEditor|" + TMsgList::Placeholder(-1));
}

// Drags from other programs are not taken; the main window has no drop of its own.
TEST_F(CommandState, ForeignDragsAreRefused)
{
    QMimeData data;
    data.setText("x");
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    V().FormDragOver(&move);
    EXPECT_FALSE(move.isAccepted());
}

}
