#include "KivObj/TKivObj.h"

#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"
#include "devices/NumTxt.h"
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

#include <QIODevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Numbers in listings: an integral value without a decimal point, otherwise its decimals.
QString FloatText(double v)
{
    // Whole numbers (most sizes and places are whole dots) as the integer 'g' writes them,
    // without its exact decimal conversion.
    if (v != 0 && std::abs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QByteArray U16Bytes(quint16 v)
{
    TByteWriter w;
    w.U16BE(v);
    return w.Data();
}

// A painter that draws on an RGB32 picture of its own and places pictures by whole pixels:
// a one-bit picture can go straight into the picture's rows, as drawing its screen copy
// there would put it. Copy: the painter copies pictures (else it ANDs them).
struct TStraight {
    QImage* Pic = nullptr;
    QPoint Shift;
    bool Copy = true;
};

std::optional<TStraight> StraightTarget(QPainter& p)
{
    QPaintDevice* dev = p.device();
    const QPaintEngine* engine = p.paintEngine();
    if (!dev || dev->devType() != QInternal::Image || !engine || engine->paintDevice() != dev
        || engine->type() != QPaintEngine::Raster || !engine->systemClip().isEmpty())
        return std::nullopt;
    auto* pic = static_cast<QImage*>(dev);
    if (pic->format() != QImage::Format_RGB32 || pic->devicePixelRatio() != 1.0 || p.opacity() != 1.0)
        return std::nullopt;
    const QPainter::CompositionMode mode = p.compositionMode();
    const bool copy = mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source;
    if (!copy && mode != QPainter::RasterOp_SourceAndDestination)
        return std::nullopt;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return std::nullopt;
    return TStraight{pic, QPoint(int(t.dx()), int(t.dy())), copy};
}

// Puts the one-bit picture img, each pixel a kx x ky block, at r into the target's rows,
// within the painter's clip: copied (from shown, its screen copy, when given) or, under
// AND, black where img is black (RGB32 pixels are opaque: white leaves them).
void DrawStraight(QPainter& p, const TStraight& target, const QRect& r, const QImage& img, int kx, int ky,
                  const QImage* shown)
{
    QImage& pic = *target.Pic;
    const QRect at = r.translated(target.Shift);
    auto put = [&](const QRect& area) {
        if (!shown)
            return TMonoBmp::DrawWidened(pic, at.x(), at.y(), img, kx, ky, !target.Copy, area);
        const QRect part = area & at & pic.rect();
        if (part.isEmpty())
            return;
        // The painter writes into the picture's own rows too: no detach, the same bytes.
        const qsizetype bpl = pic.bytesPerLine(), shownBpl = shown->bytesPerLine();
        uchar* first = const_cast<uchar*>(pic.constBits()) + part.top() * bpl + part.left() * qsizetype(sizeof(QRgb));
        const uchar* copy = shown->constBits() + (part.top() - at.top()) * shownBpl
                            + (part.left() - at.left()) * qsizetype(sizeof(QRgb));
        const size_t rowBytes = size_t(part.width()) * sizeof(QRgb);
        for (int y = part.top(); y <= part.bottom(); ++y, first += bpl, copy += shownBpl)
            std::memcpy(first, copy, rowBytes);
    };
    if (!p.hasClipping()) {
        put(pic.rect());
        return;
    }
    for (const QRect& area : p.clipRegion().translated(target.Shift))
        put(area);
}

// Fills r (the painter's coordinates) with the opaque colour c straight in the target's rows,
// within the painter's clip, as the painter would: copied, or AND-ed with what lies there.
void FillStraight(const TStraight& target, const std::optional<QRegion>& clip, const QRect& r, QRgb c)
{
    QImage& pic = *target.Pic;
    // Edges as [left, right) and [top, bottom): the selection handles of a page of objects
    // are thousands of small fills, each cut here without the rectangle calls' overhead.
    const int l0 = std::max(r.x() + target.Shift.x(), 0), t0 = std::max(r.y() + target.Shift.y(), 0);
    const int r0 = std::min(r.x() + r.width() + target.Shift.x(), pic.width());
    const int b0 = std::min(r.y() + r.height() + target.Shift.y(), pic.height());
    auto put = [&](int l, int t, int rr, int b) {
        if (rr <= l || b <= t)
            return;
        const qsizetype bpl = pic.bytesPerLine();
        uchar* row = const_cast<uchar*>(pic.constBits()) + t * bpl;
        for (int y = t; y < b; ++y, row += bpl) {
            QRgb* px = reinterpret_cast<QRgb*>(row) + l;
            if (target.Copy)
                std::fill(px, px + (rr - l), c);
            else
                for (int x = 0; x < rr - l; ++x)
                    px[x] &= c;
        }
    };
    if (!clip) {
        put(l0, t0, r0, b0);
        return;
    }
    for (const QRect& area : *clip)
        put(std::max(l0, area.x()), std::max(t0, area.y()), std::min(r0, area.x() + area.width()),
            std::min(b0, area.y() + area.height()));
}

// A selection handle r (the painter's coordinates) straight in the target's rows, as the
// black square and its white inside filled one after the other leave it: a page of selected
// objects is thousands of handles, each one pass over its few pixels here.
void HandleStraight(const TStraight& target, const std::optional<QRegion>& clip, const QRect& r)
{
    constexpr QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);
    const bool ring = r.width() > 2 && r.height() > 2;
    if (clip || !target.Copy || !ring) {
        FillStraight(target, clip, r, Black);
        if (ring)
            FillStraight(target, clip, r.adjusted(1, 1, -1, -1), White);
        return;
    }
    QImage& pic = *target.Pic;
    const int l = r.x() + target.Shift.x(), t = r.y() + target.Shift.y();
    const int rr = l + r.width(), b = t + r.height();
    const int l0 = std::max(l, 0), t0 = std::max(t, 0), r0 = std::min(rr, pic.width()), b0 = std::min(b, pic.height());
    if (r0 <= l0 || b0 <= t0)
        return;
    const qsizetype bpl = pic.bytesPerLine();
    uchar* row = const_cast<uchar*>(pic.constBits()) + t0 * bpl;
    for (int y = t0; y < b0; ++y, row += bpl) {
        QRgb* px = reinterpret_cast<QRgb*>(row);
        if (y == t || y == b - 1) {
            std::fill(px + l0, px + r0, Black);
            continue;
        }
        std::fill(px + l0, px + r0, White);
        if (l >= l0)
            px[l] = Black;
        if (rr - 1 < r0)
            px[rr - 1] = Black;
    }
}

// The screen copy of img with each pixel a kx x ky block.
QImage WidenedCopy(const QImage& img, int kx, int ky)
{
    QImage out(img.width() * kx, img.height() * ky, QImage::Format_RGB32);
    TMonoBmp::DrawWidened(out, 0, 0, img, kx, ky, false, out.rect());
    return out;
}

// A picture drawn stretched over a white size x size screen picture by the painter. Objects
// that share a picture (lamps of one stock picture) and a size share the result: each is
// drawn once. A picture's cache key changes whenever it is drawn on, so no entry goes stale.
QImage StretchedCopy(const QImage& img, const QSize& size)
{
    constexpr qsizetype Limit = 8 << 20;  // bytes kept before the store starts afresh
    thread_local std::map<std::tuple<qint64, int, int>, QImage> made;
    thread_local qsizetype kept = 0;
    const auto key = std::make_tuple(img.cacheKey(), size.width(), size.height());
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter c(&out);
        c.drawImage(QRect(QPoint(0, 0), size), img);
    }
    if (kept + out.sizeInBytes() > Limit) {
        made.clear();
        kept = 0;
    }
    made.emplace(key, out);
    kept += out.sizeInBytes();
    return out;
}

} // namespace

