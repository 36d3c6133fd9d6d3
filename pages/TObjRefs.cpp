#include "pages/TObjRefs.h"

#include "KivObj/ObjAs.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TLight.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TVrgBmp.h"
#include "pages/TPageEnv.h"

namespace {
using TRef = TObjRefs::TRef;

template <class T>
TRef Rd(T& o)
{
    return {&o.RdAddr, &o.RdAddrTxt, &o.RdNameFlag, &o.RdMemFlag, &o.RdBit, &o.RdPort, &o.RdStation, nullptr};
}

template <class T>
std::array<TRef, 3> Three(T& o)
{
    return {TRef{&o.WrAddr, &o.WrAddrTxt, &o.WrNameFlag, &o.WrMemFlag, &o.WrBit, &o.WrPort, &o.WrStation, nullptr},
            TRef{&o.RdAddr, &o.RdAddrTxt, &o.RdNameFlag, &o.RdMemFlag, &o.RdBit, &o.RdPort, &o.RdStation, &o.RdOn},
            TRef{&o.CallAddr, &o.CallAddrTxt, &o.CallNameFlag, &o.CallMemFlag, &o.CallBit, &o.CallPort,
                    &o.CallStation, &o.CallOn}};
}

template <class T>
bool One(TKivObj& o, std::array<TRef, 3>& refs)
{
    if (auto* t = ObjAs<T>(&o)) {
        refs[0] = Rd(*t);
        return true;
    }
    return false;
}
}

std::array<TRef, 3> TObjRefs::Of(TKivObj& o)
{
    std::array<TRef, 3> refs{};
    if (auto* b = ObjAs<TKivBtnBase>(&o))
        return Three(*b);
    if (auto* g = ObjAs<TKivGetValBase>(&o))
        return Three(*g);
    // The X-Y curve's record stores its own panel-memory flag.
    if (auto* xy = ObjAs<TKivXyCurve>(&o)) {
        refs[0] = Rd(*xy);
        refs[0].Mem = &xy->XyMemFlag;
        return refs;
    }
    if (auto* m = ObjAs<TRectMeter>(&o)) {
        refs[0] = TRef{&m->RdAddr, &m->RdAddrTxt, &m->RdNameFlag, &m->RdMemFlag, nullptr, nullptr, nullptr, nullptr};
        return refs;
    }
    One<TKivValBase>(o, refs) || One<TKivDevBmp>(o, refs) || One<TVrgBmp>(o, refs) || One<TActBmp>(o, refs)
        || One<TProgBar>(o, refs) || One<TCirMeter>(o, refs) || One<TMsgTxt>(o, refs) || One<TKivCurve>(o, refs)
        || One<TRtc>(o, refs) || One<TLight>(o, refs);
    return refs;
}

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
    auto byMode = [](quint8 mode) { return mode >> 4 == 0 ? 0 : mode >> 4 == 1 ? 1 : 2; };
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

int TObjRefs::ValLen(const TKivObj& o)
{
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
