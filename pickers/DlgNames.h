#pragma once
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "devices/TDeviceInfo.h"

#include <QString>
#include <algorithm>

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
// A text beginning with "$" is a raw address, the number itself in hexadecimal with an
// optional bit after a ".", whatever the device-name flag: that is how a stored address no
// device of the driver names is shown, so it must pass again unchanged. A driver with a
// device named "$" keeps its own meaning of such texts.
inline bool RawText(const TDeviceInfo& d, const QString& text)
{
    if (!text.trimmed().startsWith(u'$'))
        return false;
    for (const DevRec& r : d.DevList)
        if (r.Name.startsWith(u'$'))
            return false;
    return true;
}

// Check kinds 0 bit, 16 word, 32 either. The length class of the matched range is left in
// AddrLenClass; a panel address or a refused one leaves 0 there, not the class of an
// earlier check.
inline bool DevAddrCheck(TDeviceInfo& d, const QString& text, int kind, int valLen, bool devChk, bool memType)
{
    d.LastRangeAttr = 0;
    if (RawText(d, text)) {
        // A raw controller address is taken as it stands; a raw panel address must lie in
        // the panel's memory.
        if (TDeviceInfo::RawTxtBit(text) < 0)
            return false;
        if (!memType)
            return text.trimmed().size() <= TDeviceInfo::MaxAddrText;
        return d.DevAddrCheck(text.trimmed().section(u'.', 0, 0), kind, true, false, valLen);
    }
    return d.DevAddrCheck(text, kind, memType, devChk, valLen);
}
inline int AddrLenClass(const TDeviceInfo& d) { return d.LastRangeAttr; }
// Whether a value of this length (0 16-bit, 1 32-bit) fits the range the last check
// matched: a range of 32-bit registers (1) holds no 16-bit value; 16-bit registers (0)
// hold either, a 32-bit value taking two of them, and so do ranges marked 2 and 3.
inline bool LenFitsRange(const TDeviceInfo& d, int valLen) { return !(d.LastRangeAttr == 1 && valLen == 0); }
inline quint8 GetDevBit(const TDeviceInfo& d, const QString& text, bool devChk, bool memType)
{
    if (RawText(d, text))
        return quint8(std::max(0, TDeviceInfo::RawTxtBit(text)));
    return d.GetDevBit(text, devChk, memType);
}
// Kinds 0 bit, 16 word.
inline qint32 DevTxtToAddr(const TDeviceInfo& d, const QString& text, int kind, int bit, bool devChk, bool memType)
{
    if (RawText(d, text))
        return TDeviceInfo::RawTxtToAddr(text);
    return d.DevTxtToAddr(text, kind, memType, devChk, bit);
}
// Kinds 0 bit, 1 word, 2 either. Empty when the driver has no name for the number in
// that kind: callers that switch a reference to another kind fall back to a default.
inline QString AddrToDevTxt(const TDeviceInfo& d, qint32 addr, int kind, int valLen, int bit, bool devChk, bool memType)
{
    return d.AddrToDevTxt(addr, kind, memType, devChk, bit, valLen);
}
// The address text a reference takes when its object's device kind changes to kind (0 bit,
// 1 word, 2 either): the stored address named in that kind, else the driver's default
// (the word default for words, else the bit default).
// The button dialog's kind change and the inspector's kind row both take it, the panel
// flag then following the text.
inline QString KindChangeText(const TDeviceInfo& d, qint32 addr, int kind, int valLen, int bit, bool devChk,
                              bool memType)
{
    const QString t = d.AddrToDevTxt(addr, kind, memType, devChk, bit, valLen);
    return !t.isEmpty() ? t : kind == 1 ? d.DefWordText : d.DefBitText;
}
// A stored address as a dialog or the inspector shows it: named by the driver where it can
// be, else in its raw "$" form, so that it shows and passes again unchanged. Empty only
// for none (-1).
inline QString StoredAddrTxt(const TDeviceInfo& d, qint32 addr, int kind, int valLen, int bit, bool devChk,
                             bool memType)
{
    return d.StoredAddrTxt(addr, kind, memType, devChk, bit, valLen);
}
}