// The canvas default, "MS Sans Serif" 8 (made in place: a default font costs as much again).
TKivObj::TKivObj() : ObjFont(TPanelFont::Font(2)) {}

TKivObj::~TKivObj() = default;

QRect TKivObj::MarkedPlace() const
{
    const int span = int(std::ceil(2 * ObjSize));
    const int dx = std::max(0, span - Width), dy = std::max(0, span - Height);
    return QRect(Left, Top, Width, Height).adjusted(-dx, -dy, dx, dy);
}

void TKivObj::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate(this);
}

void TKivObj::PaintData(int, int, QByteArray&) {}

void TKivObj::SetSelected(bool v)
{
    // Only the handles change: the control beneath looks the same either way. Set again as
    // it was, nothing changes.
    if (Selected == v)
        return;
    Selected = v;
    InvalidateHandles();
}

std::array<TKivObj::THandle, 8> TKivObj::Handles() const
{
    const float z = ObjSize;
    const int w = Width, h = Height, w2 = Width / 2, h2 = Height / 2;
    const int z2 = int(2 * z);
    return {{
        {0, 0, z2, z2},
        {int(w2 - z), 0, int(w2 + z), z2},
        {int(w - 2 * z), 0, w, z2},
        {int(w - 2 * z), int(h2 - z), w, int(h2 + z)},
        {int(w - 2 * z), int(h - 2 * z), w, h},
        {int(w2 - z), int(h - 2 * z), int(w2 + z), h},
        {0, int(h - 2 * z), z2, h},
        {0, int(h2 - z), z2, int(h2 + z)},
    }};
}

