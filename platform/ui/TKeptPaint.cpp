#include "platform/ui/TKeptPaint.h"

#include "platform/ui/RectClips.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextOption>
#include <QPushButton>
#include <QScrollBar>
#include <QMainWindow>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace KeptPaint {

namespace {
// The device a widget's paint is drawn into, as its painter finds it (the window's backing
// store, or a picture it is rendered into), without making a painter to ask.
struct TRedirect : QWidget {
    using QWidget::redirected;
    using QWidget::sharedPainter;
};
}

std::optional<TPlace> PlaceOf(QWidget& w, const QPaintEvent& e, bool regions)
{
    // One rectangle: a label's new text repaints the inside of its frame. Asked for, a region
    // of several: a frame around an opaque child.
    const QRect part = e.rect() & w.rect();
    const int rects = e.region().rectCount();
    if (part.isEmpty() || (rects != 1 && !regions) || part != e.rect())
        return std::nullopt;
    const QRegion region = rects == 1 ? QRegion() : e.region();
    // Painted on the screen, into the window's backing store; rendered into a picture, with
    // the renderer's painter, moved to the widget's place.
    QPoint offset;
    const QPaintDevice* target = nullptr;
    QPaintEngine* engine = nullptr;
    QRect at;
    if (QPaintDevice* device = (w.*(&TRedirect::redirected))(&offset)) {
        target = device;
        at = part.translated(-offset);
    } else if (QPainter* shared = (w.*(&TRedirect::sharedPainter))(); shared && shared->isActive()) {
        if (shared->deviceTransform().type() > QTransform::TxTranslate)
            return std::nullopt;
        target = shared->device();
        at = shared->deviceTransform().mapRect(part);
    }
    if (!target || target->devType() != QInternal::Image || !(engine = target->paintEngine()))
        return std::nullopt;
    const auto* store = static_cast<const QImage*>(target);
    if (store->devicePixelRatio() != 1 || w.devicePixelRatio() != 1 || store->depth() < 8
        || !store->rect().contains(at))
        return std::nullopt;
    // Nothing else covers any of the part (of the region): its pixels are put back as they are.
    // Asked at every paint: the rectangles are looked at in place, no region is made.
    const QRegion clip = engine->systemClip();
    bool whole = true;
    if (!clip.isEmpty()) {
        const QPoint shift = at.topLeft() - part.topLeft();
        if (region.isEmpty())
            whole = Covers(clip, at);
        else if (!std::equal(region.begin(), region.end(), clip.begin(), clip.end(),
                             [&](const QRect& r, const QRect& c) { return r.translated(shift) == c; }))
            // Mostly the clip is the region itself, at its place; else each rectangle is looked for.
            for (const QRect& r : region)
                whole = whole && Covers(clip, r.translated(shift));
    }
    return TPlace{store, at, part, whole, region};
}

bool Covers(const QRegion& region, const QRect& rect)
{
    // A region's rectangles do not overlap: the rectangle lies within it where the parts of
    // it they hold add up to all of it.
    const qint64 all = qint64(rect.width()) * rect.height();
    qint64 held = 0;
    for (const QRect& r : region) {
        const int left = std::max(r.left(), rect.left()), right = std::min(r.right(), rect.right());
        const int top = std::max(r.top(), rect.top()), bottom = std::min(r.bottom(), rect.bottom());
        if (left <= right && top <= bottom)
            held += qint64(right - left + 1) * (bottom - top + 1);
    }
    return held == all;
}

namespace {
// The rectangles of the place, each with its corner in the place's picture.
template <class TEach>
void EachRect(const TPlace& place, TEach&& each)
{
    if (place.Region.isEmpty()) {
        each(QRect(QPoint(0, 0), place.At.size()));
        return;
    }
    for (const QRect& r : place.Region)
        each(r.translated(-place.Part.topLeft()));
}

// The rows of the place's rectangles, as the store's bytes and the picture's, until row()
// says stop. Rows are stepped by their strides: asking the images for each row costs more
// than most rows take to compare or copy.
template <class TRow>
bool EachRow(const TPlace& place, const QImage& pixels, TRow&& row)
{
    const size_t depth = size_t(place.Store->depth() / 8);
    const qsizetype storeLine = place.Store->bytesPerLine(), line = pixels.bytesPerLine();
    const uchar* const storeBits = place.Store->constBits();
    const uchar* const bits = pixels.constBits();
    bool on = true;
    EachRect(place, [&](const QRect& r) {
        const size_t bytes = size_t(r.width()) * depth;
        const uchar* at = storeBits + (place.At.y() + r.top()) * storeLine + size_t(place.At.x() + r.x()) * depth;
        const uchar* from = bits + r.top() * line + size_t(r.x()) * depth;
        for (int y = r.top(); on && y <= r.bottom(); ++y, at += storeLine, from += line)
            on = row(at, from, bytes);
    });
    return on;
}
}

