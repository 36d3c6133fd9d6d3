#include "devices/TAddrDevLookup.h"
#include "devices/TDeviceInfo.h"

#include <QSet>
#include <gtest/gtest.h>

// The device a text names, found from the address alone, is the one the text itself gives:
// every answer the lookup makes is compared with the device text's, over sample addresses of
// every range of every device (both ends, their neighbours and the middle), every kind,
// length, a few bits, named and raw.

namespace {

QList<quint32> SampleAddrs(const TDeviceInfo& d)
{
    QSet<quint32> addrs = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu};
    for (const DevRec& dev : d.DevList)
        for (int k = 0; k < dev.RangeCount(); ++k) {
            const quint64 base = dev.RangeBase[size_t(k)];
            const quint64 span = dev.RangeTo[size_t(k)] >= dev.RangeFrom[size_t(k)]
                                     ? dev.RangeTo[size_t(k)] - dev.RangeFrom[size_t(k)]
                                     : 0;
            const quint64 last = base + span * dev.RangeMult[size_t(k)] / dev.Step();
            for (qint64 a : {qint64(base) - 1, qint64(base), qint64(base) + 1, qint64((base + last) / 2),
                             qint64(last) - 1, qint64(last), qint64(last) + 1})
                if (a >= 0 && a <= 0xFFFFFFFFll)
                    addrs << quint32(a);
        }
    return addrs.values();
}

// Compares every answer; returns how many the lookup gave itself.
int CompareAll(const TDeviceInfo& d)
{
    const TAddrDevLookup lookup(d);
    int answered = 0;
    for (quint32 a : SampleAddrs(d))
        for (int kind = 0; kind <= 2; ++kind)
            for (int valLen = 0; valLen <= 3; ++valLen)
                for (int bit : {0, 5, 15, 255})
                    for (bool devName : {true, false}) {
                        int kindIndex = -7, index = -7;
                        if (!lookup.Find(qint32(a), kind, devName, bit, valLen, kindIndex, index))
                            continue;
                        ++answered;
                        const QString text = d.AddrToDevTxt(qint32(a), kind, false, devName, bit, valLen);
                        EXPECT_EQ(kindIndex, d.FindDevKindIndex(text, kind))
                            << "addr " << a << " kind " << kind << " len " << valLen << " bit " << bit << " text "
                            << text.toStdString();
                        EXPECT_EQ(index, d.FindDevIndex(text)) << "addr " << a << " text " << text.toStdString();
                    }
    return answered;
}

DevRec Dev(const char* name, quint8 kind, quint32 from, quint32 to, quint8 attr, quint32 base, QChar sep3 = {})
{
    DevRec d;
    d.Name = QString::fromLatin1(name);
    d.Kind = kind;
    d.NumBase = 2;
    d.BitBase = 2;
    d.Sep3 = sep3;
    d.BitCount = sep3.isNull() ? 0 : 16;
    d.AddRange(from, to, attr, 1, base);
    return d;
}

}  // namespace

class AddrDevLookupDriver : public ::testing::TestWithParam<int> {};

TEST_P(AddrDevLookupDriver, AnswersAsTheDeviceTextDoes)
{
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(GetParam()), TDeviceInfo::TLoadResult::Ok);
    const int answered = CompareAll(d);
    // Drivers whose texts are written in their own way are left to the text.
    if ((d.FixDigits & 0xF0) == 0 && d.DrvCode != 96) {
        EXPECT_GT(answered, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, AddrDevLookupDriver,
                         ::testing::Values(3, 4, 6, 12, 20, 41, 42, 43, 44, 60, 96, 97, 98, 200),
                         [](const auto& info) { return "M" + std::to_string(info.param); });

// Tables of our own: names that start other names, a raw-looking name, separate 16- and
// 32-bit ranges, a bit separator, a device without a number base.
TEST(AddrDevLookup, NamesThatStartOtherNamesAreLeftToTheText)
{
    TDeviceInfo d;
    d.DevList = {Dev("D", 1, 0, 99, 0, 1000), Dev("DM", 1, 0, 99, 1, 2000), Dev("X", 0, 0, 99, 0, 0, u'.'),
                 Dev("$R", 1, 0, 9, 0, 3000), Dev("L", 2, 0, 49, 2, 4000), Dev("D", 2, 0, 9, 0, 5000)};
    d.DevList[4].NumBase = 0;
    EXPECT_GT(CompareAll(d), 0);
    d.StrictLength = true;
    EXPECT_GT(CompareAll(d), 0);

    const TAddrDevLookup lookup(d);
    int kindIndex = 0, index = 0;
    EXPECT_FALSE(lookup.Find(1005, 1, true, 0, 0, kindIndex, index));   // "D5": "DM" starts with "D"
    EXPECT_FALSE(lookup.Find(1005, 1, false, 0, 0, kindIndex, index));  // "$3ED": "$R" might start it
    EXPECT_TRUE(lookup.Find(2005, 1, true, 0, 1, kindIndex, index));    // "DM5"
    EXPECT_EQ(index, 1);
}
