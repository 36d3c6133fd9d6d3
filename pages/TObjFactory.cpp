/*
 * Builds panel objects from type codes. CreateObj rejects codes it does not make, then copies the
 * object kept for the type if TMade holds one. Otherwise NewObj picks the class, applies the
 * type's defaults and reports how the object can be copied; CreateObj then stamps on grid, zoom,
 * size and project form and keeps a copy in TMade. Because kept objects are already stamped, a
 * copy skips all of these steps, and TMade is valid only for the environment and options it was
 * filled with.
 */
#include "pages/TObjFactory.h"

#include "KivObj/KivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjRecWriters.h"
#include "pages/TBlockPool.h"
#include "pages/TObjRefs.h"
#include "pages/TPageEnv.h"
#include "pages/TRecKeeper.h"

#include <QStringList>
#include <algorithm>
#include <type_traits>

namespace {
using TOpts = TObjFactory::TOpts;

using TCopy = std::unique_ptr<TKivObj> (*)(const TKivObj&);

// The cast is unchecked: o must really be a K. Make and MakePooled guarantee it by choosing the
// copy function together with the class they construct.
template <class K>
std::unique_ptr<TKivObj> CopyOf(const TKivObj& o)
{
    return std::make_unique<K>(static_cast<const K&>(o));
}

// How an object of class K is copied, where it can be.
template <class K>
void CopyBy(TCopy& copy)
{
    if constexpr (std::is_copy_constructible_v<K>)
        copy = &CopyOf<K>;
    else
        copy = nullptr;
}

// Every object made here is painted by the page or host that takes it: a type's starting
// picture is left out where the type can leave it out.
template <class T>
std::unique_ptr<TKivObj> Make(TCopy& copy)
{
    // The copy function is for the wrapper class, not for T, so a copy remains a record keeper
    // instead of being sliced down to T.
    CopyBy<TRecKeeper<T>>(copy);
    if constexpr (std::is_constructible_v<T, TUnpainted>)
        return std::make_unique<TRecKeeper<T>>(TUnpainted{});
    else
        return std::make_unique<TRecKeeper<T>>();
}

// Returns the concrete type rather than the base, so a caller can set the type's own fields before
// handing the object on, as the page number case does.
template <class T>
std::unique_ptr<TPooled<T>> MakePooled(TCopy& copy)
{
    CopyBy<TPooled<T>>(copy);
    return std::make_unique<TPooled<T>>();
}

// Each panel pixel of the bitmap becomes one dot; a lamp's picture is stretched over it.
void ScaleBmp(TKivObj& o, const TPageEnv& env, bool stretch = false)
{
    // The size is read before SetSize changes it, since StretchPanel needs the old one. A 32 x 16
    // bitmap on a 2 x 2 grid becomes 64 x 32.
    const int w = o.ObjBmp.Width(), h = o.ObjBmp.Height();
    o.ObjBmp.SetSize(w * env.GridW(), h * env.GridH());
    if (stretch)
        o.ObjBmp.StretchPanel(w, h);
}

// The main window's font for a text object; the page window's objects get size 10 when
// that font has none.
void MainFont(TKivObj& o, const TPageEnv& env, const TOpts& opts)
{
    o.ObjFont = env.MainFont;
    // Qt reports a point size of -1 for a font set in pixels, which is one way to get here.
    if (!opts.Host && o.ObjFont.pointSize() <= 0)
        o.ObjFont.setPointSize(10);
}

enum TDevKind { BitDev, WordDev };

// The object's first reference: the model's default device of the kind, the project's
// defaults.
void FirstRef(TKivObj& o, const TPageEnv& env, TDevKind kind)
{
    const TObjRefs::TRef r = TObjRefs::Of(o)[0];
    if (!r.Exists())
        return;
    // Without a device model the address and text stay as the constructor left them; the project
    // defaults below are still applied.
    if (env.Dev) {
        *r.Addr = kind == BitDev ? env.Dev->DefBitAddr : env.Dev->DefWordAddr;
        *r.Txt = kind == BitDev ? env.Dev->DefBitText : env.Dev->DefWordText;
    }
    TObjRefs::Defaults(r, env);
}

// Applies the project defaults only. The model's default device goes to the first reference alone,
// through FirstRef.
void AllRefs(TKivObj& o, const TPageEnv& env)
{
    for (const TObjRefs::TRef& r : TObjRefs::Of(o))
        if (r.Exists())
            TObjRefs::Defaults(r, env);
}

// Animated pictures, messages and lamps watch a bit where the controller has bits.
template <class T>
void StateRef(T& o, const TPageEnv& env)
{
    const bool bits = env.BitDevAllowed();
    FirstRef(o, env, bits ? BitDev : WordDev);
    // The record writers test ValKind > 15: with 0x10 the state values are stored, with 0x00 zeros
    // are written in their place.
    o.ValKind = bits ? 0x00 : 0x10;
}

void Button(TKivBtnBase& b, const TPageEnv& env)
{
    // A bit button starts with two states, while a word button has one state and needs its number
    // format and values set as well. BtnKind chosen here also decides the drive link that NewObj
    // sets afterwards.
    if (env.BitDevAllowed()) {
        b.BtnKind = 0;
        b.SetStateNum(2);
        FirstRef(b, env, BitDev);
    } else {
        b.BtnKind = 7;
        b.SetStateNum(1);
        b.IntNum = 5;
        b.DecNum = 0;
        b.ValLen = 0;
        b.Value1 = 0xFFFF;
        b.Value2 = 0;
        FirstRef(b, env, WordDev);
        b.MultiMode = 0x10;
    }
    AllRefs(b, env);
    b.ObjFontName = env.MainFont.family();
    b.ObjFont = env.MainFont;
    ScaleBmp(b, env);
}

// Returns null for a code without a case. copy is set along with the object and stays null when
// its class cannot be copied.
std::unique_ptr<TKivObj> NewObj(TKivObjType t, const TPageEnv& env, const TOpts& opts, TCopy& copy)
{
    // Host objects get no link. This matters for the record too: a numeric display in the current
    // layout stores an extra product byte when DriveLink is 1.
    const quint8 quickLink = opts.Host ? 0 : (env.QuickKey ? 1 : 0);
    std::unique_ptr<TKivObj> o;
    switch (t) {
    case 1:
        o = Make<TStTxt>(copy);
        ScaleBmp(*o, env);
        MainFont(*o, env, opts);
        break;
    case 2:
    case 22:
        o = t == 2 ? Make<TKivVal>(copy) : Make<TKivOPVal>(copy);
        o->DriveLink = quickLink;
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    case 3:
        o = Make<TKivDevBmp>(copy);
        ScaleBmp(*o, env, true);
        o->DriveLink = opts.Host ? 0 : TObjFactory::QuickKeyLink(env, true, 0);
        FirstRef(*o, env, BitDev);
        break;
    case 4:
        o = Make<TVrgBmp>(copy);
        ScaleBmp(*o, env, true);
        FirstRef(*o, env, WordDev);
        break;
    case 5:
        o = Make<TStBmp>(copy);
        ScaleBmp(*o, env);
        break;
    case 6:
        o = Make<TActBmp>(copy);
        StateRef(static_cast<TActBmp&>(*o), env);
        break;
    case 7:
        o = Make<TScale>(copy);
        break;
    case 8:
        o = Make<TProgBar>(copy);
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    case 9:
        o = Make<TCirMeter>(copy);
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    case 10:
        o = MakePooled<TRectMeter>(copy);
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    case 11: {
        auto page = MakePooled<TKivPage>(copy);
        // Set while the pointer still has the page type. The number differs from object to object,
        // which is why CreateObj does not keep type 11 for copying.
        page->PageNumber = opts.PageNo;
        o = std::move(page);
        break;
    }
    case 12:
        o = Make<TMsgTxt>(copy);
        StateRef(static_cast<TMsgTxt&>(*o), env);
        ScaleBmp(*o, env);
        MainFont(*o, env, opts);
        break;
    case 13:
    case 24:
    case 25: {  // a stored second button kind becomes a button
        if (t == 24)
            o = MakePooled<TKivParamSet>(copy);
        else
            o = Make<TKivBtn>(copy);
        auto& b = static_cast<TKivBtnBase&>(*o);
        Button(b, env);
        // Must follow Button, which sets BtnKind. Apart from the special parameters, kind 0 gives
        // link 1 and kind 7 gives link 0. Codes 24 and 25 keep the links they were constructed
        // with.
        if (t == 13 && !opts.Host)
            b.DriveLink = b.WrLink = TObjFactory::QuickKeyLink(env, false, b.BtnKind);
        break;
    }
    case 14:
    case 15:
        o = t == 14 ? Make<TKivCurve>(copy) : Make<TKivXyCurve>(copy);
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    case 16: {
        o = Make<TRtc>(copy);
        // Without a clock of its own the panel reads the time from the controller.
        if (env.Dev && !env.Dev->RTC)
            static_cast<TRtc&>(*o).TimeMode |= 0x10;
        FirstRef(*o, env, WordDev);
        ScaleBmp(*o, env);
        break;
    }
    case 17:
        o = MakePooled<TGeom>(copy);
        break;
    case 18:
        o = Make<TLight>(copy);
        ScaleBmp(*o, env);
        StateRef(static_cast<TLight&>(*o), env);
        MainFont(*o, env, opts);
        break;
    case 19:
        o = Make<TMetrol>(copy);
        ScaleBmp(*o, env);
        break;
    case 20:
    case 23:
        o = t == 20 ? Make<TKivGetVal>(copy) : Make<TKivGetOPVal>(copy);
        FirstRef(*o, env, WordDev);
        // Inputs hold further references besides the first, and those need the project's defaults
        // too.
        AllRefs(*o, env);
        ScaleBmp(*o, env);
        break;
    default:
        break;
    }
    return o;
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
        // The parameter must be exactly four characters long: "0810" reads as 810 and lies in
        // 810-818, while "810" is refused for its length.
        return ok && par.size() == 4 && n >= from && n <= to;
    };
    // Temperature-controller parameters of the listed drives.
    if ((prod == QLatin1String("HQP") && in(810, 818)) || (prod == QLatin1String("HQR") && in(811, 816))
        || (prod == QLatin1String("HQS") && in(810, 818)))
        return 2;
    // A lamp has no button kind, so btnKind is ignored for it. The special parameters above give 2
    // for lamps and buttons alike.
    if (lamp)
        return 1;
    return (btnKind == 0 || btnKind == 1 || btnKind == 4) ? 1 : 0;
}

