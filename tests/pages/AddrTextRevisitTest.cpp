// A page's objects read again at a later visit show the address texts the device model makes
// anew, whatever changed in between: the controller type, the device table, an object's
// address or its name flag in the stored page.
#include "KivObj/KivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjRefs.h"
#include "support/pages/PageFixture.h"

#include <functional>

namespace {
using namespace PageBlocks;

// Every object's first reference as the page holds it, and as the device model makes it now
// (no texts kept), the way the page's reading asks.
struct TTexts {
    QStringList Held, Fresh;
};

TTexts Texts(THmPage& page)
{
    TTexts t;
    for (const auto& o : *page.ObjList) {
        const TObjRefs::TRef r = TObjRefs::Of(*o)[0];
        if (!r.Exists())
            continue;
        t.Held << *r.Txt;
        t.Fresh << DevInfo->StoredAddrTxt(*r.Addr, TObjRefs::FirstKind(*o), r.Mem && *r.Mem, r.Name && *r.Name,
                                          r.Bit ? *r.Bit : 0, TObjRefs::ValLen(*o));
    }
    return t;
}

struct TRevisitCase {
    const char* Name;
    // What changes while the page is not shown; the fixture gives the page's stored block.
    std::function<void(QByteArray& block)> Change;
};

std::ostream& operator<<(std::ostream& os, const TRevisitCase& c)
{
    return os << c.Name;
}

class AddrTextKeptOnRevisit : public PageTest, public ::testing::WithParamInterface<TRevisitCase> {};

TEST_P(AddrTextKeptOnRevisit, ShowsTheTextMadeAnew)
{
    // A controller with names: X, Y, M, D, ...
    ASSERT_EQ(DevInfo->LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
    const int n = AddPage(Clock(2, 2, 0x4064) + Lamp(50, 2, 0x800) + Num2(70, 2, 0x4065) + Lamp(90, 2, 0x801));
    THmPage* page = OpenPage(n);
    page->FormActivate(page);
    ASSERT_TRUE(page->ObjList);
    const TTexts first = Texts(*page);
    ASSERT_EQ(first.Held.size(), 4);
    EXPECT_EQ(first.Held, first.Fresh);
    page->FormDeactivate(nullptr);
    // Visited again unchanged: the same texts.
    page->FormActivate(page);
    ASSERT_TRUE(page->ObjList);
    EXPECT_EQ(Texts(*page).Held, first.Held);
    page->FormDeactivate(nullptr);

    GetParam().Change(Block(n));
    page->FormActivate(page);
    ASSERT_TRUE(page->ObjList);
    const TTexts later = Texts(*page);
    EXPECT_NE(later.Fresh, first.Held) << "the change changes no text";
    EXPECT_EQ(later.Held, later.Fresh);
}

// The device field of each object record of the block (after the 14-byte head): its
// address, high byte first, and the flags byte after it.
void SetAddr(QByteArray& block, int object, qint32 addr, int flags = -1)
{
    int at = 0;
    for (int i = 0; i < object; ++i)
        at += int(quint8(block[at + 2])) << 8 | quint8(block[at + 3]);
    for (int b = 0; b < 4; ++b)
        block[at + 14 + b] = char(quint32(addr) >> (24 - 8 * b));
    if (flags >= 0)
        block[at + 18] = char(flags);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AddrTextKeptOnRevisit,
    ::testing::Values(
        TRevisitCase{"ControllerTypeChanged",
                     [](QByteArray&) { ASSERT_EQ(DevInfo->LoadDevTable(4), TDeviceInfo::TLoadResult::Ok); }},
        TRevisitCase{"ModelReplaced",
                     [](QByteArray&) {
                         auto d = std::make_unique<TDeviceInfo>(*DevInfo);
                         ASSERT_EQ(d->LoadDevTable(96), TDeviceInfo::TLoadResult::Ok);
                         DevInfo = std::move(d);
                     }},
        TRevisitCase{"DevicesRenamed",
                     [](QByteArray&) {
                         for (DevRec& d : DevInfo->DevList)
                             d.Name += u'Z';
                     }},
        TRevisitCase{"AddressChanged", [](QByteArray& b) { SetAddr(b, 1, 0x805); }},
        TRevisitCase{"NameFlagCleared", [](QByteArray& b) { SetAddr(b, 0, 0x4064, 0x00); }}),
    [](const ::testing::TestParamInfo<TRevisitCase>& info) { return std::string(info.param.Name); });

}
