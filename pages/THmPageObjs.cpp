// A page's objects: made from the current tool, attached as read or pasted and fitted to
// the project, counted against the model's limit.
#include "pages/THmPage.h"

#include "KivObj/KivObj.h"
#include "KivObj/ObjAs.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRefs.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageHost.h"
#include "project/TPrjData.h"

#include <algorithm>
#include <array>

std::unique_ptr<TKivObj> THmPage::CreateObj(TKivObjType t)
{
    TObjFactory::TOpts opts;
    opts.Zoom = float(Zoom);
    opts.PageNo = PageNo;
    opts.Made = FDecoding ? FMade : nullptr;
    std::optional<TPageEnv> now;
    auto o = TObjFactory::CreateObj(t, HeldEnv(now), opts);
    if (o && FHost)
        FHost->SetObjTypeName(o.get());
    return o;
}

TKivObj* THmPage::AddObj(TKivObjType t, int x, int y)
{
    if (!ObjList)
        return nullptr;
    // The panel cannot show more items than its limit: nothing past it is made. An image
    // page reaches the panel as a picture and counts nothing.
    if (!IsImagePage()) {
        if (ItemCount() >= ProjectEnv().ObjNumber()) {
            ShowMsg(379);
            ObjNumberCheck(this);
            return nullptr;
        }
        if (FHost && FHost->ImageSizeOver(255))
            return nullptr;
    }
    std::unique_ptr<TKivObj> o = CreateObj(t);
    CurObj = o.get();
    if (!o)
        return nullptr;
    if (t == 17) {
        QList<QPoint> pts(PolyPts.begin(), PolyPts.begin() + std::clamp(PolyPtCount, 0, int(PolyPts.size())));
        static_cast<TGeom*>(o.get())->ObjGeomSet(TGeomType(GeomKind), pts, PolyPtCount, DragX1, DragY1, DragX2, DragY2);
    } else {
        const QSize client = ClientSize();
        o->OWidth = o->Width = o->ObjBmp.Width() * Zoom;
        o->OHeight = o->Height = o->ObjBmp.Height() * Zoom;
        o->Left = x;
        o->Top = y;
        if (o->Left + o->Width > client.width())
            o->Left = client.width() - o->Width;
        if (o->Top + o->Height > client.height())
            o->Top = client.height() - o->Height;
    }
    AttachObj(std::move(o));
    if (FHost)
        FHost->MarkModified();
    // The object that reaches the limit stays; the check then stops the tools.
    ObjNumberCheck(this);
    return CurObj;
}

void THmPage::AttachObj(std::unique_ptr<TKivObj> obj)
{
    if (!ObjList)
        ObjList.emplace();
    TKivObj* o = obj.get();
    o->Parent = this;
    o->RecordSelRgn();
    // With its marks: they come and go with the selection.
    o->OnInvalidate = [canvas = FCanvas](TKivObj* x) { canvas->Invalidate(x->MarkedPlace()); };
    o->OnInvalidatePart = [this](TKivObj* x, const QRegion& part) { FCanvas->Invalidate(HandlesChange(*x, part)); };
    if (FDecoding)
        o->Selected = false;
    if (!FReadTail.isEmpty())
        ReadPictures().Paint(*o, FReadTail);
    else
        o->BmpRePaint();
    ObjList->push_back(std::move(obj));
    if (!FDecoding)
        FCanvas->Invalidate(o->MarkedPlace());
}

TSharedPictures& THmPage::ReadPictures()
{
    static TSharedPictures pictures;
    return pictures;
}

void THmPage::AttachRead(std::unique_ptr<TKivObj> obj, QByteArrayView rec)
{
    FReadTail = rec.size() > 12 ? rec.sliced(12) : QByteArrayView();
    AttachObj(std::move(obj));
    FReadTail = {};
}

void THmPage::AttachPastedObj(std::unique_ptr<TKivObj> obj)
{
    TKivObj* o = obj.get();
    AttachObj(std::move(obj));
    SelList.push_back(o);
}

