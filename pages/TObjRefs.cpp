/*
 * Finds the device references inside objects of many classes and tells how each is to be read. Of
 * collects pointers into the object's own fields, so a write through them changes the object, and
 * they hold only as long as it lives. Defaults writes through such pointers; Text reads through
 * them and adds Kind and ValLen to have the device build the address text. The lookups by class
 * ask first for the class that the type code names, and go through a longer list of classes only
 * when the object turns out to be of another.
 */
#include "pages/TObjRefs.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TGeom.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivPage.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "devices/TDeviceInfo.h"
#include "pages/TPageEnv.h"

namespace {
using TRef = TObjRefs::TRef;

// The use flag stays null, which Text takes as a reference always in use.
template <class T>
TRef Rd(T& o)
{
    return {&o.RdAddr, &o.RdAddrTxt, &o.RdNameFlag, &o.RdMemFlag, &o.RdBit, &o.RdPort, &o.RdStation, nullptr};
}

// The order write, read, call is what the indexes 0, 1 and 2 mean in Kind and Text. Only the last
// two carry a use flag.
template <class T>
std::array<TRef, 3> Three(T& o)
{
    return {TRef{&o.WrAddr, &o.WrAddrTxt, &o.WrNameFlag, &o.WrMemFlag, &o.WrBit, &o.WrPort, &o.WrStation, nullptr},
            TRef{&o.RdAddr, &o.RdAddrTxt, &o.RdNameFlag, &o.RdMemFlag, &o.RdBit, &o.RdPort, &o.RdStation, &o.RdOn},
            TRef{&o.CallAddr, &o.CallAddrTxt, &o.CallNameFlag, &o.CallMemFlag, &o.CallBit, &o.CallPort,
                    &o.CallStation, &o.CallOn}};
}

// The references of an object of each class.
std::array<TRef, 3> For(TKivBtnBase& b)
{
    return Three(b);
}

std::array<TRef, 3> For(TKivGetValBase& g)
{
    return Three(g);
}

std::array<TRef, 3> For(TKivXyCurve& xy)
{
    // The X-Y curve's record stores its own panel-memory flag.
    std::array<TRef, 3> refs{};
    refs[0] = Rd(xy);
    // Replaces the flag Rd has just set, so Defaults and Text work on XyMemFlag and leave
    // RdMemFlag alone.
    refs[0].Mem = &xy.XyMemFlag;
    return refs;
}

// With bit, port and station null, Defaults sets only the memory flag here and Text passes bit 0.
std::array<TRef, 3> For(TRectMeter& m)
{
    std::array<TRef, 3> refs{};
    refs[0] = TRef{&m.RdAddr, &m.RdAddrTxt, &m.RdNameFlag, &m.RdMemFlag, nullptr, nullptr, nullptr, nullptr};
    return refs;
}

// Serves the classes without an overload of their own. Try passes the object as exactly the class
// it asked for, which matters: an argument typed as a class derived from TKivBtnBase would match
// this template better than the overload for the base, and lose two of its three references.
template <class T>
std::array<TRef, 3> For(T& o)
{
    std::array<TRef, 3> refs{};
    refs[0] = Rd(o);
    return refs;
}

// Whether o is a T; if so, its references.
template <class T>
bool Try(TKivObj& o, std::array<TRef, 3>& refs)
{
    if (auto* t = ObjAs<T>(&o)) {
        refs = For(*t);
        return true;
    }
    // refs is untouched on a miss, so several tries can be chained over the same array.
    return false;
}

// Whether o is of the class the factory makes for its type code. The classes of the
// questions below are unrelated but for the X-Y curve, which is a curve (and is asked
// before it): an object of the class its code names is of no other class asked, so the
// code tells which one question answers for it; only an object of another class is asked
// them all in turn.
bool OfItsClass(const TKivObj& o)
{
    switch (o.ObjType) {
    case 1: return ObjAs<const TStTxt>(&o);
    case 2: case 22: return ObjAs<const TKivValBase>(&o);
    case 3: case 21: return ObjAs<const TKivDevBmp>(&o);
    case 4: return ObjAs<const TVrgBmp>(&o);
    case 5: return ObjAs<const TStBmp>(&o);
    case 6: return ObjAs<const TActBmp>(&o);
    case 7: return ObjAs<const TScale>(&o);
    case 8: return ObjAs<const TProgBar>(&o);
    case 9: return ObjAs<const TCirMeter>(&o);
    case 10: return ObjAs<const TRectMeter>(&o);
    case 11: return ObjAs<const TKivPage>(&o);
    case 12: return ObjAs<const TMsgTxt>(&o);
    case 13: case 24: case 25: return ObjAs<const TKivBtnBase>(&o);
    case 14: case 15: return ObjAs<const TKivCurve>(&o);
    case 16: return ObjAs<const TRtc>(&o);
    case 17: return ObjAs<const TGeom>(&o);
    case 18: return ObjAs<const TLight>(&o);
    case 19: return ObjAs<const TMetrol>(&o);
    case 20: case 23: return ObjAs<const TKivGetValBase>(&o);
    // A code without a case counts as a mismatch, which sends the callers on to their full list of
    // questions.
    default: return false;
    }
}
}

