#include "pages/THmPage.h"

#include "KivObj/KivObj.h"
#include "KivObj/ObjAs.h"
#include "KivObj/TMonoBmp.h"
#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRefs.h"
#include "pages/TCoverMask.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageDecoder.h"
#include "pages/TPageHost.h"
#include "pages/TPageMsg.h"
#include "pages/TPageMacroText.h"
#include "pages/TPageSink.h"
#include "pages/TScratchFile.h"
#include "project/TPrjData.h"
#include "pages/TInspectorSeam.h"
#include "platform/ui/RectClips.h"
#include "platform/ui/StillLook.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMenu>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QPaintEngine>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <utility>

THmPage* HmPage = nullptr;

namespace {
// The most pixels a picture put together for the screen holds at once.
constexpr int ScratchPixels = 1 << 20;

// A picture of size over rows kept from one use to the next, up to ScratchPixels. Fresh
// memory for a page's picture costs a page fault every 4 KB, more than putting the page
// together. Good until the next call; never kept beyond it.
QImage ScratchPicture(QSize size)
{
    static std::vector<QRgb> rows;
    const size_t need = size_t(std::max(size.width(), 0)) * size_t(std::max(size.height(), 0));
    if (need > size_t(ScratchPixels))
        return QImage(size, QImage::Format_RGB32);
    if (rows.size() < need)
        rows.resize(need);
    return QImage(reinterpret_cast<uchar*>(rows.data()), size.width(), size.height(),
                  qsizetype(size.width()) * qsizetype(sizeof(QRgb)), QImage::Format_RGB32);
}

// A painter on the picture of one part of the page that draws as the page's painter does,
// at the page's places; ended before it returns.
template <class Paint>
void PaintPartAsPage(const QPainter& page, QImage& picture, const QRect& part, Paint&& paint)
{
    QPainter q(&picture);
    q.setRenderHints(page.renderHints());
    q.setPen(page.pen());
    q.setBrush(page.brush());
    q.setBrushOrigin(page.brushOrigin());
    q.setFont(page.font());
    q.translate(-part.left(), -part.top());
    paint(q);
}

constexpr QRgb PackedColour(bool black)
{
    return black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

// Pixel x's bit in its byte of a one-bit row (the first pixel the highest bit).
uchar PackedBit(int x)
{
    return uchar(0x80 >> (x & 7));
}

// White at one bit a pixel (1 black).
QImage PackedWhite(QSize size)
{
    QImage mono(size, QImage::Format_Mono);
    mono.setColorTable({PackedColour(false), PackedColour(true)});
    mono.fill(0);
    return mono;
}

// One row of an RGB32 picture, w pixels, packed into out at one bit a pixel (bits past w
// cleared in the last byte). False where a pixel is neither black nor white.
bool PackRow(const QRgb* in, int w, uchar* out)
{
    constexpr QRgb Black = PackedColour(true), White = PackedColour(false);
    int x = 0;
    bool other = false;
#if defined(__SSE2__)
    // Eight pixels at a time: one at a time costs a page's thumbnail more than its objects.
    static constexpr uchar Reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    // A byte's bits in the other order: the mask of sixteen pixels has the first in its
    // lowest bit, each byte of the row the first in its highest.
    static constexpr auto ReversedByte = [] {
        std::array<uchar, 256> t{};
        for (size_t b = 0; b < t.size(); ++b)
            t[b] = uchar(Reversed[b & 15] << 4 | Reversed[b >> 4]);
        return t;
    }();
    const __m128i black = _mm_set1_epi32(int(Black)), white = _mm_set1_epi32(int(White));
    __m128i known = _mm_set1_epi32(-1);
    // Sixteen at a time, the four compares' lanes narrowed into one mask of bytes: a page's
    // thumbnail is packed at every page left.
    const auto blackOrWhite = [&white](__m128i a, __m128i isBlack) {
        return _mm_or_si128(isBlack, _mm_cmpeq_epi32(a, white));
    };
    for (; x + 16 <= w; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 12));
        const __m128i ba = _mm_cmpeq_epi32(a, black), bb = _mm_cmpeq_epi32(b, black);
        const __m128i bc = _mm_cmpeq_epi32(c, black), bd = _mm_cmpeq_epi32(d, black);
        known = _mm_and_si128(known, _mm_and_si128(_mm_and_si128(blackOrWhite(a, ba), blackOrWhite(b, bb)),
                                                   _mm_and_si128(blackOrWhite(c, bc), blackOrWhite(d, bd))));
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(ba, bb), _mm_packs_epi32(bc, bd)));
        out[x >> 3] = ReversedByte[mask & 0xFF];
        out[(x >> 3) + 1] = ReversedByte[(mask >> 8) & 0xFF];
    }
    for (; x + 8 <= w; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
        const __m128i ba = _mm_cmpeq_epi32(a, black), bb = _mm_cmpeq_epi32(b, black);
        known = _mm_and_si128(known, _mm_and_si128(_mm_or_si128(ba, _mm_cmpeq_epi32(a, white)),
                                                   _mm_or_si128(bb, _mm_cmpeq_epi32(b, white))));
        // The mask has the first pixel in its lowest bit; the row's byte in its highest.
        out[x >> 3] = uchar(Reversed[_mm_movemask_ps(_mm_castsi128_ps(ba))] << 4
                            | Reversed[_mm_movemask_ps(_mm_castsi128_ps(bb))]);
    }
    other = _mm_movemask_epi8(known) != 0xFFFF;
