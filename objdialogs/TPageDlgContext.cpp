#include "objdialogs/TPageDlgContext.h"

#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivValBase.h"
#include "appui/TLangHost.h"
#include "devices/TDeviceInfo.h"
#include "objdialogs/TValStGet.h"
#include "objdialogs/TValStaSet.h"
#include "pages/THmPage.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageHost.h"

TPageDlgContext::TPageDlgContext(THmPage& page, TPageHost* host) : FPage(page), FHost(host) {}

int TPageDlgContext::PanelModel() const { return FHost ? FHost->Env().PanelModel : 0; }
int TPageDlgContext::PlcType() const { return FHost ? FHost->Env().PlcType : 0; }
bool TPageDlgContext::MmEnableUD() const { return FHost && FHost->EnableUD(); }
QString TPageDlgContext::Msg(int n) const { return TLangHost::Msg(n); }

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

namespace {
// A dialog that owns its context, so the context lives exactly as long as the dialog.
template <class TDlg, class TObj>
class TOwningDlg final : public TDlg {
public:
    TOwningDlg(THmPage& page, std::unique_ptr<TPageDlgContext> ctx, TObj& obj)
        : TDlg(&page, *ctx, obj), FCtx(std::move(ctx))
    {
    }

private:
    std::unique_ptr<TPageDlgContext> FCtx;
};
}

void RegisterNumericDlgMakers()
{
    TObjDlgMakers::Set(TObjDlg::ValStaSet, [](THmPage& page, TKivObj& obj) -> std::unique_ptr<QDialog> {
        auto* val = dynamic_cast<TKivValBase*>(&obj);
        if (!val)
            return nullptr;
        auto ctx = std::make_unique<TPageDlgContext>(page, TPageHost::Current());
        return std::make_unique<TOwningDlg<TValStaSet, TKivValBase>>(page, std::move(ctx), *val);
    });
    TObjDlgMakers::Set(TObjDlg::ValStGet, [](THmPage& page, TKivObj& obj) -> std::unique_ptr<QDialog> {
        auto* in = dynamic_cast<TKivGetOPVal*>(&obj);
        if (!in)
            return nullptr;
        auto ctx = std::make_unique<TPageDlgContext>(page, TPageHost::Current());
        return std::make_unique<TOwningDlg<TValStGet, TKivGetOPVal>>(page, std::move(ctx), *in);
    });
}
