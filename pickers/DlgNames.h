#pragma once
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "devices/TDeviceInfo.h"

#include <QString>

// The setting dialogs name object fields, device model members and the address picker's
// fields as the dialogs were designed; the object library and the device model use their
// own names. This is the one place where the two meet:
//
//   dialog name                     library / device model name
//   DevAddr, DevTxt                 RdAddr, RdAddrTxt   (numeric display)
//   DevChk, DevBit                  RdNameFlag, RdBit
//   HmiComPort, MemType, StationNo  RdPort, RdMemFlag, RdStation
//   Wrt.. / Read.. / Notify..       Wr.. / Rd.. / Call.. (numeric input: WrAddr, RdAddrTxt,
//                                   CallNameFlag, ...); ReadOn, NotifyOn = RdOn, CallOn
//   NotifyOrder                     CallMode
//   RefKey                          FunKey
//   ValFlags                        ShowFlags
//   HZero                           ShowMode
//   InputPwd                        FillBytes
//   IntDigits, DecDigits            IntNum, DecNum
//   MaxValF, MinValF, MaxFrac, MinFrac   TKivGetOPVal::FloatLimits[0..3]
//   ProdIndex                       QKProd
//   QKLinked                        DriveLink
//   ObjInfoTxt                      InfoTxt
//   AddrDigits                      TDeviceInfo::FixDigits
//   AddrLenClass                    TDeviceInfo::LastRangeAttr
//   DefAddrByLen                    TDeviceInfo::StrictLength
//   DefWordTxt, DefBitTxt           TDeviceInfo::DefWordText, DefBitText
//   ModelRtc                        TDeviceInfo::RTC
//   ScalePos, MainScale, SubScale   TScale::ScaleDir, MainTicks, SubTicks
//   MaxVal, MinVal (scale)          TScale::ScaleMax, ScaleMin
//   address picker fields           TDevRefLogic (its header lists the aliases)
//   PortMode                        TDeviceInfo::AddrMode
//   MinWordLen                      TDeviceInfo::LastRangeAttr after a check (AddrLenClass)
//   function key record fields      TFunKeyRec (TFunKeySetLogic's header lists them:
//                                   WrDevChk = WrNameFlag, WrInternal = WrMemFlag,
//                                   Call* = Nt*, KeyPwd = Password, ValKind = MultiKind,
//                                   Value1/Value2 = ValA/ValB, StateCount = StateNum ...)
//
// The device model's functions take their arguments in another order; the DlgDev
// wrappers take them in the dialogs' order.

// One device reference of an object, under the dialogs' field names.
struct TDevFields {
    qint32& DevAddr;
    QString& DevTxt;
    quint8& DevChk;
    quint8& DevBit;
    quint8& HmiComPort;
    quint8& MemType;
    quint8& StationNo;
};

inline TDevFields DevFields(TKivValBase& o)
{
    return {o.RdAddr, o.RdAddrTxt, o.RdNameFlag, o.RdBit, o.RdPort, o.RdMemFlag, o.RdStation};
}
inline TDevFields WrtFields(TKivGetValBase& o)
{
    return {o.WrAddr, o.WrAddrTxt, o.WrNameFlag, o.WrBit, o.WrPort, o.WrMemFlag, o.WrStation};
}
inline TDevFields ReadFields(TKivGetValBase& o)
{
    return {o.RdAddr, o.RdAddrTxt, o.RdNameFlag, o.RdBit, o.RdPort, o.RdMemFlag, o.RdStation};
}
inline TDevFields NotifyFields(TKivGetValBase& o)
{
    return {o.CallAddr, o.CallAddrTxt, o.CallNameFlag, o.CallBit, o.CallPort, o.CallMemFlag, o.CallStation};
}

// The one device reference of a bar graph, meter or clock (their Rd.. fields).
template <class T>
TDevFields RdFields(T& o)
{
    return {o.RdAddr, o.RdAddrTxt, o.RdNameFlag, o.RdBit, o.RdPort, o.RdMemFlag, o.RdStation};
}

namespace DlgDev {
// Check kinds 0 bit, 16 word, 32 either. The length class of the matched range is left in
// AddrLenClass; a panel address or a refused one leaves 0 there, not the class of an
// earlier check.
inline bool DevAddrCheck(TDeviceInfo& d, const QString& text, int kind, int valLen, bool devChk, bool memType)
{
    d.LastRangeAttr = 0;
    return d.DevAddrCheck(text, kind, memType, devChk, valLen);
}
inline int AddrLenClass(const TDeviceInfo& d) { return d.LastRangeAttr; }
inline quint8 GetDevBit(const TDeviceInfo& d, const QString& text, bool devChk, bool memType)
{
    return d.GetDevBit(text, devChk, memType);
}
// Kinds 0 bit, 16 word.
inline qint32 DevTxtToAddr(const TDeviceInfo& d, const QString& text, int kind, int bit, bool devChk, bool memType)
{
    return d.DevTxtToAddr(text, kind, memType, devChk, bit);
}
// Kinds 0 bit, 1 word, 2 either.
inline QString AddrToDevTxt(const TDeviceInfo& d, qint32 addr, int kind, int valLen, int bit, bool devChk, bool memType)
{
    return d.AddrToDevTxt(addr, kind, memType, devChk, bit, valLen);
}
}
