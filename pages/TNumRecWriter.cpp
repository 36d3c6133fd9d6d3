#include "pages/TNumRecWriter.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivValBase.h"
#include "devices/TByteWriter.h"
#include "pages/TKeptRec.h"
#include "pages/TObjRecHead.h"
#include "devices/TDevRef.h"

#include <bit>

namespace {
constexpr quint8 FloatType = 7;

// How the number is shown: value type, value length, integer and decimal digits.
template <class T>
void NumberForm(TByteWriter& w, const T& o)
{
    w.U8s({o.ValType, o.ValLen, o.IntNum, o.DecNum});
}

int DisplayRec(TKivValBase& o, QByteArray& rec)
{
    TByteWriter w(rec);
    TObjRecHead::Begin(w, o);
    TDevRef{o.RdAddr, o.RdNameFlag, o.RdMemFlag, o.RdStation, o.RdPort, o.DriveLink, o.RdBit}.Write(w, TDevRef::FlagsAsHeld);
    NumberForm(w, o);
    w.U8s({o.ObjFrame, o.ShowMode, o.HPos, o.VPos});
    // The older form without operations always ends with the product index (32 bytes);
    // with operations it is laid out as the current form, as the download stores it.
    if (o.ObjType == 2 && o.OpCount <= 0) {
        w.U8(quint8(o.QKProd & 0xFF));
    } else {
        o.OPStructDataChx(rec, quint32(rec.size()));
        if (o.DriveLink == 1)
            w.U8(quint8(o.QKProd & 0xFF));
    }
    return TObjRecHead::End(rec);
}

int Input(TKivGetValBase& o, QByteArray& rec)
{
    TByteWriter w(rec);
    TObjRecHead::Begin(w, o);
    // The link bytes of the three blocks are not used by inputs and stay 0.
    TDevRef{o.WrAddr, o.WrNameFlag, o.WrMemFlag, o.WrStation, o.WrPort, 0, o.WrBit}.Write(w, TDevRef::FlagsAsHeld);
    TDevRef{o.RdOn ? o.RdAddr : -1, o.RdNameFlag, o.RdMemFlag, o.RdStation, o.RdPort, 0, o.RdBit}.Write(w, TDevRef::FlagsAsHeld);
    TDevRef{o.CallOn ? o.CallAddr : -1, o.CallNameFlag, o.CallMemFlag, o.CallStation, o.CallPort, 0,
                  o.CallBit}.Write(w, TDevRef::FlagsAsHeld);
    w.U8s({o.CallMode, o.ShowFlags, o.FunKey, quint8(o.UserLevel & 0xFF), 0, 0, 0, o.ObjFrame, o.HPos, o.VPos});
    NumberForm(w, o);
    auto* cur = o.ObjType == 23 ? ObjAs<TKivGetOPVal>(&o) : nullptr;
    if (cur && o.ValType == FloatType) {
        // The float limits are the maximum, the minimum, then their fractional parts.
        const auto& f = cur->FloatLimits;
        w.U32BE(std::bit_cast<quint32>(f[0]));
        w.U32BE(std::bit_cast<quint32>(f[1]));
        w.U32BE(o.MaxVal);
        w.U32BE(o.MinVal);
        w.U32BE(std::bit_cast<quint32>(f[2]));
        w.U32BE(std::bit_cast<quint32>(f[3]));
    } else {
        w.U32BE(o.MaxVal);
        w.U32BE(o.MinVal);
    }
    if (cur)
        cur->OPStructDataChx(rec, quint32(rec.size()));
    // The older input has no fields for what a current record carries behind byte 63 (the
    // float limits and the operations that the download stores under the older code for
    // the smaller panels); only hosts hold such objects, unedited, so it goes back as read.
    const auto* kept = o.ObjType == 20 ? ObjAs<const TKeptRec>(&o) : nullptr;
    if (kept && kept->Rec().size() > rec.size())
        w.Bytes(kept->Rec().mid(rec.size()));
    return TObjRecHead::End(rec);
}
}

int TNumRecWriter::Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks&)
{
    Q_UNUSED(owner);
    rec.resize(0);
    switch (obj.ObjType) {
    case 2:
    case 22:
        if (auto* d = ObjAs<TKivValBase>(&obj))
            return DisplayRec(*d, rec);
        break;
    case 20:
    case 23:
        if (auto* i = ObjAs<TKivGetValBase>(&obj))
            return Input(*i, rec);
        break;
    default:
        break;
    }
    return -1;
}
