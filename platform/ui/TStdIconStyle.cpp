#include "platform/ui/TStdIconStyle.h"

#include "platform/ui/TKeptPaint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolBar>
#include <QTreeView>
#include <QStyleFactory>
#include <QWidget>

QIcon TStdIconStyle::standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* widget) const
{
    // An option may carry anything (a state, a size): only the plain question is kept.
    if (opt)
        return QProxyStyle::standardIcon(sp, opt, widget);
    const Qt::LayoutDirection dir = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const int key = int(sp) * 2 + (dir == Qt::RightToLeft ? 1 : 0);
    if (const auto it = FIcons.constFind(key); it != FIcons.cend())
        return *it;
    const QIcon icon = QProxyStyle::standardIcon(sp, opt, widget);
    if (!icon.isNull())
        FIcons.insert(key, icon);
    return icon;
}

namespace {

// What every kept look of an element depends on: the element, the option's state, direction
// and palette, and the widget's font.
TKeptLooks::TKey LookOf(int element, const QStyleOption& opt, const QWidget* widget)
{
    TKeptLooks::TKey key;
    key << element << qint64(opt.state.toInt()) << opt.direction << opt.palette.cacheKey();
    if (widget)
        key << widget->font();
    else
        key << QString();
    return key;
}

// A frame's look: as every element's, and its lines.
TKeptLooks::TKey FrameLook(int element, const QStyleOptionFrame& frame, const QWidget* widget)
{
    TKeptLooks::TKey key = LookOf(element, frame, widget);
    key << frame.lineWidth << frame.midLineWidth << qint64(frame.features.toInt()) << frame.frameShape;
    return key;
}

// A button's look, its face or mark as its whole: as every element's, and what it shows.
TKeptLooks::TKey ButtonLook(int element, const QStyleOptionButton& button, const QWidget* widget)
{
    TKeptLooks::TKey key = LookOf(element, button, widget);
    key << qint64(button.features.toInt()) << button.text << button.icon.cacheKey() << button.iconSize.width()
        << button.iconSize.height();
    return key;
}

// The style underneath whose drawing the kept looks, texts and places were proved against.
bool OverFusion(const QStyle* base)
{
    return base && base->name() == QLatin1String("fusion");
}

// Whether the style underneath draws the page windows' title bars, frames and scroll area
// borders alike at every column of a row: its shades change from row to row only, and the
// rest is lines, text and pictures at whole pixels.
bool WindowsAlikeInARow(const QStyle* base)
{
    return OverFusion(base);
}

// Whether nothing drawn within rect (and a few pixels around it) can reach a pixel p paints:
// the paint's region and p's own clip lie elsewhere.
bool OutOfReach(const QPainter& p, const QRect& rect)
{
    const QPaintEngine* engine = p.paintEngine();
    const QTransform t = p.deviceTransform();
    if (!engine || t.type() > QTransform::TxTranslate)
        return false;
    const QRect around = rect.adjusted(-2, -2, 2, 2);
    if (p.hasClipping() && !p.clipBoundingRect().toAlignedRect().intersects(around))
        return true;
    const QRegion reach = engine->systemClip();
    return !reach.isEmpty() && !reach.intersects(t.mapRect(around));
}

// Whether w lies in a dialog, whose widgets are drawn again in the same places over the same
// ground at every opening.
bool InDialog(const QWidget* w)
{
    return w && qobject_cast<const QDialog*>(w->window());
}

// Whether p paints a widget that lies in a dialog.
bool PaintsDialog(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    return device && device->devType() == QInternal::Widget && InDialog(static_cast<const QWidget*>(device));
}

// Whether p paints a widget of kind TWidget where a kept look can be copied.
template <class TWidget>
bool Keeps(const QPainter* p, const QWidget* widget, bool opaqueToo = false)
{
    return p && qobject_cast<const TWidget*>(widget) && TKeptLooks::Keepable(*p, opaqueToo);
}

}

void TStdIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* opt, QPainter* p,
                                       const QWidget* widget) const
{
    // A dialog's lists' frames and arrows, antialiased and shaded: drawn again in the same
    // places over the same ground at every opening, kept with the pixels they were drawn over.
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
    if (control == CC_ComboBox && combo && Keeps<QComboBox>(p, widget, true) && InDialog(widget)
        && OverFusion(baseStyle())) {
        TKeptLooks::TKey key = LookOf(0x10000 + control, *combo, widget);
        key << qint64(combo->subControls.toInt()) << qint64(combo->activeSubControls.toInt()) << combo->editable
            << combo->frame << combo->currentText << combo->currentIcon.cacheKey() << combo->iconSize.width()
            << combo->iconSize.height() << qint64(combo->textAlignment.toInt()) << combo->popupRect;
        FGrounds.Draw(*p, combo->rect, key,
                      [&](QPainter& q) { QProxyStyle::drawComplexControl(control, combo, &q, widget); });
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(opt);
    if (control != CC_TitleBar || !bar || !Keeps<QMdiSubWindow>(p, widget)) {
        QProxyStyle::drawComplexControl(control, opt, p, widget);
        return;
    }
    TKeptLooks::TKey key = LookOf(0x10000 + control, *bar, widget);
    key << bar->text << bar->icon.cacheKey() << bar->titleBarState << qint64(bar->titleBarFlags.toInt())
        << qint64(bar->subControls.toInt()) << qint64(bar->activeSubControls.toInt());
    FLooks.Draw(*p, bar->rect, key, [&](QPainter& q) { QProxyStyle::drawComplexControl(control, bar, &q, widget); },
                false, WindowsAlikeInARow(baseStyle()));
}

void TStdIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* opt, QPainter* p,
                                  const QWidget* widget) const
{
    // A tool bar draws its handle at every paint, most often for a button far from it that
    // went grey or on: the handle's dots are not drawn where no pixel of them would show.
    if (element == PE_IndicatorToolBarHandle && p && OutOfReach(*p, opt->rect))
        return;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
    // A group box's frame, a picture stretched over its sides: drawn again for each box of a
    // dialog at every opening, in the same few places and sizes. A dialog paints into an
    // opaque picture; the frame holds no text.
    if (element == PE_FrameGroupBox && frame && Keeps<QGroupBox>(p, widget, true)) {
        const auto* box = static_cast<const QGroupBox*>(widget);
        TKeptLooks::TKey key = FrameLook(0x20000 + element, *frame, widget);
        key << box->isCheckable() << box->title().isEmpty() << frame->fontMetrics.height();
        FLooks.Draw(*p, frame->rect, key, [&](QPainter& q) { QProxyStyle::drawPrimitive(element, frame, &q, widget); },
                    false, false, true);
        return;
    }
    // A dialog's line edits' frames, its radio buttons' and check boxes' marks and its push
    // buttons' faces, antialiased and shaded: drawn again in the same places over the same
    // ground at every opening, kept with the pixels they were drawn over.
    if (element == PE_PanelLineEdit && frame && Keeps<QLineEdit>(p, widget, true) && InDialog(widget)
        && OverFusion(baseStyle())) {
        TKeptLooks::TKey key = FrameLook(0x40000 + element, *frame, widget);
        const QWidget* parent = widget->parentWidget();
        key << QString::fromLatin1(parent ? parent->metaObject()->className() : "");
        FGrounds.Draw(*p, frame->rect, key,
                      [&](QPainter& q) { QProxyStyle::drawPrimitive(element, frame, &q, widget); });
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
    if (((element == PE_IndicatorRadioButton && Keeps<QRadioButton>(p, widget, true))
         || (element == PE_IndicatorCheckBox && Keeps<QCheckBox>(p, widget, true))
         || (element == PE_PanelButtonCommand && Keeps<QPushButton>(p, widget, true)))
        && button && InDialog(widget) && OverFusion(baseStyle())) {
        FGrounds.Draw(*p, button->rect, ButtonLook(0x40000 + element, *button, widget),
                      [&](QPainter& q) { QProxyStyle::drawPrimitive(element, button, &q, widget); });
        return;
    }
    if (element != PE_FrameWindow || !frame || !Keeps<QMdiSubWindow>(p, widget)) {
        QProxyStyle::drawPrimitive(element, opt, p, widget);
        return;
    }
    FLooks.Draw(*p, frame->rect, FrameLook(0x20000 + element, *frame, widget),
                [&](QPainter& q) { QProxyStyle::drawPrimitive(element, frame, &q, widget); }, false,
                WindowsAlikeInARow(baseStyle()));
}

void TStdIconStyle::drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                                const QWidget* widget) const
{
    // A dialog's push buttons, check boxes and radio buttons whole (face or mark, text, focus)
    // and its lists' texts: drawn again in the same places over the same ground at every
    // opening, each in several layers and clips, kept with the pixels they were drawn over.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(opt);
    if (((element == CE_PushButton && Keeps<QPushButton>(p, widget, true))
         || (element == CE_CheckBox && Keeps<QCheckBox>(p, widget, true))
         || (element == CE_RadioButton && Keeps<QRadioButton>(p, widget, true)))
        && button && InDialog(widget) && OverFusion(baseStyle())) {
        FGrounds.Draw(*p, button->rect, ButtonLook(0x60000 + element, *button, widget),
                      [&](QPainter& q) { QProxyStyle::drawControl(element, button, &q, widget); });
        return;
    }
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opt);
    if (element == CE_ComboBoxLabel && combo && Keeps<QComboBox>(p, widget, true) && InDialog(widget)
        && OverFusion(baseStyle())) {
        TKeptLooks::TKey key = LookOf(0x60000 + element, *combo, widget);
        key << qint64(combo->subControls.toInt()) << qint64(combo->activeSubControls.toInt()) << combo->editable
            << combo->frame << combo->currentText << combo->currentIcon.cacheKey() << combo->iconSize.width()
            << combo->iconSize.height() << qint64(combo->textAlignment.toInt()) << combo->popupRect;
        FGrounds.Draw(*p, combo->rect, key, [&](QPainter& q) { QProxyStyle::drawControl(element, combo, &q, widget); });
        return;
    }
    // The border of a scroll area (a page's, a list's).
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
    if (element == CE_ShapedFrame && frame && Keeps<QAbstractScrollArea>(p, widget)) {
        FLooks.Draw(*p, frame->rect, FrameLook(0x30000 + element, *frame, widget),
                    [&](QPainter& q) { QProxyStyle::drawControl(element, frame, &q, widget); }, false,
                    WindowsAlikeInARow(baseStyle()));
        return;
    }
    // A frame of no shape, which every label asks for at every paint: the style underneath
    // draws nothing for it.
    if (element == CE_ShapedFrame && frame && frame->frameShape == QFrame::NoFrame && OverFusion(baseStyle()))
        return;
    // The frame of a dialog's label (a picture's place), lines drawn again at every opening.
    if (element == CE_ShapedFrame && frame && frame->frameShape != QFrame::NoFrame && Keeps<QLabel>(p, widget, true)
        && InDialog(widget)) {
        FLooks.Draw(*p, frame->rect, FrameLook(0x30000 + element, *frame, widget),
                    [&](QPainter& q) { QProxyStyle::drawControl(element, frame, &q, widget); });
        return;
    }
    // A tree's node: the chosen one (the page chosen, and the focus on it) drawn over its
    // highlight, kept where it covers its place whatever lies beneath; another (the page
    // chosen before, drawn again as it is left) kept in the pieces it draws, its text laid
    // out and shaped once, where it draws its text and picture alone: the focus's and the
    // pointer's marks are translucent layers over one another, which a copy does not give.
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(opt);
    const bool chosen = item && (item->state & State_Selected);
    const bool bare = item && !(item->state & (State_HasFocus | State_MouseOver))
                      && item->backgroundBrush.style() == Qt::NoBrush;
    if (element == CE_ItemViewItem && item && (chosen || bare) && Keeps<QTreeView>(p, widget)) {
        TKeptLooks::TKey key = LookOf(0x30000 + element, *item, widget);
        key << item->text << item->font << item->icon.cacheKey() << item->decorationSize.width()
            << item->decorationSize.height() << item->decorationPosition << qint64(item->decorationAlignment.toInt())
            << qint64(item->displayAlignment.toInt()) << item->textElideMode << qint64(item->features.toInt())
            << item->checkState << item->viewItemPosition << qint64(item->backgroundBrush.color().rgba64())
            << item->backgroundBrush.style() << item->showDecorationSelected << item->locale.name();
        FLooks.Draw(*p, item->rect, key, [&](QPainter& q) { QProxyStyle::drawControl(element, item, &q, widget); },
                    chosen);
        return;
    }
    // A tool bar's ground, drawn again under every button that goes grey or on: kept where it
    // covers its place whatever lies beneath (the style draws it only in a main window).
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(opt);
    if (element == CE_ToolBar && bar && Keeps<QToolBar>(p, widget)) {
        TKeptLooks::TKey key = LookOf(0x30000 + element, *bar, widget);
        key << bar->toolBarArea << bar->positionOfLine << bar->positionWithinLine << qint64(bar->features.toInt())
            << bar->lineWidth << bar->midLineWidth << (qobject_cast<const QMainWindow*>(widget->parentWidget()) != nullptr);
        FLooks.Draw(*p, bar->rect, key, [&](QPainter& q) { QProxyStyle::drawControl(element, bar, &q, widget); }, true);
        return;
    }
    // A menu title of the main bar, shaped and drawn again whenever a menu goes grey or on:
    // kept where it covers its place whatever lies beneath.
    const auto* title = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
    if (element == CE_MenuBarItem && title && Keeps<QMenuBar>(p, widget)) {
        TKeptLooks::TKey key = LookOf(0x30000 + element, *title, widget);
        key << title->text << title->icon.cacheKey() << title->menuItemType << title->checkType
            << title->checked << title->menuRect << title->maxIconWidth << title->reservedShortcutWidth
            << proxy()->styleHint(SH_UnderlineShortcut, title, widget);
        FLooks.Draw(*p, title->rect, key, [&](QPainter& q) { QProxyStyle::drawControl(element, title, &q, widget); },
                    true);
        return;
    }
    QProxyStyle::drawControl(element, opt, p, widget);
}

