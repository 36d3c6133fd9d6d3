// Settings commands with logic of their own: removing every page-change condition, the
// page hide flag, the redefinable up/down keys, the user-menu item, the firmware updater,
// the text box leaving, and the commands whose dialogs other parts of the editor provide.
#include "shell/TVhmSettings.h"

#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivGetValBase.h"
#include "appui/ShowMsg.h"
#include "appui/TSetDlgMakers.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/PlcBlockRecs.h"
#include "projsettings/TFunKeySetLogic.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QProcess>

namespace {
// Carries out settings commands that touch the open project in two forms: the live page in HmPage
// and the stored page blocks in PgDataList. A removal has to reach both, because storing the live
// page could otherwise bring back what was taken out of its block. Block changes go through
// RewriteBlock, whose callback may edit a record in place and returns false to drop it. Commands
// with a dialog end in TSetDlgMakers::Exec, and those that need current page blocks compile the
// live page before it.
bool PairKey(int key, std::pair<int, int> pair) { return key == pair.first || key == pair.second; }
}

QByteArray SettingsBlocks::WithoutPgJumps(const QByteArray& block)
{
    using namespace PlcBlockRecs;
    return RewriteBlock(block, [](QByteArray& rec) { return RecCode(rec) != 1000; });
}

QByteArray SettingsBlocks::ClearHideFlags(const QByteArray& block)
{
    using namespace PlcBlockRecs;
    return RewriteBlock(block, [](QByteArray& rec) {
        // The data starts at byte 4, so a record of four bytes or fewer has nothing to clear and
        // passes through unchanged.
        if (RecCode(rec) == 1003 && rec.size() > 4)
            rec[4] = 0;
        // Returning true keeps the record: only its flag is cleared, and the block keeps its
        // length.
        return true;
    });
}

QByteArray SettingsBlocks::WithoutUpDownKeys(const QByteArray& block, std::pair<int, int> keys)
{
    using namespace PlcBlockRecs;
    return RewriteBlock(block, [keys](QByteArray& rec) {
        const int code = RecCode(rec);
        // The cast to quint8 matters where char is signed: a byte of 200 would otherwise compare
        // as -56 and miss its key. A record of 33 bytes ends at byte 32, so the size test keeps it
        // from being read past its end.
        if (code == KeyRecCode && rec.size() > KeyPosByte && PairKey(quint8(rec[KeyPosByte]), keys))
            return false;
        // A bound object outlives its key: its record stays and only the key byte changes, whereas
        // a function key record is dropped whole.
        if (HasKeyBinding(code) && rec.size() > BoundKeyByte && PairKey(quint8(rec[BoundKeyByte]), keys))
            rec[BoundKeyByte] = char(NoKey);
        return true;
    });
}

// The pointers lead straight into the live objects, so a caller can unbind a key by writing
// through them. They hold only while those objects exist; a page without an object list gives an
// empty vector.
std::vector<quint8*> PageBoundKeys(THmPage& page)
{
    std::vector<quint8*> keys;
    if (page.ObjList)
        for (const auto& o : *page.ObjList) {
            // Both the class and the type number must fit, so an object of a matching class but
            // another type is left out.
            if (auto* b = dynamic_cast<TKivBtnBase*>(o.get()); b && o->ObjType == 13)
                keys.push_back(&b->FunKey);
            else if (auto* in = dynamic_cast<TKivGetValBase*>(o.get()); in && (o->ObjType == 20 || o->ObjType == 23))
                keys.push_back(&in->FunKey);
        }
    return keys;
}

// ---- Page-change conditions ---------------------------------------------------------------

void TVhm::RemovePageJmpSetting()
{
    Prj.PgJmpClear();
    if (HmPage)
        HmPage->ClearPgJmp();
    for (const auto& page : PgDataList)
        if (page && !page->PgData.isEmpty())
            page->PgData = SettingsBlocks::WithoutPgJumps(page->PgData);
}

// ---- Hide flag and up/down keys -------------------------------------------------------------

void TVhm::MmHideClick(QObject*)
{
    // The new state is the opposite of the item's present mark, and the mark, the page's check box
    // and HideFlags[0] are set together so that they agree.
    if (EditMode == 3 && HmPage) {
        const bool hidden = !MmHide->isChecked();
        ShowPresent(MmHide, hidden);
        if (HmPage->ChkHideSet)
            HmPage->ChkHideSet->setChecked(hidden);
        HmPage->HideFlags[0] = hidden ? 1 : 0;
        MarkModified();
    }
    if (HmPage)
        HmPage->ObjNumberCheck(HmPage);
}

