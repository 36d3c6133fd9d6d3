#include "objdialogs/TDevStaSetLogic.h"

#include "KivObj/TKivDevBmp.h"
#include "devices/TDeviceInfo.h"
#include "devices/ui/DlgNames.h"
#include "devices/ui/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"

std::function<bool(TKivDevBmp&, QString&, TAddrComp&)> TDevStaSetLogic::LinkedRef;

namespace {
constexpr int Pictures = 18;
}

TDevStaSetLogic::TDevStaSetLogic(TDlgContext& ctx, TKivDevBmp& obj) : FCtx(ctx), FObj(obj)
{
    ON_Box.SetItems(QStringList(Pictures, QString()));
    OFF_Box.SetItems(QStringList(Pictures, QString()));
    ON_Box.Index = 0;
    OFF_Box.Index = 0;
    ProdName.OwnItems = true;
}

TCtlList TDevStaSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}, {"ProdName", &ProdName},
            {"ON_Box", &ON_Box},       {"OFF_Box", &OFF_Box}};
}

bool TDevStaSetLogic::Linked() const { return FObj.DriveLink != 0; }

void TDevStaSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TDevStaSetLogic::FormShow()
{
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    ProdName.Text.clear();
    ON_Box.Select(FObj.OnBmp);
    OFF_Box.Select(FObj.OffBmp);
    const TDeviceInfo& dev = FCtx.Dev();
    DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, f.DevAddr, 0, 0, f.DevBit, Comp.DevChk, Comp.MemType);
    if (DevRefTxt.Text.isEmpty())
        DevRefTxt.Text = dev.DefBitText;
    DevRefTxtChange();
    if (Linked()) {
        // The stored "$" address and state bit stay as they are.
        DevRefTxt.Text = f.DevTxt;
        DevRefTxt.ReadOnly = true;
        RefBtn.Enable(bool(LinkedRef));
    }
}

TDlgMsg TDevStaSetLogic::DevStOKClick()
{
    TDeviceInfo& dev = FCtx.Dev();
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    const bool linked = Linked();
    // A linked lamp's raw address is the drive's; its bit is the state bit.
    if ((!linked && !DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 0, 0, c.DevChk, c.MemType)) || ON_Box.Index < 0
        || OFF_Box.Index < 0)
        return {17, FCtx.Msg(17)};
    Comp = c;
    FObj.SetOnBmp(quint8(ON_Box.Index));
    FObj.SetOffBmp(quint8(OFF_Box.Index));
    if (!linked) {
        auto f = RdFields(FObj);
        f.DevTxt = DevRefTxt.Text;
        c.To(f);
        f.DevBit = DlgDev::GetDevBit(dev, f.DevTxt, c.DevChk, c.MemType);
        f.DevAddr = DlgDev::DevTxtToAddr(dev, f.DevTxt, 0, f.DevBit, c.DevChk, c.MemType);
    }
    FCtx.MarkModified();
    FObj.BmpRePaint();
    return {};
}

void TDevStaSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 1, 0); }

void TDevStaSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }

bool TDevStaSetLogic::RefBtnLinked() { return LinkedRef && LinkedRef(FObj, DevRefTxt.Text, Comp); }
