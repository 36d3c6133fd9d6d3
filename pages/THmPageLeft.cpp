// The live page's thumbnail drawn ahead, while the user leaves the editor idle: leaving the
// page then takes it instead of drawing it while the next page is being shown. And where a
// page left shows otherwise than its thumbnail, which it paints again.
#include "pages/THmPage.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtnBase.h"
#include "pages/PgDataStr.h"
#include "pages/TPageHost.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {
// How long the user gives the editor no input before the thumbnail is drawn ahead: a pause,
// not the gap between the clicks and keys of one action.
constexpr int IdleMs = 2000;

// Calls back once the application has had no input for a whole IdleMs, for one page at a time.
// Input only marks the period it comes in: a timer started again at each key or move would
// cost every action more than the watch itself.
class TIdleWatch final : public QObject {
public:
    static TIdleWatch& Get()
    {
        static auto* watch = new TIdleWatch(qApp);  // goes with the application
        return *watch;
    }
    void Arm(THmPage* page, std::function<void()> due)
    {
        FPage = page;
        FDue = std::move(due);
        FInput = false;
        if (!FWatching) {
            qApp->installEventFilter(this);
            FWatching = true;
        }
        FTimer.start();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            FInput = true;  // the pause begins after this period
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit TIdleWatch(QObject* parent) : QObject(parent)
    {
        FTimer.setSingleShot(true);
        FTimer.setInterval(IdleMs);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            if (std::exchange(FInput, false)) {
                FTimer.start();
                return;
            }
            qApp->removeEventFilter(this);
            FWatching = false;
            if (FPage)
                std::exchange(FDue, {})();
        });
    }

    QTimer FTimer;
    QPointer<THmPage> FPage;
    std::function<void()> FDue;
    bool FWatching = false;
    bool FInput = false;  // input came in the running period
};
}

THmPage::TDrawnFrom THmPage::DrawnFrom(const TObjList& objs, QSize size, bool grid, int zoom) const
{
    TDrawnFrom from;
    from.Size = size;
    if (grid && zoom > 1) {
        const TPageEnv env = ProjectEnv();
        from.Grid = QSize(zoom * env.GridW(), zoom * env.GridH());
    }
    from.Objs.reserve(objs.size());
    for (const auto& o : objs)
        from.Objs.push_back({o->ObjBmp.Image().cacheKey(), QRect(o->Left, o->Top, o->OWidth, o->OHeight),
                             o->ObjType == 17});
    return from;
}

void THmPage::AheadDue()
{
    if (IsImagePage() || !ObjList || FAhead)
        return;
    TIdleWatch::Get().Arm(this, [this] { DrawAhead(); });
}

void THmPage::DrawAhead()
{
    if (HmPage != this || !ObjList || FAhead)
        return;
    // Not in a box, a menu or a drag: the user is still at work there.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || QApplication::mouseButtons()) {
        AheadDue();
        return;
    }
    // A page read from its block and still unchanged keeps the thumbnail it has.
    const bool modified = FHost && FHost->Modified();
    const PgDataStr* entry = FHost && !FUnreadable ? FHost->PageEntry(PageNo) : nullptr;
    const QSize size = ClientSize();
    const bool grid = FHost && FHost->GridShown();
    if (!modified && entry && !entry->PgData.isEmpty() && entry->PgData == FThumbOf.Block && size == FThumbOf.Size
        && grid == FThumbOf.Grid && Thumbnail.cacheKey() == FThumbOf.Picture)
        return;
    TAhead ahead;
    ahead.From = DrawnFrom(*ObjList, size, grid, Zoom);
    DrawThumbnail(*ObjList, size, grid && Zoom > 1, Zoom, ahead.Picture);
    FAhead = std::move(ahead);
}

bool THmPage::TakeAhead(const TDrawnFrom& now)
{
    if (!FAhead || FAhead->From != now)
        return false;
    Thumbnail = std::move(FAhead->Picture);
    FAhead.reset();
    return true;
}

bool THmPage::ShowsAsLeft(const TKivObj& o)
{
    // The kinds whose paint puts their bitmap over their rectangle as the thumbnail does (a
    // curve shows its face colour, a bar meter its needle).
    switch (o.ObjType) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 12: case 13: case 16:
    case 17: case 18: case 19: case 20: case 22: case 23:
        break;
    default:
        return false;
    }
    // A circular meter paints its bitmap in paint mode too.
    if (!o.Visible || o.Selected || o.OutlineOn || (o.PaintMode && o.ObjType != 9) || o.Width != o.OWidth
        || o.Height != o.OHeight)
        return false;
    // A button paints its bitmap at the bitmap's size.
    return !ObjAs<const TKivBtnBase>(&o)
           || (int(o.ObjBmp.Width() * o.ObjSize) == o.OWidth && int(o.ObjBmp.Height() * o.ObjSize) == o.OHeight);
}

std::optional<QRegion> THmPage::RepaintOf(const TObjList& objs) const
{
    // United in pairs: each rectangle added to the growing region walks all of it.
    std::vector<QRegion> repaint;
    for (const auto& o : objs)
        if (!ShowsAsLeft(*o) && repaint.size() <= 64)
            repaint.emplace_back(QRect(o->Left, o->Top, o->Width, o->Height)
                                 | QRect(o->SelRgn[0], o->SelRgn[2]).normalized());
    if (repaint.size() > 64)
        return std::nullopt;
    for (size_t n = repaint.size(); n > 1; n = (n + 1) / 2)
        for (size_t i = 0; i < n; i += 2)
            repaint[i / 2] = i + 1 < n ? repaint[i] | repaint[i + 1] : repaint[i];
    return repaint.empty() ? QRegion() : repaint.front();
}
