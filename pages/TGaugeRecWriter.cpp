/*
 * Writes the page record of a scale, bar, meter, curve or clock object. Write picks the body by
 * ObjType; As checks the class, writes the common head and runs the body, which appends its fields
 * in the record's fixed order. Scales and meters then get their packed picture, and
 * TObjRecHead::End closes the record.
 */
#include "pages/TGaugeRecWriter.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "devices/TByteWriter.h"
#include "pages/TObjRecHead.h"
#include "devices/TDevRef.h"

namespace {
// The picture block: its packed size, then the packed panel pixels.
void Picture(TByteWriter& w, TKivObj& o, TRunPacks& packs)
{
    // Packed straight into the record behind its size field, as TKivObj::BmpDataGet packs
    // it (a picture that objects share is packed once in a run).
    const qsizetype at = w.Pos();
    // The size is unknown until the picture is packed, so a zero holds its place. With the field
    // at 30 and 100 bytes packed, the position is 132 and 132 - 30 - 2 = 100 is patched in.
    w.U16BE(0);
    packs.PackPicture(w.Target(), o.ObjBmp.Image(), o.DotWidth, o.DotHeight);
    w.PatchU16BE(at, quint16(w.Pos() - at - 2));
}

// The memory flag is passed apart from the object because an X-Y curve supplies its own.
template <class T>
void Ref(TByteWriter& w, const T& o, quint8 memFlag)
{
    TDevRef{o.RdAddr, o.RdNameFlag, memFlag, o.RdStation, o.RdPort, o.DriveLink, o.RdBit}.Write(w, TDevRef::FlagsAsHeld);
}

void Scale(TByteWriter& w, TScale& o)
{
    w.U8(o.ScaleDir);
    w.U8(o.MainTicks);
    w.U8(o.SubTicks);
    w.S32BE(o.ScaleMax);
    w.S32BE(o.ScaleMin);
    w.U8(o.ScaleAux);
    w.U8(o.ValLen);
    // The picture follows (Write).
}

void Bar(TByteWriter& w, const TProgBar& o)
{
    Ref(w, o, o.RdMemFlag);
    w.U8(o.ValType);
    w.U8(o.ValLen);
    w.S32BE(o.MaxVal);
    w.S32BE(o.MinVal);
    w.U8(o.ProgBarDirect);
}

void Meter(TByteWriter& w, TCirMeter& o)
{
    Ref(w, o, o.RdMemFlag);
    w.U8(o.ValType);
    // A limit of 70000 is stored as 4464, and -1 as 0xFFFF.
    w.U16BE(quint16(o.MaxVal & 0xFFFF));
    w.U16BE(quint16(o.MinVal & 0xFFFF));
    w.U8(o.MainScale);
    w.U8(o.SubScale);
    w.U8(o.MeterStyle);
    w.U8(o.IntNum);
    w.U8(o.DecNum);
    // The picture follows (Write).
}

void Curve(TByteWriter& w, const TKivCurve& o)
{
    const auto* xy = o.ObjType == 15 ? ObjAs<const TKivXyCurve>(&o) : nullptr;
    Ref(w, o, xy ? xy->XyMemFlag : o.RdMemFlag);
    w.U16BE(quint16(o.MaxPt & 0xFFFF));
    // Two flags share a byte, reset in the high half: ResetFg 2 and TrigFg 3 give 0x23.
    w.U8(quint8((o.ResetFg & 0x0F) << 4 | (o.TrigFg & 0x0F)));
    w.U16BE(quint16(o.VMin & 0xFFFF));
    w.U16BE(quint16(o.VMax & 0xFFFF));
    // The horizontal limits make an X-Y record four bytes longer than a trend curve's.
    if (xy) {
        w.U16BE(quint16(xy->HMin & 0xFFFF));
        w.U16BE(quint16(xy->HMax & 0xFFFF));
    }
}

void Clock(TByteWriter& w, const TRtc& o)
{
    Ref(w, o, o.RdMemFlag);
    w.U8(o.TimeMode);
    w.U8(o.ObjFrame);
    w.U8(o.HPos);
    w.U8(o.VPos);
}

template <class T, class F>
bool As(TKivObj& obj, TByteWriter& w, F&& body)
{
    // The class is checked before a byte is written, so a mismatch leaves the record empty and
    // Write answers -1.
    auto* o = ObjAs<T>(&obj);
    if (!o)
        return false;
    TObjRecHead::Begin(w, obj);
    body(w, *o);
    return true;
}
}

int TGaugeRecWriter::Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs)
{
    Q_UNUSED(owner);
    rec.resize(0);
    TByteWriter w(rec);
    bool done = false;
    switch (obj.ObjType) {
    case 7:
        // The picture goes behind the last field, and only where a head and body were written.
        done = As<TScale>(obj, w, Scale);
        if (done)
            Picture(w, obj, packs);
        break;
    case 8:
        done = As<TProgBar>(obj, w, Bar);
        break;
    case 9:
        done = As<TCirMeter>(obj, w, Meter);
        if (done)
            Picture(w, obj, packs);
        break;
    case 14:
    case 15:
        done = As<TKivCurve>(obj, w, Curve);
        break;
    case 16:
        done = As<TRtc>(obj, w, Clock);
        break;
    default:
        break;
    }
    return done ? TObjRecHead::End(rec) : -1;
}
