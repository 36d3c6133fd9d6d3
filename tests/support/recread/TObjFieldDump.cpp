/*
 * Turns an object into a map of field names to text, so that values read from a record can be
 * compared as plain strings. Fields writes what every object has, then tests the object against
 * one class after another and adds a block of keys for each class it is or derives from. The small
 * helpers above it give numbers, lists and device references one text form throughout. All blocks
 * write into the same map, so where two of them use the same key the later block's value stays.
 */
#include "support/recread/TObjFieldDump.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivGetOPVal.h"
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

#include <QStringList>
#include <algorithm>

namespace {
using TMap = QMap<QString, QString>;

// The 64-bit parameter takes every narrower integer without loss: a byte prints as a number and
// not as a character, a bool as 0 or 1, and a signed 32-bit -1 stays -1.
QString N(qint64 v) { return QString::number(v); }

// n items give n-1 separators, so blank items still show: two blank texts give "|". An empty list
// gives an empty string.
template <class L, class F>
QString Join(const L& list, F&& f)
{
    QStringList parts;
    for (const auto& x : list)
        parts << f(x);
    return parts.join(QLatin1Char('|'));
}
// Only the first Length characters of a line count: "ABCDE" with Length 3 gives "ABC". A Length
// beyond the end gives the whole text.
QString Texts(const QList<TnvLine>& l)
{
    return Join(l, [](const TnvLine& t) { return t.WideText.left(t.Length); });
}
// Pictures are told apart by size alone, 32 by 16 giving "32x16"; their pixels do not enter the
// map.
QString Pics(const QList<TKivBitmap>& l)
{
    return Join(l, [](const TKivBitmap& b) { return N(b.Width()) + QLatin1Char('x') + N(b.Height()); });
}
// Taking each element by value and widening it lets lists of bytes and of 32-bit values share this
// code: 1, 20 and 300 give "1|20|300".
template <class L>
QString Nums(const L& l)
{
    return Join(l, [](auto v) { return N(qint64(v)); });
}

// The prefix keeps several devices of one object apart: "Rd" gives RdAddr, RdNameFlag and so on,
// "Wr" gives WrAddr. The address is signed, so one with all bits set shows as -1.
void Ref(TMap& m, const QString& p, qint32 addr, int name, int mem, int station, int port, int bit)
{
    m[p + QStringLiteral("Addr")] = N(addr);
    m[p + QStringLiteral("NameFlag")] = N(name);
    m[p + QStringLiteral("MemFlag")] = N(mem);
    m[p + QStringLiteral("Station")] = N(station);
    m[p + QStringLiteral("Port")] = N(port);
    m[p + QStringLiteral("Bit")] = N(bit);
}
}