std::array<TRef, 3> TObjRefs::Of(TKivObj& o)
{
    std::array<TRef, 3> refs{};
    // The class the type code names first (see OfItsClass).
    bool found = false;
    switch (o.ObjType) {
    case 2: case 22: found = Try<TKivValBase>(o, refs); break;
    case 3: case 21: found = Try<TKivDevBmp>(o, refs); break;
    case 4: found = Try<TVrgBmp>(o, refs); break;
    case 6: found = Try<TActBmp>(o, refs); break;
    case 8: found = Try<TProgBar>(o, refs); break;
    case 9: found = Try<TCirMeter>(o, refs); break;
    case 10: found = Try<TRectMeter>(o, refs); break;
    case 12: found = Try<TMsgTxt>(o, refs); break;
    case 13: case 24: case 25: found = Try<TKivBtnBase>(o, refs); break;
    // The X-Y curve must be asked first: it would also pass as a TKivCurve, and its reference
    // would then point to RdMemFlag instead of XyMemFlag.
    case 14: case 15: found = Try<TKivXyCurve>(o, refs) || Try<TKivCurve>(o, refs); break;
    case 16: found = Try<TRtc>(o, refs); break;
    case 18: found = Try<TLight>(o, refs); break;
    case 20: case 23: found = Try<TKivGetValBase>(o, refs); break;
    // For a scale with code 7, say, found becomes true while refs stays empty, and the search
    // below is spared.
    default: found = OfItsClass(o); break;  // a class without references
    }
    if (found)
        return refs;
    // The chain stops at the first class that fits. If none does, the three references stay empty
    // and Exists is false for each.
    Try<TKivBtnBase>(o, refs) || Try<TKivGetValBase>(o, refs) || Try<TKivXyCurve>(o, refs)
        || Try<TRectMeter>(o, refs) || Try<TKivValBase>(o, refs) || Try<TKivDevBmp>(o, refs) || Try<TVrgBmp>(o, refs)
        || Try<TActBmp>(o, refs) || Try<TProgBar>(o, refs) || Try<TCirMeter>(o, refs) || Try<TMsgTxt>(o, refs)
        || Try<TKivCurve>(o, refs) || Try<TRtc>(o, refs) || Try<TLight>(o, refs);
    return refs;
}

// Each pointer is tested by itself, so an empty reference passes through without effect. The
// address, its text and the bit are not touched.
void TObjRefs::Defaults(const TRef& r, const TPageEnv& env)
{
    if (r.Port)
        *r.Port = env.DefPlcPort;
    if (r.Station)
        *r.Station = env.DefPlcStation;
    if (r.Mem)
        *r.Mem = env.MemDefault();
}