void THmPage::FixLoadedObj(TKivObj& o)
{
    const QSize client = ClientSize();
    const int P = client.width(), Q = client.height();
    std::optional<TPageEnv> now;
    const TPageEnv& env = HeldEnv(now);
    // Where the record put it, in panel pixels: the object's name in a paste's note.
    const QPoint stored(o.Left / std::max(1, Zoom * env.GridW()), o.Top / std::max(1, Zoom * env.GridH()));
    const QSize size(o.Width, o.Height);
    bool moved = false;
    // An object stored beyond the page's edge is brought onto the page, so that it is
    // seen and stored again rather than lost.
    if (o.Left >= P || o.Top >= Q) {
        if (o.Left >= P)
            o.Left = std::max(0, P - o.Width);
        if (o.Top >= Q)
            o.Top = std::max(0, Q - o.Height);
        ++FMovedIn;
        moved = true;
    }
    // An object reaching past an edge is cut to the page.
    if (o.OWidth + o.Left > P) {
        o.SetWidth(P - o.Left);
        o.BmpWidthSet(int(o.Width / std::max(Zoom, 1)));
    }
    if (o.OHeight + o.Top > Q) {
        o.SetHeight(Q - o.Top);
        o.BmpHeightSet(int(o.Height / std::max(Zoom, 1)));
    }
    o.RecordSelRgn();
    const bool cut = QSize(o.Width, o.Height) != size;

    const TKivObjType t = o.ObjType;
    const std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(o);
    auto* btn = ObjAs<TKivBtnBase>(&o);
    auto* input = ObjAs<TKivGetValBase>(&o);
    // The device kind a reference is formatted and repaired as: 0 bit, 1 word, 2 either.
    const int kind0 = TObjRefs::FirstKind(o);

    // Projects before format 105 did not keep the ports of object devices.
    if (env.PrjVersion <= 104) {
        static constexpr std::array<TKivObjType, 11> onePort = {2, 3, 4, 6, 8, 10, 12, 14, 15, 16, 18};
        if (std::find(onePort.begin(), onePort.end(), t) != onePort.end() && refs[0].Port)
            *refs[0].Port = env.DefPlcPort;
        if (t == 13 || t == 20)
            for (const TObjRefs::TRef& r : refs)
                if (r.Port)
                    *r.Port = env.DefPlcPort;
    }

    if (env.Dev && refs[0].Exists() && t != 24) {
        const int valLen = TObjRefs::ValLen(o);
        // An address the driver has no name for shows in its raw form and keeps its number,
        // pasted or not: the user chose that number. Only a pasted panel address outside the
        // panel's own devices is left empty, for the repair below.
        auto rebuild = [&](const TObjRefs::TRef& r, int kind) {
            const bool mem = r.Mem && *r.Mem, name = r.Name && *r.Name;
            const int bit = r.Bit ? *r.Bit : 0;
            *r.Txt = Pasting && mem ? env.Dev->AddrToDevTxt(*r.Addr, kind, mem, name, bit, valLen)
                                    : env.Dev->StoredAddrTxt(*r.Addr, kind, mem, name, bit, valLen);
        };
        rebuild(refs[0], kind0);
        // A pasted reference without an address, or with a panel address the panel does not
        // have, becomes a default device.
        auto repair = [&](const TObjRefs::TRef& r, bool bit) {
            if (r.Txt->isEmpty()) {
                *r.Addr = bit ? env.Dev->DefBitAddr : env.Dev->DefWordAddr;
                *r.Txt = bit ? env.Dev->DefBitText : env.Dev->DefWordText;
            }
        };
        if (Pasting) {
            if (auto* rtc = ObjAs<TRtc>(&o)) {
                if (rtc->TimeMode < 0x20)
                    repair(refs[0], false);
            } else {
                repair(refs[0], t == 3 || (kind0 == 0 && (t == 6 || t == 12 || t == 13 || t == 18)));
            }
            if (btn || input) {
                for (int i = 1; i < 3; ++i) {
                    const TObjRefs::TRef& r = refs[i];
                    if (!r.Used || !*r.Used)
                        continue;
                    const bool notify = i == 2;
                    rebuild(r, notify ? 0 : (btn ? kind0 : 1));
                    repair(r, notify || (btn && kind0 == 0));
                }
            }
        }
    }

    // A hardware key is bound to one object of the page at most: a pasted binding of a key
    // already taken is dropped.
    quint8* key = btn ? &btn->FunKey : input ? &input->FunKey : nullptr;
    if (key && t != 24 && *key != 255) {
        if (Pasting && PgBtnKeyUsed[*key])
            *key = 255;
        else
            PgBtnKeyUsed[*key] = 1;
    }
    // A numeric object's kind name tells whether it holds operations, read only now.
    if ((t == 22 || t == 23) && FHost)
        FHost->SetObjTypeName(&o);
    if (btn && t == 13 && FHost) {
        o.InfoTxt = FHost->ButtonTypeName();
        if (const int msg = TKivBtnBase::KindMsg(btn->BtnKind, ProjectEnv().PanelModel))
            o.InfoTxt += QLatin1Char('[') + MsgText(msg) + QLatin1Char(']');
    }
    qint32* level = btn ? &btn->UserLevel : input ? &input->UserLevel : nullptr;
    if (level && *level == 255)
        *level = 0;
    // A paste tells what it changed, naming the object by its kind and where it was copied.
    if (!Pasting)
        return;
    // A level no password of this project carries is kept for the user to decide.
    const bool levelUnheld = level && FPasteNote.OtherProject && FHost && !LevelHeld(*level, FHost->Prj());
    // A button without a kind where the stored "no kind" byte is a kind of its own.
    const bool noKindHere = btn && btn->BtnKind == TKivBtnBase::NoKind
                            && !TKivBtnBase::NoKindStored(TKivBtnBase::StoredNoKind, ProjectEnv().PanelModel);
    if (!moved && !cut && !levelUnheld && !noKindHere)
        return;
    const QString name = PasteName(o, stored);
    if (moved)
        FPasteNote.Moved << name;
    if (cut)
        FPasteNote.Cut << name;
    if (levelUnheld)
        FPasteNote.LevelKept << name;
    if (noKindHere)
        FPasteNote.NoKindHere << name;
}