QRegion TKivObj::HandlesPlace() const
{
    QRegion place;
    for (const THandle& r : Handles())
        if (r.r > r.l && r.b > r.t)
            place += QRect(Left + r.l, Top + r.t, r.r - r.l, r.b - r.t);
    return place;
}

void TKivObj::InvalidateHandles()
{
    if (OnInvalidatePart)
        OnInvalidatePart(this, HandlesPlace());
    else
        Invalidate();
}

void TKivObj::SelRect(QPainter& p)
{
    if (!Selected)
        return;
    const std::array<THandle, 8> handles = Handles();
    // Moved only, the handles are filled: a black square with a white inside is the
    // outlined square pixel for pixel, and a page of selected objects paints far faster
    // than through the pen; straight into the rows of the page's picture faster still.
    if (const std::optional<TStraight> target = StraightTarget(p)) {
        const std::optional<QRegion> clip =
            p.hasClipping() ? std::optional<QRegion>(p.clipRegion().translated(target->Shift)) : std::nullopt;
        for (const auto& r : handles)
            if (r.r > r.l && r.b > r.t)
                HandleStraight(*target, clip, QRect(r.l, r.t, r.r - r.l, r.b - r.t));
        return;
    }
    if (p.transform().type() <= QTransform::TxTranslate) {
        for (const auto& r : handles) {
            if (r.r <= r.l || r.b <= r.t)
                continue;
            p.fillRect(r.l, r.t, r.r - r.l, r.b - r.t, Qt::black);
            if (r.r - r.l > 2 && r.b - r.t > 2)
                p.fillRect(r.l + 1, r.t + 1, r.r - r.l - 2, r.b - r.t - 2, Qt::white);
        }
        return;
    }
    p.save();
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    p.setBrush(Qt::white);
    for (const auto& r : handles) {
        // The right and bottom edges lie outside the handle.
        if (r.r - r.l >= 2 && r.b - r.t >= 2)
            p.drawRect(r.l, r.t, r.r - r.l - 1, r.b - r.t - 1);
        else if (r.r > r.l && r.b > r.t)
            p.fillRect(r.l, r.t, r.r - r.l, r.b - r.t, Qt::black);
    }
    p.restore();
}

void TKivObj::BmpCopyIn(const QImage&, int) {}

void TKivObj::BmpDataGet(QByteArray& buf)
{
    TPanelImage::PackTo(buf, ObjBmp.Image(), DotWidth, DotHeight);
}

void TKivObj::SetObjFrame(quint8 v)
{
    ObjFrame = v;
    ObjFramePaint();
}

void TKivObj::SetWidth(int a)
{
    if (a < DotWidth * ObjSize)
        a = int(DotWidth * ObjSize);
    OWidth = a;
    Width = a;
    if (BmpFollowSize)
        ObjBmp.SetWidth(int(OWidth / ObjSize));
}