std::unique_ptr<TKivObj> TObjFactory::CreateObj(TKivObjType t, const TPageEnv& env, const TOpts& opts)
{
    // Also keeps the index into FEntries valid: its 26 entries cover codes 0 to 25.
    if (t <= 0 || t == 21 || t > 25)
        return nullptr;
    if (opts.Host && (t == 24 || t == 25))
        return nullptr;
    TMade::TEntry* made = opts.Made ? &opts.Made->FEntries[size_t(t)] : nullptr;
    // Nothing in env or opts is looked at for a copy, zoom included, so the holder has to clear
    // TMade before they change.
    if (made && made->Obj)
        return made->Copy(*made->Obj);
    TMade::TCopy copy = nullptr;
    std::unique_ptr<TKivObj> obj = NewObj(t, env, opts, copy);
    if (!obj)
        return nullptr;
    obj->DotHeight = env.GridH();
    obj->DotWidth = env.GridW();
    // A zoom of zero or less counts as 1.
    obj->SetObjSize(opts.Zoom > 0 ? opts.Zoom : 1.0f);
    // Never 0 wide or high: its record would store right = left - 1 and read back huge.
    TKivBitmap& bmp = obj->ObjBmp;
    if (bmp.Width() <= 0 || bmp.Height() <= 0)
        bmp.SetSize(std::max(bmp.Width(), env.GridW()), std::max(bmp.Height(), env.GridH()));
    // Only fills in a size that is still missing. The product is truncated, so a bitmap 2 wide at
    // ObjSize 0.25 would give 0; the lower bound makes it 1.
    if (obj->Width <= 0)
        obj->OWidth = obj->Width = std::max(1, int(bmp.Width() * obj->ObjSize));
    if (obj->Height <= 0)
        obj->OHeight = obj->Height = std::max(1, int(bmp.Height() * obj->ObjSize));
    obj->ObjVersion = env.PrjVersion;
    obj->WideForm = env.PagesCurrent;
    obj->Selected = false;
    // A page number object shows the number of the page it is made for.
    if (made && copy && t != 11) {
        // Kept only after all stamping is done, so later copies come out complete. The kept object
        // is separate from the one returned, which the caller may change freely. Types without a
        // copy function are built anew each time.
        made->Obj = copy(*obj);
        made->Copy = copy;
    }
    return obj;
}

TObjFactory::TMade::TMade() = default;
TObjFactory::TMade::~TMade() = default;

void TObjFactory::TMade::Clear()
{
    // Frees the kept objects and resets their copy functions. Objects already handed out belong to
    // their callers and are not affected.
    for (TEntry& e : FEntries)
        e = {};
}
