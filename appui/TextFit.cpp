#include "appui/TextFit.h"

#include <QComboBox>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace TextFit {

int ListWidth(const QComboBox* box)
{
    if (box->count() == 0)
        return 0;
    const QFontMetrics fm = box->fontMetrics();
    int text = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        text = qMax(text, fm.horizontalAdvance(box->itemText(i)) + icon);
    }
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.iconSize = box->iconSize();
    // Two pixels for the gap the style leaves before the text.
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text + 2, fm.height()), box).width();
}

void FitList(QComboBox* box)
{
    // A list asked to be wider than its entries (a minimum contents length) stays so.
    const int w = std::max(ListWidth(box), box->minimumSizeHint().width());
    if (w > 0 && box->minimumWidth() != w)
        box->setMinimumWidth(w);
}

void FitWindow(QWidget* form, QSize designed)
{
    QLayout* layout = form->layout();
    if (!layout)
        return;
    layout->invalidate();
    layout->activate();
    QSize size = designed.expandedTo(layout->totalMinimumSize());
    if (const QScreen* screen = form->screen()) {
        // Room for the window's frame and caption.
        const QSize frame(16, 48);
        size = size.boundedTo(screen->availableGeometry().size() - frame);
    }
    form->resize(size);
}

void FitLists(QWidget* form)
{
    for (QComboBox* box : form->findChildren<QComboBox*>())
        FitList(box);
}

}