// The class tests are separate ifs and not an else chain, so a derived object gets its base's
// fields as well as its own. A pointer cast that does not fit gives null and skips the block; an
// object that fits none keeps just the common fields. A new object type needs its header above,
// because dynamic_cast wants the complete class.
QMap<QString, QString> TObjFieldDump::Fields(const TKivObj& o)
{
    TMap m;
    m[QStringLiteral("ObjType")] = N(o.ObjType);
    m[QStringLiteral("Left")] = N(o.Left);
    m[QStringLiteral("Top")] = N(o.Top);
    m[QStringLiteral("Width")] = N(o.Width);
    m[QStringLiteral("Height")] = N(o.Height);
    // pointSize gives -1 for a font whose size was set in pixels.
    m[QStringLiteral("FontSize")] = N(o.ObjFont.pointSize());
    // This is the family asked for, not the one the system picked in its place, so the text does
    // not depend on the installed fonts.
    m[QStringLiteral("FontName")] = o.ObjFont.family();
    m[QStringLiteral("ObjFrame")] = N(o.ObjFrame);
    m[QStringLiteral("WideForm")] = N(o.WideForm);
    m[QStringLiteral("DriveLink")] = N(o.DriveLink);
    m[QStringLiteral("Transparent")] = N(o.Transparent);
    if (auto* t = dynamic_cast<const TStTxt*>(&o)) {
        m[QStringLiteral("TxtDir")] = N(t->TxtDir);
        m[QStringLiteral("TxtHPos")] = N(t->TxtHPos);
        m[QStringLiteral("TxtVPos")] = N(t->TxtVPos);
        m[QStringLiteral("Lines")] = Texts(t->Lines);
        // Texts hides a Length greater than its text, so the lengths get a key of their own: "abc"
        // with Length 5 shows as "abc" in Lines and 5 here.
        m[QStringLiteral("LineCounts")] = Join(t->Lines, [](const TnvLine& l) { return N(l.Length); });
    }
    if (auto* t = dynamic_cast<const TMsgTxt*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("Reverse")] = N(t->Reverse);
        m[QStringLiteral("ValKind")] = N(t->ValKind);
        m[QStringLiteral("TotalState")] = N(t->TotalState);
        m[QStringLiteral("Effect")] = N(t->Effect);
        m[QStringLiteral("Interval")] = N(t->Interval);
        // The state lists are written in full and not cut to TotalState, so a count that disagrees
        // with its lists shows up in the map.
        m[QStringLiteral("StateTxts")] = Texts(t->StateTxts);
        m[QStringLiteral("StateVals")] = Nums(t->StateVals);
    }
    if (auto* t = dynamic_cast<const TKivDevBmp*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        // These two are plain numbers, unlike the picture lists of other types, which appear as
        // sizes.
        m[QStringLiteral("OnBmp")] = N(t->OnBmp);
        m[QStringLiteral("OffBmp")] = N(t->OffBmp);
        m[QStringLiteral("QKProd")] = N(t->QKProd);
    }
    // This block writes no device reference; an object that is also a TKivDevBmp has its Rd keys
    // from the block before.
    if (auto* t = dynamic_cast<const TKivAdvDevBmp*>(&o)) {
        m[QStringLiteral("AdvParamLo")] = N(t->AdvParamLo);
        m[QStringLiteral("AdvParamHi")] = N(t->AdvParamHi);
        m[QStringLiteral("AdvMemFlag")] = N(t->AdvMemFlag);
    }
    if (auto* t = dynamic_cast<const TVrgBmp*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("RangeOrder")] = N(t->RangeOrder);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        m[QStringLiteral("RangeVarFlag")] = N(t->RangeVarFlag);
        m[QStringLiteral("RangeVal")] = Nums(t->RangeVal);
        // Copies the first TVrgBmp::Ranges entries into a list for Nums, so the array must hold at
        // least that many.
        m[QStringLiteral("RangeBmp")] = Nums(QList<quint8>(t->RangeBmp.begin(), t->RangeBmp.begin() + TVrgBmp::Ranges));
    }
    if (auto* t = dynamic_cast<const TActBmp*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("Reverse")] = N(t->Reverse);
        m[QStringLiteral("ValKind")] = N(t->ValKind);
        m[QStringLiteral("TotalState")] = N(t->TotalState);
        m[QStringLiteral("StateBmps")] = Pics(t->StateBmps);
        m[QStringLiteral("StateVals")] = Nums(t->StateVals);
    }
    if (auto* t = dynamic_cast<const TLight*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("Reverse")] = N(t->Reverse);
        m[QStringLiteral("ValKind")] = N(t->ValKind);
        m[QStringLiteral("TotalState")] = N(t->TotalState);
        m[QStringLiteral("TxtHPos")] = N(t->TxtHPos);
        m[QStringLiteral("TxtVPos")] = N(t->TxtVPos);
        m[QStringLiteral("BmpHPos")] = N(t->BmpHPos);
        m[QStringLiteral("BmpVPos")] = N(t->BmpVPos);
        // Pictures and texts are separate lists joined on their own, so they may differ in length
        // without upsetting each other.
        m[QStringLiteral("StateBmps")] = Pics(t->StateBmps);
        m[QStringLiteral("StateTxts")] = Texts(t->StateTxts);
        m[QStringLiteral("StateVals")] = Nums(t->StateVals);
    }
    if (auto* t = dynamic_cast<const TMetrol*>(&o)) {
        m[QStringLiteral("MetrolType")] = N(t->MetrolType);
        m[QStringLiteral("MetrolIndex")] = N(t->MetrolIndex);
    }
    if (auto* t = dynamic_cast<const TKivBtn*>(&o)) {
        // Three devices share Ref's six suffixes and make eighteen keys, kept apart only by the
        // prefixes Wr, Rd and Call.
        Ref(m, QStringLiteral("Wr"), t->WrAddr, t->WrNameFlag, t->WrMemFlag, t->WrStation, t->WrPort, t->WrBit);
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        Ref(m, QStringLiteral("Call"), t->CallAddr, t->CallNameFlag, t->CallMemFlag, t->CallStation, t->CallPort,
            t->CallBit);
        m[QStringLiteral("WrLink")] = N(t->WrLink);
        m[QStringLiteral("RdOn")] = N(t->RdOn);
        m[QStringLiteral("CallOn")] = N(t->CallOn);
        m[QStringLiteral("CallState")] = N(t->CallState);
        m[QStringLiteral("CallOrder")] = N(t->CallOrder);
        m[QStringLiteral("TotalState")] = N(t->TotalState);
        m[QStringLiteral("FunKey")] = N(t->FunKey);
        m[QStringLiteral("Surface")] = N(t->Surface);
        m[QStringLiteral("UserLevel")] = N(t->UserLevel);
        m[QStringLiteral("QKProd")] = N(t->QKProd);
        m[QStringLiteral("BtnKind")] = N(t->BtnKind);
        m[QStringLiteral("MultiMode")] = N(t->MultiMode);
        m[QStringLiteral("MultiDir")] = N(t->MultiDir);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        m[QStringLiteral("IntNum")] = N(t->IntNum);
        m[QStringLiteral("DecNum")] = N(t->DecNum);
        m[QStringLiteral("Value1")] = N(t->Value1);
        m[QStringLiteral("Value2")] = N(t->Value2);
        m[QStringLiteral("StateBmps")] = Pics(t->StateBmps);
        m[QStringLiteral("StateTxts")] = Texts(t->StateTxts);
        // FontNo comes from the object's own fontsize member; the FontSize key above is the point
        // size of ObjFont. A case has to name the one it means.
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    if (auto* t = dynamic_cast<const TOpList*>(&o)) {
        m[QStringLiteral("OpCount")] = N(t->OpCount);
        QStringList ops;
        // OpCount is shown as it was read, but the loop is held to 0..MaxOps so that a wild count
        // cannot index outside the arrays. A count of -1 gives an empty Ops.
        for (int i = 0; i < std::clamp(t->OpCount, 0, TOpList::MaxOps); ++i) {
            const OPStruct& e = t->OpEntry[size_t(i)];
            // Code, flag, kind, form, port, station and value are joined by colons, as in
            // "1:0:2:0:0:1:50", and entries by "|". OpCode is an array beside OpEntry, so both
            // must be read at the same index.
            ops << QStringList{N(t->OpCode[size_t(i)]), N(e.OpFlag), N(e.OpKind), N(e.OpForm), N(e.OpPort),
                               N(e.OpStation), N(e.OpValue)}
                       .join(QLatin1Char(':'));
        }
        m[QStringLiteral("Ops")] = ops.join(QLatin1Char('|'));
    }
    if (auto* t = dynamic_cast<const TKivValBase*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        m[QStringLiteral("IntNum")] = N(t->IntNum);
        m[QStringLiteral("DecNum")] = N(t->DecNum);
        m[QStringLiteral("ShowMode")] = N(t->ShowMode);
        m[QStringLiteral("HPos")] = N(t->HPos);
        m[QStringLiteral("VPos")] = N(t->VPos);
        m[QStringLiteral("QKProd")] = N(t->QKProd);
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    // Many keys here are the same as in the TKivValBase block, so an expectation such as RdAddr or
    // FontNo reads alike for both classes.
    if (auto* t = dynamic_cast<const TKivGetValBase*>(&o)) {
        Ref(m, QStringLiteral("Wr"), t->WrAddr, t->WrNameFlag, t->WrMemFlag, t->WrStation, t->WrPort, t->WrBit);
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        Ref(m, QStringLiteral("Call"), t->CallAddr, t->CallNameFlag, t->CallMemFlag, t->CallStation, t->CallPort,
            t->CallBit);
        m[QStringLiteral("WrLink")] = N(t->WrLink);
        m[QStringLiteral("RdOn")] = N(t->RdOn);
        m[QStringLiteral("CallOn")] = N(t->CallOn);
        m[QStringLiteral("CallMode")] = N(t->CallMode);
        m[QStringLiteral("ShowFlags")] = N(t->ShowFlags);
        m[QStringLiteral("FunKey")] = N(t->FunKey);
        m[QStringLiteral("UserLevel")] = N(t->UserLevel);
        // Takes the first four bytes of FillBytes as eight lower-case hex digits: 01 02 0A FF
        // gives "01020aff". The explicit length keeps zero bytes, which would otherwise end the
        // text early.
        m[QStringLiteral("Password")] =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(t->FillBytes.data()), 4).toHex());
        m[QStringLiteral("HPos")] = N(t->HPos);
        m[QStringLiteral("VPos")] = N(t->VPos);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        m[QStringLiteral("IntNum")] = N(t->IntNum);
        m[QStringLiteral("DecNum")] = N(t->DecNum);
        // The cast shows the limit as a signed 32-bit value: the bits FFFFFF9C read as -100, where
        // an unsigned reading would give 4294967196.
        m[QStringLiteral("MaxVal")] = N(qint32(t->MaxVal));
        m[QStringLiteral("MinVal")] = N(qint32(t->MinVal));
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    // QString::number keeps six significant digits here, so 0.1f reads "0.1" and 1234567 reads
    // "1.23457e+06". Expected limits must be written in that form.
    if (auto* t = dynamic_cast<const TKivGetOPVal*>(&o))
        m[QStringLiteral("FloatLimits")] = Join(t->FloatLimits, [](float f) { return QString::number(f); });
    // A scale gets no Rd keys: only its layout, limits and font are written.
    if (auto* t = dynamic_cast<const TScale*>(&o)) {
        m[QStringLiteral("ScaleDir")] = N(t->ScaleDir);
        m[QStringLiteral("MainTicks")] = N(t->MainTicks);
        m[QStringLiteral("SubTicks")] = N(t->SubTicks);
        m[QStringLiteral("ScaleMax")] = N(t->ScaleMax);
        m[QStringLiteral("ScaleMin")] = N(t->ScaleMin);
        m[QStringLiteral("ScaleAux")] = N(t->ScaleAux);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    if (auto* t = dynamic_cast<const TProgBar*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("ValLen")] = N(t->ValLen);
        // Unlike the limits of TKivGetValBase, these are not cast, so their sign follows the
        // declared type of the members.
        m[QStringLiteral("MaxVal")] = N(t->MaxVal);
        m[QStringLiteral("MinVal")] = N(t->MinVal);
        m[QStringLiteral("ProgBarDirect")] = N(t->ProgBarDirect);
    }
    if (auto* t = dynamic_cast<const TCirMeter*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("ValType")] = N(t->ValType);
        m[QStringLiteral("MaxVal")] = N(t->MaxVal);
        m[QStringLiteral("MinVal")] = N(t->MinVal);
        m[QStringLiteral("MainScale")] = N(t->MainScale);
        m[QStringLiteral("SubScale")] = N(t->SubScale);
        m[QStringLiteral("MeterStyle")] = N(t->MeterStyle);
        m[QStringLiteral("IntNum")] = N(t->IntNum);
        m[QStringLiteral("DecNum")] = N(t->DecNum);
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    if (auto* t = dynamic_cast<const TKivCurve*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("MaxPt")] = N(t->MaxPt);
        m[QStringLiteral("TrigFg")] = N(t->TrigFg);
        m[QStringLiteral("ResetFg")] = N(t->ResetFg);
        m[QStringLiteral("VMin")] = N(t->VMin);
        m[QStringLiteral("VMax")] = N(t->VMax);
    }
    // Adds the horizontal range; an object that is also a TKivCurve already has its device and
    // vertical range from the block above.
    if (auto* t = dynamic_cast<const TKivXyCurve*>(&o)) {
        m[QStringLiteral("XyMemFlag")] = N(t->XyMemFlag);
        m[QStringLiteral("HMin")] = N(t->HMin);
        m[QStringLiteral("HMax")] = N(t->HMax);
    }
    if (auto* t = dynamic_cast<const TRtc*>(&o)) {
        Ref(m, QStringLiteral("Rd"), t->RdAddr, t->RdNameFlag, t->RdMemFlag, t->RdStation, t->RdPort, t->RdBit);
        m[QStringLiteral("TimeMode")] = N(t->TimeMode);
        m[QStringLiteral("HPos")] = N(t->HPos);
        m[QStringLiteral("VPos")] = N(t->VPos);
        m[QStringLiteral("FontNo")] = N(t->fontsize);
    }
    return m;
}
