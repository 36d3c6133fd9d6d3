// The address texts kept while a memo is open are the texts the device model makes anew,
// whatever changed what they are made from between two memos: another driver's table loaded,
// the table changed in place, the rules of lengths and digits.
#include "devices/TDeviceInfo.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "QtPrint.h"

namespace {

struct TAsk {
    qint32 Addr;
    int Kind, Bit, ValLen;
    bool Mem, Name;
};

// Questions over every range of the loaded table, in each form: by name and raw, bit and word,
// 16- and 32-bit, with a bit; and the panel's own devices.
std::vector<TAsk> Asks(const TDeviceInfo& d)
{
    std::vector<TAsk> asks;
    for (const DevRec& dev : d.DevList)
        for (int r = 0; r < dev.RangeCount(); ++r)
            for (const quint32 step : {0u, 1u, 17u})
                for (const int kind : {0, 1, 2})
                    for (const bool name : {true, false}) {
                        const auto addr = qint32(dev.RangeBase[size_t(r)] + step);
                        asks.push_back({addr, kind, kind == 1 ? 0 : 3, 0, false, name});
                        asks.push_back({addr, kind, 0, 1, false, name});
                    }
    for (const qint32 addr : {5, TDeviceInfo::PanelWordBase + 7, -1})
        asks.push_back({addr, 1, 0, 0, true, true});
    return asks;
}

QString Text(const TDeviceInfo& d, const TAsk& a)
{
    return d.StoredAddrTxt(a.Addr, a.Kind, a.Mem, a.Name, a.Bit, a.ValLen);
}

QStringList Texts(const TDeviceInfo& d, const std::vector<TAsk>& asks)
{
    QStringList texts;
    for (const TAsk& a : asks)
        texts << Text(d, a);
    return texts;
}

struct TRoute {
    const char* Name;
    std::function<void(TDeviceInfo&)> Change;
    std::function<void(TDeviceInfo&)> Before = [](TDeviceInfo&) {};  // the table the change meets
};

std::ostream& operator<<(std::ostream& os, const TRoute& r)
{
    return os << r.Name;
}

class AddrTextKept : public ::testing::TestWithParam<TRoute> {};

TEST_P(AddrTextKept, IsTheTextMadeAnewAfterTheChange)
{
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(3), TDeviceInfo::TLoadResult::Ok);
    GetParam().Before(d);
    const std::vector<TAsk> asks = Asks(d);
    ASSERT_GT(asks.size(), 50u);
    QStringList kept;
    {
        const TDeviceInfo::TTextMemo memo(d);
        kept = Texts(d, asks);
        // Asked again, from what is kept.
        EXPECT_EQ(Texts(d, asks), kept);
    }
    EXPECT_EQ(Texts(d, asks), kept) << "no memo open";

    GetParam().Change(d);
    const QStringList fresh = Texts(d, asks);
    ASSERT_NE(fresh, kept) << "the change changes no text";
    const TDeviceInfo::TTextMemo memo(d);
    const TDeviceInfo::TTextMemo inner(d);
    for (size_t i = 0; i < asks.size(); ++i)
        EXPECT_EQ(Text(d, asks[i]), fresh[qsizetype(i)]) << "address " << std::hex << asks[i].Addr << " kind "
                                                          << asks[i].Kind << " name " << asks[i].Name;
}

// Every way what a text is made from changes: a driver chosen (the controller type), the
// table edited in place, the rules.
INSTANTIATE_TEST_SUITE_P(
    Routes, AddrTextKept,
    ::testing::Values(
        TRoute{"AnotherDriver", [](TDeviceInfo& d) { ASSERT_EQ(d.LoadDevTable(4), TDeviceInfo::TLoadResult::Ok); }},
        TRoute{"StationDriver", [](TDeviceInfo& d) { ASSERT_EQ(d.LoadDevTable(96), TDeviceInfo::TLoadResult::Ok); }},
        TRoute{"TableCleared", [](TDeviceInfo& d) { d.ClearDevList(); }},
        TRoute{"DeviceRenamed", [](TDeviceInfo& d) { d.DevList.front().Name += u'Z'; }},
        TRoute{"RangeMoved", [](TDeviceInfo& d) { d.DevList.front().RangeFrom.front() += 8; }},
        TRoute{"BaseChanged", [](TDeviceInfo& d) { d.DevList.back().NumBase = d.DevList.back().NumBase == 3 ? 2 : 3; }},
        TRoute{"SeparatorAdded", [](TDeviceInfo& d) { d.DevList.front().Sep1 = u'-'; }},
        // With separate ranges, a 16-bit value is not named in a 32-bit range.
        TRoute{"StrictLengths", [](TDeviceInfo& d) { d.StrictLength = !d.StrictLength; },
               [](TDeviceInfo& d) {
                   for (DevRec& dev : d.DevList)
                       for (quint8& attr : dev.RangeAttr)
                           attr = 1;
               }},
        // Bare numbers behind a "*BIT" device.
        TRoute{"FixedDigits", [](TDeviceInfo& d) { d.FixDigits = 0x14; },
               [](TDeviceInfo& d) {
                   d.DevList.front().Name = QStringLiteral("*BIT");
                   d.DevList.front().Kind = 0;
               }}),
    [](const ::testing::TestParamInfo<TRoute>& info) { return std::string(info.param.Name); });

}
