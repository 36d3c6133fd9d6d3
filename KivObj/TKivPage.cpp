#include "KivObj/TKivPage.h"

#include "KivObj/TPixelText.h"

TKivPage::TKivPage()
{
    ObjBmp.SetSize(16, 16);
    PaintMode = false;
    BmpFollowSize = true;
    SetObjType(11);
}

void TKivPage::SetPgNum(int n)
{
    PageNumber = n;
    BmpRePaint();
}

// The marker is drawn as it stands, at the bitmap's own scale, on a plain background.
void TKivPage::BmpRePaint()
{
    ObjBmp.Fill(false);
    TPixelText::Draw(ObjBmp.Image(), ObjFont, 0, 0, QStringLiteral("P.") + QString::number(PageNumber));
    Invalidate();
}
