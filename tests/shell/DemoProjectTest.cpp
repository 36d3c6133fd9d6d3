// The demo project the README and the guides send a newcomer to: every record it holds is
// one the user can reach on its own panel model (an enabled menu item shows it), every
// page change leads to a page of the project, the start-up screen shows something, and
// the project check finds nothing to report.
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPageEnv.h"
#include "pages/TPrntmp.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemoProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return QMessageBox::No;
        });
        ASSERT_TRUE(TestEnv::CopyDemo(Dir.path()));
        V = std::make_unique<TVhm>();
        V->show();
        QApplication::processEvents();
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
        V->OpenDlg.FileName = Dir.filePath(QStringLiteral("Demo.kve"));
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
        ASSERT_TRUE(Reader.Load());
        V->FormActivate(V.get());
    }
    void TearDown() override
    {
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }

    // The block decoded as the editor reads it, off screen.
    void Decode(TPrntmp& host, const QByteArray& block, bool startScreen = false)
    {
        host.Scale = 1.0f;
        if (startScreen)
            host.Takes = &TImagePage::HoldsType;
        host.DataToPage(Reader.Entries(), block, TPageEnv::FromProject());
    }

    THmPage* OpenPage(int n)
    {
        auto* page = new THmPage(V->MdiArea);
        page->PageNo = n;
        V->PgFormList.append(page);
        page->FormActivate(page);
        page->show();
        QApplication::processEvents();
        return page;
    }

    // The item of the Objects menu that places objects of type t (shapes: the shapes menu).
    QAction* ObjectItem(TKivObjType t) const
    {
        if (t == 17)
            return V->MmGeom;
        for (QAction* a : V->MmEle->menu()->actions()) {
            const QList<QAction*> inner = a->menu() ? a->menu()->actions() : QList<QAction*>{a};
            for (QAction* item : inner)
                if (Tag(item) == t && a != V->MmGeom)
                    return item;
        }
        return nullptr;
    }

    // Shown and enabled, and so is the submenu that holds it.
    static bool Reachable(const QAction* a)
    {
        if (!a->isVisible() || !a->isEnabled())
            return false;
        for (QObject* o : a->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->menuAction() != a)
                if (!menu->menuAction()->isVisible() || !menu->menuAction()->isEnabled())
                    return false;
        return true;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
    TRecReader Reader{TPrjData::CurVersion};
};

}

TEST_F(DemoProject, EveryRecordReachableOnItsModel)
{
    const int pages = int(V->PgDataList.size());
    ASSERT_GE(pages, 2);
    auto targetOk = [&](const TPgJumpRec& j) { return j.TargetPg >= 0 && j.TargetPg < pages; };

    // The project's own records: each one present carries its item's check mark, and that
    // item is shown and enabled on this model.
    V->MmGlobalSetClick(V->MmGlobalSet);
    for (QAction* a : {V->MmParaset, V->MmSysPgChgSet, V->MmSysFunKeySet, V->MmSysBuzzerSet, V->MmSysLedSet,
                       V->MmClock, V->MmSysPowerOnSet, V->MmSysMarco, V->MmRcp})
        if (a->isChecked()) {
            EXPECT_TRUE(Reachable(a)) << "system setting " << a->objectName().toStdString();
        }
    EXPECT_FALSE(V->Prj.RcpRec && V->Prj.RcpRec->Addr != -1 && !V->MmRcp->isVisible())
        << "a recipe the model does not offer";
    for (const auto& j : V->Prj.SysPgJump)
        EXPECT_TRUE(targetOk(*j)) << "system page change to page " << j->TargetPg;

    for (int n = 0; n < pages; ++n) {
        SCOPED_TRACE(testing::Message() << "page " << n);
        TPrntmp host;
        Decode(host, V->PgDataList[size_t(n)]->PgData);
        EXPECT_TRUE(host.StoredRecs.empty()) << host.StoredRecs.size() << " records the editor cannot show";
        EXPECT_GT(host.ObjCount(), 0) << "an empty page";
        for (const auto& j : host.PgJmpList)
            EXPECT_TRUE(targetOk(*j)) << "page change to page " << j->TargetPg;

        THmPage* page = OpenPage(n);
        V->MmPageSetClick(V->MmPageSet);
        for (QAction* a : {V->MmPgJump, V->MmFunKeyEt, V->MmBuzzerSet, V->MmLedSet, V->MmPgPageWriteSet,
                           V->MmMacroSet, V->MmHide})
            if (a->isChecked()) {
                EXPECT_TRUE(Reachable(a)) << "page setting " << a->objectName().toStdString();
            }
        EXPECT_EQ(page->PgJmpList.size(), host.PgJmpList.size());
        V->MmEleClick(V->MmEle);
        if (page->ObjList)
            for (const auto& o : *page->ObjList) {
                const QAction* item = ObjectItem(o->ObjType);
                EXPECT_TRUE(item && Reachable(item)) << "object of type " << o->ObjType;
            }
    }

    // The start-up screen shows what it holds, and holds only what its window draws.
    ASSERT_TRUE(V->StartPgData);
    TPrntmp start;
    Decode(start, V->StartPgData->PgData, true);
    EXPECT_GT(start.ObjCount(), 0) << "an empty start-up screen";
    TPrntmp all;
    Decode(all, V->StartPgData->PgData);
    EXPECT_EQ(all.ObjCount(), start.ObjCount()) << "objects the start-up window does not draw";
    EXPECT_TRUE(all.StoredRecs.empty());
}

TEST_F(DemoProject, CheckFindsNothing)
{
    EXPECT_TRUE(V->CheckPrj());
    EXPECT_FALSE(V->CheckFound);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}
