// A bit reference keeps its place through the PLC type change and a paste from another
// controller, however it was stored: every bit device and range of every bundled driver,
// in the form the driver makes from its text and in other stored forms of the same place
// (a bit counted into a word address), to each bundled driver and from one.
#include "PlcMapFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::vector<int> BundledCodes(const TDeviceInfo& list)
{
    std::vector<int> codes;
    for (const QString& key : list.MachineKeys) {
        bool ok = false;
        const int code = key.mid(1).toInt(&ok);
        if (ok && std::find(codes.begin(), codes.end(), code) == codes.end()) {
            TDeviceInfo d;
            if (d.LoadDevTable(code) == TDeviceInfo::TLoadResult::Ok && !d.DevList.empty())
                codes.push_back(code);
        }
    }
    return codes;
}

// One stored bit and what became of it.
struct TBitResult {
    qint32 Addr;
    quint8 Bit;
    bool Fit;
    bool operator==(const TBitResult&) const = default;
};

TBitResult Convert(const TFrmPLCAddrMapLogic& d, qint32 addr, quint8 bit)
{
    TBitResult r{addr, bit, false};
    r.Fit = d.ConvertAddr(r.Addr, 0, 0, r.Bit, 1, 0);
    return r;
}

// Every bit of the first numbers of each range of the source's bit devices, stored as a
// bit of the range's first address and as the driver makes it from its text: both land on
// the same place of the target, named alike there, and distinct places that fit stay
// distinct.
void ExpectBitsKept(TPlcMapFake& f, int src, int dst, int& checked)
{
    TDeviceInfo s, t;
    ASSERT_EQ(s.LoadDevTable(src), TDeviceInfo::TLoadResult::Ok);
    ASSERT_EQ(t.LoadDevTable(dst), TDeviceInfo::TLoadResult::Ok);
    const auto place = [&t](const TBitResult& r) { return t.StoredAddrTxt(r.Addr, 0, false, true, r.Bit, 0).toStdString(); };
    auto d = f.Open(src);
    if (!TPlcMapFake::Choose(*d, f.Dev, dst))
        return;
    for (const DevRec& dev : s.DevList) {
        if (dev.Kind != 0 && dev.Kind != 2)
            continue;
        for (int r = 0; r < dev.RangeCount(); ++r) {
            std::set<std::string> places;
            const qint32 base = qint32(dev.RangeBase[size_t(r)]);
            for (int b = 0; b < 20; ++b) {
                const QString text = s.StoredAddrTxt(base, 0, false, true, b, 0);
                if (text.isEmpty() || text.startsWith(u'$') || !s.DevAddrCheck(text, 0, false, true, 0))
                    continue;
                const quint8 cb = s.GetDevBit(text, true, false);
                const qint32 ca = s.DevTxtToAddr(text, 0, false, true, cb);
                if (ca == -1)
                    continue;
                SCOPED_TRACE(testing::Message() << src << " to " << dst << ": " << text.toStdString() << " stored "
                                                << base << " bit " << b << ", from its text " << ca << " bit "
                                                << int(cb));
                const int kept = d->Kept;
                const TBitResult stored = Convert(*d, base, quint8(b));
                const bool storedKept = d->Kept > kept;
                const TBitResult named = Convert(*d, ca, cb);
                const bool namedKept = d->Kept > kept + int(storedKept);
                EXPECT_EQ(storedKept, namedKept);
                if (namedKept || d->SrcPlcType == d->DstPlcType) {
                    // Kept as it was (no place in the source's devices, or its own driver):
                    // so is the other form.
                    EXPECT_EQ(stored, (TBitResult{base, quint8(b), named.Fit})) << place(stored);
                    continue;
                }
                EXPECT_EQ(place(stored), place(named));
                EXPECT_EQ(stored.Fit, named.Fit);
                if (named.Fit) {
                    EXPECT_TRUE(places.insert(place(named)).second) << "a place taken twice: " << place(named);
                }
                ++checked;
            }
        }
    }
}

}

TEST(PlcConvertReadAsStored, EveryBundledDriversBitsKeepTheirPlaceBothWays)
{
    TPlcMapFake f;
    const std::vector<int> codes = BundledCodes(f.Dev);
    ASSERT_GE(codes.size(), 10u);
    int checked = 0;
    for (const int code : codes) {
        // From each driver to one with bits after a separator and one counting bits into
        // numbers, and from the latter to each driver.
        for (const int dst : {3, 12})
            if (dst != code)
                ExpectBitsKept(f, code, dst, checked);
        if (code != 3)
            ExpectBitsKept(f, 3, code, checked);
    }
    EXPECT_GT(checked, 500);
}

// The reported case: driver 3's X23 stored as X20 bit 3 lands on the target's place of X23,
// as X23 stored as the driver makes it does.
TEST(PlcConvertReadAsStored, TheDemosLampStoredAtItsWordKeepsItsBit)
{
    TPlcMapFake f;
    TDeviceInfo s;
    ASSERT_EQ(s.LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
    ASSERT_EQ(s.StoredAddrTxt(16, 0, false, true, 3, 0), QStringLiteral("X23"));
    for (const int dst : BundledCodes(f.Dev)) {
        if (dst == 3)
            continue;
        auto d = f.Open(3);
        if (!TPlcMapFake::Choose(*d, f.Dev, dst))
            continue;
        SCOPED_TRACE(dst);
        TDeviceInfo t;
        ASSERT_EQ(t.LoadDevTable(dst), TDeviceInfo::TLoadResult::Ok);
        const auto place = [&t](const TBitResult& r) { return t.StoredAddrTxt(r.Addr, 0, false, true, r.Bit, 0); };
        EXPECT_EQ(place(Convert(*d, 16, 3)), place(Convert(*d, 19, 0)));
        EXPECT_NE(place(Convert(*d, 16, 3)), place(Convert(*d, 16, 0)));
    }
}
