// Where a page left shows otherwise than its thumbnail, which it paints again.
#include "pages/THmPage.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivBtnBase.h"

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
