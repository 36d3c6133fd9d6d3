// Whatever closes a project or a page, the Object Inspector, the page tree and the status
// bar let go of its objects at once: an edit typed into the inspector afterwards reaches
// no freed object. And a new project's function keys start from clean records.
#include "support/WaitUntil.h"
#include "inspector/TDlgProp.h"
#include "KivObj/TKivObj.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPgListFrm.h"
#include "platform/AppFolders.h"
#include "platform/LangId.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFunKeySet.h"
#include "projsettings/TFunKeySetLogic.h"
#include "shell/TFrameTreeView.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"
#include "support/TestEnv.h"
#include "support/shell/NewFromMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

class CloseRoutesEditsKeepChoices : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Kve.ini", "Loc.ini"})
            QFile::remove(AppFolders::UserFile(QLatin1String(name)));
        TVhm::SystemLangId = [] { return 1033; };
        // Save questions are answered No; every other question (delete the page?) Yes.
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
            return c.Buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::No : QMessageBox::Yes;
        });
        UiSeams::SetFileHook([](const UiSeams::TFileCall& c) { return c.Save ? QString() : Demo(); });
    }
    void TearDown() override
    {
        TVhm::SelectModel = nullptr;
        FreeAutoForms();
        QCoreApplication::processEvents();
        UiSeams::ResetHooks();
        TVhm::SystemLangId = &LangId::SystemDefault;
    }
    static QString Demo() { return TestEnv::ProjectCopy(QStringLiteral("Demo.kve")); }
    static void Start()
    {
        StartUp(Demo(), 0);
        QElapsedTimer t;
        t.start();
        while (!(Vhm && Vhm->isVisible()) && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Settle();
        ASSERT_TRUE(Vhm && Vhm->isVisible());
        if (!Vhm->MmTreeView->isChecked())
            Vhm->MmTreeView->trigger();
        if (!Vhm->MmObjInspector->isChecked())
            Vhm->MmObjInspector->trigger();
        Settle();
    }
    static void NewFromMenu()
    {
        ::NewFromMenu();
        UiSeams::SetExecHook(nullptr);
    }
    // Selects the first object of page (the start-up page or page 0) as a click does and
    // has the inspector show it.
    static TKivObj* SelectFirst(THmPage* page)
    {
        if (!page || !page->ObjList || page->ObjList->empty())
            return nullptr;
        TKivObj* o = page->ObjList->front().get();
        page->SelList = {o};
        page->CurObj = o;
        InspectorSeam::Run(InspectorSeam::ShowObj, *page, o);
        Vhm->ShowStatus(1, page->ObjStatusText(*o));
        return o;
    }
};

struct TRoute {
    const char* Name;
    bool StartPage;                  // the object is the start-up page's, else page 0's
    std::function<void()> Close;
    bool StatusCleared;              // the project goes: the status bar names no object
};

}

