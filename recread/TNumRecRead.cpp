/*
 * Fills numeric display and input objects from their records in two stages. The fixed fields are
 * first read into a local struct, and only when all of them were there does the head, and then the
 * struct, go into the object; that order is what keeps a refused record from changing it. The
 * operation list is decoded last, its start and length worked out from the record's size, the
 * object's type and the fields just read.
 */
#include "recread/TNumRecRead.h"

#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivValBase.h"
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"
#include "recread/RecAs.h"
#include "recread/TObjRecRead.h"

#include <bit>

namespace {
constexpr quint8 FloatType = 7;
constexpr int DisplayFixed = 31;  // head and fields up to the vertical position
constexpr int InputFixed = 63;    // up to the two limits
constexpr int FloatFixed = 79;    // up to the six limit fields of the float type

struct TDisplayFields {
    TDevRef Dev;
    quint8 ValType, ValLen, IntNum, DecNum, Frame, ShowMode, HPos, VPos;
};

struct TInputFields {
    TDevRef Wr, Rd, Call;
    quint8 CallMode, ShowFlags, FunKey, UserLevel, Frame, HPos, VPos, ValType, ValLen, IntNum, DecNum;
    quint32 Max, Min;
    quint32 FloatBits[4];
};
}

int TNumRecRead::Display(TKivValBase& o, QByteArrayView rec)
{
    // Taken before ReadBaseObj, which overwrites the object's type with the one in the record.
    const int type = o.ObjType;
    TByteReader r(rec.data(), rec.size());
    // The result needs no test: a record that ends before 14 cannot supply the 17 bytes read next,
    // so Ok() fails below.
    r.Seek(14);
    TDisplayFields f{};
    f.Dev = TDevRef::Read(r);
    f.ValType = r.U8();
    f.ValLen = r.U8();
    f.IntNum = r.U8();
    f.DecNum = r.U8();
    f.Frame = r.U8();
    f.ShowMode = r.U8();
    f.HPos = r.U8();
    f.VPos = r.U8();
    if (!r.Ok() || TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;

    const qsizetype len = rec.size();
    // Only after the head, whose font size selects the panel font.
    TObjRecRead::PanelFont(o);
    o.RdAddr = f.Dev.Addr;
    o.RdNameFlag = f.Dev.NameFlag;
    o.RdMemFlag = f.Dev.MemFlag;
    o.RdStation = f.Dev.Station;
    o.RdPort = f.Dev.Port;
    o.DriveLink = f.Dev.Link;
    o.RdBit = f.Dev.Bit;
    o.ValType = f.ValType;
    o.ValLen = f.ValLen;
    o.IntNum = f.IntNum;
    o.DecNum = f.DecNum;
    o.SetObjFrame(f.Frame);
    o.ShowMode = f.ShowMode;
    o.HPos = f.HPos;
    o.VPos = f.VPos;
    // A linked display, and any record of exactly 32 bytes (the older form), ends with the
    // product index behind the list. The older code also carries current-form records:
    // the download stores displays under it for the smaller panels, list and all.
    const bool linked = f.Dev.Link == 1 || len == 32;
    // What remains behind the 31 fixed bytes: a linked record of 60 bytes has a list of 28, an
    // unlinked one 29. It is 0 for 32 bytes, and type 2 then skips the decoding.
    const qint32 listLen = qint32(len - DisplayFixed - (linked ? 1 : 0));
    if (type != 2 || listLen > 0)
        o.DataToOPStruct(rec, DisplayFixed, listLen);
    // A type 2 record of just 31 bytes has nothing behind its fields, so QKProd keeps its value.
    if (type != 2 || len > DisplayFixed)
        o.QKProd = quint8(rec[len - 1]);
    return int(len);
}

int TNumRecRead::Input(TKivGetValBase& o, QByteArrayView rec)
{
    // Stays null for type 20, which has neither float limits nor an operation list. Decided before
    // the head replaces the object's type.
    auto* cur = o.ObjType == 23 ? RecAs<TKivGetOPVal>(o) : nullptr;
    TByteReader r(rec.data(), rec.size());
    r.Seek(14);
    TInputFields f{};
    f.Wr = TDevRef::Read(r);
    f.Rd = TDevRef::Read(r);
    f.Call = TDevRef::Read(r);
    f.CallMode = r.U8();
    f.ShowFlags = r.U8();
    f.FunKey = r.U8();
    f.UserLevel = r.U8();
    // Bytes 45 to 47 are not kept, but must be stepped over to reach the frame at 48.
    r.Skip(3);
    f.Frame = r.U8();
    f.HPos = r.U8();
    f.VPos = r.U8();
    f.ValType = r.U8();
    f.ValLen = r.U8();
    f.IntNum = r.U8();
    f.DecNum = r.U8();
    const bool isFloat = cur && f.ValType == FloatType;
    // The float form has six limit fields in place of two, with Max and Min in the middle at 63
    // and 67. Reading it as the short form would take the wrong fields and start the list 16 bytes
    // early.
    if (isFloat) {
        f.FloatBits[0] = r.U32BE();
        f.FloatBits[1] = r.U32BE();
        f.Max = r.U32BE();
        f.Min = r.U32BE();
        f.FloatBits[2] = r.U32BE();
        f.FloatBits[3] = r.U32BE();
    } else {
        f.Max = r.U32BE();
        f.Min = r.U32BE();
    }
    if (!r.Ok() || TObjRecRead::ReadBaseObj(o, rec) < 0)
        return -1;

    TObjRecRead::PanelFont(o);
    o.WrAddr = f.Wr.Addr;
    o.WrNameFlag = f.Wr.NameFlag;
    o.WrMemFlag = f.Wr.MemFlag;
    o.WrStation = f.Wr.Station;
    o.WrPort = f.Wr.Port;
    o.WrLink = f.Wr.Link;
    o.WrBit = f.Wr.Bit;
    o.RdAddr = f.Rd.Addr;
    o.RdNameFlag = f.Rd.NameFlag;
    o.RdMemFlag = f.Rd.MemFlag;
    o.RdStation = f.Rd.Station;
    o.RdPort = f.Rd.Port;
    o.RdLink = f.Rd.Link;
    o.RdBit = f.Rd.Bit;
    // An address of -1 means that no device is set.
    o.RdOn = f.Rd.Addr != -1 ? 1 : 0;
    o.CallAddr = f.Call.Addr;
    o.CallNameFlag = f.Call.NameFlag;
    o.CallMemFlag = f.Call.MemFlag;
    o.CallStation = f.Call.Station;
    o.CallPort = f.Call.Port;
    o.CallLink = f.Call.Link;
    o.CallBit = f.Call.Bit;
    o.CallOn = f.Call.Addr != -1 ? 1 : 0;
    o.CallMode = f.CallMode;
    o.ShowFlags = f.ShowFlags;
    o.FunKey = f.FunKey;
    o.UserLevel = f.UserLevel;
    o.FillBytes.fill(0xFF);  // the password is not stored
    o.SetObjFrame(f.Frame);
    o.HPos = f.HPos;
    o.VPos = f.VPos;
    o.ValType = f.ValType;
    o.ValLen = f.ValLen;
    o.IntNum = f.IntNum;
    o.DecNum = f.DecNum;
    o.MaxVal = f.Max;
    o.MinVal = f.Min;
    if (cur) {
        // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0.
        if (isFloat)
            for (int i = 0; i < 4; ++i)
                cur->FloatLimits[size_t(i)] = std::bit_cast<float>(f.FloatBits[i]);
        // The float type keeps its list behind the six limit fields.
        const int start = isFloat ? FloatFixed : InputFixed;
        // The length cannot be negative, since Ok() has shown that the record reaches start.
        cur->DataToOPStruct(rec, quint32(start), qint32(rec.size() - start));
    }
    return int(rec.size());
}
