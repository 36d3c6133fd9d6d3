/*
 * Turns lamps and pictures into stored records, appending the fields in the order they are laid
 * out. Each writer casts the object to its own class and returns 0 with rec untouched when that
 * fails; otherwise the head comes first, then the type's fields and any packed pictures, and Done
 * fills in the length. The byte writer and the picture packer append to the same rec, so the order
 * of the calls is the record layout. rec has to come in empty, because parts of the head are
 * filled in later at fixed offsets from its start.
 */
#include "pages/TLampRecWriter.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TByteWriter.h"
#include "pages/TObjRecHead.h"
#include "pages/TPageData.h"
#include "pages/TTextRecWriter.h"

#include <algorithm>

namespace {
int Done(QByteArray& rec)
{
    TObjRecHead::End(rec);
    return int(rec.size());
}

// The stored picture of one state: width, height, packed size and data, packed as
// T::ActBmpDataGet packs it (a picture that objects share, once in a run).
template <class T>
void StatePicture(TByteWriter& w, QByteArray& rec, const TKivBitmap& pic, TRunPacks& packs)
{
    w.U16BE(quint16(pic.Width()));
    w.U16BE(quint16(pic.Height()));
    // The packed size stands in front of the data and is worked out separately, so it has to agree
    // with what PackPicture appends next.
    w.U16BE(quint16(T::ActBmpSizeGet(pic)));
    packs.PackPicture(rec, pic.Image());
}
}

int TLampRecWriter::WriteDevBmp(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks&)
{
    auto* o = ObjAs<TKivDevBmp>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    TObjRecHead::Begin(w, *o);
    TTextRecWriter::ReadDevice(w, *o);
    w.U8(o->OnBmp);
    w.U8(o->OffBmp);
    w.U8(quint8(o->QKProd));
    return Done(rec);
}

int TLampRecWriter::WriteVrgBmp(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks&)
{
    auto* o = ObjAs<TVrgBmp>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    TObjRecHead::Begin(w, *o);
    TTextRecWriter::ReadDevice(w, *o);
    // Two values share the byte: RangeOrder in the high four bits, ValType in the low four.
    // RangeOrder 1 with ValType 2 gives 0x12.
    w.U8(quint8(o->RangeOrder << 4 | (o->ValType & 0x0F)));
    // RangeVarFlag is added as held, without a shift; only ValLen is cut to four bits.
    w.U8(quint8((o->ValLen & 0x0F) + o->RangeVarFlag));
    for (int i = 0; i < TVrgBmp::Ranges; ++i) {
        // Fixed limits are stored only while RangeVarFlag is 0. A range then takes five bytes,
        // otherwise just the picture byte, so the flag decides the length of the record.
        if (o->RangeVarFlag == 0)
            w.U32BE(o->RangeVal[size_t(i)]);
        w.U8(o->RangeBmp[size_t(i)]);
    }
    return Done(rec);
}

int TLampRecWriter::WriteStBmp(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TStBmp>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    // With the page's as-is setting a font without a positive point size is stored as size 0
    // instead of 8.
    TObjRecHead::Begin(w, *o, owner.StoresFontAsIs());
    w.U16BE(quint16(o->BmpSizeGet()));
    packs.PackPicture(rec, o->ObjBmp.Image(), o->DotWidth, o->DotHeight);  // as BmpDataGet packs it
    return Done(rec);
}

int TLampRecWriter::WriteMetrol(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TMetrol>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    TObjRecHead::Begin(w, *o);
    w.U8(quint8(o->MetrolType));
    w.U8(quint8(o->MetrolIndex));
    w.U16BE(quint16(o->BmpSizeGet()));
    packs.PackPicture(rec, o->ObjBmp.Image(), o->DotWidth, o->DotHeight);  // as BmpDataGet packs it
    return Done(rec);
}

int TLampRecWriter::WriteActBmp(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TActBmp>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    TObjRecHead::Begin(w, *o);
    TTextRecWriter::ReadDevice(w, *o);
    TTextRecWriter::StateHead(w, *o);
    int maxW = 0, maxH = 0;
    for (int i = 0; i < o->StateBmps.size(); ++i) {
        const TKivBitmap& pic = o->StateBmps[i];
        // A ValKind above 15 means the states carry values, such as the 0x10 that TObjFactory sets
        // for a word device. StateVals may be shorter than StateBmps; a state without a value
        // stores 0, so the layout stays the same.
        const bool ranged = o->ValKind > 15 && i < o->StateVals.size();
        w.U32BE(ranged ? o->StateVals[i] : 0);
        StatePicture<TActBmp>(w, rec, pic, packs);
        maxW = std::max(maxW, pic.Width());
        maxH = std::max(maxH, pic.Height());
    }
    // The stored rectangle spans the largest state picture.
    const double z = o->ObjSize > 0 ? double(o->ObjSize) : 1.0;
    const double dw = std::max(o->DotWidth, 1), dh = std::max(o->DotHeight, 1);
    // Overwrites the right and bottom edges in head bytes 8-11, which Begin took from the object's
    // width and height. With Left 40, ObjSize 2, DotWidth 2 and a widest picture of 32, the right
    // edge is 40 / 2 / 2 + 32 - 1 = 41.
    w.PatchU16BE(8, quint16(int(o->Left / z / dw + maxW - 1)));
    w.PatchU16BE(10, quint16(int(o->Top / z / dh + maxH - 1)));
    return Done(rec);
}

int TLampRecWriter::WriteLight(const TPageData&, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    auto* o = ObjAs<TLight>(&obj);
    if (!o)
        return 0;
    TByteWriter w(rec);
    TTextRecWriter::BeginWide(w, *o);
    TTextRecWriter::ReadDevice(w, *o);
    TTextRecWriter::StateHead(w, *o);
    w.U8(o->TxtHPos);
    w.U8(o->TxtVPos);
    w.U8(o->BmpHPos);
    w.U8(o->BmpVPos);
    w.U8(o->Reserved);
    TTextRecWriter::FontName(w, *o, true);
    for (int i = 0; i < o->StateBmps.size(); ++i) {
        const bool ranged = o->ValKind > 15 && i < o->StateVals.size();
        w.S32BE(ranged ? o->StateVals[i] : 0);
        StatePicture<TLight>(w, rec, o->StateBmps[i], packs);
        TTextRecWriter::Line(w, o->StateText(i));
        // The size is taken first: it measures the text.
        const int size = o->TxtBmpSizeGet(i);
        // LastTxtW and LastTxtH belong to the state measured last, so they must be read before the
        // next state is measured.
        w.U16BE(quint16(o->LastTxtW));
        w.U16BE(quint16(o->LastTxtH));
        w.U16BE(quint16(size));
        o->TxtBmpDataGet(rec, i, o->LastTxtW, o->LastTxtH, packs);
    }
    return Done(rec);
}