void TKivObj::SetHeight(int a)
{
    if (a < DotHeight * ObjSize)
        a = int(DotHeight * ObjSize);
    OHeight = a;
    Height = a;
    if (BmpFollowSize)
        ObjBmp.SetHeight(int(OHeight / ObjSize));
}

int TKivObj::ObjTempChx(QIODevice&, quint32)
{
    return 0;
}

int TKivObj::ObjDataChx(QByteArray&, quint32)
{
    return 0;
}

int TKivObj::DataToObj(QByteArrayView, quint32)
{
    return 0;
}

int TKivObj::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return PrePrnObjBasicInf(bmp, x, y);
}

void TKivObj::FontSet(int n)
{
    switch (ObjType) {
    case 2: case 7: case 9: case 10: case 16: case 20: case 22: case 23:
        break;
    default:
        return;  // only the numeric objects, scale, meters and clock use the panel fonts
    }
    if (const TPanelFont* pf = TPanelFont::Get(n)) {
        TPanelFont::SetFace(ObjFont, n);
        CellWidth = quint8(pf->CellWidth());
        CellHeight = quint8(pf->CellHeight());
    }
    fontsize = n;
    Invalidate();
}

void TKivObj::DrawShown(QPainter& p, const QRect& r, bool keep) const
{
    const QImage& img = ObjBmp.Image();
    const QTransform& t = p.worldTransform();
    const bool whole = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    if (!whole || r.isEmpty()) {
        p.drawImage(r, img);
        return;
    }
    const int kx = r.width() / img.width(), ky = r.height() / img.height();
    const bool blocks = kx * img.width() == r.width() && ky * img.height() == r.height() && TMonoBmp::IsMono(img);
    const qint64 key = img.cacheKey();
    const bool kept = FShownKey == key && FShownRect == r;
    if (const std::optional<TStraight> target = blocks ? StraightTarget(p) : std::nullopt) {
        // A large copy (an object at a high zoom: megabytes, mostly outside the window)
        // is not kept; the bitmap is widened straight where it shows, as fast.
        constexpr qint64 KeptPixels = 1 << 16;
        if (!target->Copy || (!keep && !(kept && !FShown.isNull()))) {
            DrawStraight(p, *target, r, img, kx, ky, nullptr);
            return;
        }
        if (qint64(r.width()) * r.height() > KeptPixels) {
            FShown = QImage();
            FShownKey = 0;
            DrawStraight(p, *target, r, img, kx, ky, nullptr);
            return;
        }
        // A picture drawn once goes straight from its bitmap; drawn again unchanged, its
        // screen copy is made and kept, and later paints copy it.
        if (kept && FShown.isNull())
            FShown = WidenedCopy(img, kx, ky);
        if (!kept) {
            FShown = QImage();
            FShownKey = key;
            FShownRect = r;
        }
        DrawStraight(p, *target, r, img, kx, ky, FShown.isNull() ? nullptr : &FShown);
        return;
    }
    // The copy is drawn as the bitmap itself would be; only its placement differs, by whole
    // pixels, so every pixel comes out the same.
    if (FShown.isNull() || !kept) {
        FShown = blocks ? WidenedCopy(img, kx, ky) : StretchedCopy(img, r.size());
        FShownKey = key;
        FShownRect = r;
    }
    p.drawImage(r.topLeft(), FShown);
}

