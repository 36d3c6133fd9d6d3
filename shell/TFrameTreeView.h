#pragma once
#include <QDockWidget>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class THmPage;
class TVhm;

// The page tree: a dockable tool window with a pages root holding one node per normal
// page (its label) and a start-up page root. Choosing a node opens that page or the
// start-up page; the pop-up menu adds, inserts, retitles, deletes and opens all pages
// through the page manager. The tree keeps no page data: RefreshTree brings it in line
// with the page list. Maximising the floating window docks it on the right instead.
class TFrameTreeView final : public QDockWidget {
    Q_OBJECT
public:
    explicit TFrameTreeView(TVhm* owner);
    ~TFrameTreeView() override;

    QTreeWidget* TreeViewPage = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *MmAdd = nullptr, *MmIns = nullptr, *MmEdit = nullptr, *MmDel = nullptr, *MmOpenAll = nullptr;
    // The page the insert, delete and title commands act on; -1 before any was chosen.
    int SelPageNo = -1;

    // Brings the nodes in line with the page list (a node whose label is unchanged is kept)
    // and marks the active page; nothing while the page tree command is off.
    void RefreshTree();
    void ClearTree();
    // Taken down to be put up again later: no nodes, no page chosen, out of the main
    // window's dock areas, at a new tree's size.
    void Park();
    // Put up again as a new tree starts: the language and the pages of now.
    void Revive();
    // The language file and the two root texts again.
    void FormShow(QObject* Sender);
    QTreeWidgetItem* PagesRoot() const;
    QTreeWidgetItem* StartRoot() const;
    // False when choosing node must be refused: the node of the page already active.
    bool TreeViewPageChanging(const QTreeWidgetItem* node) const;
    void TreeViewPageChange(QTreeWidgetItem* node);
    // A click or Enter on node: the current page node opens its page when no window shows it.
    void TreeViewPageReopen(QTreeWidgetItem* node);
    // The pop-up's items for node (none: the selected node).
    void PopupMenuPopup(QTreeWidgetItem* node);
    void MmAddClick(QObject* Sender);
    void MmInsClick(QObject* Sender);
    void MmEditClick(QObject* Sender);
    void MmDelClick(QObject* Sender);
    void MmOpenAllClick(QObject* Sender);
    void FormActivate(QObject* Sender);
    // Docks the window on the right of the main window: at the top when other tool windows
    // are docked there.
    void DockRight();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens page n from its node, or activates its window (when activate, even as the page
    // last active): false, after message 292, when it cannot be opened.
    bool OpenPageNode(QTreeWidgetItem* node, int pageNo, bool activate = false);
    // A pending Object Inspector edit is taken and the object let go before a command.
    void InspectorCommit();
    void ShowPopup(const QPoint& pos);
    bool AtLimit() const;
    // The page window whose ignored mouse docking sets: the start-up page's or the active page's.
    THmPage* EditedWindow() const;

    TVhm& FVhm;
    bool FRebuilding = false;
};

// The page tree while it exists.
extern TFrameTreeView* FrameTreeView;