bool Holds(const TPlace& place, const QImage& pixels)
{
    const QImage& store = *place.Store;
    if (pixels.format() != store.format() || pixels.size() != place.At.size())
        return false;
    return EachRow(place, pixels, [](const uchar* at, const uchar* from, size_t bytes) {
        return std::memcmp(at, from, bytes) == 0;
    });
}

void Put(QWidget& w, const TPlace& place, const QImage& shown)
{
    if (place.Whole && shown.format() == place.Store->format() && shown.size() == place.At.size()) {
        // The image the paint draws into, written as the painter would write it.
        EachRow(place, shown, [](const uchar* at, const uchar* from, size_t bytes) {
            std::memcpy(const_cast<uchar*>(at), from, bytes);
            return true;
        });
        return;
    }
    QPainter p(&w);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    TRectClips(p).Draw(place.Part.topLeft(), shown);
}

namespace {

// What every widget's paint shows besides its own state.
struct TWidgetLook {
    QSize Size;
    QFont Font;
    qint64 Palette = 0;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    bool Enabled = false, Active = false, Focus = false;
    const QStyle* Style = nullptr;
    bool operator==(const TWidgetLook&) const = default;
};

TWidgetLook LookOf(const QWidget& w)
{
    return {w.size(), w.font(), w.palette().cacheKey(), w.layoutDirection(), w.isEnabled(), w.isActiveWindow(),
            w.hasFocus(), w.style()};
}

// All a label's paint shows besides what lies beneath it.
struct TLabelLook {
    TWidgetLook Widget;
    QString Text;
    qint64 Pixmap = 0;
    int Frame = 0, Line = 0, MidLine = 0, Margin = 0, Indent = 0, Align = 0;
    QRect FrameRect;
    Qt::TextFormat Format = Qt::AutoText;
    QPalette::ColorRole Fore = QPalette::NoRole, Back = QPalette::NoRole;
    bool Wrap = false, Scaled = false;
    bool operator==(const TLabelLook&) const = default;
};

std::optional<TLabelLook> LabelLook(const QLabel& l)
{
    // A selection or a cursor, or links that light up under the pointer, show more than the
    // look holds.
    const Qt::TextInteractionFlags acts = l.textInteractionFlags();
    const QString text = l.text();
    const bool rich = l.textFormat() == Qt::RichText || l.textFormat() == Qt::MarkdownText
                      || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    // A label shows one of a text, a pixmap, a picture or a movie: one with a text holds no
    // picture. Only a label without text is asked for its picture, a copy made and dropped
    // at every paint.
    if ((acts & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        || (rich && acts != Qt::NoTextInteraction) || l.movie() || l.buddy()
        || (text.isEmpty() && !l.picture().isNull()))
        return std::nullopt;
    return TLabelLook{LookOf(l), text, l.pixmap().cacheKey(), l.frameStyle(), l.lineWidth(), l.midLineWidth(),
                      l.margin(), l.indent(), int(l.alignment()), l.frameRect(), l.textFormat(), l.foregroundRole(),
                      l.backgroundRole(), l.wordWrap(), l.hasScaledContents()};
}

// A list box that is not edited: its current entry, in each state.
struct TComboLook {
    TWidgetLook Widget;
    QString Text, Placeholder;
    qint64 Icon = 0;
    int Index = -1;
    QSize IconSize;
    bool Frame = false;
    bool operator==(const TComboLook&) const = default;
};

std::optional<TComboLook> ComboLook(const QComboBox& c)
{
    // Under the pointer (lit, pressed) or open, it shows more than the look holds.
    if (c.isEditable() || c.underMouse() || (c.view() && c.view()->isVisible()))
        return std::nullopt;
    return TComboLook{LookOf(c), c.currentText(), c.placeholderText(), c.itemIcon(c.currentIndex()).cacheKey(),
                      c.currentIndex(), c.iconSize(), c.hasFrame()};
}

struct TToolButtonLook {
    TWidgetLook Widget;
    QString Text;
    qint64 Icon = 0;
    QSize IconSize;
    Qt::ToolButtonStyle Shown = Qt::ToolButtonIconOnly;
    Qt::ArrowType Arrow = Qt::NoArrow;
    QToolButton::ToolButtonPopupMode Popup = QToolButton::DelayedPopup;
    bool Checked = false, Raise = false, Menu = false;
    bool operator==(const TToolButtonLook&) const = default;
};

std::optional<TToolButtonLook> ToolButtonLook(const QToolButton& b)
{
    // Under the pointer (lit, pressed) or held down, it shows more than the look holds.
    if (b.underMouse() || b.isDown())
        return std::nullopt;
    const bool menu = b.menu() || (b.defaultAction() && b.defaultAction()->menu());
    return TToolButtonLook{LookOf(b), b.text(), b.icon().cacheKey(), b.iconSize(), b.toolButtonStyle(),
                           b.arrowType(), b.popupMode(), b.isChecked(), b.autoRaise(), menu};
}

// The frame of a scroll area (a text box's), around its page, which paints itself: all the
// area's own paint shows, its corner between two scroll bars too.
struct TScrollFrameLook {
    TWidgetLook Widget;
    int Frame = 0, Line = 0, MidLine = 0;
    QRect FrameRect;
    bool Bars = false;
    bool operator==(const TScrollFrameLook&) const = default;
};

std::optional<TScrollFrameLook> ScrollFrameLook(const QAbstractScrollArea& a)
{
    // Under the pointer it may show more than the look holds.
    if (a.underMouse())
        return std::nullopt;
    return TScrollFrameLook{LookOf(a), a.frameStyle(), a.lineWidth(), a.midLineWidth(), a.frameRect(),
                            a.horizontalScrollBar()->isVisible() && a.verticalScrollBar()->isVisible()};
}

struct TPushButtonLook {
    TWidgetLook Widget;
    QString Text;
    qint64 Icon = 0;
    QSize IconSize;
    bool Default = false, AutoDefault = false, Flat = false, Checked = false, Menu = false;
    bool operator==(const TPushButtonLook&) const = default;
};

std::optional<TPushButtonLook> PushButtonLook(const QPushButton& b)
{
    // Under the pointer (lit, pressed) or held down, it shows more than the look holds.
    if (b.underMouse() || b.isDown())
        return std::nullopt;
    return TPushButtonLook{LookOf(b), b.text(), b.icon().cacheKey(), b.iconSize(), b.isDefault(),
                           b.autoDefault(), b.isFlat(), b.isChecked(), b.menu() != nullptr};
}

// The page of a plain text box: its text, laid out and drawn by the box in the box's colours,
// from where it is scrolled to.
struct TTextPageLook {
    TWidgetLook Page, Box;
    QString Text, Placeholder;
    QFont DocumentFont;
    QTextCharFormat Format;
    int Align = 0, Options = 0, Direction = 0;
    qreal Margin = 0, TabStop = 0;
    int Wrap = 0, WordWrap = 0, Flags = 0, Across = 0, Down = 0;
    bool ReadOnly = false, Centre = false, Ground = false;
    bool operator==(const TTextPageLook&) const = default;
};

std::optional<TTextPageLook> TextPageLook(const QPlainTextEdit& e)
{
    // The cursor shows with the focus, a selection and marks whenever they are there: more
    // than the look holds. (The text is plain: one format throughout.)
    const QWidget& page = *e.viewport();
    if (e.hasFocus() || e.underMouse() || page.underMouse() || e.textCursor().hasSelection()
        || !e.extraSelections().isEmpty())
        return std::nullopt;
    const QTextDocument& doc = *e.document();
    return TTextPageLook{LookOf(page),
                         LookOf(e),
                         doc.toPlainText(),
                         e.placeholderText(),
                         doc.defaultFont(),
                         e.currentCharFormat(),
                         int(doc.defaultTextOption().alignment()),
                         int(doc.defaultTextOption().flags()),
                         int(doc.defaultTextOption().textDirection()),
                         doc.documentMargin(),
                         e.tabStopDistance(),
                         int(e.lineWrapMode()),
                         int(e.wordWrapMode()),
                         int(e.textInteractionFlags()),
                         e.horizontalScrollBar()->value(),
                         e.verticalScrollBar()->value(),
                         e.isReadOnly(),
                         e.centerOnScroll(),
                         e.backgroundVisible()};
}

// A number box's frame and arrows: as the style is asked to draw them (which arrows may be
// used, which is lit or held).
struct TSpinBoxLook {
    TWidgetLook Widget;
    int State = 0, Parts = 0, Active = 0, Symbols = 0, Steps = 0;
    bool Frame = false;
    bool operator==(const TSpinBoxLook&) const = default;
};

struct TSpinBoxOption : QAbstractSpinBox {
    using QAbstractSpinBox::initStyleOption;
};

std::optional<TSpinBoxLook> SpinBoxLook(const QAbstractSpinBox& b)
{
    if (b.underMouse() || b.hasFocus())
        return std::nullopt;
    QStyleOptionSpinBox opt;
    (b.*(&TSpinBoxOption::initStyleOption))(&opt);
    return TSpinBoxLook{LookOf(b),
                        int(opt.state),
                        int(opt.subControls),
                        int(opt.activeSubControls),
                        int(opt.buttonSymbols),
                        int(opt.stepEnabled),
                        opt.frame};
}

// A line of text that fits its box with room to spare (it is not scrolled within it) and
// shows no cursor or selection.
struct TLineLook {
    TWidgetLook Widget;
    QString Text, Placeholder;
    QMargins Margins;
    int Align = 0, Echo = 0, Cursor = 0;
    bool Frame = false, ReadOnly = false;
    bool operator==(const TLineLook&) const = default;
};

std::optional<TLineLook> LineLook(const QLineEdit& e)
{
    const QString text = e.displayText();
    const QMargins margins = e.textMargins();
    // Wider than half its room, a text may be scrolled by where the cursor went before. A
    // line that takes drops shows the cursor where a dragged text would go.
    const int room = e.contentsRect().width() - margins.left() - margins.right();
    if (e.hasFocus() || e.underMouse() || e.hasSelectedText() || e.acceptDrops()
        || e.fontMetrics().horizontalAdvance(text) * 2 > room)
        return std::nullopt;
    return TLineLook{LookOf(e),          text,        e.placeholderText(), margins,     int(e.alignment()),
                     int(e.echoMode()), e.cursorPosition(), e.hasFrame(), e.isReadOnly()};
}

// A tool bar's own paint: its ground and its handle, as the style draws them for its place
// among the bars.
struct TToolBarLook {
    TWidgetLook Widget;
    int State = 0, Area = 0, Line = 0, InLine = 0, Features = 0, LineWidth = 0, MidLine = 0;
    bool InMainWindow = false;
    bool operator==(const TToolBarLook&) const = default;
};

struct TToolBarOption : QToolBar {
    using QToolBar::initStyleOption;
};

std::optional<TToolBarLook> ToolBarLook(const QToolBar& b)
{
    // Floating, or opened out over the bars below it (its extension button shown), it paints
    // a ground and frame of a window of its own.
    const auto* more = b.findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
    if (b.isWindow() || (more && more->isVisible()))
        return std::nullopt;
    QStyleOptionToolBar opt;
    (b.*(&TToolBarOption::initStyleOption))(&opt);
    return TToolBarLook{LookOf(b),
                        int(opt.state),
                        int(opt.toolBarArea),
                        int(opt.positionOfLine),
                        int(opt.positionWithinLine),
                        int(opt.features),
                        opt.lineWidth,
                        opt.midLineWidth,
                        qobject_cast<const QMainWindow*>(b.parentWidget()) != nullptr};
}

// The page's paint is the box's: its scroll area hands the page's events to it.
struct TArea : QAbstractScrollArea {
    using QAbstractScrollArea::viewportEvent;
};

// A widget's paints kept for each look its state gives it (none: it paints itself).
template <class TWidget, class TLook>
class TPaints final : public QObject {
public:
    using TLookOf = std::optional<TLook> (*)(const TWidget&);
    TPaints(TWidget& w, TLookOf lookOf, bool regions = false, size_t looks = 4)
        : QObject(&w), FWidget(w), FLookOf(lookOf), FKept(looks, false, regions)
    {
        setObjectName(QStringLiteral("KeptPaints"));
        w.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &FWidget || event->type() != QEvent::Paint)
            return false;
        const std::optional<TLook> look = FLookOf(FWidget);
        if (!look)
            return false;
        // The widget's own paint, run here in place of its event.
        FKept.Paint(FWidget, *static_cast<QPaintEvent*>(event), *look,
                    [&] { static_cast<QObject&>(FWidget).event(event); });
        return true;
    }

private:
    TWidget& FWidget;
    TLookOf FLookOf;
    TKeptPaint<TLook> FKept;
};

// The text box's page paints kept: the box draws it when it is handed the page's paint.
class TTextPagePaints final : public QObject {
public:
    explicit TTextPagePaints(QPlainTextEdit& edit) : QObject(edit.viewport()), FEdit(edit)
    {
        setObjectName(QStringLiteral("KeptPaints"));
        // Installed after the area's own filter, it sees the page's paints first.
        edit.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget& page = *FEdit.viewport();
        if (watched != &page)
            return false;
        // A text dragged over the page shows where it would go.
        if (event->type() == QEvent::DragEnter)
            FDragged = true;
        else if (event->type() == QEvent::DragLeave || event->type() == QEvent::Drop)
            FDragged = false;
        if (event->type() != QEvent::Paint)
            return false;
        const std::optional<TTextPageLook> look = FDragged ? std::nullopt : TextPageLook(FEdit);
        if (!look)
            return false;
        FKept.Paint(page, *static_cast<QPaintEvent*>(event), *look,
                    [&] { (FEdit.*(&TArea::viewportEvent))(event); });
        return true;
    }

private:
    QPlainTextEdit& FEdit;
    bool FDragged = false;
    TKeptPaint<TTextPageLook> FKept{4};
};

bool Kept(const QWidget& w)
{
    return w.findChild<QObject*>(QStringLiteral("KeptPaints"), Qt::FindDirectChildrenOnly);
}

}

