/*
 * Picks, by type code, how the record of an object is produced. Write empties the buffer, then
 * takes one of three ways: the shape fills it itself, a type with a registered function goes
 * through that function, and the rest copy the record kept at reading. HoldsPicture and FromKept
 * consult Writer as well, so a case added or removed there changes their answers too.
 */
#include "pages/TObjRecWriters.h"

#include "KivObj/ObjAs.h"
#include "pages/TBtnRecWriter.h"
#include "pages/TGaugeRecWriter.h"
#include "pages/TKeptRec.h"
#include "pages/TLampRecWriter.h"
#include "pages/TNumRecWriter.h"
#include "pages/TTextRecWriter.h"

#include <array>

bool TObjRecWriters::HasRecord(TKivObjType t)
{
    return (t >= 1 && t <= 9) || (t >= 12 && t <= 20) || t == 22 || t == 23;
}

// A type for which Writer returns null counts as holding a picture; that takes in 17 and codes
// without a record, such as 10.
bool TObjRecWriters::HoldsPicture(TKivObjType t)
{
    // A shape's record holds its picture behind its geometry and pen.
    return t == 1 || t == 5 || t == 7 || t == 9 || t == 17 || t == 19 || !Writer(t);
}

// As the cases in Writer stand, only 20 gives true: every other stored code but 17 has a writer.
bool TObjRecWriters::FromKept(TKivObjType t)
{
    // The shape writes itself. Asked for every object read: worked out once per type code.
    const auto fromKept = [](TKivObjType type) { return HasRecord(type) && type != 17 && (!Writer(type) || type == 20); };
    static const auto byType = [&fromKept] {
        std::array<bool, 32> kept{};
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = fromKept(TKivObjType(i));
        return kept;
    }();
    // The table covers codes 0 to 31; a code outside it is worked out directly instead of indexing
    // past the end.
    return t >= 0 && size_t(t) < byType.size() ? byType[size_t(t)] : fromKept(t);
}

TObjRecWriters::TWriter TObjRecWriters::Writer(TKivObjType t)
{
    // One case per type as its writer arrives; until then the kept record is written.
    switch (t) {
    case 2: case 20: case 22: case 23:
        return TNumRecWriter::Write;
    case 7: case 8: case 9: case 14: case 15: case 16:
        return TGaugeRecWriter::Write;
    case 1: return &TTextRecWriter::WriteStTxt;
    case 12: return &TTextRecWriter::WriteMsgTxt;
    case 3: return &TLampRecWriter::WriteDevBmp;
    case 4: return &TLampRecWriter::WriteVrgBmp;
    case 5: return &TLampRecWriter::WriteStBmp;
    case 6: return &TLampRecWriter::WriteActBmp;
    case 18: return &TLampRecWriter::WriteLight;
    case 19: return &TLampRecWriter::WriteMetrol;
    case 13: return static_cast<TWriter>(&TBtnRecWriter::WriteBtn);
    default:
        return nullptr;
    }
}

int TObjRecWriters::Write(const TPageData& owner, TKivObj& obj, QByteArray& rec)
{
    TRunPacks packs;
    return Write(owner, obj, rec, packs);
}

int TObjRecWriters::Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    rec.resize(0);  // keeps the buffer of the object before
    const TKivObjType t = obj.ObjType;
    if (!HasRecord(t))
        return 0;
    if (t == 17)
        return obj.ObjDataChx(rec, 0) > 0 ? int(rec.size()) : 0;
    if (const TWriter w = Writer(t)) {
        if (w(owner, obj, rec, packs) <= 0)
            return 0;
        if (const auto* kept = ObjAs<const TKeptRec>(&obj); kept && kept->Kept())
            kept->KeepFont(obj, rec);
        return int(rec.size());
    }
    if (const auto* kept = ObjAs<const TKeptRec>(&obj))
        rec = kept->Record(obj);
    // An object that is no TKeptRec leaves rec empty, so this returns 0.
    return int(rec.size());
}
