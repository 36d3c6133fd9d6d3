#pragma once
#include <QStyle>
#include <QTreeWidget>

class TFrameTreeView;

// The page tree's list. Selections pass the tree's refusal rule, whether the user or a
// rebuild asks for them: a refused node still takes the focus, but not the selection.
// It paints again only the rows whose look changes: the pointer passing over rows, the
// window's activation and the focus coming and going repaint nothing where the style draws
// a row, its branch and the border the same either way, and a box coming and going over the
// window leaves the current node's focus as it is.
class TPageTreeWidget final : public QTreeWidget {
public:
    TPageTreeWidget(TFrameTreeView& frame, QWidget* parent);

    // Whether the style draws a row (its panel, its branch and its text) otherwise with
    // state set than without: State_MouseOver, State_HasFocus. Found by drawing one.
    bool RowShows(QStyle::StateFlag state) const;
    // Whether the style draws the list's border otherwise with the focus than without.
    bool BorderShowsFocus() const;
    // Whether a row is drawn otherwise under the pointer: if not, it is drawn as elsewhere.
    bool PointerShows() const;
    // Whether the node at index is drawn with the focus though the view would not: the
    // current node keeps it while the focus is away from the window and comes back to it.
    bool FocusShownAt(const QModelIndex& index) const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The view's own focus handling, without its painting of the whole list; what the focus
    // changes is painted when the focus has settled.
    template <class TStep>
    void Refocus(TStep&& step);
    // The current node painted again when it shows another focus than it was painted with.
    void SettleFocus();
    void FocusSettled();
    bool ViewFocus() const;
    // Whether the current node shows the focus.
    bool NodeFocus() const;
    QRect CurrentCell() const;

    TFrameTreeView& FFrame;
    // The focus the current node was last painted with, whole.
    bool FShownFocus = false;
    bool FFocusPending = false;
    // What RowShows and BorderShowsFocus found, until the style, palette or font change.
    mutable int FShows = 0;
    mutable bool FProbing = false;
};
