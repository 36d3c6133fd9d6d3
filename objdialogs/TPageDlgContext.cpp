/*
 * Gives the dialogs their view of the surroundings by forwarding to the page, the page host, the
 * device table and the language texts. The host may be null, so each call that needs it tests it
 * first and then answers with a default or does nothing. Dialogs can therefore be used without a
 * host. The last function registers the makers of the two numeric dialogs.
 */
#include "objdialogs/TPageDlgContext.h"

#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivValBase.h"
#include "appui/TLangHost.h"
#include "devices/TDeviceInfo.h"
#include "objdialogs/TValStGet.h"
#include "objdialogs/TOwningDlg.h"
#include "objdialogs/TValStaSet.h"
#include "pages/THmPage.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageHost.h"
#include "project/TPrjData.h"

// Keeps a reference and a plain pointer and owns neither, so page and host must outlive the
// context.
TPageDlgContext::TPageDlgContext(THmPage& page, TPageHost* host) : FPage(page), FHost(host) {}

int TPageDlgContext::PanelModel() const { return FHost ? FHost->Env().PanelModel : 0; }
int TPageDlgContext::PlcType() const { return FHost ? FHost->Env().PlcType : 0; }
bool TPageDlgContext::MmEnableUD() const { return FHost && FHost->EnableUD(); }
QString TPageDlgContext::Msg(int n) const { return TLangHost::Msg(n); }

// DevInfo is read on every call, so a table that is set later is picked up. The fallback is one
// static object shared by all contexts.
TDeviceInfo& TPageDlgContext::Dev() const
{
    // Without an open project the dialogs check against an empty device table.
    static TDeviceInfo none;
    return DevInfo ? *DevInfo : none;
}

void TPageDlgContext::MarkModified()
{
    if (FHost)
        FHost->MarkModified();
}

void TPageDlgContext::SetObjTypeName(TKivObj* obj)
{
    if (FHost)
        FHost->SetObjTypeName(obj);
}

void TPageDlgContext::FontBoxSet(TKivObj* obj)
{
    if (FHost)
        FHost->FontBoxSet(obj);
}

bool TPageDlgContext::PgBtnKeyUsed(int key) const
{
    // A key outside the table counts as unused; the setter ignores such a key.
    return key >= 0 && key < int(FPage.PgBtnKeyUsed.size()) && FPage.PgBtnKeyUsed[size_t(key)];
}

void TPageDlgContext::SetPgBtnKeyUsed(int key, bool used)
{
    if (key >= 0 && key < int(FPage.PgBtnKeyUsed.size()))
        FPage.PgBtnKeyUsed[size_t(key)] = used ? 1 : 0;
}

bool TPageDlgContext::PgFunKeyUsed(int key) const
{
    return key >= 0 && key < int(FPage.PgFunKeyUsed.size()) && FPage.PgFunKeyUsed[size_t(key)];
}

// Without a host the station is 1 but the port is 0.
quint8 TPageDlgContext::DefPlcStation() const { return FHost ? FHost->Env().DefPlcStation : 1; }
quint8 TPageDlgContext::DefPlcPort() const { return FHost ? FHost->Env().DefPlcPort : 0; }

QString TPageDlgContext::PicFolder() const { return FHost ? FHost->PicFolder() : QString(); }

void TPageDlgContext::SetPicFolder(const QString& dir)
{
    if (FHost)
        FHost->SetPicFolder(dir);
}

bool TPageDlgContext::UserLevelHeld(int level) const
{
    if (!FHost)
        return false;
    // Stops at the first user record with the level. Without a host no level is held.
    for (const TUserPwdRec& u : FHost->Prj().UserPwd)
        if (u.Level == level)
            return true;
    return false;
}

qint32 TPageDlgContext::RcpAddr() const
{
    // -1 means that there is no host or no recipe record.
    return FHost && FHost->Prj().RcpRec ? FHost->Prj().RcpRec->Addr : -1;
}

int TPageDlgContext::PageCount() const
{
    int n = 0;
    // Counts entries from 0 up to the first null one, so the pages must be numbered without gaps.
    while (FHost && FHost->PageEntry(n))
        ++n;
    return n;
}

QString TPageDlgContext::ToolHint(const QString& button) const { return FHost ? FHost->ToolHint(button) : QString(); }

void TPageDlgContext::ObjToolSet(TKivObj* obj)
{
    if (FHost)
        FHost->ObjToolSet(FPage, obj);
}

// The page host's tool state refresh fills the state box from the object.
void TPageDlgContext::StateBoxSet(TKivObj* obj) { ObjToolSet(obj); }

void RegisterNumericDlgMakers()
{
    // Each maker casts the object to the class named here and returns null for another. The dialog
    // it builds owns its context, made with the host current at that moment.
    TObjDlgMakers::Set(TObjDlg::ValStaSet, OwningDlgMaker<TValStaSet, TKivValBase>());
    TObjDlgMakers::Set(TObjDlg::ValStGet, OwningDlgMaker<TValStGet, TKivGetOPVal>());
}
