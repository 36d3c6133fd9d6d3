/*
 * Reads the records of scales, bars, round meters, curves and clocks. Each reader takes its fields
 * from byte 14 into locals, lets Head confirm them and read the common head, and only then fills
 * the object. A record too short for its fields therefore answers -1 with the object untouched; a
 * good one answers its length.
 */
#include "recread/TGaugeRecRead.h"

#include "KivObj/TCirMeter.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"
#include "recread/RecAs.h"
#include "recread/TObjRecRead.h"

namespace {
// The value device of a gauge into the object's read fields; the link byte is the
// object's drive link flag.
template <class T>
void Dev(T& o, const TDevRef& d)
{
    o.RdAddr = d.Addr;
    o.RdNameFlag = d.NameFlag;
    o.RdMemFlag = d.MemFlag;
    o.RdStation = d.Station;
    o.RdPort = d.Port;
    o.DriveLink = d.Link;
    o.RdBit = d.Bit;
}

TByteReader Fields(QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    r.Seek(14);
    return r;
}

// The head, once the fields were read whole.
bool Head(TKivObj& o, const TByteReader& r, QByteArrayView rec)
{
    // The order matters: the head is written to the object only after the fields proved complete.
    return r.Ok() && TObjRecRead::ReadBaseObj(o, rec) >= 0;
}
}

int TGaugeRecRead::Scale(TScale& o, QByteArrayView rec)
{
    TByteReader r = Fields(rec);
    // Declarators are evaluated from left to right, so the names stand in record order and
    // swapping two would swap their values. The 13 bytes read here mean a scale record needs at
    // least 27.
    const quint8 dir = r.U8(), mainTicks = r.U8(), subTicks = r.U8();
    const qint32 max = r.S32BE(), min = r.S32BE();
    const quint8 aux = r.U8(), valLen = r.U8();
    if (!Head(o, r, rec))
        return -1;
    TObjRecRead::PanelFont(o);
    o.ScaleDir = dir;
    o.MainTicks = mainTicks;
    o.SubTicks = subTicks;
    o.ScaleMax = max;
    o.ScaleMin = min;
    o.ScaleAux = aux;
    o.ValLen = valLen;
    return int(rec.size());
}

int TGaugeRecRead::Bar(TProgBar& o, QByteArrayView rec)
{
    TByteReader r = Fields(rec);
    const TDevRef d = TDevRef::Read(r);
    const quint8 valType = r.U8(), valLen = r.U8();
    const qint32 max = r.S32BE(), min = r.S32BE();
    const quint8 dir = r.U8();
    if (!Head(o, r, rec))
        return -1;
    Dev(o, d);
    o.ValType = valType;
    o.ValLen = valLen;
    o.MaxVal = max;
    o.MinVal = min;
    o.SetBarDir(dir);
    return int(rec.size());
}

int TGaugeRecRead::Meter(TCirMeter& o, QByteArrayView rec)
{
    TByteReader r = Fields(rec);
    const TDevRef d = TDevRef::Read(r);
    const quint8 valType = r.U8();
    // The upper limit is unsigned and the lower one signed: the bytes FF FF read as 65535 here and
    // as -1 below.
    const quint16 max = r.U16BE();
    const qint16 min = r.S16BE();
    const quint8 mainScale = r.U8(), subScale = r.U8(), style = r.U8(), intNum = r.U8(), decNum = r.U8();
    if (!Head(o, r, rec))
        return -1;
    TObjRecRead::PanelFont(o);
    Dev(o, d);
    o.ValType = valType;
    o.MaxVal = max;
    o.MinVal = min;
    o.MainScale = mainScale;
    o.SubScale = subScale;
    // Any style other than 0 is stored as 1.
    o.MeterStyle = style != 0 ? 1 : 0;
    o.IntNum = intNum;
    o.DecNum = decNum;
    return int(rec.size());
}

int TGaugeRecRead::Curve(TKivCurve& o, QByteArrayView rec)
{
    // Null for a plain curve, and also when the type says 15 but the object is of another class;
    // both are then read without the horizontal limits.
    auto* xy = o.ObjType == 15 ? RecAs<TKivXyCurve>(o) : nullptr;
    TByteReader r = Fields(rec);
    const TDevRef d = TDevRef::Read(r);
    const quint16 points = r.U16BE();
    const quint8 flags = r.U8();
    const quint16 vMin = r.U16BE(), vMax = r.U16BE();
    // Only the X-Y record holds these four bytes. Reading them for a plain curve could run past
    // its end and make Head refuse it.
    const quint16 hMin = xy ? r.U16BE() : 0, hMax = xy ? r.U16BE() : 0;
    if (!Head(o, r, rec))
        return -1;
    // Saved after the head was read and before Dev overwrites it, so that an X-Y curve can get
    // this value back below.
    const quint8 mem = o.RdMemFlag;
    Dev(o, d);
    if (xy) {
        // The X-Y curve keeps its panel-memory flag in a field of its own.
        xy->XyMemFlag = d.MemFlag;
        o.RdMemFlag = mem;
        xy->HMin = hMin;
        xy->HMax = hMax;
    }
    o.MaxPt = points;
    // The high four bits go to ResetFg and the low four to TrigFg: 0x21 gives 2 and 1.
    o.ResetFg = flags >> 4;
    o.TrigFg = flags & 0x0F;
    o.VMin = vMin;
    o.VMax = vMax;
    return int(rec.size());
}

int TGaugeRecRead::Clock(TRtc& o, QByteArrayView rec)
{
    TByteReader r = Fields(rec);
    const TDevRef d = TDevRef::Read(r);
    const quint8 mode = r.U8(), frame = r.U8(), hPos = r.U8(), vPos = r.U8();
    if (!Head(o, r, rec))
        return -1;
    TObjRecRead::PanelFont(o);
    Dev(o, d);
    o.TimeMode = mode;
    // Frame and positions are set after the head and the panel font, so the record's values stand
    // whatever those calls set.
    o.SetObjFrame(frame);
    o.HPos = hPos;
    o.VPos = vPos;
    return int(rec.size());
}