#endif
    for (; x < w; x += 8) {
        uint byte = 0;
        for (int i = 0; i < 8 && x + i < w; ++i) {
            const QRgb v = in[x + i];
            byte |= uint(v == Black) << (7 - i);
            other |= v != Black && v != White;
        }
        out[x >> 3] = uchar(byte);
    }
    return !other;
}

// The picture at one bit a pixel where it is all black and white, as a page is, else a copy
// of its own. A page window keeps its thumbnail for as long as it is open.
QImage Packed(const QImage& picture)
{
    QImage mono = PackedWhite(picture.size());
    const int width = picture.width(), height = picture.height();
    uchar* bits = mono.bits();
    const qsizetype bpl = mono.bytesPerLine();
    for (int y = 0; y < height; ++y)
        if (!PackRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), width, bits + y * bpl))
            return picture.copy();
    return mono;
}

// The part of a Packed picture spread into the rows of picture from at. The painter would
// take the bits one by one through the colour table, at about thirty times the cost.
void Unpack(const QImage& packed, const QRect& part, QImage& picture, QPoint at = {})
{
    static const auto eight = [] {
        std::array<std::array<QRgb, 8>, 256> t{};
        for (size_t bits = 0; bits < t.size(); ++bits)
            for (size_t i = 0; i < 8; ++i)
                t[bits][i] = PackedColour(bits & PackedBit(int(i)));
        return t;
    }();
    const int end = part.left() + part.width();
    for (int y = 0; y < part.height(); ++y) {
        const uchar* in = packed.constScanLine(part.top() + y);
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(at.y() + y)) + at.x();
        const auto one = [in](int x) { return PackedColour(in[x >> 3] & PackedBit(x)); };
        int x = part.left();
        for (; x < end && (x & 7); ++x)
            *out++ = one(x);
        for (; x + 8 <= end; x += 8, out += 8)
            std::memcpy(out, eight[in[x >> 3]].data(), sizeof(eight[0]));
        for (; x < end; ++x)
            *out++ = one(x);
    }
}

// The part of the page (the painter's coordinates) that a paint on p reaches: the region the
// window system asks for and the painter's clip.
QRegion Reached(const QPainter& p, const QRect& part)
{
    QRegion reached(part);
    if (const QRegion system = p.paintEngine()->systemClip(); !system.isEmpty()) {
        const QTransform t = p.deviceTransform();
        reached &= system.translated(-int(t.dx()), -int(t.dy()));
    }
    if (p.hasClipping())
        reached &= p.clipRegion();
    return reached;
}

// The area drawn on p a band of rows at a time, each band put together first in a scratch
// picture by put(part, picture); bands keep the picture small for a whole page at a high zoom.
template <class TPut>
void DrawInBands(QPainter& p, const QRect& area, TPut&& put)
{
    const int band = std::max(1, ScratchPixels / std::max(area.width(), 1));
    TRectClips clips(p);
    for (int top = area.top(); top <= area.bottom(); top += band) {
        const QRect part(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top));
        QImage shown = ScratchPicture(part.size());
        put(part, shown);
        clips.Draw(part.topLeft(), shown);
    }
}

// The pages left whose thumbnails are not drawn yet, the oldest first. Each holds its objects:
// past MaxLeft the oldest draws its thumbnail and lets them go.
std::vector<THmPage*> LeftPages;
constexpr size_t MaxLeft = 32;

// A page larger than the window scrolls. Keys are the page's and the main window's: the
// scroller passes them on instead of scrolling with them.
class TPageScroller final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};
}

QScrollArea* THmPage::MakePageScroller(QWidget* canvas)
{
    auto* scroller = new TPageScroller;
    scroller->setObjectName(QStringLiteral("PageScroller"));
    // The page window acts on an activation change and tells its scroller; the scroller and
    // the page act on none.
    StillLook::StillKind<TPageScroller>();
    StillLook::QuietActivation(*scroller);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller->setWidget(canvas);
    return scroller;
}

QScrollArea* THmPage::Scroller() const
{
    return qobject_cast<QScrollArea*>(widget());
}

void THmPage::FitToArea()
{
    QMdiArea* area = mdiArea();
    QScrollArea* scroller = Scroller();
    if (!area || !scroller || isMaximized() || isMinimized())
        return;
    // The window as large as the page and its frame, but never larger than the area; a
    // side cut by the area brings its scroll bar, which takes room from the other side.
    const QSize frame = size() - scroller->maximumViewportSize();
    const QSize room = area->viewport()->size();
    const QSize page = FCanvas->size() + frame;
    QSize want = page.boundedTo(room);
    if (want.width() < page.width())
        want.setHeight(std::min(want.height() + scroller->horizontalScrollBar()->sizeHint().height(), room.height()));
    if (want.height() < page.height())
        want.setWidth(std::min(want.width() + scroller->verticalScrollBar()->sizeHint().width(), room.width()));
    resize(want);
    QPoint at = pos();
    at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - want.width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - want.height())));
    move(at);
    FFitSize = want;
    area->viewport()->installEventFilter(this);
}

bool THmPage::event(QEvent* event)
{
    // The window's own tips are those of its title bar, whose look it works out anew for each
    // (the title elided): a pointer resting over the page asks for none of them.
    if (event->type() == QEvent::ToolTip && widget()
        && widget()->geometry().contains(static_cast<QHelpEvent*>(event)->pos())) {
        event->ignore();
        return false;
    }
    return QMdiSubWindow::event(event);
}

