#include "shell/TFrameTreeView.h"

#include "KivObj/TKivObj.h"
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageLabel.h"
#include "pages/TPgListFrm.h"
#include "platform/IniFile.h"
#include "platform/ui/StillLook.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrmEdit.h"
#include "shell/TPageTreeWidget.h"
#include "shell/TToolWinPlace.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeWidget>
#include <memory>

TFrameTreeView* FrameTreeView = nullptr;

namespace {

constexpr QSize PageTreeSize(323, 716);

}

TFrameTreeView::TFrameTreeView(TVhm* owner)
    : QDockWidget(owner)
    , FVhm(*owner)
{
    FrameTreeView = this;
    setObjectName(QStringLiteral("FrameTreeView"));
    // Docked, its title looks the same either way where its palette does (a floating one is
    // a window of its own, told by the toolkit).
    StillLook::StillKind<TFrameTreeView>();
    setWindowTitle(QStringLiteral("TreeVeiw"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(PageTreeSize);
    TreeViewPage = new TPageTreeWidget(*this, this);
    TreeViewPage->setObjectName(QStringLiteral("TreeViewPage"));
    TreeViewPage->setHeaderHidden(true);
    TreeViewPage->setIndentation(19);
    // Every node is one line of text: the rows above a node are counted, not measured one
    // by one at every pointer move, click and paint of a tree of hundreds of pages.
    TreeViewPage->setUniformRowHeights(true);
    TreeViewPage->setMouseTracking(true);  // hot tracking
    TreeViewPage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewPage->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeViewPage->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeViewPage->installEventFilter(this);
    setWidget(TreeViewPage);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto item = [this](const char* name, const QString& text, void (TFrameTreeView::*handler)(QObject*)) {
        auto* act = PopupMenu->addAction(text);
        act->setObjectName(QLatin1String(name));
        connect(act, &QAction::triggered, this, [this, act, handler] { (this->*handler)(act); });
        return act;
    };
    MmAdd = item("MmAdd", QStringLiteral("Add page"), &TFrameTreeView::MmAddClick);
    MmIns = item("MmIns", QStringLiteral("Insert page"), &TFrameTreeView::MmInsClick);
    MmEdit = item("MmEdit", QStringLiteral("Edit title"), &TFrameTreeView::MmEditClick);
    MmDel = item("MmDel", QStringLiteral("Delete page"), &TFrameTreeView::MmDelClick);
    MmOpenAll = item("MmOpenAll", QStringLiteral("Open all pages"), &TFrameTreeView::MmOpenAllClick);

    connect(TreeViewPage, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> chosen = TreeViewPage->selectedItems();
        if (!FRebuilding && !chosen.isEmpty())
            TreeViewPageChange(chosen.front());
    });
    // The node already chosen changes no selection: a click or Enter on it opens its page
    // again when the page's window was closed since.
    connect(TreeViewPage, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeViewPageReopen(node); });
    connect(TreeViewPage, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* node) { TreeViewPageReopen(node); });
    connect(TreeViewPage, &QWidget::customContextMenuRequested, this, &TFrameTreeView::ShowPopup);
    FormShow(this);
    RefreshTree();
}

TFrameTreeView::~TFrameTreeView()
{
    // The main window may be half gone: emptying the tree chooses nothing.
    FRebuilding = true;
    ClearTree();
    if (FrameTreeView == this)
        FrameTreeView = nullptr;
}

void TFrameTreeView::Park()
{
    FRebuilding = true;
    ClearTree();
    FRebuilding = false;
    SelPageNo = -1;
    if (FrameTreeView == this)
        FrameTreeView = nullptr;
    // Out of the main window's dock areas. A floating window stays one, hidden: it is most
    // often floated again.
    FVhm.removeDockWidget(this);
    hide();
    if (testAttribute(Qt::WA_SetFont))
        setFont(QFont());  // the main window's again, as a new window takes it
    resize(PageTreeSize);
}

void TFrameTreeView::Revive()
{
    FrameTreeView = this;
    FormShow(this);
    RefreshTree();
}

QTreeWidgetItem* TFrameTreeView::PagesRoot() const
{
    return TreeViewPage->topLevelItem(0);
}

