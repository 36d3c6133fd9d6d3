#include "KivObj/TMetrol.h"

#include "KivObj/TKivRes.h"

#include <charconv>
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
    // A reader sets the type and index without the setters: the names are brought up to
    // date here, each rebuilt only where it differs (on most repaints none does).
    if (MetrolType >= 0 && MetrolType < int(std::size(Families)) && FamilyName != QLatin1String(Families[MetrolType]))
        FamilyName = QLatin1String(Families[MetrolType]);
    char suffix[24] = {'_'};
    const char* end = std::to_chars(suffix + 1, suffix + sizeof suffix, qint64(MetrolIndex) + 1).ptr;
    if (const QLatin1String now(suffix, end); IndexSuffix != now)
        IndexSuffix = now;
    if (ResName.size() != FamilyName.size() + IndexSuffix.size() || !ResName.startsWith(FamilyName)
        || !ResName.endsWith(IndexSuffix))
        ResName = FamilyName + IndexSuffix;
    const QImage pic = TKivRes::Bitmap(ResName);
    if (pic.isNull())
        return;
    ObjBmp = TKivBitmap(pic);
    ObjBmp.ToDots(pic.width(), pic.height(), DotWidth, DotHeight);
    SetWidth(int(ObjBmp.Width() * ObjSize));
    SetHeight(int(ObjBmp.Height() * ObjSize));
}
