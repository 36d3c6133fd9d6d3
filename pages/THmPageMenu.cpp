// The page pop-up menu and the commands of the page's own settings.
#include "pages/THmPage.h"

#include "KivObj/TKivObj.h"
#include "appui/TLangFile.h"
#include "appui/TSetDlgMakers.h"
#include "macros/TMacroTextStore.h"
#include "pages/TPageCanvas.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/ui/Tag.h"

#include <QAction>
#include <QMenu>

void THmPage::CreatePgPopMm()
{
    PgPopMm = new QMenu(this);
    PgPopMm->setObjectName(QStringLiteral("PgPopMm"));
    // Keys given as keys: read from their names they cost each new window more than its menu.
    // Each item is made whole before the menu takes it: every change after would tell the
    // menu again.
    auto add = [this](QAction* act, const char* name, QKeyCombination keys) {
        act->setObjectName(QString::fromLatin1(name));
        act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        if (keys.key() != Qt::Key_unknown)
            act->setShortcut(QKeySequence(keys));
        PgPopMm->addAction(act);
        return act;
    };
    auto item = [this, add](const char* name, const char* text, QKeyCombination keys = {}) {
        return add(new QAction(QString::fromUtf8(text), PgPopMm), name, keys);
    };
    auto separator = [this, add](const char* name) {
        auto* act = new QAction(PgPopMm);
        act->setSeparator(true);
        add(act, name, {});
    };
    PopUndo = item("PopUndo", "Undo", Qt::CTRL | Qt::Key_Z);
    PopRedo = item("PopRedo", "Redo", Qt::CTRL | Qt::ALT | Qt::Key_Z);
    separator("N2");
    PopSelAll = item("PopSelAll", "Select All");
    MmCopyAll = item("MmCopyAll", "Copy Page");
    MmPasteAll = item("MmPasteAll", "Paste Page");
    separator("N3");
    PopDel = item("PopDel", "Delete", QKeyCombination(Qt::Key_Delete));
    PopCut = item("PopCut", "Cut", Qt::CTRL | Qt::Key_X);
    PopCopy = item("PopCopy", "Copy", Qt::CTRL | Qt::Key_C);
    PopPaste = item("PopPaste", "Paste", Qt::CTRL | Qt::Key_V);
    MmMultiCopy = item("MmMultiCopy", "Multiple Copy...");
    MmMoveUp = item("MmMoveUp", "Bring Forward");
    MmMoveDn = item("MmMoveDn", "Send Backward");
    MmMovTop = item("MmMovTop", "Bring to Front");
    MmMovbutton = item("MmMovbutton", "Send to Back");
    separator("N1");
    PopPgJump = item("PopPgJump", "Page Change...");
    PopFunKeySet = item("PopFunKeySet", "Function Keys...");
    PopBuzzerSet = item("PopBuzzerSet", "Alarm Buzzer...");
    SetTag(PopBuzzerSet, 0);
    PopLedSet = item("PopLedSet", "Alarm Lamp...");
    SetTag(PopLedSet, 1);
    ChkHideSet = item("ChkHideSet", "Skip page with up/down keys");
    ChkHideSet->setCheckable(true);
    PopPgPageWriteSet = item("PopPgPageWriteSet", "Page Number Write...");
    PopPgMacroSet = item("PopPgMacroSet", "Page Macro...");

    connect(PopUndo, &QAction::triggered, this, [this] { PopUndoClick(PopUndo); });
    connect(PopRedo, &QAction::triggered, this, [this] { PopRedoClick(PopRedo); });
    connect(PopDel, &QAction::triggered, this, [this] { PopDelClick(PopDel); });
    connect(PopCut, &QAction::triggered, this, [this] { PopCutClick(PopCut); });
    connect(PopCopy, &QAction::triggered, this, [this] { PopCopyClick(PopCopy); });
    connect(PopPaste, &QAction::triggered, this, [this] { PopPasteClick(PopPaste); });
    connect(MmCopyAll, &QAction::triggered, this, [this] { MmCopyAllClick(MmCopyAll); });
    connect(MmPasteAll, &QAction::triggered, this, [this] { MmPasteAllClick(MmPasteAll); });
    connect(MmMultiCopy, &QAction::triggered, this, [this] { MmMultiCopyClick(MmMultiCopy); });
    // The pop-up's keys are shown only: the main window's items and the page's Delete key
    // are the live ones. Ctrl+Alt+Z has no main-menu twin and stays live on the page.
    addAction(PopRedo);
    connect(MmMoveUp, &QAction::triggered, this, [this] { MmMoveUpClick(MmMoveUp); });
    connect(MmMoveDn, &QAction::triggered, this, [this] { MmMoveDnClick(MmMoveDn); });
    connect(MmMovTop, &QAction::triggered, this, [this] { MmMovTopClick(MmMovTop); });
    connect(MmMovbutton, &QAction::triggered, this, [this] { MmMovbuttonClick(MmMovbutton); });
    connect(PgPopMm, &QMenu::aboutToShow, this, [this] { PgPopMmPopup(PgPopMm); });
    connect(PopSelAll, &QAction::triggered, this, [this] { PopSelAllClick(PopSelAll); });
    connect(ChkHideSet, &QAction::triggered, this, [this] {
        // The handler owns the mark: the toolkit's own toggle is taken back first.
        ChkHideSet->setChecked(!ChkHideSet->isChecked());
        ChkHideSetClick(ChkHideSet);
    });
    connect(PopPgJump, &QAction::triggered, this, [this] { PopPgJumpClick(PopPgJump); });
    connect(PopFunKeySet, &QAction::triggered, this, [this] { PopFunKeySetClick(PopFunKeySet); });
    connect(PopBuzzerSet, &QAction::triggered, this, [this] { PopBuzzerSetClick(PopBuzzerSet); });
    connect(PopLedSet, &QAction::triggered, this, [this] { PopBuzzerSetClick(PopLedSet); });
    connect(PopPgPageWriteSet, &QAction::triggered, this, [this] { PopPgPageWriteSetClick(PopPgPageWriteSet); });
    connect(PopPgMacroSet, &QAction::triggered, this, [this] { PopPgMacroSetClick(PopPgMacroSet); });
}