void TVhm::MmEnableUDClick(QObject*)
{
    const std::pair<int, int> keys = TFunKeyModel::UpDownKeys(PanelModel);
    // The mark still shows the old state here. Unchecked means it is about to be set, which costs
    // the hide flags, so the user is asked first; any answer but Yes returns before anything has
    // changed.
    if (!MmEnableUD->isChecked()) {
        // The keys become redefinable: the pages' hide flags go.
        const QString ask = MsgText(123) + QStringLiteral("\n\n") + MsgText(134) + u'?';
        if (UiSeams::MessageBox(ask, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501))
            != QMessageBox::Yes)
            return;
        for (const auto& page : PgDataList)
            if (page)
                page->PgData = SettingsBlocks::ClearHideFlags(page->PgData);
        if (HmPage)
            HmPage->HideFlags[0] = 0;
    }
    MmEnableUD->setChecked(!MmEnableUD->isChecked());
    // Runs only when the mark has just been taken off, so one click either clears hide flags or
    // frees the two keys, not both.
    if (!MmEnableUD->isChecked()) {
        for (int k : {keys.first, keys.second}) {
            // A negative key turns into a very large size_t and fails both range tests below, so
            // it needs no test of its own.
            const size_t i = size_t(k);
            if (i < Prj.SysFunKeyUsed.size() && Prj.SysFunKeyUsed[i]) {
                Prj.FunKeyReset(Prj.SysFunKey[i]);
                Prj.SysFunKeyUsed[i] = 0;
            }
            if (HmPage && i < HmPage->PgFunKeyUsed.size() && HmPage->PgFunKeyUsed[i]) {
                Prj.FunKeyReset(HmPage->PgFunKey[i]);
                HmPage->PgFunKeyUsed[i] = 0;
            }
        }
        if (HmPage)
            for (quint8* key : PageBoundKeys(*HmPage))
                if (PairKey(*key, keys)) {
                    // The old key is the index into PgBtnKeyUsed, so its mark has to be cleared
                    // before the key is overwritten with 255.
                    HmPage->PgBtnKeyUsed[*key] = 0;
                    *key = 255;
                }
        for (const auto& page : PgDataList)
            if (page)
                page->PgData = SettingsBlocks::WithoutUpDownKeys(page->PgData, keys);
    }
    MarkModified();
}

// ---- User menu, firmware updater, text box -------------------------------------------------

void TVhm::MmMenuSetClick(QObject*) { Kiv171->setVisible(true); }

void TVhm::MmFlashClick(QObject*)
{
    // The name is appended directly, so AppDir has to end in a path separator. The program is
    // started detached and does not depend on the editor staying open.
    const QString program = AppDir + QStringLiteral("flash");
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}))
        UiSeams::MessageBox(QStringLiteral("File not found!"));
}

void TVhm::TbMemoExit(QObject*)
{
    if ((EditMode != 3 && EditMode != 1) || !MmObjInspector->isChecked())
        return;
    QDockWidget* inspector = ObjInspectorWindow();
    if (!inspector)
        return;
    // A hidden inspector is shown and reloaded even when nothing was modified; one already on
    // screen is reloaded only after a change.
    if (inspector->isHidden()) {
        inspector->show();
    } else if (!Modified) {
        return;
    }
    // The page being edited: on the start-up screen that is not the normal page.
    if (THmPage* page = EditedPage(); page && page->CurObj)
        InspectorSeam::Run(InspectorSeam::Reload, *page, page->CurObj);
}

// ---- Commands whose dialogs other parts provide ------------------------------------------------

void TVhm::MmParasetClick(QObject*) { TSetDlgMakers::Exec(TSetDlg::ParaSet, this, {}); }

void TVhm::MmRcpClick(QObject*) { TSetDlgMakers::Exec(TSetDlg::Rcp, this, {}); }

void TVhm::MmKivSetClick(QObject*)
{
    // Changes still held by the live page go into its stored block before the conversion dialog
    // opens on the project.
    if (Modified && HmPage)
        HmPage->CompilePage();
    TSetDlgMakers::Exec(TSetDlg::KivMap, this, {});
}

void TVhm::MmKivMenuSetClick(QObject*) { TSetDlgMakers::Exec(TSetDlg::KivSet, this, {}); }

void TVhm::MmPgDataSaveClick(QObject*)
{
    // The listing reads the stored pages: the page being edited is stored first.
    if (Modified && EditMode == 3 && HmPage)
        HmPage->CompilePage();
    else if (Modified && EditMode == 1)
        CompileStartPage();
    TSetDlgMakers::Exec(TSetDlg::ShowPagePropDlg, this, {});
}

void TVhm::MmBtnLabelClick(QObject*) { TSetDlgMakers::Exec(TSetDlg::BtnLab, this, {}); }

void TVhm::TbQuickKeyClick(QObject*)
{
    TSetDlgArgs args;
    args.FromToolBar = true;
    TSetDlgMakers::Exec(TSetDlg::QuickKeySet, this, args);
}