// ---- Object limit ----------------------------------------------------------------------

int THmPage::ItemCount() const
{
    if (!FHost)
        return ObjCount();
    const TPrjData& prj = FHost->Prj();
    const int keys = std::min(TPageEnv::FunKeyCount(ProjectEnv().PanelModel), MaxFunKeys);
    int c = 0;
    for (int i = 0; i < keys; ++i) {
        c += prj.SysFunKeyUsed[i] ? 1 : 0;
        // A key counts once on a page however it is set.
        c += (PgFunKeyUsed[i] || PgBtnKeyUsed[i]) ? 1 : 0;
    }
    c += prj.ClockValSet.Addr != -1 ? 1 : 0;
    c += int(prj.SysPgJump.size()) + int(PgJmpList.size());
    for (const TSysRespRec& r : prj.SysResp)
        c += r.Addr != -1 ? 1 : 0;
    for (const TSysRespRec& r : PgAlarm)
        c += r.Addr != -1 ? 1 : 0;
    c += FHost->PageHiddenChecked() ? 1 : 0;
    c += prj.PowerOnMacro.Addr != -1 ? 1 : 0;
    c += prj.RcpRec && prj.RcpRec->Addr != -1 ? 1 : 0;
    c += prj.BlkRead.Addr != -1 ? 1 : 0;
    c += prj.BlkWrite.Addr != -1 ? 1 : 0;
    c += prj.ParaData.Addr != -1 ? 1 : 0;
    c += PgWriteDev.Addr != -1 ? 1 : 0;
    const bool sysLines = prj.SysMacroUsedLines > 0 || prj.SysMacroLineCount > 0;
    const bool pgLines = PgMacroLines > 0 || prj.PgMacroUsedLines > 0 || prj.PgMacroLineCount > 0;
    for (int j = 0; j < MacroLines; ++j) {
        c += sysLines && prj.SysMacro[j].OpCode != 0 ? 1 : 0;
        c += pgLines && PgMacro[j].OpCode != 0 ? 1 : 0;
    }
    return ObjCount() + c;
}

namespace {
int LimitBatchDepth = 0;
bool LimitMsgDue = false;
}

THmPage::TLimitMsgBatch::TLimitMsgBatch()
{
    ++LimitBatchDepth;
}

THmPage::TLimitMsgBatch::~TLimitMsgBatch()
{
    if (--LimitBatchDepth > 0 || !LimitMsgDue)
        return;
    LimitMsgDue = false;
    ShowMsg(379);
}

void THmPage::ObjNumberCheck(QObject*)
{
    if (!FHost || FHost->EditMode() != 3)
        return;
    const TPageEnv env = ProjectEnv();
    const int total = ItemCount();
    bool tell = false;
    if (total >= env.ObjNumber()) {
        if (LimitMsgArmed) {
            if (LimitBatchDepth > 0)
                LimitMsgDue = true;
            else
                tell = true;
            PasteForbidden = 1;
            LimitMsgArmed = 0;
        }
    } else if (!LimitMsgArmed) {
        PasteForbidden = 0;
        LimitMsgArmed = 1;
    }
    if (PasteForbidden)
        Tool = 0;
    // The smaller models show one curve per page.
    bool curve = false;
    const int model = env.PanelModel;
    if (model >= 2 && model <= 6 && ObjList)
        for (const auto& o : *ObjList)
            if (o->ObjType == 14 || o->ObjType == 15)
                curve = true;
    FHost->ObjToolsAllowed(PasteForbidden != 0, curve);
    // The tools are off before the box comes: its closing leaves the window as it stands.
    if (tell)
        ShowMsg(379);
}
