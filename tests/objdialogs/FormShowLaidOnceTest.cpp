// The object dialogs are set up (their FormShow) before their window shows and laid out once:
// they open at the size and place, with every widget where it was and the same pixels, as
// when they were set up in their show event, after the toolkit had sized and placed the form
// without its texts and values; a layout made afresh moves nothing. So again at a second
// showing, and when the caller sized and placed the window itself.
#include "KivObj/TActBmp.h"
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TLight.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "objdialogs/TBmpSet.h"
#include "objdialogs/TCurveSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TDlgOper.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TMeterSet.h"
#include "objdialogs/TMeterSetLogic.h"
#include "objdialogs/TMetrolSet.h"
#include "objdialogs/TMsgSet.h"
#include "objdialogs/TProgBarSet.h"
#include "objdialogs/TRtcSet.h"
#include "objdialogs/TScaleSet.h"
#include "objdialogs/TTxtEdit.h"
#include "objdialogs/TValStGet.h"
#include "objdialogs/TValStaSet.h"
#include "objdialogs/TVrgSet.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtPrint.h"
#include "ViewFixture.h"
#include "support/EventCount.h"

// Places in failures as numbers.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

// The dialog as it was: shown past its set-up before showing, set up in its show event.
class TSetUpAtShow final : public QObject {
public:
    explicit TSetUpAtShow(TFormShowDlg& d) : FDlg(d) { d.installEventFilter(this); }
    void Show() { FDlg.QDialog::setVisible(true); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FDlg && event->type() == QEvent::Show)
            FDlg.FormShow(&FDlg);
        return false;
    }

private:
    TFormShowDlg& FDlg;
};

struct TOpened {
    QRect Geometry;
    QStringList Places;
    QImage Picture;
    int Resizes = 0;
};

// Shown over its owner, as the editor shows it over its main window, until it is idle.
TOpened Open(QDialog& d, const std::function<void()>& show)
{
    TEventCount resizes(QEvent::Resize);
    d.installEventFilter(&resizes);
    show();
    QApplication::processEvents();
    d.removeEventFilter(&resizes);
    return {d.geometry(), Places(d), d.grab().toImage(), resizes.Count};
}

template <class T>
void Prepare(T& o, int mode)
{
    o.RdAddr = mode == 0 ? 0x4064 : 0x0064;
    o.ValKind = quint8(mode << 4);
    o.SetStateNum(mode == 2 ? 16 : 3);
}

using TMake = std::function<std::unique_ptr<TFormShowDlg>(QWidget* owner)>;
struct TCase {
    std::string Name;
    TMake Make;
};

// A dialog of class D over an object kept as long as the case.
template <class D, class T>
TCase Over(std::string name, TDlgContext& ctx, std::shared_ptr<T> obj)
{
    return {std::move(name), [&ctx, obj](QWidget* owner) { return std::make_unique<D>(owner, ctx, *obj); }};
}

