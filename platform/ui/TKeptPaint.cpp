#include "platform/ui/TKeptPaint.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>

#include <cstring>

namespace KeptPaint {

std::optional<TPlace> PlaceOf(QWidget& w, const QPaintEvent& e)
{
    // One rectangle: a label's new text repaints the inside of its frame.
    const QRect part = e.rect() & w.rect();
    if (part.isEmpty() || e.region().rectCount() != 1 || part != e.rect())
        return std::nullopt;
    QPainter p(&w);
    const QPaintEngine* engine = p.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || p.deviceTransform().type() > QTransform::TxTranslate)
        return std::nullopt;
    const auto* store = static_cast<const QImage*>(device);
    const QRect at = p.deviceTransform().mapRect(part);
    if (store->devicePixelRatio() != 1 || store->depth() < 8 || !store->rect().contains(at))
        return std::nullopt;
    // Nothing else covers any of the part: its pixels are put back as they are.
    const QRegion clip = engine->systemClip();
    return TPlace{store, at, part, clip.isEmpty() || (QRegion(at) - clip).isEmpty()};
}

bool Holds(const TPlace& place, const QImage& pixels)
{
    const QImage& store = *place.Store;
    if (pixels.format() != store.format() || pixels.size() != place.At.size())
        return false;
    const size_t bytes = size_t(place.At.width()) * size_t(store.depth() / 8);
    const size_t from = size_t(place.At.x()) * size_t(store.depth() / 8);
    for (int y = 0; y < place.At.height(); ++y)
        if (std::memcmp(store.constScanLine(place.At.y() + y) + from, pixels.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

void Put(QWidget& w, const TPlace& place, const QImage& shown)
{
    if (place.Whole && shown.format() == place.Store->format() && shown.size() == place.At.size()) {
        // The image the paint draws into, written as the painter would write it.
        const size_t bytes = size_t(place.At.width()) * size_t(shown.depth() / 8);
        const size_t from = size_t(place.At.x()) * size_t(shown.depth() / 8);
        for (int y = 0; y < place.At.height(); ++y)
            std::memcpy(const_cast<uchar*>(place.Store->constScanLine(place.At.y() + y)) + from,
                        shown.constScanLine(y), bytes);
        return;
    }
    QPainter p(&w);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(place.Part.topLeft(), shown);
}

namespace {

// All a label's paint shows besides what lies beneath it.
struct TLabelLook {
    QString Text;
    QSize Size;
    QFont Font;
    qint64 Palette = 0, Pixmap = 0;
    int Frame = 0, Line = 0, MidLine = 0, Margin = 0, Indent = 0, Align = 0;
    QRect FrameRect;
    Qt::TextFormat Format = Qt::AutoText;
    Qt::LayoutDirection Direction = Qt::LeftToRight;
    QPalette::ColorRole Fore = QPalette::NoRole, Back = QPalette::NoRole;
    bool Wrap = false, Enabled = false, Active = false, Scaled = false;
    const QStyle* Style = nullptr;
    bool operator==(const TLabelLook&) const = default;
};

class TLabelPaints final : public QObject {
public:
    explicit TLabelPaints(QLabel& label) : QObject(&label), FLabel(label)
    {
        setObjectName(QStringLiteral("KeptPaints"));
        label.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &FLabel || event->type() != QEvent::Paint)
            return false;
        const QLabel& l = FLabel;
        // A selection or a cursor, or links that light up under the pointer, show more than
        // the look holds.
        const Qt::TextInteractionFlags acts = l.textInteractionFlags();
        const bool rich = l.textFormat() == Qt::RichText || l.textFormat() == Qt::MarkdownText
                          || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
        if ((acts & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
            || (rich && acts != Qt::NoTextInteraction) || l.movie() || l.buddy() || !l.picture().isNull())
            return false;
        const TLabelLook look{l.text(), l.size(), l.font(), l.palette().cacheKey(), l.pixmap().cacheKey(),
                              l.frameStyle(), l.lineWidth(), l.midLineWidth(), l.margin(), l.indent(),
                              int(l.alignment()), l.frameRect(), l.textFormat(), l.layoutDirection(),
                              l.foregroundRole(), l.backgroundRole(), l.wordWrap(), l.isEnabled(),
                              l.isActiveWindow(), l.hasScaledContents(), l.style()};
        // The label's own paint, run here in place of its event.
        FKept.Paint(FLabel, *static_cast<QPaintEvent*>(event), look,
                    [&] { static_cast<QObject&>(FLabel).event(event); });
        return true;
    }

private:
    QLabel& FLabel;
    TKeptPaint<TLabelLook> FKept;
};

}

void KeepLabelPaints(QLabel& label)
{
    if (!label.findChild<TLabelPaints*>(QString(), Qt::FindDirectChildrenOnly))
        new TLabelPaints(label);
}

}