void THmPage::PgPopMmPopup(QObject*)
{
    if (!FHost)
        return;
    if (FHost->TransferRunning()) {
        QMetaObject::invokeMethod(PgPopMm, &QMenu::close, Qt::QueuedConnection);
        return;
    }
    // An image page has no page settings: its items are as its edit commands left them.
    if (IsImagePage())
        return;
    ChkHideSet->setVisible(FHost->PageHideAllowed());
    PopPgMacroSet->setVisible(ProjectEnv().ModelIndex() >= 7);
    FHost->PgSetMenuRefresh(*this);
    FHost->tbPointToClick();
    FHost->EditMenuRefresh(*this);
}

void THmPage::PopSelAllClick(QObject*)
{
    SelList.clear();
    if (ObjList) {
        const TPageCanvas::TBatch batch(*FCanvas);
        for (const auto& o : *ObjList) {
            SelList.push_back(o.get());
            o->SetSelected(true);
        }
    }
    FCanvas->update();
    if (FHost)
        FHost->EditMenuRefresh(*this);
}

TPgJumpRec* THmPage::AddPgJmp()
{
    return TPageData::AddPgJmp(ProjectEnv());
}

void THmPage::ChkHideSetClick(QObject*)
{
    const bool hidden = !ChkHideSet->isChecked();
    ChkHideSet->setChecked(hidden);
    HideFlags[0] = hidden ? 1 : 0;
    if (FHost) {
        FHost->SetPageHiddenChecked(hidden);
        FHost->MarkModified();
    }
    ObjNumberCheck(this);
}

namespace {
// A page settings dialog on the active page's records; the object limit follows it.
void ExecPageDlg(THmPage& page, TSetDlg dlg, TSetDlgArgs args)
{
    args.SysSetScope = 0;
    if (TPageHost* host = page.Host())
        host->SetSysSetScope(0);
    TSetDlgMakers::Exec(dlg, &page, args);
    page.ObjNumberCheck(&page);
}
}

void THmPage::PopPgJumpClick(QObject*)
{
    ExecPageDlg(*this, TSetDlg::PgJump, {});
}

void THmPage::PopFunKeySetClick(QObject*)
{
    ExecPageDlg(*this, TSetDlg::FunKeySet, {});
}

void THmPage::PopBuzzerSetClick(QObject* Sender)
{
    const int tag = Tag(Sender);
    TSetDlgArgs args;
    args.RespIndex = tag >= 1002 ? tag - 1002 : tag;
    if (auto* act = qobject_cast<QAction*>(Sender))
        args.Caption = TLangFile::PlainCaption(act->text());
    args.HideTimeGroup = true;
    ExecPageDlg(*this, TSetDlg::SysSet, args);
}

void THmPage::PopPgPageWriteSetClick(QObject*)
{
    ExecPageDlg(*this, TSetDlg::PLCValAddrSet, {});
    if (!FHost)
        return;
    // A removed device leaves the record at its defaults; both items show the outcome.
    if (PgWriteDev.Addr == -1)
        FHost->Prj().PLCValSetReset(PgWriteDev);
    FHost->PgSetMenuRefresh(*this);
}

void THmPage::PopPgMacroSetClick(QObject*)
{
    // The page's macro text as the macro editor last stored it.
    TSetDlgArgs args;
    if (TMacroTextStore* store = FHost ? FHost->MacroText() : nullptr)
        args.MacroLines = store->PageText(PageNo);
    ExecPageDlg(*this, TSetDlg::DlgMarco, args);
}