void TKivObj::Paint(QPainter& p)
{
    if (!ObjBmp.Empty()) {
        const QImage& img = ObjBmp.Image();
        if (!PaintMode)
            DrawShown(p, QRect(0, 0, Width, Height));
        else if (ObjSize == 1.0f)
            p.drawImage(QPoint(0, 0), img, QRect(0, 0, Width, Height));
        else
            p.drawImage(QRect(0, 0, int(img.width() * ObjSize * DotWidth), int(img.height() * ObjSize * DotHeight)),
                        img);
    }
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TKivObj::PaintReach() const
{
    const QRect control(0, 0, Width, Height);
    if (ObjBmp.Empty())
        return ReachOf({}, control);
    if (!PaintMode)
        return ReachOf(control, control);
    // Drawn as the bitmap stands, which may hold pixels that are not opaque.
    if (ObjSize == 1.0f)
        return ReachOf({}, control);
    const QImage& img = ObjBmp.Image();
    return ReachOf({}, control | QRect(0, 0, int(img.width() * ObjSize * DotWidth), int(img.height() * ObjSize * DotHeight)));
}

TKivObj::TPaintReach TKivObj::ReachOf(const QRect& covers, const QRect& within, bool hideable) const
{
    TPaintReach reach{covers, within, hideable};
    if (Selected)
        reach.Within |= MarkedPlace().translated(-Left, -Top);
    return reach;
}

bool TKivObj::Dispatch(unsigned msg, quint16& key)
{
    if (msg != KeyDownMsg)
        return false;
    KeyDown(key);
    return true;
}

void TKivObj::KeyDown(quint16& key)
{
    if (!OnKeyDown)
        return;
    // The shift state comes from the message's own key, not from the keyboard.
    TShiftState shift = 0;
    if (key == 16)
        shift = ssShift;
    else if (key == 18)
        shift = ssAlt;
    else if (key == 17)
        shift = ssCtrl;
    OnKeyDown(this, key, shift);
}

void TKivObj::SetObjType(TKivObjType t)
{
    ObjType = t;
    RecordSelRgn();
}

void TKivObj::SetObjSize(float z)
{
    const double o = ObjSize > 0 ? double(ObjSize) : 1.0;
    Top = int(Top * double(z) / o);
    Left = int(Left * double(z) / o);
    OWidth = int(OWidth * double(z) / o);
    OHeight = int(OHeight * double(z) / o);
    // The bitmap stays at zoom 1; Paint stretches it.
    Width = OWidth;
    Height = OHeight;
    ObjSize = z;
    RecordSelRgn();
}

void TKivObj::RecordSelRgn()
{
    SelRgn[0] = QPoint(Left, Top);
    SelRgn[1] = QPoint(Left + Width, Top);
    SelRgn[2] = QPoint(Left + Width, Top + Height);
    SelRgn[3] = QPoint(Left, Top + Height);
}

void TKivObj::ObjFramePaint()
{
    if (PaintHeld || ObjBmp.Empty())
        return;
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    const bool button = ObjType == 13;
    TMonoCanvas c(ObjBmp.Image());
    auto outline = [&c](int l, int t, int r, int b) {
        c.MoveTo(l, t);
        c.LineTo(r, t);
        c.LineTo(r, b);
        c.LineTo(l, b);
        c.LineTo(l, t);
    };
    switch (ObjFrame) {
    case 1:
        outline(0, 0, w - 1, h - 1);
        break;
    case 2:
        outline(0, 0, w - 1, h - 1);
        outline(2, 2, w - 3, h - 3);
        break;
    case 3:
        if (button) {
            c.BrushClear = true;  // a frame never covers what it frames
            c.Ellipse(0, 0, w - 1, h - 1);
        } else {
            c.PenWidth = 2;
            c.MoveTo(1, 1);
            c.LineTo(w - 1, 1);
            c.LineTo(w - 1, h - 1);
            c.LineTo(1, h - 1);
            c.LineTo(1, 0);
        }
        break;
    case 4:
        if (!button) {
            c.PenStyle = TPenStyle::Dash;
            outline(0, 0, w - 1, h - 1);
        }
        break;
    case 5:
        if (!button) {
            c.PenStyle = TPenStyle::Dot;
            outline(0, 0, w - 1, h - 1);
        }
        break;
    default:
        break;
    }
}

void TKivObj::SelDashFrame(QPainter& p)
{
    if (!Selected)
        return;
    p.save();
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    p.drawLine(Width - 1, Height - 1, Width - 1, 1);
    p.drawLine(Width - 1, Height - 1, 1, Height - 1);
    p.restore();
}

void TKivObj::ShadowPaint(QPainter& p)
{
    p.save();
    QPen pen = p.pen();
    pen.setColor(Qt::black);
    p.setPen(pen);
    p.drawLine(Width - 1, Height - 1, Width - 1, 1);
    p.drawLine(Width - 1, Height - 1, 1, Height - 1);
    p.restore();
}

void TKivObj::GridRePaint()
{
    const int dw = std::max(DotWidth, 1), dh = std::max(DotHeight, 1);
    TMonoPixels px(ObjBmp.Image());
    for (int y = 0; y < px.Height(); y += dh)
        for (int x = 0; x < px.Width(); x += dw) {
            bool black = false;
            for (int j = y; j < y + dh && !black; ++j)
                for (int i = x; i < x + dw && !black; ++i)
                    black = px.Black(i, j);
            if (black)
                for (int j = y; j < y + dh; ++j)
                    for (int i = x; i < x + dw; ++i)
                        px.Set(i, j, true);
        }
}

int TKivObj::GetWideTextWidth(const QString& text) const { return WideTextWidth(ObjFont, text); }

int TKivObj::WideTextWidth(const QFont& font, const QString& text)
{
    // The layout takes "&" for a mnemonic mark; each one is given back its width.
    return TPixelText::WideWidth(font, text);
}

int TKivObj::GetWideTextHeight(const QString& text) const
{
    return TPixelText::WideHeight(ObjFont, text);
}

QSize TKivObj::GetWideTextSize(const QString& text) const
{
    return TPixelText::WideSize(ObjFont, text);
}

void TKivObj::TextOutBmp(QImage& bmp, float x, float y, const QString& text) const
{
    for (int i = 0; i < text.size(); ++i)
        TPixelText::Draw(bmp, ObjFont, int(x + CellWidth * i), int(y), text.mid(i, 1));
}

QString TKivObj::GetObjLocate() const
{
    return QStringLiteral("(") + FloatText(Left / double(ObjSize) / DotWidth) + QStringLiteral(",")
           + FloatText(Top / double(ObjSize) / DotHeight) + QStringLiteral(")");
}

QString TKivObj::GetObjSize() const
{
    return QStringLiteral("(") + FloatText(Width / double(ObjSize) / DotWidth) + QStringLiteral(",")
           + FloatText(Height / double(ObjSize) / DotHeight) + QStringLiteral(")");
}

QString TKivObj::GetObjLocateSize() const
{
    return QStringLiteral("(X,Y)=(") + FloatText(Left / double(ObjSize) / DotWidth) + QStringLiteral(",")
           + FloatText(Top / double(ObjSize) / DotHeight) + QStringLiteral("),(W,H)=(")
           + FloatText(Width / double(ObjSize) / DotWidth) + QStringLiteral(",")
           + FloatText(Height / double(ObjSize) / DotHeight) + QStringLiteral(")");
}

int TKivObj::PrePrnObjBasicInf(TListBmp& bmp, int x, int y)
{
    const double z = ObjSize;
    const QString line = QStringLiteral("(") + FloatText(Left / z) + QStringLiteral(",") + FloatText(Top / z)
                         + QStringLiteral(")[") + FloatText(Width / z) + QStringLiteral(",")
                         + FloatText(Height / z) + QStringLiteral("]");
    const int h1 = bmp.TextHeight(line);
    bmp.Grow(h1);
    bmp.TextOut(x, y, line);
    y += h1;
    const int h2 = bmp.TextHeight(InfoTxt);
    bmp.Grow(h2);
    bmp.TextOut(x, y, InfoTxt);
    return y + h2;
}

void TKivObj::ByteSwap(void* dst, const void* src, int n)
{
    ReverseBytes(dst, src, n);
}

bool TKivObj::TempRecord(QIODevice& file, qint64 offset, const void* src, int n, bool swap)
{
    if (n <= 0 || !src)
        return true;
    QByteArray bytes(n, '\0');
    if (swap)
        ByteSwap(bytes.data(), src, n);
    else
        std::memcpy(bytes.data(), src, size_t(n));
    return file.seek(offset) && file.write(bytes) == n;
}

TKivObj::THead TKivObj::HeadEdges() const
{
    const double z = ObjSize;
    return {quint16(int(Left / z / DotWidth)), quint16(int(Top / z / DotHeight)),
            quint16(int((Left + Width) / z / DotWidth - 1)), quint16(int((Top + Height) / z / DotHeight - 1))};
}

quint8 TKivObj::HeadFontSize() const
{
    return quint8(std::max(ObjFont.pointSize(), 0));
}

// The record length (bytes 2-3) and the font style (byte 12) are the caller's.
int TKivObj::BaseObjTempChx(QIODevice& file, quint32 offset)
{
    const THead e = HeadEdges();
    TByteWriter edges;
    edges.U16BE(e.Left);
    edges.U16BE(e.Top);
    edges.U16BE(e.Right);
    edges.U16BE(e.Bottom);
    const QByteArray type = U16Bytes(quint16(ObjType));
    const quint8 size = HeadFontSize();
    TempRecord(file, offset, type.constData(), 2, false);
    TempRecord(file, offset + 4, edges.Data().constData(), 8, false);
    TempRecord(file, offset + 13, &size, 1, false);
    return 14;
}

int TKivObj::BaseObjDataChx(QByteArray& buf, quint32 offset)
{
    // In place, without arrays of its own: the length (bytes 2-3) and the font style (byte
    // 12) keep what the buffer holds there, 0 where it did not reach.
    const qsizetype at = qsizetype(offset);
    if (buf.size() < at + 14)
        buf.resize(at + 14, '\0');
    const THead e = HeadEdges();
    char* d = buf.data() + at;
    const auto put = [](char* p, quint16 v) {
        p[0] = char(v >> 8);
        p[1] = char(v);
    };
    put(d, quint16(ObjType));
    put(d + 4, e.Left);
    put(d + 6, e.Top);
    put(d + 8, e.Right);
    put(d + 10, e.Bottom);
    d[13] = char(HeadFontSize());
    return 14;
}

int TKivObj::DataToBaseObj(QByteArrayView data, quint32 offset)
{
    if (qsizetype(offset) > data.size())
        return -1;
    TByteReader r(data.data() + offset, data.size() - qsizetype(offset));
    const TKivObjType type = r.S16BE();
    r.Skip(2);
    const quint16 left = r.U16BE(), top = r.U16BE(), right = r.U16BE(), bottom = r.U16BE();
    r.Skip(1);
    const quint8 size = r.U8();
    if (!r.Ok())
        return -1;
    SetObjType(type);
    const double z = ObjSize;
    Left = int(left * z * DotWidth);
    Top = int(top * z * DotHeight);
    // The bitmap takes its new size once, not a width and then a height.
    const bool follow = BmpFollowSize;
    BmpFollowSize = false;
    SetWidth(int((right + 1) * z * DotWidth - Left));
    SetHeight(int((bottom + 1) * z * DotHeight - Top));
    BmpFollowSize = follow;
    ObjBmp.SetSize(int(Width / z), int(Height / z));
    if (size > 0)
        ObjFont.setPointSize(size);
    return 14;
}

// The same count of bytes that BmpDataGet writes, so a record's byte count always matches
// its picture, whatever the bitmap's size.
int TKivObj::BmpSizeGet() const
{
    return int(TPanelImage::PackedSize(ObjBmp.Width() / std::max(DotWidth, 1), ObjBmp.Height() / std::max(DotHeight, 1)));
}

void TKivObj::BmpDataSet(QByteArrayView data, int n)
{
    if (data.isNull())
        return;
    // Every pixel of the panel-size bitmap is unpacked, so nothing of the old one is kept.
    const int w = ObjBmp.Width() / std::max(DotWidth, 1), h = ObjBmp.Height() / std::max(DotHeight, 1);
    ObjBmp.Renew(w, h);
    TPanelImage::Unpack(ObjBmp.Image(), data.first(std::clamp<qsizetype>(n, 0, data.size())));
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
}

void TKivObj::BmpToData(const TKivBitmap& bmp, QByteArray& buf)
{
    const int w = bmp.Width(), h = bmp.Height();
    const qsizetype zeroed = qsizetype(w) * h / 8;
    const int bands = h / 8;  // a last partial band is not stored
    const qsizetype need = std::max(zeroed, qsizetype(bands) * w);
    if (buf.size() < need)
        buf.resize(need, '\0');
    std::fill(buf.begin(), buf.begin() + zeroed, '\0');
    if (bands > 0 && w > 0)
        TPanelImage::PackBands(bmp.Image(), buf.data(), bands);
}

void TKivObj::DataToBmp(TKivBitmap& bmp, QByteArrayView data)
{
    bmp.Fill(false);
    if (bmp.Empty())
        return;
    TPanelImage::UnpackBands(bmp.Image(), data.data(), data.size(), bmp.Height() / 8);
}

void TKivObj::BmpModify(QImage& bmp)
{
    if (bmp.isNull() || bmp.format() == QImage::Format_Mono)
        return;
    if (bmp.format() != QImage::Format_RGB32 && bmp.format() != QImage::Format_ARGB32)
        bmp = bmp.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < bmp.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bmp.scanLine(y));
        for (int x = 0; x < bmp.width(); ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            if (c == 0xFFFFFF || c == 0)
                continue;
            // The colour read as 0xBBGGRR: the threshold falls almost only on blue.
            const quint32 bgr = quint32(qBlue(c)) << 16 | quint32(qGreen(c)) << 8 | quint32(qRed(c));
            line[x] = (line[x] & 0xFF000000) | (bgr >= 0xC00000 ? 0xFFFFFF : 0);
        }
    }
}

