#include "KivObj/TStTxt.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"

#include <algorithm>

TStTxt::TStTxt() : TStTxt(TUnpainted{})
{
    ObjFramePaint();
}

TStTxt::TStTxt(TUnpainted)
{
    SetObjType(1);
    ObjBmp.SetSize(32, 16);
    ObjFrame = 1;
    BmpFollowSize = true;
    PaintMode = false;
}

void TStTxt::SetStatic_Txt(const QStringList& lines, const QFont& font)
{
    AnsiLines.clear();
    Lines.clear();
    for (const QString& s : lines)
        Lines.append(TnvLine{qint32(s.size()), s, {}});
    ObjFont = font;
    BmpRePaint();
}

void TStTxt::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    ObjBmp.Fill(false);

    // Columns of the vertical directions are one full-width character wide (measured only
    // for them); every direction steps lines by that character's height, the line height.
    const int lh = TPixelText::LineHeight(ObjFont);
    const int cw = TxtDir == 0 || TxtDir == 1 ? TPixelText::FullWidthChar(ObjFont).width() : 0;
    const TInner r = FrameInner(w, h, 3);
    const int iw = r.Right - r.Left, ih = r.Bottom - r.Top;
    const int n = int(Lines.size());
    auto blockY = [&](int lines) {
        if (TxtVPos == 2)
            return (ih - lines * lh) / 2;
        if (TxtVPos == 1)
            return ih - lines * lh;
        return 0;
    };
    auto alignX = [&](int tw) {
        if (TxtHPos == 2 && iw > tw)
            return (iw - tw) / 2;
        if (TxtHPos == 1 && iw > tw)
            return iw - tw;
        return 0;
    };
    // The lines are laid out in the inner area and drawn where it lies in the picture,
    // which is white; whatever falls outside the area is cleared after.
    QImage& img = ObjBmp.Image();
    const int ox = r.Left;
    const int oy = r.Top + (TxtDir == 2 ? blockY(n) : 0);  // right to left moves the whole block
    auto draw = [&](int x, int y, const QString& s) { TPixelText::Draw(img, ObjFont, ox + x, oy + y, s); };
    // A line's drawn characters: never more than it holds, whatever its stored length says.
    auto text = [](const TnvLine& l, int limit) { return l.WideText.left(std::max(std::min(l.Length, limit), 0)); };

    switch (iw > 0 && ih > 0 ? TxtDir : -1) {
    case 3:
        if (!Lines.isEmpty()) {
            const int y0 = blockY(n);
            for (int j = 0; j < n; ++j) {
                const QString s = text(Lines[j], Lines[j].Length);
                draw(alignX(GetWideTextWidth(s)), y0 + j * lh, s);
            }
        } else {
            const int y0 = blockY(int(AnsiLines.size()));
            for (int j = 0; j < AnsiLines.size(); ++j)
                draw(alignX(TPixelText::Width(ObjFont, AnsiLines[j])), y0 + j * lh, AnsiLines[j]);
        }
        break;
    case 2:
        for (int j = 0; j < n; ++j) {
            std::u32string chars = text(Lines[j], MaxDrawnChars).toStdU32String();
            std::reverse(chars.begin(), chars.end());
            const QString s = QString::fromStdU32String(chars);
            draw(alignX(GetWideTextWidth(s)), j * lh, s);
        }
        break;
    case 1:
    case 0: {
        int x0 = 0;
        if (TxtHPos == 1)
            x0 = iw - n * cw;
        else if (TxtHPos == 2)
            x0 = (iw - n * cw) / 2;
        for (int j = 0; j < n; ++j) {
            const QString s = text(Lines[j], MaxDrawnChars);
            const std::u32string chars = s.toStdU32String();
            const int x = x0 + j * cw;
            if (TxtDir == 1) {
                const int l = Lines[j].Length;
                const int y0 = TxtVPos == 1 ? ih - l * lh : TxtVPos == 2 ? (ih - l * lh) / 2 : 0;
                for (int k = 0; k < int(chars.size()); ++k)
                    draw(x, y0 + k * lh, QString::fromStdU32String(chars.substr(size_t(k), 1)));
            } else {
                // Upward columns are laid out by the characters drawn; the stored line stays whole.
                const int l = int(chars.size());
                const int y0 = TxtVPos == 1 ? 0 : TxtVPos == 2 ? -((ih - l * lh) / 2) : l * lh - ih;
                for (int k = 0; k < l; ++k)
                    draw(x, ih + y0 - (k + 1) * lh, QString::fromStdU32String(chars.substr(size_t(k), 1)));
            }
        }
        break;
    }
    default:
        break;
    }

    TMonoBmp::FillRect(img, 0, 0, w, oy, false);
    TMonoBmp::FillRect(img, 0, oy + ih, w, h - oy - ih, false);
    TMonoBmp::FillRect(img, 0, oy, ox, ih, false);
    TMonoBmp::FillRect(img, ox + iw, oy, w - ox - iw, ih, false);
    if (ObjFrame != 0)
        ObjFramePaint();
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
}