QTreeWidgetItem* TFrameTreeView::StartRoot() const
{
    return TreeViewPage->topLevelItem(1);
}

void TFrameTreeView::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    if (QTreeWidgetItem* root = PagesRoot())
        root->setText(0, MsgText(269));
    if (QTreeWidgetItem* root = StartRoot())
        root->setText(0, MsgText(270));
}

void TFrameTreeView::ClearTree()
{
    TreeViewPage->clear();
}

namespace {
void SetText(QTreeWidgetItem* node, const QString& text)
{
    if (node->text(0) != text)
        node->setText(0, text);
}
}

void TFrameTreeView::RefreshTree()
{
    if (!FVhm.MmTreeView->isChecked())
        return;
    FRebuilding = true;
    // The nodes are brought in line with the page list rather than made anew: a node whose
    // label did not change is left alone, so that choosing a page (the tree rebuilt as the
    // page takes the focus) touches the two nodes it marks, not every node.
    QTreeWidgetItem* pages = PagesRoot();
    if (!pages || TreeViewPage->topLevelItemCount() != 2) {
        ClearTree();
        pages = new QTreeWidgetItem(QStringList{MsgText(269)});
        TreeViewPage->addTopLevelItems({pages, new QTreeWidgetItem(QStringList{MsgText(270)})});
    }
    SetText(pages, MsgText(269));
    SetText(StartRoot(), MsgText(270));
    const int count = int(FVhm.PgDataList.size());
    for (int i = pages->childCount() - 1; i >= count; --i)
        const std::unique_ptr<QTreeWidgetItem> gone(pages->takeChild(i));
    for (int i = 0; i < pages->childCount(); ++i) {
        QTreeWidgetItem* node = pages->child(i);
        const QString& title = FVhm.PgDataList[size_t(i)]->Title;
        if (!TPageLabel::Is(node->text(0), i, title))
            node->setText(0, TPageLabel::Of(i, title));
    }
    // New nodes join the tree in one insertion: one by one, the view takes note of every row.
    QList<QTreeWidgetItem*> nodes;
    for (int i = pages->childCount(); i < count; ++i)
        nodes << new QTreeWidgetItem(QStringList{TPageLabel::Of(i, FVhm.PgDataList[size_t(i)]->Title)});
    pages->addChildren(nodes);
    pages->setExpanded(FVhm.EditMode == 3);
    QTreeWidgetItem* current = nullptr;
    if (FVhm.EditMode == 3) {
        if (!FVhm.PgFormList.isEmpty() && HmPage && HmPage->PageNo >= 0 && HmPage->PageNo < pages->childCount()) {
            current = pages->child(HmPage->PageNo);
            SelPageNo = HmPage->PageNo;
        } else if (FVhm.PgFormList.isEmpty()) {
            current = pages;
        }
    } else if (FVhm.EditMode == 1) {
        current = StartRoot();
    }
    // Nothing stays selected from before: the marks are set as on a tree made anew. A tree
    // marked so already is left as it is (its nodes are not painted again).
    if (TreeViewPage->selectedItems() != (current ? QList<QTreeWidgetItem*>{current} : QList<QTreeWidgetItem*>{}))
        TreeViewPage->clearSelection();
    if (TreeViewPage->currentItem() != current || (current && !current->isSelected()))
        TreeViewPage->setCurrentItem(current);
    FRebuilding = false;
}

bool TFrameTreeView::TreeViewPageChanging(const QTreeWidgetItem* node) const
{
    // Only a page node is refused, and only the active page's: the roots stay choosable. On
    // the start-up screen the page last edited is not the active window: it is choosable.
    return !(FVhm.EditMode == 3 && node && node->parent() && node->parent() == PagesRoot() && HmPage
             && node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(node)) == HmPage->PageNo);
}

void TFrameTreeView::InspectorCommit()
{
    FVhm.InspectorLetGo();
}

