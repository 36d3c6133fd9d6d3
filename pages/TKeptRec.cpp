#include "pages/TKeptRec.h"

#include "KivObj/TKivObj.h"
#include "pages/TObjRecHead.h"
#include "pages/TObjRecWriters.h"

#include <cstring>

TKeptRec::~TKeptRec() = default;

void TKeptRec::Keep(QByteArrayView rec, const TKivObj& o)
{
    FSize = rec.size();
    if (FSize >= TObjRecHead::Size)
        std::memcpy(FStoredFont, rec.data() + 12, 2);
    if (TObjRecWriters::FromKept(o.ObjType)) {
        FRec = rec.toByteArray();
        FHeadAtRead = TObjRecHead::TailBytes(o);
    } else {
        // Only the font part of the head is ever compared (KeepFont).
        FRec.clear();
        FHeadAtRead[8] = char(TObjRecHead::FontStyle(o.ObjFont));
        FHeadAtRead[9] = char(TObjRecHead::FontSize(o.ObjFont));
    }
}

QByteArray TKeptRec::Record(const TKivObj& o) const
{
    if (FRec.size() < TObjRecHead::Size)
        return FRec;
    QByteArray rec = FRec;
    const TObjRecHead::TTail now = TObjRecHead::TailBytes(o);
    // The rectangle (8 bytes) and the font (2 bytes) are brought up to date separately,
    // so an object that was only moved keeps the font bytes it was stored with.
    if (std::memcmp(now.data(), FHeadAtRead.data(), 8) != 0)
        std::memcpy(rec.data() + 4, now.data(), 8);
    if (std::memcmp(now.data() + 8, FHeadAtRead.data() + 8, 2) != 0)
        std::memcpy(rec.data() + 12, now.data() + 8, 2);
    return rec;
}

void TKeptRec::KeepFont(const TKivObj& o, QByteArray& rec) const
{
    if (FSize < TObjRecHead::Size || rec.size() < TObjRecHead::Size)
        return;
    // Mostly the writer wrote the stored bytes already: nothing to look up.
    if (std::memcmp(rec.constData() + 12, FStoredFont, 2) == 0)
        return;
    // Only the font bytes of the head matter here: no need to build the whole head again.
    if (quint8(FHeadAtRead[8]) == TObjRecHead::FontStyle(o.ObjFont) &&
        quint8(FHeadAtRead[9]) == TObjRecHead::FontSize(o.ObjFont))
        std::memcpy(rec.data() + 12, FStoredFont, 2);
}
