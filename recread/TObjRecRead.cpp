#include "recread/TObjRecRead.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TFontProps.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivObj.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TByteReader.h"
#include "recread/RecAs.h"
#include "recread/TBtnRecRead.h"
#include "recread/TGaugeRecRead.h"
#include "recread/TLampRecRead.h"
#include "recread/TNumRecRead.h"
#include "recread/TTextRecRead.h"

#include <algorithm>
#include <utility>

namespace {
// Runs the reader of class T when the object is one; an object of another class gets
// the head alone and the record is passed whole.
template <class T, class F>
int As(TKivObj& o, QByteArrayView rec, F&& read)
{
    if (auto* t = RecAs<T>(o))
        return read(*t, rec);
    return TObjRecRead::ReadBaseObj(o, rec) < 0 ? -1 : int(rec.size());
}
}

int TObjRecRead::ReadBaseObj(TKivObj& o, QByteArrayView rec)
{
    if (o.ObjType == 17)
        return o.DataToObj(rec, 0);
    TByteReader r(rec.data(), rec.size());
    const TKivObjType type = r.S16BE();
    r.Skip(2);
    const quint16 left = r.U16BE(), top = r.U16BE(), right = r.U16BE(), bottom = r.U16BE();
    const quint8 style = r.U8();
    const quint8 size = r.U8();
    if (!r.Ok())
        return -1;

    o.SetObjType(type);
    const double z = o.ObjSize;
    o.Left = int(left * z * o.DotWidth);
    o.Top = int(top * z * o.DotHeight);
    // The bitmap takes its size in one step: each of the steps SetWidth, BmpWidthSet,
    // SetHeight and BmpHeightSet would copy it, and they end at the same size and content
    // unless a following bitmap's size rounds apart from the one set after it.
    const bool follow = std::exchange(o.BmpFollowSize, false);
    o.SetWidth(int((right + 1) * z * o.DotWidth - o.Left));
    o.SetHeight(int((bottom + 1) * z * o.DotHeight - o.Top));
    o.BmpFollowSize = follow;
    const int bw = int(o.Width / z), bh = int(o.Height / z);
    const int fw = int(o.OWidth / o.ObjSize), fh = int(o.OHeight / o.ObjSize);
    if (follow && (fw != bw || fh != bh)) {
        o.ObjBmp.SetWidth(fw);
        o.BmpWidthSet(bw);
        o.ObjBmp.SetHeight(fh);
        o.BmpHeightSet(bh);
    } else {
        o.ObjBmp.SetSize(bw, bh);
    }
    // The style byte is the bit sum the page writer stores; higher bits mean nothing.
    TFontProps::SetStyleAndSize(o.ObjFont, style, size);
    return 14;
}

int TObjRecRead::DatatoObjInfo(TKivObj& o, QByteArrayView rec, int panelModel)
{
    switch (o.ObjType) {
    case 11:
        return 14;
    case 17:
        return ReadBaseObj(o, rec);
    case 2: case 22:
        return As<TKivValBase>(o, rec, TNumRecRead::Display);
    case 20: case 23:
        return As<TKivGetValBase>(o, rec, TNumRecRead::Input);
    case 7:
        return As<TScale>(o, rec, TGaugeRecRead::Scale);
    case 8:
        return As<TProgBar>(o, rec, TGaugeRecRead::Bar);
    case 9:
        return As<TCirMeter>(o, rec, TGaugeRecRead::Meter);
    case 14: case 15:
        return As<TKivCurve>(o, rec, TGaugeRecRead::Curve);
    case 16:
        return As<TRtc>(o, rec, TGaugeRecRead::Clock);
    case 1:
        return As<TStTxt>(o, rec, TTextRecRead::ReadStTxt);
    case 12:
        return As<TMsgTxt>(o, rec, TTextRecRead::ReadMsgTxt);
    case 3:
        return As<TKivDevBmp>(o, rec, TLampRecRead::ReadDevBmp);
    case 21:
        return As<TKivAdvDevBmp>(o, rec, TLampRecRead::ReadAdvDevBmp);
    case 4:
        return As<TVrgBmp>(o, rec, TLampRecRead::ReadVrgBmp);
    case 5:
        return As<TStBmp>(o, rec, TLampRecRead::ReadStBmp);
    case 6:
        return As<TActBmp>(o, rec, TLampRecRead::ReadActBmp);
    case 18:
        return As<TLight>(o, rec, TLampRecRead::ReadLight);
    case 19:
        return As<TMetrol>(o, rec, TLampRecRead::ReadMetrol);
    case 13:
        return As<TKivBtn>(o, rec, [panelModel](TKivBtn& t, QByteArrayView v) { return TBtnRecRead::ReadBtn(t, v, panelModel); });
    default:
        return -1;
    }
}

void TObjRecRead::PanelFont(TKivObj& o)
{
    // A size below 6 (only in damaged records) still names a panel font.
    const int size = o.ObjFont.pointSize();
    o.FontSet(size <= 8 ? std::max(size - 6, 0) : 3);
}
