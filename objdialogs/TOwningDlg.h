#pragma once
#include "objdialogs/TPageDlgContext.h"
#include "pages/THmPage.h"
#include "pages/TObjDlgMakers.h"
#include "pages/TPageHost.h"

#include <memory>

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

// The maker of a dialog class over the object class it edits; none for another object.
template <class TDlg, class TObj>
TObjDlgMakers::TMaker OwningDlgMaker()
{
    return [](THmPage& page, TKivObj& obj) -> std::unique_ptr<QDialog> {
        auto* o = dynamic_cast<TObj*>(&obj);
        if (!o)
            return nullptr;
        auto ctx = std::make_unique<TPageDlgContext>(page, TPageHost::Current());
        return std::make_unique<TOwningDlg<TDlg, TObj>>(page, std::move(ctx), *o);
    };
}
