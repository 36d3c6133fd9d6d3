#include "KivObj/TMetrol.h"

#include "KivObj/TKivRes.h"

#include <iterator>

namespace {
const char* const Families[] = {"SLENGTH", "SSQUARE", "SCUBIC", "SWEIGHT", "SSPD", "STIME", "STEMP"};
}

TMetrol::TMetrol() : TMetrol(TUnpainted{})
{
    ObjBmp = TKivBitmap(TKivRes::Bitmap(ResName));
}

TMetrol::TMetrol(TUnpainted)
{
    // The members already name kind 0, unit 0 ("SLENGTH_1").
    PaintMode = false;
    BmpFollowSize = false;
    SetObjType(19);
    const QSize size = TKivRes::Bitmap(ResName).size();
    ObjBmp = TKivBitmap(size.width(), size.height());
}

void TMetrol::MetrolTypeSet(int n)
{
    MetrolType = n;
    if (n >= 0 && n < int(std::size(Families)))
        FamilyName = QLatin1String(Families[n]);
    ResName = FamilyName + IndexSuffix;
}

void TMetrol::MetrolIndexSet(int n)
{
    MetrolIndex = n;
    IndexSuffix = QStringLiteral("_") + QString::number(qint64(n) + 1);
    ResName = FamilyName + IndexSuffix;
}

void TMetrol::BmpRePaint()
{
    MetrolTypeSet(MetrolType);
    MetrolIndexSet(MetrolIndex);
    ResName = FamilyName + IndexSuffix;
    const QImage pic = TKivRes::Bitmap(ResName);
    if (pic.isNull())
        return;
    ObjBmp = TKivBitmap(pic);
    ObjBmp.ToDots(pic.width(), pic.height(), DotWidth, DotHeight);
    SetWidth(int(ObjBmp.Width() * ObjSize));
    SetHeight(int(ObjBmp.Height() * ObjSize));
}