bool TFrameTreeView::OpenPageNode(QTreeWidgetItem* node, int pageNo, bool activate)
{
    if (FVhm.PgFormList.isEmpty())
        FVhm.LoadDockLayout();
    if (!FVhm.PgDataList.empty() && (!HmPage || HmPage->PageNo != pageNo || activate)) {
        THmPage* page = PgListFrm ? PgListFrm->ShowPage(pageNo) : nullptr;
        if (!page) {
            ShowMsg(292);
            TreeViewPage->clearSelection();
            TreeViewPage->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
            return false;
        }
    }
    SelPageNo = pageNo;
    node->setText(0, TPageLabel::Of(pageNo, HmPage ? HmPage->Title : QString()));
    return true;
}

void TFrameTreeView::TreeViewPageChange(QTreeWidgetItem* node)
{
    if (!node || !isVisible())
        return;
    // A page opened here that reaches the object limit says so once the keys are back in
    // the tree: its box gives them back where it found them.
    const THmPage::TLimitMsgBatch limitMsgLast;
    // The page window made active here takes the pointer, not the keys: a key pressed in
    // the tree acts in the tree.
    const bool keys = TreeViewPage->hasFocus();
    const auto keepKeys = qScopeGuard([this, keys] {
        if (keys && TreeViewPage->isVisible() && !TreeViewPage->hasFocus())
            TreeViewPage->setFocus(Qt::OtherFocusReason);
    });
    if (FVhm.MmObjInspector->isChecked() && FVhm.ObjInspectorWindow() && FVhm.EditMode == 3 && HmPage) {
        InspectorSeam::Run(InspectorSeam::CommitEdit, *HmPage, HmPage->CurObj);
        InspectorSeam::Run(InspectorSeam::Reload, *HmPage, HmPage->CurObj);
    }
    if (node->parent() == PagesRoot() && node->parent()) {
        // Back from the start-up screen, the page last edited is made the active window again.
        const bool back = FVhm.EditMode != 3;
        FVhm.SetEditMode(3);
        if (OpenPageNode(node, PagesRoot()->indexOfChild(node), back))
            TreeViewPage->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    } else if (node == StartRoot()) {
        FVhm.SetEditMode(1);
        FVhm.MmStartPgClick(this);
    } else if (node == PagesRoot() && node->childCount() > 0 && !FVhm.PgFormList.isEmpty() && HmPage) {
        FVhm.SetEditMode(3);
        TreeViewPage->setCurrentItem(node->child(0), 0, QItemSelectionModel::NoUpdate);
        if (HmPage->CurObj || !HmPage->SelList.empty())
            HmPage->LetGoSelection();
        if (PgListFrm)
            PgListFrm->ShowPage(HmPage->PageNo);
    }
}

void TFrameTreeView::TreeViewPageReopen(QTreeWidgetItem* node)
{
    if (FRebuilding || !node || node != TreeViewPage->currentItem() || !node->parent() || node->parent() != PagesRoot())
        return;
    // A page whose window is open (the click chose it, or it is there to be activated) is
    // left alone, unless the start-up screen is being edited.
    const int n = PagesRoot()->indexOfChild(node);
    for (const THmPage* page : std::as_const(FVhm.PgFormList))
        if (page->PageNo == n && FVhm.EditMode == 3)
            return;
    TreeViewPageChange(node);
}

// ---- Pop-up menu and commands ---------------------------------------------------------------

void TFrameTreeView::ShowPopup(const QPoint& pos)
{
    QTreeWidgetItem* node = TreeViewPage->itemAt(pos);
    PopupMenuPopup(node);
    PopupMenu->popup(TreeViewPage->viewport()->mapToGlobal(pos));
}

void TFrameTreeView::PopupMenuPopup(QTreeWidgetItem* node)
{
    if (!node)
        node = TreeViewPage->selectedItems().value(0);
    const QList<QAction*> items = {MmAdd, MmIns, MmEdit, MmDel, MmOpenAll};
    if (node && node == PagesRoot()) {
        for (QAction* act : items)
            act->setEnabled(act == MmAdd || act == MmOpenAll);
        return;
    }
    if (!node || node->parent() != PagesRoot() || !node->parent()) {
        for (QAction* act : items)
            act->setEnabled(false);
        return;
    }
    if (!OpenPageNode(node, PagesRoot()->indexOfChild(node)))
        return;
    const size_t pages = FVhm.PgDataList.size();
    MmIns->setEnabled(true);
    MmEdit->setEnabled(true);
    MmDel->setEnabled(pages > 1);
    MmAdd->setEnabled(pages >= 1);
    MmOpenAll->setEnabled(true);
}