void TKivObj::BmpClear()
{
    ObjBmp.Fill(false);
}

void TKivObj::BmpMappin(TKivBitmap& bmp) const
{
    const double z = ObjSize;
    TMonoBmp::CopyRect(bmp.Image(), int(Left / z), int(Top / z), ObjBmp.Image(), 0, 0, int(Width / z),
                       int(Height / z));
}

void TKivObj::BmpLeftToRight(TKivBitmap& bmp)
{
    const TKivBitmap old = bmp;
    const QImage& from = old.Image();
    TMonoPixels to(bmp.Image());
    for (int y = 0; y < to.Height(); ++y)
        for (int x = 0; x < to.Width(); ++x)
            to.Set(x, y, TMonoBmp::Black(from, to.Width() - 1 - x, y));
}

void TKivObj::BmpTopToBottom(TKivBitmap& bmp)
{
    const TKivBitmap old = bmp;
    const QImage& from = old.Image();
    TMonoPixels to(bmp.Image());
    for (int y = 0; y < to.Height(); ++y)
        for (int x = 0; x < to.Width(); ++x)
            to.Set(x, y, TMonoBmp::Black(from, x, to.Height() - 1 - y));
}

void TKivObj::StdPaintData(int w, int h, QByteArray& data)
{
    BmpRePaint();
    PaintPicture(w, h, data);
}

