// libFuzzer target: any bytes as one object record, read by the object record reader
// library into an object of the record's type. The readers must stay inside the record,
// never hang and answer the stored length.
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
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
#include "recread/Recread105.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
std::unique_ptr<TKivObj> Make(int type)
{
    switch (type) {
    case 1: return std::make_unique<TStTxt>();
    case 3: return std::make_unique<TKivDevBmp>();
    case 4: return std::make_unique<TVrgBmp>();
    case 5: return std::make_unique<TStBmp>();
    case 6: return std::make_unique<TActBmp>();
    case 12: return std::make_unique<TMsgTxt>();
    case 13: return std::make_unique<TKivBtn>();
    case 18: return std::make_unique<TLight>();
    case 19: return std::make_unique<TMetrol>();
    case 21: return std::make_unique<TKivAdvDevBmp>();
    case 2: return std::make_unique<TKivVal>();
    case 7: return std::make_unique<TScale>();
    case 8: return std::make_unique<TProgBar>();
    case 9: return std::make_unique<TCirMeter>();
    case 14: return std::make_unique<TKivCurve>();
    case 15: return std::make_unique<TKivXyCurve>();
    case 16: return std::make_unique<TRtc>();
    case 20: return std::make_unique<TKivGetVal>();
    case 22: return std::make_unique<TKivOPVal>();
    case 23: return std::make_unique<TKivGetOPVal>();
    default: return std::make_unique<TKivObj>();
    }
}
}

// Texts are measured and drawn with the desktop's fonts, which need the application.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: the wide-text flag and the panel model; the rest is the record, whose
    // length field is kept when it lies inside the bytes and cut to them otherwise (the
    // page walk hands a reader no record longer than its block).
    if (size < 5 || size > 0xFFFF + 1)
        return 0;
    QByteArray rec(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const int stored = quint8(rec[2]) << 8 | quint8(rec[3]);
    if (stored > rec.size()) {
        rec[2] = char(rec.size() >> 8);
        rec[3] = char(rec.size() & 0xFF);
    }
    // Edges below 1024: drawing an object thousands of pixels a side takes seconds under
    // the sanitizers, which is the object library's time, not the readers'.
    if (rec.size() >= 12)
        for (int at : {4, 6, 8, 10})
            rec[at] = char(rec[at] & 0x03);
    const int type = qint16(quint8(rec[0]) << 8 | quint8(rec[1]));
    std::unique_ptr<TKivObj> o = Make(type);
    o->SetObjType(TKivObjType(type));
    o->WideForm = data[0] & 0x80;
    // One dot per panel pixel: the object pictures stay as small as the record allows.
    o->DotWidth = o->DotHeight = 1;
    const int len = _DatatoObjInfo(o.get(), reinterpret_cast<const unsigned char*>(rec.constData()), 0, data[0] & 0x0F);
    const int expect = quint8(rec[2]) << 8 | quint8(rec[3]);
    if (len != -1 && len != expect && len != 14 && type != 17)
        __builtin_trap();
    return 0;
}
