#include "platform/ui/TKeptLooks.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// All the pictures kept together stay under this; past it they are made anew as asked.
constexpr qsizetype MaxBytes = 8 << 20;
// A picture in more pieces than this is copied whole.
constexpr size_t MaxPieces = 48;

using TSpans = std::vector<std::pair<int, int>>;

// The runs of pixels of row y that are not clear.
TSpans Spans(const QImage& image, int y)
{
    TSpans spans;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
        if (!line[x]) {
            ++x;
            continue;
        }
        const int from = x;
        while (x < image.width() && line[x])
            ++x;
        spans.emplace_back(from, x);
    }
    return spans;
}

}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(qint64 v)
{
    Bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(const QString& s)
{
    *this << s.size();
    Bytes.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
    return *this;
}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(const QRect& r)
{
    return *this << r.x() << r.y() << r.width() << r.height();
}

bool TKeptLooks::Keepable(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* target = static_cast<const QImage*>(engine->paintDevice());
    const QTransform t = painter.deviceTransform();
    return target->format() == QImage::Format_ARGB32_Premultiplied && target->devicePixelRatio() == 1.0
           && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
           && painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void TKeptLooks::AddPainter(TKey& key, const QPainter& painter)
{
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    key << painter.font().key() << qint64(pen.color().rgba64()) << qint64(pen.widthF() * 64) << pen.style()
        << pen.isCosmetic() << qint64(brush.color().rgba64()) << brush.style() << qint64(painter.renderHints().toInt())
        << painter.layoutDirection();
}

TKeptLooks::TKept TKeptLooks::Make(const QPainter& painter, QPoint at, QSize size,
                                   const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
        p.setRenderHints(painter.renderHints(), true);
        p.setFont(painter.font());
        p.setPen(painter.pen());
        p.setBrush(painter.brush());
        p.setLayoutDirection(painter.layoutDirection());
        p.setBrushOrigin(painter.brushOrigin() - at);
        draw(p);
    }
    // In pieces of what is not clear: bands of rows alike, a piece for each run of a band.
    TKept kept;
    std::vector<QRect> pieces;
    TSpans band;
    int bandTop = 0;
    const auto close = [&](int bottom) {
        for (const auto& [from, to] : band)
            pieces.emplace_back(from, bandTop, to - from, bottom - bandTop);
    };
    for (int y = 0; y < size.height(); ++y) {
        TSpans row = Spans(image, y);
        if (row != band) {
            close(y);
            band = std::move(row);
            bandTop = y;
        }
    }
    close(size.height());
    if (pieces.size() > MaxPieces)
        pieces.assign(1, QRect(QPoint(0, 0), size));
    for (const QRect& r : pieces) {
        kept.Pieces.push_back({r.topLeft(), image.copy(r)});
        kept.Bytes += kept.Pieces.back().Image.sizeInBytes();
    }
    return kept;
}

void TKeptLooks::Draw(QPainter& painter, const QRect& rect, const TKey& key, const std::function<void(QPainter&)>& draw)
{
    TKey look = key;
    AddPainter(look, painter);
    const QPoint origin = painter.brushOrigin() - rect.topLeft();
    look << rect.width() << rect.height() << origin.x() << origin.y();
    auto it = FKept.constFind(look.Bytes);
    if (it == FKept.cend()) {
        TKept kept = Make(painter, rect.topLeft(), rect.size(), draw);
        if (FBytes + kept.Bytes > MaxBytes) {
            FKept.clear();
            FBytes = 0;
        }
        FBytes += kept.Bytes;
        it = FKept.insert(look.Bytes, std::move(kept));
    }
    for (const TPiece& piece : it->Pieces)
        painter.drawImage(rect.topLeft() + piece.At, piece.Image);
}