void TKivObj::PaintPicture(int w, int h, QByteArray& data) const
{
    TKivBitmap page(w, h);
    DataToBmp(page, data);
    const double z = ObjSize;
    const int x = int(Left / z / DotWidth), y = int(Top / z / DotHeight);
    const int pw = int(Width / z / DotWidth), ph = int(Height / z / DotHeight);
    TMonoBmp::FillRect(page.Image(), x, y, pw, ph, false);
    // One pixel per dot cell: the picture in panel pixels.
    const QImage pic = TMonoBmp::SampleCells(ObjBmp.Image(), DotWidth, DotHeight);
    TMonoBmp::CopyRect(page.Image(), x, y, pic, 0, 0, pw, ph);
    BmpToData(page, data);
}

TKivObj::TInner TKivObj::FrameInner(int w, int h, int singleMin) const
{
    if (ObjFrame == 2 && w > 8 && h > 8)
        return {3, 3, w - 4, h - 4, 6};
    if (ObjFrame == 3 && w > 6 && h > 6)
        return {2, 2, w - 3, h - 3, 4};
    if ((ObjFrame == 1 || ObjFrame == 4 || ObjFrame == 5) && w > singleMin && h > singleMin)
        return {1, 1, w - 2, h - 2, 2};
    return {0, 0, w, h, 0};
}