bool THmPage::eventFilter(QObject* watched, QEvent* event)
{
    // The area took another size: a window the user did not size since its fit fits again.
    if (event->type() == QEvent::Resize && mdiArea() && watched == mdiArea()->viewport() && size() == FFitSize)
        FitToArea();
    return QMdiSubWindow::eventFilter(watched, event);
}

THmPage::THmPage(QWidget* owner, TPageHost* host)
    : QMdiSubWindow(qobject_cast<QMdiArea*>(owner) ? nullptr : owner)
    , FHost(host)
{
    setObjectName(QStringLiteral("HmPage"));
    FCanvas = new TPageCanvas(this);
    setWidget(MakePageScroller(FCanvas));
    CreatePgPopMm();
    // Ctrl+F4 is the main window's: it turns the text and picture tool bar over. The
    // window's own close item would make the key ambiguous while the page has the focus.
    if (QMenu* menu = systemMenu())
        for (QAction* act : menu->actions()) {
            QList<QKeySequence> keys = act->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4)) > 0)
                act->setShortcuts(keys);
        }

    // The focus coming back into the active page window (a box closing) leaves its frame.
    StillLook::QuietRefocus(*this);
    // Its handlers leave an activation change to the toolkit's page window.
    StillLook::AreaWindowKind<THmPage>();

    const TPageEnv env = ProjectEnv();
    Zoom = env.DefaultZoom();
    Thumbnail = PackedWhite(QSize(env.PanelWidth() * env.GridW(), env.PanelHeight() * env.GridH()));
    FCanvas->setFixedSize(ClientSize());

    // The toolkit activates a window when the user clicks or switches to it; leaving it
    // does nothing by itself, since the window activated next stores and releases it.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
        if (!(was & Qt::WindowActive) && (now & Qt::WindowActive)) {
            FormActivate(this);
        } else if ((was & Qt::WindowActive) && !(now & Qt::WindowActive)) {
            FormDeactivate(this);
            // The area raises the window it deactivates, right before it raises the one it
            // activates: where no other window lies between the two, the stacking ends as it
            // was and the window's pixels stay. Only its title is painted anew.
            FStillRaise = updatesEnabled() && OnlyActiveAbove();
            if (FStillRaise)
                setAttribute(Qt::WA_UpdatesDisabled, true);
        }
    });
    if (auto* area = qobject_cast<QMdiArea*>(owner)) {
        // Taking the window in, the area asks the main window's menu bar for a whole repaint
        // (it would hold the buttons of a maximised window); with none maximised, nothing
        // in the bar changes.
        auto* main = qobject_cast<QMainWindow*>(area->window());
        QWidget* bar = main ? main->menuWidget() : nullptr;
        const QList<QMdiSubWindow*> windows = area->subWindowList();
        const bool still = bar && bar->updatesEnabled()
                           && std::none_of(windows.begin(), windows.end(), [](const QMdiSubWindow* w) {
                                  return w->isMaximized();
                              });
        if (still)
            bar->setAttribute(Qt::WA_UpdatesDisabled, true);
        area->addSubWindow(this);
        if (still)
            bar->setAttribute(Qt::WA_UpdatesDisabled, false);  // not setUpdatesEnabled: that repaints
    }
    // After the area's own handling of the change (connected in addSubWindow).
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this] {
        if (std::exchange(FStillRaise, false))
            setAttribute(Qt::WA_UpdatesDisabled, false);
    });
}

bool THmPage::OnlyActiveAbove() const
{
    // The visible windows stacked above this one: none, or the active one alone.
    const QWidget* parent = parentWidget();
    if (!parent)
        return false;
    const QObjectList& stack = parent->children();  // from the bottom up
    int above = 0;
    for (qsizetype i = stack.indexOf(this) + 1; i > 0 && i < stack.size(); ++i) {
        const auto* w = qobject_cast<const QWidget*>(stack[i]);
        if (!w || !w->isVisible())
            continue;
        const auto* sub = qobject_cast<const QMdiSubWindow*>(w);
        if (!sub || !(sub->windowState() & Qt::WindowActive) || ++above > 1)
            return false;
    }
    return true;
}

THmPage::~THmPage()
{
    // The window's own destruction changes its state: no handler may run on it any more.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // Only the active window's pointer goes: closing another window leaves the active
    // page active.
    if (HmPage == this)
        HmPage = nullptr;
    EndLeft(false);
    if (FHost)
        FHost->PageClosed(*this);
    InspectorSeam::Run(InspectorSeam::Released, *this, nullptr);
    SelList.clear();
    OverList.clear();
    ObjList.reset();
}

QSize THmPage::ClientSize() const
{
    std::optional<TPageEnv> now;
    const TPageEnv& env = HeldEnv(now);
    return {env.PanelWidth() * Zoom * env.GridW(), env.PanelHeight() * Zoom * env.GridH()};
}

// ---- Life cycle ------------------------------------------------------------------------

TPageEnv THmPage::ProjectEnv() const
{
    return FHost ? FHost->Env() : TPageEnv::FromProject();
}

const TPageEnv& THmPage::HeldEnv(std::optional<TPageEnv>& now) const
{
    return FDecoding || FPasteEnv ? FEnv : now.emplace(ProjectEnv());
}

void THmPage::FormCreate(QObject*)
{
    const TPageEnv env = ProjectEnv();
    Zoom = env.DefaultZoom();
    FCanvas->setFixedSize(ClientSize());
    ObjList.emplace();
    OverList.clear();
    ClearPgJmp();
    SelList.clear();
    UndoList.clear();
    RedoList.clear();
    CurObj = nullptr;
    ResetPageRecs(env);
    GeomKind = 0;
    Tool = 0;
    if (FHost)
        FHost->PageCreated(*this);
}