namespace {
// Group box places kept at most: a dialog has a few boxes in a few sizes.
constexpr qsizetype MaxBoxPlaces = 2000;
}

QRect TStdIconStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* opt, SubControl sc,
                                    const QWidget* widget) const
{
    // A group box places its title, check box and contents through the style several times at
    // every paint, each time measuring its title anew: the places are kept by everything the
    // style underneath (Fusion) works them out from, the widget's font measuring the title.
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(opt);
    const SubControls parts = SC_GroupBoxCheckBox | SC_GroupBoxLabel | SC_GroupBoxContents | SC_GroupBoxFrame;
    if (control != CC_GroupBox || !box || !widget || !(sc & parts) || !(box->fontMetrics == widget->fontMetrics())
        || !OverFusion(baseStyle()))
        return QProxyStyle::subControlRect(control, opt, sc, widget);
    TKeptLooks::TKey key;
    key << sc << qint64(box->state.toInt()) << box->direction << widget->font()
        << qRound64(box->fontMetrics.fontDpi() * 1000) << box->rect << qint64(box->subControls.toInt())
        << qint64(box->activeSubControls.toInt()) << box->text << qint64(box->textAlignment.toInt())
        << qint64(box->features.toInt()) << box->lineWidth << box->midLineWidth;
    if (const auto it = FBoxPlaces.constFind(key.View()); it != FBoxPlaces.cend())
        return *it;
    const QRect place = QProxyStyle::subControlRect(control, opt, sc, widget);
    if (FBoxPlaces.size() >= MaxBoxPlaces)
        FBoxPlaces.clear();
    FBoxPlaces.insert(key.Bytes(), place);
    return place;
}

void TStdIconStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                                 const QString& text, QPalette::ColorRole textRole) const
{
    // The style underneath (Fusion) draws with the role's brush at the pen's width and no more.
    if (!painter || text.isEmpty() || !OverFusion(baseStyle())) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
        return;
    }
    const QPen pen = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(pal.brush(textRole), pen.widthF()));
    const auto draw = [&](QPainter& p) {
        if (!FTexts.Draw(p, rect, flags, text))
            p.drawText(rect, flags, text);
    };
    // Kept with the pixels beneath where it stays within its rect, drawn in one colour: a
    // dialog's texts land in the same places over the same ground at every opening, and
    // blending their glyphs costs many times a copy.
    if ((flags & Qt::TextDontClip) || painter->pen().brush().style() != Qt::SolidPattern || !PaintsDialog(*painter)) {
        draw(*painter);
    } else {
        TKeptLooks::TKey key;
        key << 0x50000 << text << flags;
        FGrounds.Draw(*painter, rect, key, draw);
    }
    painter->setPen(pen);
}

namespace {
const char* const NoTips = "kivShowsNoTips";
const char* const BarLooks = "kivKeptLooks";
}

int TStdIconStyle::styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* widget,
                             QStyleHintReturn* ret) const
{
    // The toolkit asks a tip of the widget under the pointer once the pointer has rested a
    // while, after every move; one that never shows any need not be asked before a day.
    if (hint == SH_ToolTip_WakeUpDelay && widget && widget->property(NoTips).toBool())
        return 24 * 3600 * 1000;
    return QProxyStyle::styleHint(hint, opt, widget, ret);
}

void TStdIconStyle::ShowsNoTips(QWidget& w)
{
    w.setProperty(NoTips, true);
}

void TStdIconStyle::KeepsLooks(QToolBar& bar, size_t looks)
{
    bar.setProperty(BarLooks, qulonglong(looks));
}

void TStdIconStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A tool bar paints its ground and its handle again beneath every button that goes grey
    // or on, and beneath the groups of controls on it: each part it paints is put back as
    // painted before where its look is the same.
    if (auto* bar = qobject_cast<QToolBar*>(widget); bar && OverFusion(baseStyle())) {
        const QVariant looks = bar->property(BarLooks);
        if (looks.isValid())
            KeptPaint::KeepToolBarPaints(*bar, size_t(looks.toULongLong()));
        else
            KeptPaint::KeepPaints(*bar);
    }
}

void TStdIconStyle::unpolish(QWidget* widget)
{
    if (auto* bar = qobject_cast<QToolBar*>(widget))
        KeptPaint::ForgetPaints(*bar);
    QProxyStyle::unpolish(widget);
}

void TStdIconStyle::Install()
{
    if (qobject_cast<TStdIconStyle*>(QApplication::style()))
        return;
    // The style the application chose, made anew: the application deletes its own when
    // it takes another.
    QApplication::setStyle(new TStdIconStyle(QStyleFactory::create(QApplication::style()->name())));
}