void KeepLabelPaints(QLabel& label, size_t looks)
{
    if (!Kept(label))
        new TPaints<QLabel, TLabelLook>(label, &LabelLook, false, std::max<size_t>(looks, 1));
}

void KeepComboPaints(QComboBox& box, size_t looks)
{
    if (!Kept(box))
        new TPaints<QComboBox, TComboLook>(box, &ComboLook, false, std::max<size_t>(looks, 1));
}

void KeepToolBarPaints(QToolBar& bar, size_t looks)
{
    if (!Kept(bar))
        new TPaints<QToolBar, TToolBarLook>(bar, &ToolBarLook, true, std::max<size_t>(looks, 1));
}

void KeepPaints(QWidget& w)
{
    if (Kept(w))
        return;
    if (auto* label = qobject_cast<QLabel*>(&w))
        new TPaints<QLabel, TLabelLook>(*label, &LabelLook);
    else if (auto* combo = qobject_cast<QComboBox*>(&w))
        new TPaints<QComboBox, TComboLook>(*combo, &ComboLook);
    else if (auto* button = qobject_cast<QToolButton*>(&w))
        new TPaints<QToolButton, TToolButtonLook>(*button, &ToolButtonLook);
    else if (auto* push = qobject_cast<QPushButton*>(&w))
        new TPaints<QPushButton, TPushButtonLook>(*push, &PushButtonLook);
    else if (auto* area = qobject_cast<QAbstractScrollArea*>(&w))
        new TPaints<QAbstractScrollArea, TScrollFrameLook>(*area, &ScrollFrameLook, true);
    else if (auto* bar = qobject_cast<QToolBar*>(&w))
        new TPaints<QToolBar, TToolBarLook>(*bar, &ToolBarLook, true);
}

void ForgetPaints(QWidget& w)
{
    delete w.findChild<QObject*>(QStringLiteral("KeptPaints"), Qt::FindDirectChildrenOnly);
}

void KeepSpinBoxPaints(QAbstractSpinBox& box)
{
    if (!Kept(box))
        new TPaints<QAbstractSpinBox, TSpinBoxLook>(box, &SpinBoxLook);
    if (QLineEdit* line = box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); line && !Kept(*line))
        new TPaints<QLineEdit, TLineLook>(*line, &LineLook);
}

void KeepTextPagePaints(QPlainTextEdit& edit)
{
    if (!Kept(*edit.viewport()))
        new TTextPagePaints(edit);
}

}