int TObjRefs::FirstKind(const TKivObj& o)
{
    // Only the upper four bits of the mode decide: 0x05 gives 0, 0x12 gives 1, and 0x20 or
    // anything higher gives 2.
    auto byMode = [](quint8 mode) { return mode >> 4 == 0 ? 0 : mode >> 4 == 1 ? 1 : 2; };
    // The class the type code names first (see OfItsClass).
    switch (o.ObjType) {
    case 6:
        if (auto* a = ObjAs<const TActBmp>(&o))
            return byMode(a->ValKind);
        // Leaving the switch means the object is not of the class its code names; the questions
        // after the switch then decide.
        break;
    case 12:
        if (auto* m = ObjAs<const TMsgTxt>(&o))
            return byMode(m->ValKind);
        break;
    case 18:
        if (auto* l = ObjAs<const TLight>(&o))
            return byMode(l->ValKind);
        break;
    case 13: case 24: case 25:
        if (auto* b = ObjAs<const TKivBtnBase>(&o))
            return byMode(b->MultiMode);
        break;
    case 3: case 21:
        if (ObjAs<const TKivDevBmp>(&o))
            return 0;
        break;
    default:
        // The classes with a mode and the device bitmap have cases above, so an object matching
        // its code here is read as a word.
        if (OfItsClass(o))
            return 1;
        break;
    }
    if (auto* a = ObjAs<const TActBmp>(&o))
        return byMode(a->ValKind);
    if (auto* m = ObjAs<const TMsgTxt>(&o))
        return byMode(m->ValKind);
    if (auto* l = ObjAs<const TLight>(&o))
        return byMode(l->ValKind);
    if (auto* b = ObjAs<const TKivBtnBase>(&o))
        return byMode(b->MultiMode);
    if (ObjAs<const TKivDevBmp>(&o))
        return 0;
    return 1;
}

// Returns the field as stored, with its upper bits; Text masks them off before use.
int TObjRefs::ValLen(const TKivObj& o)
{
    // The class the type code names first (see OfItsClass).
    switch (o.ObjType) {
    case 2: case 22:
        if (auto* v = ObjAs<const TKivValBase>(&o))
            return v->ValLen;
        break;
    case 20: case 23:
        if (auto* g = ObjAs<const TKivGetValBase>(&o))
            return g->ValLen;
        break;
    case 4:
        if (auto* r = ObjAs<const TVrgBmp>(&o))
            return r->ValLen;
        break;
    case 8:
        if (auto* p = ObjAs<const TProgBar>(&o))
            return p->ValLen;
        break;
    case 13: case 24: case 25:
        if (auto* b = ObjAs<const TKivBtnBase>(&o))
            return b->ValLen;
        break;
    default:
        // A class matching its code here has no value length, so the five questions below can be
        // skipped.
        if (OfItsClass(o))
            return 0;
        break;
    }
    if (auto* v = ObjAs<const TKivValBase>(&o))
        return v->ValLen;
    if (auto* g = ObjAs<const TKivGetValBase>(&o))
        return g->ValLen;
    if (auto* r = ObjAs<const TVrgBmp>(&o))
        return r->ValLen;
    if (auto* p = ObjAs<const TProgBar>(&o))
        return p->ValLen;
    if (auto* b = ObjAs<const TKivBtnBase>(&o))
        return b->ValLen;
    return 0;
}

// For a button whose MultiMode is 0x20, references 0 and 1 both give 2 and reference 2 gives 0.
// For a numeric input, reference 1 gives 1 without FirstKind being asked.
int TObjRefs::Kind(const TKivObj& o, int i)
{
    if (i == 2)
        return 0;
    if (i == 1 && !ObjAs<const TKivBtnBase>(&o))
        return 1;
    return FirstKind(o);
}

QString TObjRefs::Text(TKivObj& o, int i, const TDeviceInfo& dev)
{
    // i must be 0, 1 or 2, as the index is not checked. The array is a temporary, but the copied
    // pointers lead into o and stay good.
    const TRef r = Of(o)[size_t(i)];
    if (!r.Exists() || (r.Used && !*r.Used))
        return {};
    return dev.StoredAddrTxt(*r.Addr, Kind(o, i), r.Mem && *r.Mem, !r.Name || *r.Name, r.Bit ? *r.Bit : 0,
                             ValLen(o) & 0x0F);
}
