#include "appui/TextFit.h"

#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <map>

namespace {
// Widths by font key, then by text.
struct TFontWidths {
    QHash<QString, int> Advances, Bounds;
};
}

namespace TextFit {

TMeasure::TMeasure(const QFontMetrics& fm, const QFont& font) : FFm(fm)
{
    // Kept past the application's end; a map, so that the tables stay where they are.
    static auto* fonts = new std::map<QString, TFontWidths>;
    // The windows' widgets share their font: the last one is known without its key.
    static auto* lastFont = new QFont;
    static TFontWidths* last = nullptr;
    if (!last || !(font == *lastFont)) {
        if (fonts->size() > 64)
            fonts->clear();
        last = &(*fonts)[font.key()];
        *lastFont = font;
    }
    TFontWidths& w = *last;
    // Bounded: a list of numbers in many fonts would grow without end.
    for (QHash<QString, int>* h : {&w.Advances, &w.Bounds})
        if (h->size() > 20000)
            h->clear();
    FAdvances = &w.Advances;
    FBounds = &w.Bounds;
}

int TMeasure::Advance(const QString& text) const
{
    auto it = FAdvances->constFind(text);
    if (it == FAdvances->cend())
        it = FAdvances->insert(text, FFm.horizontalAdvance(text));
    return *it;
}

int TMeasure::BoundWidth(const QString& text) const
{
    auto it = FBounds->constFind(text);
    if (it == FBounds->cend())
        it = FBounds->insert(text, FFm.boundingRect(text).width());
    return *it;
}

int ListWidth(const QComboBox* box)
{
    if (box->count() == 0)
        return 0;
    const QFontMetrics fm = box->fontMetrics();
    const TMeasure measure(fm, box->font());
    int text = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
        text = qMax(text, measure.Advance(box->itemText(i)) + icon);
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

void ActivateInnerLayouts(QWidget* form)
{
    const QList<QWidget*> inner = form->findChildren<QWidget*>();
    for (auto it = inner.crbegin(); it != inner.crend(); ++it)
        if (QLayout* l = (*it)->layout(); l && !(*it)->isWindow() && (*it)->isVisibleTo(form))
            l->activate();
}

void FitWindow(QWidget* form, QSize designed)
{
    QLayout* layout = form->layout();
    if (!layout)
        return;
    // A window set up before it shows settles at the minimum the shown window would.
    if (!form->isVisible())
        ActivateInnerLayouts(form);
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
