/*
 * Turns stored lamp and picture records into an object's settings, state values and pictures. The
 * head goes into the object first, so a record cut short behind it still answers its full length
 * and leaves the rest of the object as it was. Where a device block follows, it and the single
 * bytes behind it are held in locals until all have been read. Tables of ranges or states come
 * last and are read until one entry does not fit.
 */
#include "recread/TLampRecRead.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TFontProps.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"
#include "recread/TObjRecRead.h"
#include "recread/TRecText.h"
#include "recread/TRecPics.h"

#include <algorithm>

namespace {
// A position that cannot be reached marks the reader failed, so the caller's Ok() test after its
// reads covers the position too.
TByteReader At(QByteArrayView rec, qsizetype pos)
{
    TByteReader r(rec.data(), rec.size());
    if (!r.Seek(pos))
        r.Fail();
    return r;
}

// One state entry: its value, then its picture's width, height, packed size and data.
// False, leaving the picture alone, when the entry is cut off or its data is smaller than
// its picture.
bool StateEntry(QByteArrayView rec, qsizetype pos, quint32& v, TKivBitmap& pic, int& S, TRecPics::TUnpack set)
{
    TByteReader r = At(rec, pos);
    v = r.U32BE();
    const int w = r.U16BE(), h = r.U16BE();
    S = r.U16BE();
    // The ten bytes are value 4, width 2, height 2 and size 2. The bounds test has to come before
    // sliced(): an entry at 26 with S = 128 needs a record of 164 bytes. On false, v and S may
    // already be overwritten.
    if (!r.Ok() || pos + 10 + S > rec.size() || TPanelImage::PackedSize(w, h) > S)
        return false;
    TRecPics::State(pic, w, h, rec.sliced(pos + 10, S), set);
    return true;
}
}

