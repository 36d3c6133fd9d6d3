#include "platform/ui/TKeptPaint.h"

#include "platform/ui/RectClips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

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
    const QRegion clip = engine->systemClip();
    const QRegion painted = region.isEmpty() ? QRegion(at) : region.translated(at.topLeft() - part.topLeft());
    return TPlace{store, at, part, clip.isEmpty() || (painted - clip).isEmpty(), region};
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
}

bool Holds(const TPlace& place, const QImage& pixels)
{
    const QImage& store = *place.Store;
    if (pixels.format() != store.format() || pixels.size() != place.At.size())
        return false;
    const size_t depth = size_t(store.depth() / 8);
    bool same = true;
    EachRect(place, [&](const QRect& r) {
        const size_t bytes = size_t(r.width()) * depth;
        const size_t from = size_t(place.At.x() + r.x()) * depth;
        for (int y = r.top(); same && y <= r.bottom(); ++y)
            same = std::memcmp(store.constScanLine(place.At.y() + y) + from,
                               pixels.constScanLine(y) + size_t(r.x()) * depth, bytes)
                   == 0;
    });
    return same;
}

void Put(QWidget& w, const TPlace& place, const QImage& shown)
{
    if (place.Whole && shown.format() == place.Store->format() && shown.size() == place.At.size()) {
        // The image the paint draws into, written as the painter would write it.
        const size_t depth = size_t(shown.depth() / 8);
        EachRect(place, [&](const QRect& r) {
            const size_t bytes = size_t(r.width()) * depth;
            const size_t from = size_t(place.At.x() + r.x()) * depth;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(const_cast<uchar*>(place.Store->constScanLine(place.At.y() + y)) + from,
                            shown.constScanLine(y) + size_t(r.x()) * depth, bytes);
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
    const bool rich = l.textFormat() == Qt::RichText || l.textFormat() == Qt::MarkdownText
                      || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
    if ((acts & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        || (rich && acts != Qt::NoTextInteraction) || l.movie() || l.buddy() || !l.picture().isNull())
        return std::nullopt;
    return TLabelLook{LookOf(l), l.text(), l.pixmap().cacheKey(), l.frameStyle(), l.lineWidth(), l.midLineWidth(),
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

// A widget's paints kept for each look its state gives it (none: it paints itself).
template <class TWidget, class TLook>
class TPaints final : public QObject {
public:
    using TLookOf = std::optional<TLook> (*)(const TWidget&);
    TPaints(TWidget& w, TLookOf lookOf, bool regions = false)
        : QObject(&w), FWidget(w), FLookOf(lookOf), FKept(4, false, regions)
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

bool Kept(const QWidget& w)
{
    return w.findChild<QObject*>(QStringLiteral("KeptPaints"), Qt::FindDirectChildrenOnly);
}

}

void KeepLabelPaints(QLabel& label)
{
    if (!Kept(label))
        new TPaints<QLabel, TLabelLook>(label, &LabelLook);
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
}

}