TEST_F(CloseRoutesEditsKeepChoices, InspectorLetsGoOfObjectsOnEveryCloseRoute)
{
    const std::vector<TRoute> routes = {
        {"user menu pages Kiv-31", true, [] { Vhm->Kiv311->trigger(); }, true},
        {"user menu pages Kiv-76", true, [] { Vhm->Kiv761->trigger(); }, true},
        {"close, start-up page", true, [] { Vhm->MmClosePrj->trigger(); }, true},
        {"close", false, [] { Vhm->MmClosePrj->trigger(); }, true},
        {"new", false, [] { NewFromMenu(); }, true},
        {"open", false, [] { Vhm->MmOpen->trigger(); }, true},
        {"page deleted", false, [] { ASSERT_TRUE(PgListFrm); PgListFrm->DeletePage(0); }, false},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    for (const TRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        // The demo again, its page or start-up page open and an object shown.
        Vhm->MmOpen->trigger();
        Settle();
        ASSERT_FALSE(Vhm->PgDataList.empty());
        THmPage* page = HmPage;
        if (r.StartPage) {
            Vhm->MmStartPgClick(nullptr);
            Settle();
            page = FirstPage;
            ASSERT_TRUE(page);
            if (page->ObjCount() == 0)
                page->AddObj(1, 10, 10);  // a static text placed on the start-up screen
        }
        auto* inspector = qobject_cast<TDlgProp*>(Vhm->ObjInspectorWindow());
        ASSERT_TRUE(inspector);
        ASSERT_TRUE(page);
        TKivObj* o = SelectFirst(page);
        ASSERT_TRUE(o);
        ASSERT_EQ(inspector->ShownObj, o);
        ASSERT_FALSE(Vhm->VhmStaBar->PanelText(1).isEmpty());

        r.Close();
        Settle();
        EXPECT_EQ(inspector->ShownObj, nullptr);
        EXPECT_EQ(inspector->Grid().RowCount, 0);
        if (r.StatusCleared) {
            EXPECT_TRUE(Vhm->VhmStaBar->PanelText(1).isEmpty()) << Vhm->VhmStaBar->PanelText(1).toStdString();
        }
        // The Text row typed into as the user did: nothing is reached.
        inspector->Grid().SetCurrent(1, 1);
        inspector->EdtTxt()->setText(QStringLiteral("BYE"));
        inspector->EdtTxtEnter();
        inspector->GridToObj();
        inspector->FormActivate();
        if (FrameTreeView)
            FrameTreeView->RefreshTree();
        Settle();
        if (Vhm->EditMode == 2)
            Vhm->MmClosePrj->trigger();  // back from the user-menu pages
        Settle();
    }
}

// A project whose function key has every field set, then File > New: the new project's
// keys are clean, and the dialog shows F1 not in use with no device ticked.
TEST_F(CloseRoutesEditsKeepChoices, NewProjectStartsFromCleanFunctionKeys)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    for (TFunKeyRec& k : Vhm->Prj.SysFunKey) {
        k.WrAddr = 0x10;
        k.RdAddr = 0x20;
        k.NtAddr = 0x30;
        k.WrNameFlag = k.RdNameFlag = k.NtNameFlag = 0;
        k.WrMemFlag = k.RdMemFlag = k.NtMemFlag = 1;
        k.WrStation = k.RdStation = k.NtStation = 9;
        k.WrBit = k.RdBit = k.NtBit = 3;
        k.WrPort = k.RdPort = k.NtPort = 1;
        k.Password = {'1', '2', '3', '4'};
        k.BtnType = 7;
        k.MultiKind = 16;
        k.ValType = 2;
        k.ValLen = 1;
        k.RdUsed = k.NtUsed = 1;
        k.NtOrder = k.NtState = 1;
        k.MultiDir = 1;
        k.UserLevel = 3;
        k.IntNum = 4;
        k.DecNum = 2;
        k.ValA = 900;
        k.ValB = 5;
        k.RdCheck = 1;
        k.StateNum = 4;
    }
    Vhm->Prj.SysFunKeyUsed.fill(1);
    NewFromMenu();
    ASSERT_EQ(Vhm->EditMode, 3);
    const int n = Vhm->Prj.FunKeyCount();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        TFunKeyRec clean{};
        clean.KeyIndex = Vhm->Prj.SysFunKey[size_t(i)].KeyIndex;
        clean.WrAddr = clean.RdAddr = clean.NtAddr = -1;
        clean.WrNameFlag = clean.RdNameFlag = clean.NtNameFlag = 1;
        clean.WrMemFlag = clean.RdMemFlag = clean.NtMemFlag = Vhm->Prj.SysFunKey[size_t(i)].WrMemFlag;
        clean.WrPort = clean.RdPort = clean.NtPort = Vhm->Prj.SysFunKey[size_t(i)].WrPort;
        clean.WrStation = clean.RdStation = clean.NtStation = Vhm->Prj.SysFunKey[size_t(i)].WrStation;
        clean.Password.fill(0xFF);
        clean.BtnType = TFunKeyRec::NotAssigned;
        clean.StateNum = 1;
        EXPECT_TRUE(Vhm->Prj.SysFunKey[size_t(i)] == clean);
        EXPECT_EQ(Vhm->Prj.SysFunKeyUsed[size_t(i)], 0);
    }
    // The dialog, as the menu opens it: F1 not in use, no read or notify device ticked.
    bool shown = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TFunKeySet*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        shown = true;
        EXPECT_EQ(dlg->FunKey_Grid->currentRow(), 0);
        EXPECT_FALSE(dlg->findChild<QCheckBox*>(QStringLiteral("DevRd_Chk"))->isChecked());
        EXPECT_FALSE(dlg->findChild<QCheckBox*>(QStringLiteral("Call_Chk"))->isChecked());
        EXPECT_TRUE(dlg->findChild<QLineEdit*>(QStringLiteral("DevReadTxt"))->text().isEmpty());
        return int(QDialog::Rejected);
    });
    Vhm->SysSetScope = 0;
    Vhm->MmSysFunKeySetClick(nullptr);
    EXPECT_TRUE(shown);
}
