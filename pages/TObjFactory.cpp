#include "pages/TObjFactory.h"

#include "KivObj/TGeom.h"
#include "KivObj/TKivPage.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"
#include "devices/TDeviceInfo.h"
#include "pages/TKeptObj.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageEnv.h"
#include "pages/TRecKeeper.h"

#include <QStringList>

namespace {
template <class T, class... A>
std::unique_ptr<TKivObj> Make(A&&... args)
{
    return std::make_unique<TRecKeeper<T>>(std::forward<A>(args)...);
}

// Each panel pixel of the bitmap becomes one dot.
void ScaleBmp(TKivObj& o, const TPageEnv& env)
{
    o.ObjBmp.SetSize(o.ObjBmp.Width() * env.GridW(), o.ObjBmp.Height() * env.GridH());
}

using TOpts = TObjFactory::TOpts;

// The main window's font for a text object; the page window's objects get size 10 when
// that font has none.
void MainFont(TKivObj& o, const TPageEnv& env, const TOpts& opts)
{
    o.ObjFont = env.MainFont;
    if (!opts.Host && o.ObjFont.pointSize() <= 0)
        o.ObjFont.setPointSize(10);
}

std::unique_ptr<TKivObj> NewObj(TKivObjType t, const TPageEnv& env, const TOpts& opts)
{
    const TDeviceInfo* dev = env.Dev;
    switch (t) {
    case 1: {
        auto o = Make<TStTxt>();
        ScaleBmp(*o, env);
        MainFont(*o, env, opts);
        return o;
    }
    case 5: {
        auto o = Make<TStBmp>();
        ScaleBmp(*o, env);
        return o;
    }
    case 11: {
        auto o = std::make_unique<TKivPage>();
        o->PageNumber = opts.PageNo;
        return o;
    }
    case 16: {
        auto o = Make<TRtc>();
        auto* rtc = static_cast<TRtc*>(o.get());
        // Without a clock of its own the panel reads the time from the controller.
        if (dev && !dev->RTC)
            rtc->TimeMode |= 0x10;
        rtc->RdAddr = dev ? dev->DefWordAddr : rtc->RdAddr;
        rtc->RdAddrTxt = dev ? dev->DefWordText : QString();
        rtc->RdPort = env.DefPlcPort;
        rtc->RdStation = env.DefPlcStation;
        rtc->RdMemFlag = env.MemDefault();
        ScaleBmp(*o, env);
        return o;
    }
    case 17:
        return std::make_unique<TGeom>();
    case 19: {
        auto o = Make<TMetrol>();
        ScaleBmp(*o, env);
        return o;
    }
    default:
        break;
    }
    // A type with a record whose class has not arrived yet: a stand-in keeps the record.
    // A stored second button kind is a button.
    if (opts.ForRecord && (TObjRecWriters::HasRecord(t) || (t == 25 && !opts.Host)))
        return Make<TKeptObj>(t == 25 ? TKivObjType(13) : t);
    return nullptr;
}
}

quint8 TObjFactory::QuickKeyLink(const TPageEnv& env, bool lamp, int btnKind)
{
    if (!env.QuickKey)
        return 0;
    const QString& prod = env.QuickKeyProduct;
    const QString& par = env.QuickKeyParam;
    auto in = [&par](int from, int to) {
        bool ok = false;
        const int n = par.toInt(&ok);
        return ok && par.size() == 4 && n >= from && n <= to;
    };
    // Temperature-controller parameters of the listed drives.
    if ((prod == QLatin1String("HQP") && in(810, 818)) || (prod == QLatin1String("HQR") && in(811, 816))
        || (prod == QLatin1String("HQS") && in(810, 818)))
        return 2;
    if (lamp)
        return 1;
    return (btnKind == 0 || btnKind == 1 || btnKind == 4) ? 1 : 0;
}

std::unique_ptr<TKivObj> TObjFactory::CreateObj(TKivObjType t, const TPageEnv& env, const TOpts& opts)
{
    if (t <= 0 || t == 21 || t > 25)
        return nullptr;
    if (opts.Host && (t == 24 || t == 25))
        return nullptr;
    std::unique_ptr<TKivObj> obj = NewObj(t, env, opts);
    if (!obj)
        return nullptr;
    obj->DotHeight = env.GridH();
    obj->DotWidth = env.GridW();
    obj->SetObjSize(opts.Zoom > 0 ? opts.Zoom : 1.0f);
    obj->ObjVersion = env.PrjVersion;
    obj->WideForm = env.PagesCurrent;
    obj->Selected = false;
    return obj;
}