void THmPage::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
}

void THmPage::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    FormShow(this);
}

void THmPage::FormActivate(QObject*)
{
    if (FHost && FHost->EditMode() != 3)
        FHost->SetEditMode(3);
    if (HmPage && HmPage != this) {
        THmPage* before = HmPage;
        before->FormDeactivate(nullptr);
        if (const std::optional<QRegion> repaint = before->LeftRepaint())
            before->FCanvas->update(*repaint);
        else
            before->FCanvas->update();
    }
    HmPage = this;
    if (!ObjList) {
        EndLeft(false);  // the page is read anew from its block
        const int zoom = Zoom;
        FormCreate(this);
        Zoom = zoom;
        FCanvas->setFixedSize(ClientSize());
        if (FHost) {
            FHost->Prj().PgMacroLineCount = 0;
            if (const PgDataStr* entry = FHost->PageEntry(PageNo)) {
                // Copied: decoding may store pages, which may move the list's blocks.
                const QByteArray block = entry->PgData;
                Title = entry->Title;
                DataToPage(block, 0, int(block.size()));
            }
            setWindowTitle(QString::number(PageNo) + QLatin1Char(':') + Title);
        }
    }
    FCanvas->update();
    if (FHost) {
        FHost->PageActivated(*this);
        // The commands, tool bars, status bar and inspector show this page's selection
        // from now on, not the one of the page active before.
        FHost->EditMenuRefresh(*this);
        ShowSelStatus();
    }
    ObjNumberCheck(this);
}

void THmPage::FormDeactivate(QObject* Sender)
{
    const bool store = Sender == nullptr || (FHost && FHost->EditMode() == 1);
    if (!store || !ObjList)
        return;
    // A page whose block could not be read is never written over it.
    const bool stored = FHost && FHost->Modified() && !FUnreadable && FHost->PageEntry(PageNo);
    if (stored && CompilePage() < 0)
        return;  // the objects stay: they are all that holds the page's edits
    // Every edit marks the project modified, and the page's block is compiled anew above: the
    // same block means the same objects.
    const PgDataStr* entry = FHost && !FUnreadable ? FHost->PageEntry(PageNo) : nullptr;
    TThumbOf now{entry ? entry->PgData : QByteArray(), ClientSize(), FHost && FHost->GridShown(), 0};
    if (now.Block.isEmpty() || now.Block != FThumbOf.Block || now.Size != FThumbOf.Size
        || now.Grid != FThumbOf.Grid || Thumbnail.cacheKey() != FThumbOf.Picture) {
        EndLeft(false);
        // The objects stand for the thumbnail until a paint needs more than the part in view.
        FLeft = std::make_unique<TLeft>();
        FLeft->Objs = std::move(*ObjList);
        FLeft->Size = now.Size;
        FLeft->Grid = now.Grid && Zoom > 1;
        FLeft->Zoom = Zoom;
        FLeft->Over = Thumbnail.cacheKey();
        FLeftOf = now;
        // Where the window showed more than the objects' bitmaps: an object drawn its own
        // way, selected or outlined, or a band or line being drawn over the page.
        if (!BandShown && PolyPtCount == 0)
            FLeft->Repaint = RepaintOf(FLeft->Objs);
        ObjList->clear();
        LeftPages.push_back(this);
        if (LeftPages.size() > MaxLeft)
            LeftPages.front()->EndLeft(true);
    }
    FreePageObjs();
}

QImage THmPage::EndLeft(bool draw)
{
    if (!FLeft)
        return {};
    QImage drawn;
    // A thumbnail given to the window since (a zoom draws one from the block) holds.
    if (draw && Thumbnail.cacheKey() == FLeft->Over) {
        drawn = DrawThumbnail(FLeft->Objs, FLeft->Size, FLeft->Grid, FLeft->Zoom);
        FThumbOf = FLeftOf;
        FThumbOf.Picture = Thumbnail.cacheKey();
    }
    FLeft.reset();
    LeftPages.erase(std::remove(LeftPages.begin(), LeftPages.end(), this), LeftPages.end());
    return drawn;
}

std::optional<QRegion> THmPage::LeftRepaint() const
{
    return FLeft ? FLeft->Repaint : std::nullopt;
}

const QImage& THmPage::ThumbnailShown()
{
    EndLeft(true);
    return Thumbnail;
}