// Every kind, in each of its modes.
std::vector<TCase> Cases(TFakeDlgContext& ctx)
{
    std::vector<TCase> cases;
    // Bit, value and LSB modes (the value mode shows the order of the ranges).
    for (int mode : {0, 1, 2}) {
        const std::string m = " mode " + std::to_string(mode);
        // Every way of showing a message.
        for (int effect : {0, 1, 2}) {
            auto msg = std::make_shared<TMsgTxt>();
            Prepare(*msg, mode);
            msg->Effect = quint8(effect << 4);
            cases.push_back(Over<TMsgSet>("message" + m + " effect " + std::to_string(effect), ctx, msg));
        }
        auto lamp = std::make_shared<TLight>();
        Prepare(*lamp, mode);
        cases.push_back(Over<TBmpSet>("lamp" + m, ctx, lamp));
        auto pic = std::make_shared<TActBmp>();
        Prepare(*pic, mode);
        cases.push_back(Over<TBmpSet>("picture" + m, ctx, pic));
    }
    auto text = std::make_shared<TStTxt>();
    text->SetWidth(60);
    text->SetHeight(20);
    text->Lines = {TnvLine{5, QStringLiteral("Hello"), {}}};
    cases.push_back(Over<TTxtEdit>("static text", ctx, text));
    // A display with an operation, as a panel of each generation shows it.
    for (int type : {2, 22}) {
        auto disp = std::make_shared<TKivOPVal>();
        disp->ObjType = TKivObjType(type);
        disp->RdAddr = 0x4064;
        disp->OpCount = 1;
        disp->OpCode[0] = TOpList::OpAdd;
        disp->OpEntry[0].OpKind = 2;
        disp->OpEntry[0].OpValue = 5;
        cases.push_back(Over<TValStaSet>("display type " + std::to_string(type), ctx, disp));
    }
    for (int type : {20, 23}) {
        auto in = std::make_shared<TKivGetOPVal>();
        in->ObjType = TKivObjType(type);
        in->WrAddr = 0x4064;
        cases.push_back(Over<TValStGet>("input type " + std::to_string(type), ctx, in));
    }
    auto chain = std::make_shared<TDlgOperLogic>(ctx);
    chain->DestText = "D200";
    chain->SrcText = "D100";
    chain->OpCode[0] = TOpList::OpAdd;
    chain->OpEntry[0].OpKind = 2;
    chain->OpEntry[0].OpValue = 5;
    chain->OpCode[1] = TOpList::OpMul;
    chain->OpEntry[1].OpKind = 0;
    chain->OpEntry[1].OpValue = 0x412C;
    cases.push_back(Over<TDlgOper>("operation chain", ctx, chain));
    auto vrg = std::make_shared<TVrgBmp>();
    vrg->RdAddr = 0x4064;
    vrg->RangeVal = {50, 40, 30, 20, 10};
    cases.push_back(Over<TVrgSet>("value range lamp", ctx, vrg));
    auto bar = std::make_shared<TProgBar>();
    bar->RdAddr = 0x4064;
    cases.push_back(Over<TProgBarSet>("bar graph", ctx, bar));
    cases.push_back(Over<TScaleSet>("scale", ctx, std::make_shared<TScale>()));
    auto round = std::make_shared<TCirMeter>();
    round->ObjType = 9;
    TMeterSetLogic::Fields(*round).Dev.DevAddr = 0x4064;
    cases.push_back(Over<TMeterSet>("round meter", ctx, round));
    auto square = std::make_shared<TRectMeter>();
    square->ObjType = 10;
    TMeterSetLogic::Fields(*square).Dev.DevAddr = 0x4064;
    cases.push_back(Over<TMeterSet>("square meter", ctx, square));
    auto units = std::make_shared<TMetrol>();
    units->MetrolTypeSet(1);
    units->MetrolIndexSet(1);
    cases.push_back(Over<TMetrolSet>("units", ctx, units));
    // The clock with a model clock (panel time written, not written, controller time) and
    // without one.
    for (auto [clock, mode] : {std::pair{true, 0x00}, {true, 0x20}, {true, 0x12}, {false, 0x10}}) {
        auto rtc = std::make_shared<TRtc>();
        rtc->TimeMode = quint8(mode);
        rtc->RdAddr = 0x4064;
        cases.push_back({"clock " + std::to_string(clock) + " mode " + std::to_string(mode),
                         [&ctx, rtc, clock = clock](QWidget* owner) {
                             ctx.DevModel.RTC = clock;
                             auto d = std::make_unique<TRtcSet>(owner, ctx, *rtc);
                             d->setProperty("ObjType", 16);
                             return d;
                         }});
    }
    // The trend and X-Y curves, the bit picture.
    auto trend = std::make_shared<TKivCurve>();
    trend->RdAddr = 0x4064;
    cases.push_back(Over<TCurveSet>("trend curve", ctx, trend));
    auto xy = std::make_shared<TKivXyCurve>();
    xy->RdAddr = 0x4064;
    cases.push_back(Over<TCurveSet>("X-Y curve", ctx, xy));
    cases.push_back(Over<TDevStaSet>("bit picture", ctx, std::make_shared<TKivDevBmp>()));
    return cases;
}

struct FormShowLaidOnce : ViewFixture, ::testing::WithParamInterface<int> {
    // Opened now and as it was, each made anew or shown again after being hidden.
    void Compare(TFormShowDlg& now, TFormShowDlg& before, TSetUpAtShow& was, bool laidOnce)
    {
        const TOpened opened = Open(now, [&now] { now.show(); });
        const TOpened old = Open(before, [&was] { was.Show(); });
        // Sized and grown once, not shown at the form's size first; shown again or at the
        // caller's size or place it is filled as it shows, as it was.
        if (laidOnce) {
            EXPECT_EQ(opened.Resizes, 1);
        }
        EXPECT_EQ(opened.Geometry, old.Geometry);
        EXPECT_EQ(opened.Places, old.Places);
        EXPECT_TRUE(opened.Picture == old.Picture) << "painted otherwise";
        SettleAfresh(now);
        EXPECT_EQ(now.geometry(), opened.Geometry);
        EXPECT_EQ(Places(now), opened.Places);
        before.hide();
        now.hide();
    }
    void Check(const TMake& make)
    {
        {
            SCOPED_TRACE("shown twice");
            const std::unique_ptr<TFormShowDlg> now = make(&Main);
            const std::unique_ptr<TFormShowDlg> before = make(&Main);
            TSetUpAtShow was(*before);
            Compare(*now, *before, was, true);
            SCOPED_TRACE("again");
            Compare(*now, *before, was, false);
        }
        // Sized, then placed, by the caller before it shows.
        for (bool sized : {true, false}) {
            SCOPED_TRACE(sized ? "sized by the caller" : "placed by the caller");
            const std::unique_ptr<TFormShowDlg> now = make(&Main);
            const std::unique_ptr<TFormShowDlg> before = make(&Main);
            TSetUpAtShow was(*before);
            for (QWidget* d : {static_cast<QWidget*>(now.get()), static_cast<QWidget*>(before.get())}) {
                if (sized)
                    d->resize(620, 460);
                else
                    d->move(40, 30);
            }
            Compare(*now, *before, was, false);
        }
    }
};

TEST_P(FormShowLaidOnce, OpensAsWhenSetUpAtShowInEveryMode)
{
    Lang = GetParam();
    Ctx.Load(3, 4);
    Main.resize(900, 700);
    Main.show();
    for (const TCase& c : Cases(Ctx)) {
        SCOPED_TRACE(c.Name);
        Check(c.Make);
    }
}

// English and Traditional Chinese: the texts set the widths.
INSTANTIATE_TEST_SUITE_P(Languages, FormShowLaidOnce, ::testing::Values(2, 0));

}