// Needs 26 bytes: head 14, device block 9 and three single bytes. With fewer, only the head's
// values reach the object.
int TLampRecRead::ReadDevBmp(TKivDevBmp& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    TByteReader r = At(rec, 14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 on = r.U8(), off = r.U8(), prod = r.U8();
    if (!r.Ok())
        return int(rec.size());
    TObjRecRead::SetReadDevice(o, ref);
    o.SetOnBmp(on);
    o.SetOffBmp(off);
    o.QKProd = prod;
    return int(rec.size());
}

int TLampRecRead::ReadAdvDevBmp(TKivAdvDevBmp& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    TByteReader r = At(rec, 14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 opts = r.U8(), on = r.U8(), off = r.U8();
    if (!r.Ok())
        return int(rec.size());
    // SetReadDevice does not fit here, because the memory flag goes to AdvMemFlag.
    o.RdAddr = ref.Addr;
    o.RdNameFlag = ref.NameFlag;
    o.AdvMemFlag = ref.MemFlag;
    o.RdStation = ref.Station;
    o.RdPort = ref.Port;
    o.DriveLink = ref.Link;
    o.RdBit = ref.Bit;
    // The high nibble is not shifted down: opts 0x25 gives AdvParamLo 5 and AdvParamHi 0x20.
    o.AdvParamLo = opts & 0x0F;
    o.AdvParamHi = opts & 0xF0;
    o.SetOnBmp(on);
    o.SetOffBmp(off);
    return int(rec.size());
}

int TLampRecRead::ReadVrgBmp(TVrgBmp& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    TByteReader r = At(rec, 14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 kind = r.U8(), len = r.U8();
    if (!r.Ok())
        return int(rec.size());
    TObjRecRead::SetReadDevice(o, ref);
    o.ValType = kind & 0x0F;
    o.RangeOrder = kind >> 4;
    o.ValLen = len & 0x0F;
    o.RangeVarFlag = len & 0xF0;
    for (int i = 0; i < TVrgBmp::Ranges; ++i) {
        // The table starts at 25 in one of two forms. With a zero flag a range takes five bytes,
        // limit then picture number, so range 2 is at 35; otherwise it takes one picture byte and
        // RangeVal is left alone.
        if (o.RangeVarFlag == 0) {
            TByteReader e = At(rec, 25 + 5 * i);
            const quint32 v = e.U32BE();
            const quint8 pic = e.U8();
            if (!e.Ok())
                break;
            o.RangeVal[size_t(i)] = v;
            o.RangeBmp[size_t(i)] = pic;
        } else {
            if (25 + i >= rec.size())
                break;
            o.RangeBmp[size_t(i)] = quint8(rec[25 + i]);
        }
    }
    o.SetCurPt(0);
    return int(rec.size());
}

int TLampRecRead::ReadStBmp(TStBmp& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    const int P = TRecText::U16(rec, 14);
    // The head must be in first, as the bitmap's size is part of the picture's lookup key. The
    // stored length is cut to the bytes present: 500 in a 216-byte record becomes 200.
    if (rec.size() > 16)
        TRecPics::ObjBmp(o, rec.sliced(16, std::min<qsizetype>(P, rec.size() - 16)));
    return int(rec.size());
}

int TLampRecRead::ReadMetrol(TMetrol& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    if (rec.size() >= 16) {
        o.MetrolTypeSet(quint8(rec[14]));
        o.MetrolIndexSet(quint8(rec[15]));
    }
    return int(rec.size());
}

int TLampRecRead::ReadActBmp(TActBmp& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    TByteReader r = At(rec, 14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 kind = r.U8(), valKind = r.U8(), states = r.U8();
    if (!r.Ok())
        return int(rec.size());
    TObjRecRead::SetReadDevice(o, ref);
    // Has to precede the loop, which runs over the object's own state list, not the count byte.
    TObjRecRead::SetStateHead(o, kind, valKind, states);
    qsizetype pos = 26;
    for (int i = 0; i < o.StateBmps.size(); ++i) {
        quint32 v = 0;
        int S = 0;
        if (!StateEntry(rec, pos, v, o.StateBmps[i], S, &TActBmp::ActBmpDataSet))
            break;
        o.StateVals[i] = (valKind >> 4) == 1 ? v : 0;
        pos += 10 + S;
    }
    o.SetBmpPt(0);
    return int(rec.size());
}

int TLampRecRead::ReadLight(TLight& o, QByteArrayView rec)
{
    if (TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;
    TByteReader r = At(rec, 14);
    const TDevRef ref = TDevRef::Read(r);
    const quint8 kind = r.U8(), valKind = r.U8(), states = r.U8();
    const quint8 txtH = r.U8(), txtV = r.U8(), bmpH = r.U8(), bmpV = r.U8(), reserved = r.U8();
    const int N = r.U16BE();
    if (!r.Ok())
        return int(rec.size());
    TObjRecRead::SetReadDevice(o, ref);
    TObjRecRead::SetStateHead(o, kind, valKind, states);
    // Stored without the setters' repaint each; one repaint follows the states.
    o.TxtHPos = txtH;
    o.TxtVPos = txtV;
    o.BmpHPos = bmpH;
    o.BmpVPos = bmpV;
    o.Reserved = reserved;
    TFontProps::SetFamily(o.ObjFont, TRecText::NarrowText(rec, 33, std::min<qsizetype>(33 + N, rec.size())));

    const int mode = valKind >> 4;
    // Takes the full N although the name was cut to the record, so a name running past the end
    // makes the first StateEntry fail.
    qsizetype pos = 33 + qsizetype(N);
    for (int i = 0; i < o.StateBmps.size(); ++i) {
        quint32 v = 0;
        int S = 0;
        if (!StateEntry(rec, pos, v, o.StateBmps[i], S, &TLight::ActBmpDataSet))
            break;
        o.StateVals[i] = (mode == 1 || mode == 2) ? qint32(v) : 0;
        // Behind the picture come the text length n, the text, four unread bytes, a length T and T
        // skipped bytes. With pos = 41, S = 32 and n = 5, txt is 83, T is at 94 and the next state
        // starts at 96 + T.
        const qsizetype txt = pos + 10 + S;
        const int n = TRecText::U16(rec, txt);
        if (txt + 8 + n > rec.size())
            break;
        // No test of the form here: the project says which one its pages hold.
        const QString text = o.WideForm
                                 ? TRecText::Wide(rec, txt + 2, n, TRecText::StateChars)
                                 : TRecText::FromNarrow(TRecText::Narrow(rec, txt + 2, txt + 2 + n))
                                       .left(TRecText::StateChars - 1);
        o.StateTxts[i] = TRecText::Line(text);
        const int T = TRecText::U16(rec, txt + 6 + n);
        pos = txt + 8 + n + T;
    }
    o.BmpRePaint();
    return int(rec.size());
}