void THmPage::DrawGrid(QPainter& p, const QSize& size) const
{
    if (!FHost || !FHost->GridShown() || Zoom <= 1)
        return;
    // One black dot at the corner of every panel pixel: a tile repeated over the page.
    const TPageEnv env = ProjectEnv();
    QImage tile(Zoom * env.GridW(), Zoom * env.GridH(), QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    // The raster engine hands a pattern fill of more than about a hundred rows to a pool of
    // threads and waits for them, which for a page costs more than the fill itself. In
    // bands the pixels are the same: the pattern keeps to the painter's origin.
    const QBrush dots(tile);
    constexpr int Band = 64;
    for (int top = 0; top < size.height(); top += Band)
        p.fillRect(QRect(0, top, size.width(), std::min(Band, size.height() - top)), dots);
}

QImage THmPage::DrawThumbnail(const TObjList& objs, QSize size, bool grid, int zoom)
{
    return DrawThumbnail(objs, size, grid, zoom, Thumbnail);
}

namespace {
// Whether o's bitmap, drawn for the thumbnail at whole pixels onto an RGB32 picture, replaces
// every pixel of its rectangle there: one bit a pixel, each a whole block of the rectangle,
// copied (a shape ands its own with what lies beneath).
bool CopiesItsRect(const TKivObj& o)
{
    const QImage& img = o.ObjBmp.Image();
    return o.ObjType != 17 && o.OWidth > 0 && o.OHeight > 0 && !img.isNull() && o.OWidth % img.width() == 0
           && o.OHeight % img.height() == 0 && TMonoBmp::IsMono(img);
}

// The objects whose bitmaps the thumbnail shows within part, bottom up: one whose rectangle
// the bitmaps copied above it cover whole would be drawn over entirely, and is passed over.
// A page's objects lie thick one over another.
std::vector<const TKivObj*> ShownInThumbnail(const TObjList& objs, const QRect& part)
{
    std::vector<const TKivObj*> shown;
    shown.reserve(objs.size());
    TCoverMask cover(part);
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        const TKivObj& o = **it;
        if (o.ObjBmp.Image().isNull())
            continue;
        const QRect r(o.Left, o.Top, o.OWidth, o.OHeight);
        if (r.isValid() && cover.Covers(r))
            continue;
        shown.push_back(&o);
        if (CopiesItsRect(o))
            cover.Add(r);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

// Draws o's bitmap for the thumbnail, the painter's origin at the picture's part.topLeft().
void DrawForThumbnail(QPainter& p, const TKivObj& o, const QPoint& part)
{
    // Shapes only blacken what lies beneath them. Each bitmap stretched over its rectangle as
    // the page shows it (straight into the rows, or its screen copy).
    p.setCompositionMode(o.ObjType == 17 ? QPainter::RasterOp_SourceAndDestination
                                         : QPainter::CompositionMode_SourceOver);
    p.setWorldTransform(QTransform::fromTranslate(o.Left - part.x(), o.Top - part.y()));
    o.DrawShown(p, QRect(0, 0, o.OWidth, o.OHeight), false);  // the objects go next
}
}

QImage THmPage::DrawThumbnail(const TObjList& objs, QSize size, bool grid, int zoom, QImage& packed) const
{
    QImage drawn = ScratchPicture(size);
    const QRect whole(QPoint(0, 0), size);
    PutBackground(drawn, whole, QPointF(0, 0), grid, zoom, size);
    {
        QPainter p(&drawn);
        for (const TKivObj* o : ShownInThumbnail(objs, whole))
            DrawForThumbnail(p, *o, QPoint(0, 0));
    }
    packed = Packed(drawn);
    return drawn;
}

void THmPage::PutLeft(const QRect& part, QImage& picture) const
{
    // As DrawThumbnail draws the whole page, for the objects that reach into the part.
    PutBackground(picture, part, QPointF(0, 0), FLeft->Grid, FLeft->Zoom, FLeft->Size);
    QPainter p(&picture);
    for (const TKivObj* o : ShownInThumbnail(FLeft->Objs, part))
        DrawForThumbnail(p, *o, part.topLeft());
}

void THmPage::PaintPage(QPainter& p)
{
    if (!ObjList) {
        PaintThumbnail(p);
        return;
    }
    const std::optional<QRect> composed = ComposedArea(p);
    if (!composed) {
        PaintObjs(p);
        return;
    }
    // The page is put together in one screen picture of the part being painted, where the
    // objects draw their bitmaps straight into its rows, and that goes on the painter at once.
    DrawInBands(p, *composed, [&](const QRect& part, QImage& shown) {
        // The white and the grid go into the rows at once: a pattern fill of the whole part
        // costs the painter more than all its objects.
        const bool background = PutBackground(shown, part, p.brushOrigin());
        PaintPartAsPage(p, shown, part, [&](QPainter& q) { PaintObjs(q, !background); });
    });
}

void THmPage::PaintThumbnail(QPainter& p)
{
    if (FLeft && Thumbnail.cacheKey() != FLeft->Over)
        EndLeft(false);
    const QRect shown = FLeft ? QRect(QPoint(0, 0), FLeft->Size) : Thumbnail.rect();
    // White only where the thumbnail does not reach: it covers the page whole.
    for (const QRect& r : QRegion(FCanvas->rect()) - QRegion(shown))
        p.fillRect(r, Qt::white);
    const std::optional<QRect> composed = ComposedArea(p);
    // A part in view, from the objects left: the pixels the thumbnail would show. Most of the
    // page draws the thumbnail whole instead, which later paints and visits then unpack.
    if (FLeft && composed) {
        const QRegion inView = Reached(p, *composed & shown);
        qint64 area = 0;
        for (const QRect& r : inView)
            area += qint64(r.width()) * r.height();
        if (area * 2 < qint64(shown.width()) * shown.height()) {
            for (const QRect& r : inView)
                DrawInBands(p, r, [&](const QRect& band, QImage& pic) { PutLeft(band, pic); });
            return;
        }
    }
    const QImage drawn = EndLeft(true);
    if (!composed || Thumbnail.format() != QImage::Format_Mono) {
        TRectClips(p).Draw(QPoint(0, 0), Thumbnail);
        return;
    }
    const QRect part = *composed & Thumbnail.rect();
    if (!drawn.isNull()) {
        TRectClips(p).Draw(part.topLeft(), drawn, part);  // as just drawn, before packing: the same pixels
        return;
    }
    // Only where the painter reaches (the region asked for may be far less than its bounds):
    // the rest of the picture is never drawn.
    const QRegion reached = Reached(p, part);
    DrawInBands(p, part, [&](const QRect& band, QImage& shown) {
        for (const QRect& r : reached & band)
            Unpack(Thumbnail, r, shown, r.topLeft() - band.topLeft());
    });
}

std::optional<QRect> THmPage::ComposedArea(const QPainter& p) const
{
    // A picture put together first comes out the same as drawing each object in turn where
    // the painter places pictures by whole pixels on an RGB32 picture, and where it cannot
    // reach beyond the page (the white under the objects ends there).
    const QPaintEngine* engine = p.paintEngine();
    const QPaintDevice* dev = engine ? engine->paintDevice() : nullptr;
    if (!dev || engine->type() != QPaintEngine::Raster || dev->devType() != QInternal::Image)
        return {};
    // Onto RGB32, or the premultiplied ARGB a window's backing store has under X: the page
    // is put together in RGB32, which the shapes' raster operations keep opaque, and covers
    // the part whole. Other formats take those operations their own way.
    const auto* target = static_cast<const QImage*>(dev);
    const bool opaque = target->format() == QImage::Format_RGB32
                        || target->format() == QImage::Format_ARGB32_Premultiplied;
    if (!opaque || target->devicePixelRatio() != 1.0 || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return {};
    const QPoint shift(int(t.dx()), int(t.dy()));
    // What the painter can reach, in page coordinates.
    QRect reach = target->rect().translated(-shift);
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        reach &= system.boundingRect().translated(-shift);
    if (p.hasClipping())
        reach &= p.clipBoundingRect().toAlignedRect();
    if (reach.isEmpty())
        return QRect();
    if (!FCanvas->rect().contains(reach))
        return {};
    return reach;
}

bool THmPage::PutBackground(QImage& picture, const QRect& part, QPointF origin) const
{
    return PutBackground(picture, part, origin, FHost && FHost->GridShown() && Zoom > 1, Zoom, ClientSize());
}

bool THmPage::PutBackground(QImage& picture, const QRect& part, QPointF origin, bool grid, int zoom, QSize size) const
{
    if (grid && (origin.x() != std::floor(origin.x()) || origin.y() != std::floor(origin.y())))
        return false;
    picture.fill(Qt::white);
    if (!grid)
        return true;
    // One black dot at the corner of every panel pixel, as DrawGrid's tile repeats it from
    // the pattern's origin, within the page.
    const TPageEnv env = ProjectEnv();
    const int w = zoom * env.GridW(), h = zoom * env.GridH();
    const QRect dots = part & QRect(QPoint(0, 0), size);
    if (dots.isEmpty() || w <= 0 || h <= 0)
        return true;
    const auto first = [](int from, int start, int step) {
        const int off = ((from - start) % step + step) % step;
        return off ? from + step - off : from;
    };
    const int top = first(dots.top(), int(origin.y()), h);
    if (top > dots.bottom())
        return true;
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    auto* dotted = reinterpret_cast<QRgb*>(bits + (top - part.top()) * bpl);
    for (int x = first(dots.left(), int(origin.x()), w); x <= dots.right(); x += w)
        dotted[x - part.left()] = qRgb(0, 0, 0);
    // Every row with dots is white with dots at the same places: the rest copy the first.
    for (int y = top + h; y <= dots.bottom(); y += h)
        std::memcpy(bits + (y - part.top()) * bpl, dotted, size_t(picture.width()) * sizeof(QRgb));
    return true;
}

void THmPage::PaintObjs(QPainter& p, bool background)
{
    // An object paints inside its own rectangle (its invalidation covers no more): one that
    // does not reach the part being painted on the screen is passed over, not clipped away
    // pixel by pixel. A selection repaints two small places far apart on a full page.
    const QTransform base = p.worldTransform();
    std::optional<QRect> area;
    const int dev = p.device() ? p.device()->devType() : 0;
    if ((dev == QInternal::Image || dev == QInternal::Pixmap || dev == QInternal::Widget)
        && base.type() <= QTransform::TxScale && base.isInvertible()) {
        area = base.inverted().mapRect(QRectF(0, 0, p.device()->width(), p.device()->height())).toAlignedRect();
        if (p.hasClipping())
            *area &= p.clipBoundingRect().toAlignedRect();
    }
    std::vector<TKivObj*> shown;
    ObjsReaching(area ? &*area : nullptr, area ? 1 : 0, &shown);
    PaintShown(p, shown, area ? &*area : nullptr, background);
}

void THmPage::ObjsReaching(const QRect* areas, size_t count, std::vector<TKivObj*>* lists,
                           const std::vector<TKivObj*>* among) const
{
    // The test is made here, on every object of the page, for every area in the one walk:
    // the toolkit's rectangle test is a call of its own.
    struct TReach {
        int Left, Right, Top, Bottom;
    };
    std::array<TReach, 8> few{};
    std::vector<TReach> many;
    if (count > few.size())
        many.resize(count);
    TReach* const all = count > few.size() ? many.data() : few.data();
    for (size_t i = 0; i < count; ++i) {
        const QRect r = areas[i].adjusted(-2, -2, 2, 2);
        all[i] = {r.left(), r.right(), r.top(), r.bottom()};
    }
    for (size_t i = 0; i < std::max<size_t>(count, 1); ++i)
        lists[i].reserve(among ? among->size() : ObjList->size());
    // The two places copied out: a list's growth could otherwise be any of them changing.
    const TReach first = count > 0 ? all[0] : TReach{}, second = count > 1 ? all[1] : TReach{};
    const size_t n = among ? among->size() : ObjList->size();
    for (size_t j = 0; j < n; ++j) {
        TKivObj* const o = among ? (*among)[j] : (*ObjList)[j].get();
        const TKivObj& k = *o;
        if (!k.Visible)
            continue;
        if (count == 0) {
            lists[0].push_back(o);
            continue;
        }
        // A selected control's marks may reach past its edges.
        const QRect at = k.Selected ? k.MarkedPlace()
                                    : QRect(k.Left, k.Top, std::max(1, k.Width), std::max(1, k.Height));
        const int left = at.left(), right = at.right(), top = at.top(), bottom = at.bottom();
        const auto reaches = [&](const TReach& r) {
            return left <= r.Right && right >= r.Left && top <= r.Bottom && bottom >= r.Top;
        };
        // A click's two places, the common case, tested with both held at hand.
        if (count == 2) {
            if (reaches(first))
                lists[0].push_back(o);
            if (reaches(second))
                lists[1].push_back(o);
            continue;
        }
        for (size_t i = 0; i < count; ++i)
            if (reaches(all[i]))
                lists[i].push_back(o);
    }
}

void THmPage::PaintShown(QPainter& p, std::vector<TKivObj*>& shown, const QRect* area, bool background)
{
    if (background) {
        p.fillRect(FCanvas->rect(), Qt::white);
        DrawGrid(p, ClientSize());
    }
    // Each object's Paint leaves the painter's state as it found it (what one changes, it
    // saves and restores itself): only the placement changes between objects.
    p.save();
    const QTransform base = p.worldTransform();
    if (area && shown.size() > 1 && HidesCovered(p))
        PassOverCovered(shown, *area);
    for (TKivObj* o : shown) {
        if (!o)
            continue;
        p.setWorldTransform(QTransform(base).translate(o->Left, o->Top));
        o->Paint(p);
    }
    p.restore();
}

bool THmPage::PaintPlaces(QPainter& p, const std::vector<QRect>& places)
{
    if (!ObjList || p.hasClipping())
        return false;
    const std::optional<QRect> composed = ComposedArea(p);
    if (!composed)
        return false;
    std::vector<QRect> areas;
    for (const QRect& r : places)
        if (const QRect a = r & *composed; !a.isEmpty()) {
            if (qint64(a.width()) * a.height() > ScratchPixels)
                return false;
            areas.push_back(a);
        }
    if (areas.empty())
        return true;
    // What PaintPage does for each place under its clip, but the page's objects walked once
    // and the places copied onto the device under one set-up: each place is put together
    // in its own picture, as one band.
    std::vector<std::vector<TKivObj*>> shown(areas.size());
    ObjsReaching(areas.data(), areas.size(), shown.data());
    TRectClips clips(p);
    for (size_t i = 0; i < areas.size(); ++i) {
        const QRect& part = areas[i];
        QImage picture = ScratchPicture(part.size());
        const bool background = PutBackground(picture, part, p.brushOrigin());
        PaintPartAsPage(p, picture, part,
                        [&](QPainter& q) { PaintShown(q, shown[i], &part, !background); });
        clips.Draw(part.topLeft(), picture);
    }
    return true;
}

bool THmPage::HidesCovered(const QPainter& p)
{
    // Where pictures and fills land by whole pixels on an RGB32 picture, an opaque paint
    // replaces every pixel beneath it: what lay there before is never seen.
    const QPaintEngine* engine = p.paintEngine();
    const QPaintDevice* dev = p.device();
    if (!engine || !dev || engine->type() != QPaintEngine::Raster || dev->devType() != QInternal::Image)
        return false;
    const auto* target = static_cast<const QImage*>(dev);
    if (target->format() != QImage::Format_RGB32 || target->devicePixelRatio() != 1.0 || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const auto whole = [](const QTransform& t) {
        return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    };
    return whole(p.worldTransform()) && whole(p.deviceTransform());
}

void THmPage::PassOverCovered(std::vector<TKivObj*>& shown, const QRect& area)
{
    // From the top down: an object that would draw only where objects above it paint opaque
    // is left out. A dense page holds many objects under the place of each one clicked.
    TCoverMask cover(area);
    bool whole = false;  // the area is covered whole: nothing below shows
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const TKivObj& o = **it;
        const TKivObj::TPaintReach r = o.PaintReach();
        const QPoint at(o.Left, o.Top);
        // The margin the reach above allows an object beyond what it says.
        if (r.Hideable && (whole || cover.Covers(r.Within.translated(at).adjusted(-2, -2, 2, 2)))) {
            *it = nullptr;
            continue;
        }
        if (!r.Covers.isEmpty() && !whole) {
            cover.Add(r.Covers.translated(at));
            whole = cover.Covers(area);
        }
    }
}

void THmPage::FreePageObjs()
{
    FCanvas->Forget();
    BandShown = false;
    PolyPtCount = 0;
    UndoList.clear();
    RedoList.clear();
    ClearPgJmp();
    CurObj = nullptr;
    OverList.clear();
    SelList.clear();
    ObjList.reset();
    StoredRecs.clear();
    for (TMarcoData& line : PgMacro)
        TPrjData::MarcoDataReset(line);
    PgMacroLines = 0;
}

// ---- Decode and compile --------------------------------------------------------------

bool THmPage::DataToPage(const QByteArray& data, int start, int end)
{
    if (!ObjList)
        FormCreate(this);
    ClearPgJmp();
    FEnv = ProjectEnv();
    if (start < 0 || end < start || end > data.size()) {
        FUnreadable = true;
        return false;
    }
    const TRecReader* reader = TRecReader::Held(FReader, FEnv.PrjVersion);
    if (!reader) {
        // Reported by the reader; the page stays empty and its block untouched.
        FUnreadable = true;
        return false;
    }
    FUnreadable = false;
    FMovedIn = 0;
    FDecoding = true;
    TObjFactory::TMade made;
    FMade = &made;
    const auto madeGone = qScopeGuard([this] { FMade = nullptr; });
    ReadPictures().Use(FEnv);
    std::optional<TPageCanvas::TBatch> batch(std::in_place, *FCanvas);
    const TPageDecoder::TResult r =
        TPageMacroText::DataToPage(*this, reader->Entries(), QByteArrayView(data).sliced(start, end - start), FEnv);
    FDecoding = false;
    batch.reset();
    if (FHost)
        FHost->Prj().PgMacroLineCount += r.MacroLines;
    const bool hidden = HideFlags[0] != 0;
    ChkHideSet->setChecked(hidden);
    if (FHost)
        FHost->SetPageHiddenChecked(hidden);
    FCanvas->update();
    const QString pageNo = QString::number(PageNo);
    if (!r.Complete)
        UiSeams::MessageBox(PageMsgText(540, {pageNo, QString::number(r.Pos)}));
    // A paste names what it moved or left out in its own message.
    if (r.Oversized > 0 && !Pasting)
        UiSeams::MessageBox(PageMsgText(542, {pageNo, QString::number(r.Oversized)}));
    if (r.MacroUnreadable > 0)
        UiSeams::MessageBox(PageMsgText(561, {pageNo, QString::number(r.MacroUnreadable)}));
    if (FMovedIn > 0 && !Pasting) {
        // Stored at once, so the page is not found outside its edges again.
        if (FHost)
            FHost->MarkModified();
        UiSeams::MessageBox(PageMsgText(541, {pageNo, QString::number(FMovedIn)}));
    }
    return true;
}

TPageWriter::TResult THmPage::PageObjsChx(TPageSink& out, int base, const std::vector<TKivObj*>* list,
                                          bool selection)
{
    const bool active = HmPage == this;
    if (active)
        WriterMode = out.Mode();
    const bool pageRecs = !(active && out.Mode() != TPageSink::FileMode && selection);
    return TPageWriter::PageObjsChx(*this, out, base, list, pageRecs, ProjectEnv().PanelModel);
}

int THmPage::CompilePage()
{
    if (!FHost || !ObjList || FUnreadable || !FHost->PageEntry(PageNo))
        return -1;
    TPrjData& prj = FHost->Prj();
    if (prj.PgMacroUsedLines == 0)
        prj.PgMacroUsedLines = prj.PgMacroLineCount;
    if (prj.SysMacroUsedLines == 0)
        prj.SysMacroUsedLines = prj.SysMacroLineCount;

    const QString path = TScratchFile::PathFor(FHost->PrjName());
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*this);
    TPageWriter::TResult r;
    const auto block = TScratchFile::Compile(path, [&](TPageSink& out) {
        r = PageObjsChx(out, 0, &objs);
        return r.Ok;
    });
    if (!block || block->size() != r.End) {
        UiSeams::MessageBox(PageMsgText(543, {QString::number(PageNo), ShownPath(path)}));
        return -1;
    }
    FHost->StorePageBlock(PageNo, *block);
    auto names = [](const std::vector<const TKivObj*>& objs) {
        QStringList list;
        for (const TKivObj* o : objs)
            list << o->InfoTxt + QLatin1Char(' ') + o->GetObjLocate();
        return list.join(QLatin1Char('\n'));
    };
    if (!r.Refused.empty())
        UiSeams::MessageBox(PageMsgText(544, {QString::number(PageNo), names(r.Refused)}));
    if (!r.NoRecord.empty())
        UiSeams::MessageBox(PageMsgText(545, {QString::number(PageNo), names(r.NoRecord)}));
    return int(block->size());
}

int THmPage::PaintPageData(QByteArray& buf, int pos)
{
    const TPageEnv env = ProjectEnv();
    FPageBmp = PageBitmap(env.PanelWidth() * env.GridW(), env.PanelHeight() * env.GridH());
    return PackPageBmp(buf, pos);
}

int THmPage::PackedPageSize() const
{
    const TPageEnv env = ProjectEnv();
    return int(TPanelImage::PackedSize(env.PanelWidth(), env.PanelHeight()));
}

int THmPage::PackPageBmp(QByteArray& buf, int pos)
{
    const TPageEnv env = ProjectEnv();
    QByteArray packed = TPanelImage::Pack(FPageBmp, env.GridW(), env.GridH());
    // Rows below the bitmap are white.
    packed.resize(TPanelImage::PackedSize(env.PanelWidth(), env.PanelHeight()), '\0');
    if (pos < 0)
        return pos;
    if (buf.size() < pos + packed.size())
        buf.resize(pos + packed.size(), '\0');
    std::memcpy(buf.data() + pos, packed.constData(), size_t(packed.size()));
    return pos + int(packed.size());
}

// ---- Edit rules --------------------------------------------------------------------------

bool THmPage::PlacesObjects() const
{
    return H().EditMode() == 3;
}

bool THmPage::DragsObjects() const
{
    return H().EditMode() == 3;
}

bool THmPage::TakesKeys() const
{
    return H().EditMode() == 3;
}

void THmPage::ClaimEdit()
{
    H().SetEditMode(3);
    HmPage = this;
}