bool TFrameTreeView::AtLimit() const
{
    if (FVhm.PgDataList.size() < size_t(TPgListFrm::MaxPages))
        return false;
    ShowMsg(293);
    return true;
}

void TFrameTreeView::MmAddClick(QObject*)
{
    if (AtLimit())
        return;
    InspectorCommit();
    FVhm.MmAddPgClick(FVhm.MmAddPg);
}

void TFrameTreeView::MmInsClick(QObject*)
{
    if (AtLimit() || !PgListFrm)
        return;
    InspectorCommit();
    PgListFrm->RefillList();
    PgListFrm->PgListBx->setCurrentRow(SelPageNo);
    PgListFrm->InsBtnClick(this);
}

void TFrameTreeView::MmEditClick(QObject*)
{
    InspectorCommit();
    TFrmEdit edit(FVhm, *this);
    UiSeams::ExecDialog(edit);
}

void TFrameTreeView::MmDelClick(QObject*)
{
    InspectorCommit();
    if (PgListFrm)
        PgListFrm->DeletePage(SelPageNo);
}

void TFrameTreeView::MmOpenAllClick(QObject*)
{
    InspectorCommit();
    if (!PgListFrm)
        return;
    PgListFrm->RefillList();
    if (HmPage)
        PgListFrm->PgListBx->setCurrentRow(HmPage->PageNo);
    else if (PgListFrm->PgListBx->count() > 0)
        PgListFrm->PgListBx->setCurrentRow(0);
    PgListFrm->AllOpenBtnClick(this);
}

// ---- Window handling ------------------------------------------------------------------------

void TFrameTreeView::FormActivate(QObject*)
{
    FVhm.tbPointToClick(FVhm.tbPointTo);
    if (THmPage* page = EditedWindow())
        page->IgnoreMouse = 0;
}

bool TFrameTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeViewPage && event->type() == QEvent::FocusIn)
        FormActivate(this);
    // A page pressed while the tree had the focus: the tree marks the page active now,
    // once the press is over.
    if (watched == TreeViewPage && event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] {
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (qobject_cast<THmPage*>(w)) {
                    RefreshTree();
                    return;
                }
        });
    return QDockWidget::eventFilter(watched, event);
}

THmPage* TFrameTreeView::EditedWindow() const
{
    if (FVhm.EditMode == 1)
        return FirstPage;
    return FVhm.EditMode == 3 ? HmPage : nullptr;
}

void TFrameTreeView::DockRight()
{
    QList<QDockWidget*> docked;
    for (QDockWidget* other : FVhm.findChildren<QDockWidget*>())
        if (other != this && other->isVisible() && !other->isFloating()
            && FVhm.dockWidgetArea(other) == TVhm::PanelTreeView)
            docked << other;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setFloating(false);
    FVhm.addDockWidget(TVhm::PanelTreeView, this, Qt::Vertical);
    // At the top of what is docked there already.
    for (QDockWidget* other : std::as_const(docked))
        FVhm.splitDockWidget(this, other, Qt::Vertical);
    show();
    // The release of the press that maximised the window is not the page's.
    if (THmPage* page = EditedWindow())
        page->IgnoreMouse = 1;
}

bool TFrameTreeView::event(QEvent* event)
{
    // The title looks the same in an inactive window when the palette does: the change goes
    // on to the widgets that act on it.
    if (StillLook::IsActivation(event) && StillLook::SameActive(*this)) {
        StillLook::PassOn(*this, event);
        return true;
    }
    return QDockWidget::event(event);
}

void TFrameTreeView::changeEvent(QEvent* event)
{
    QDockWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        DockRight();
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TFrameTreeView::closeEvent(QCloseEvent* event)
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    TToolWinPlace::Of(&FVhm, this).Write(loc, QStringLiteral("TreeViewPage"));
    loc.WriteBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), false);
    loc.UpdateFile();
    FVhm.MmTreeView->setChecked(false);
    event->accept();
    deleteLater();
}
