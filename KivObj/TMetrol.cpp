#include "KivObj/TMetrol.h"

#include "KivObj/TKivRes.h"

#include <charconv>
#include <iterator>

namespace {
const char* const Families[] = {"SLENGTH", "SSQUARE", "SCUBIC", "SWEIGHT", "SSPD", "STIME", "STEMP"};

// name = family + suffix, rebuilt only where it differs: a record mostly names the unit
// the object already has.
void Join(QString& name, const QString& family, const QString& suffix)
{
    if (name.size() != family.size() + suffix.size() || !name.startsWith(family) || !name.endsWith(suffix))
        name = family + suffix;
}

// suffix = "_" + (index + 1), likewise.
void Suffix(QString& suffix, int index)
{
    char text[24] = {'_'};
    const char* end = std::to_chars(text + 1, text + sizeof text, qint64(index) + 1).ptr;
    if (const QLatin1String now(text, end); suffix != now)
        suffix = now;
}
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
    if (n >= 0 && n < int(std::size(Families)) && FamilyName != QLatin1String(Families[n]))
        FamilyName = QLatin1String(Families[n]);
    Join(ResName, FamilyName, IndexSuffix);
}

void TMetrol::MetrolIndexSet(int n)
{
    MetrolIndex = n;
    Suffix(IndexSuffix, n);
    Join(ResName, FamilyName, IndexSuffix);
}

void TMetrol::BmpRePaint()
{
    // A reader sets the type and index without the setters: the names are brought up to
    // date here, each rebuilt only where it differs (on most repaints none does).
    if (MetrolType >= 0 && MetrolType < int(std::size(Families)) && FamilyName != QLatin1String(Families[MetrolType]))
        FamilyName = QLatin1String(Families[MetrolType]);
    Suffix(IndexSuffix, MetrolIndex);
    Join(ResName, FamilyName, IndexSuffix);
    const QImage pic = TKivRes::Bitmap(ResName);
    if (pic.isNull())
        return;
    ObjBmp = TKivBitmap(pic);
    ObjBmp.ToDots(pic.width(), pic.height(), DotWidth, DotHeight);
    SetWidth(int(ObjBmp.Width() * ObjSize));
    SetHeight(int(ObjBmp.Height() * ObjSize));
}
