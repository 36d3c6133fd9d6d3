// Objects pasted show the address texts the device model makes anew, whatever changed since
// the page they were copied from was read and since the same objects were pasted before:
// the controller type, the model, the device table.
#include "KivObj/KivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjRefs.h"
#include "support/pages/PageFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <functional>

namespace {
using namespace PageBlocks;

// The first reference of every object from the given one on, as the page holds it and as
// the device model makes it now (no texts kept), the way a paste asks.
struct TTexts {
    QStringList Held, Fresh;
};

TTexts Texts(THmPage& page, int from = 0)
{
    TTexts t;
    for (int i = from; i < page.ObjCount(); ++i) {
        TKivObj& o = *(*page.ObjList)[size_t(i)];
        const TObjRefs::TRef r = TObjRefs::Of(o)[0];
        if (!r.Exists())
            continue;
        t.Held << *r.Txt;
        t.Fresh << DevInfo->StoredAddrTxt(*r.Addr, TObjRefs::FirstKind(o), r.Mem && *r.Mem, r.Name && *r.Name,
                                          r.Bit ? *r.Bit : 0, TObjRefs::ValLen(o));
    }
    return t;
}

void SelectAll(THmPage& page)
{
    page.SelList.clear();
    for (const auto& o : *page.ObjList) {
        o->SetSelected(true);
        page.SelList.push_back(o.get());
    }
    page.CurObj = page.SelList.back();
}

struct TPasteCase {
    const char* Name;
    // What changes between the first paste and the second.
    std::function<void()> Change;
};

std::ostream& operator<<(std::ostream& os, const TPasteCase& c)
{
    return os << c.Name;
}

class AddrTextKeptOnPaste : public PageTest, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(AddrTextKeptOnPaste, ShowsTheTextMadeAnew)
{
    // A controller with names: X, Y, M, D, ...
    ASSERT_EQ(DevInfo->LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
    QGuiApplication::clipboard()->clear();
    const int a = AddPage(Clock(2, 2, 0x4064) + Lamp(50, 2, 0x800) + Num2(70, 2, 0x4065) + Lamp(90, 2, 0x801));
    const int b = AddPage({});
    THmPage* from = OpenPage(a);
    THmPage* to = OpenPage(b);
    from->FormActivate(from);
    ASSERT_TRUE(from->ObjList);
    const TTexts source = Texts(*from);
    ASSERT_EQ(source.Held.size(), 4);
    SelectAll(*from);
    from->PopCopyClick(from);

    to->FormActivate(to);
    to->PopPasteClick(to);
    ASSERT_EQ(to->ObjCount(), 4);
    const TTexts first = Texts(*to);
    EXPECT_EQ(first.Held, source.Held);
    EXPECT_EQ(first.Held, first.Fresh);

    GetParam().Change();
    to->PopPasteClick(to);
    ASSERT_EQ(to->ObjCount(), 8);
    const TTexts later = Texts(*to, 4);
    EXPECT_NE(later.Fresh, first.Held) << "the change changes no text";
    EXPECT_EQ(later.Held, later.Fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AddrTextKeptOnPaste,
    ::testing::Values(
        TPasteCase{"ControllerTypeChanged",
                   [] { ASSERT_EQ(DevInfo->LoadDevTable(4), TDeviceInfo::TLoadResult::Ok); }},
        TPasteCase{"ModelReplaced",
                   [] {
                       auto d = std::make_unique<TDeviceInfo>(*DevInfo);
                       ASSERT_EQ(d->LoadDevTable(96), TDeviceInfo::TLoadResult::Ok);
                       DevInfo = std::move(d);
                   }},
        TPasteCase{"DevicesRenamed",
                   [] {
                       for (DevRec& d : DevInfo->DevList)
                           d.Name += u'Z';
                   }}),
    [](const ::testing::TestParamInfo<TPasteCase>& info) { return std::string(info.param.Name); });

}
