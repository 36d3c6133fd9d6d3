/*
 * Builds address texts for a driver's devices and demands that its parser and its formatter agree
 * on them. SampleTexts makes the texts from one device record, and RoundTrip takes each through
 * check, parse, bit lookup, formatting and the step to the next address. A text the driver refuses
 * is skipped, not failed, so the callers count the accepted ones in passes and require more than
 * zero. Each test loads the driver table and then the panel model before it asks about an address.
 */
#include "devices/TDeviceInfo.h"

#include "platform/AppFolders.h"

#include <QSet>
#include <gtest/gtest.h>

#include "QtPrint.h"

// Every bundled driver, on a panel model of 2-6 and on one outside: every address that
// checks formats back to a text that checks to the same address (and bit), and its next
// address formats again.

namespace {

// Here base is a code, not a radix: 1 gives octal, 3 hexadecimal, anything else decimal. 255
// becomes "377", "FF" or "255".
QString Num(quint32 n, int base)
{
    return QString::number(n, base == 1 ? 8 : base == 3 ? 16 : 10).toUpper();
}

// Texts for sample numbers of every range of a device: both ends and the middle, with
// and without the bit, sub-address, station and sub-field parts the device takes.
QStringList SampleTexts(const TDeviceInfo& info, const DevRec& d)
{
    QStringList texts;
    // A high nibble other than zero selects fixed-width texts; the low nibble is their width. With
    // 0x14 the number 7 becomes "0007", without device name or separator.
    const bool fixed = (info.FixDigits & 0xF0) != 0;
    const bool drv96 = info.DrvCode == 96;
    for (int k = 0; k < d.RangeCount(); ++k) {
        // The set drops repeats, so a range of one number is sampled once. The middle is reached
        // from the lower end because the sum of both ends could overflow. For 0 to 255 the samples
        // are 0, 127 and 255, then 1 and 254.
        QSet<quint32> nums = {d.RangeFrom[k], d.RangeTo[k], d.RangeFrom[k] + (d.RangeTo[k] - d.RangeFrom[k]) / 2};
        // In a range of a single number both neighbours would lie outside it.
        if (d.RangeTo[k] > d.RangeFrom[k])
            nums << d.RangeFrom[k] + 1 << d.RangeTo[k] - 1;
        for (quint32 n : nums) {
            if (drv96) {
                // Driver 96 gets every combination of head, tail and bit part. One station range,
                // a SubCount of 4 and no named parts or bits give 3 heads and 3 tails, so 9 texts
                // for each number. The number is decimal here whatever NumBase says.
                QStringList heads = {d.Name};
                for (int s = 0; s < d.StationCount(); ++s)
                    heads << d.Name + QString::number(d.StationFrom[s]) << d.Name + QString::number(d.StationTo[s]);
                QStringList tails = {QString()};
                if (d.SubCount > 1)
                    tails << ".1" << "." + QString::number(d.SubCount - 1);
                for (const QString& s : d.SubNames)
                    tails << "." + s;
                QStringList bits = {QString()};
                if (!d.Sep3.isNull()) {
                    bits << d.Sep3 + QString("0") << d.Sep3 + QString::number(d.BitCount - 1);
                    for (const QString& b : d.BitNames)
                        bits << d.Sep3 + b;
                }
                for (const QString& h : heads)
                    for (const QString& t : tails)
                        for (const QString& b : bits)
                            texts << h + d.Sep1 + QString::number(n) + t + b;
                continue;
            }
            const QString body = fixed ? Num(n, d.NumBase).rightJustified(info.FixDigits & 15, '0')
                                       : d.Name + (d.Sep1.isNull() ? QString() : QString(d.Sep1)) + Num(n, d.NumBase);
            texts << body;
            // Sub-address and bit are each tried alone on the body, never together. SubMax is
            // itself the last value, while BitCount is one more than the last bit.
            if (!d.Sep2.isNull())
                texts << body + d.Sep2 + "0" << body + d.Sep2 + Num(quint32(d.SubMax), d.SubBase);
            if (!d.Sep3.isNull())
                texts << body + d.Sep3 + "0" << body + d.Sep3 + Num(d.BitCount - 1, d.BitBase);
        }
    }
    return texts;
}

// A failed ASSERT leaves only this function, so the caller goes on with its next text.
void RoundTrip(TDeviceInfo& d, const QString& text, bool panelMem, bool devName, int& passes)
{
    // The checks take the kind as 0, 16 or 32, the formatting calls as 0, 1 or 2, hence the shift
    // by four below.
    for (int kind : {0, 16, 32}) {
        for (int len : {0, 1}) {
            if (!d.DevAddrCheck(text, kind, panelMem, devName, len))
                continue;
            ++passes;
            SCOPED_TRACE(QStringLiteral("%1 kind %2 length %3").arg(text).arg(kind).arg(len).toStdString());
            const qint32 addr = d.DevTxtToAddr(text, kind, panelMem, devName);
            ASSERT_NE(addr, -1);
            // GetDevBit takes devName before panelMem, the reverse of the other calls. Both are
            // bool, so a swap would compile unnoticed.
            const int bit = d.GetDevBit(text, devName, panelMem);
            const QString back = d.AddrToDevTxt(addr, kind >> 4, panelMem, devName, bit, len);
            ASSERT_FALSE(back.isEmpty());
            // The new text is not compared with the old one: a driver may spell an address
            // differently, as long as both mean the same.
            EXPECT_TRUE(d.DevAddrCheck(back, kind, panelMem, devName, len)) << back.toStdString();
            EXPECT_EQ(d.DevTxtToAddr(back, kind, panelMem, devName), addr) << back.toStdString();
            if (kind == 0) {
                EXPECT_EQ(d.GetDevBit(back, devName, panelMem), bit) << back.toStdString();
            }
            // The next address is again one that formats (or the driver's default).
            int nextBit = bit;
            const qint32 next = d.NextDevAddr(addr, kind >> 4, panelMem, devName, nextBit, len);
            if (next != d.DefWordAddr && next != d.DefBitAddr) {
                EXPECT_FALSE(d.AddrToDevTxt(next, kind >> 4, panelMem, devName, nextBit, len).isEmpty())
                    << "next of " << back.toStdString();
            }
        }
    }
}

}  // namespace

class BundledDriver : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BundledDriver, EveryCheckedAddressRoundTrips)
{
    const auto [drv, model] = GetParam();
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(drv), TDeviceInfo::TLoadResult::Ok);
    d.LoadHmiModel(AppFolders::DataFile("HMI\\HMI.hmi"), model, 0);
    // With an empty list the loop below would pass without testing anything.
    ASSERT_FALSE(d.DevList.empty());
    for (const DevRec& dev : d.DevList) {
        // Counted per device, so one whose samples are all refused cannot hide behind the others.
        int passes = 0;
        for (const QString& text : SampleTexts(d, dev))
            RoundTrip(d, text, false, true, passes);
        EXPECT_GT(passes, 0) << "no text of device " << dev.Name.toStdString() << " checks";
    }
    // The default addresses are addresses of the driver.
    if (!d.DefWordText.isEmpty()) {
        EXPECT_EQ(d.DevTxtToAddr(d.DefWordText, 16, false, true), d.DefWordAddr);
    }
    if (!d.DefBitText.isEmpty()) {
        EXPECT_EQ(d.DevTxtToAddr(d.DefBitText, 0, false, true), d.DefBitAddr);
    }
}

TEST_P(BundledDriver, PanelDevicesFollowTheModel)
{
    const auto [drv, model] = GetParam();
    TDeviceInfo d;
    ASSERT_EQ(d.LoadDevTable(drv), TDeviceInfo::TLoadResult::Ok);
    d.LoadHmiModel(AppFolders::DataFile("HMI\\HMI.hmi"), model, 0);
    const bool small = model >= 2 && model <= 6;
    int passes = 0;
    // Runs one past the largest limit, so both sides of each limit are seen. On model 4, @B255
    // must be accepted and @B256 refused; on model 9 the last accepted are @B1023 and @V2047.
    for (int n = 0; n <= 2048; ++n) {
        const QString b = "@B" + QString::number(n), v = "@V" + QString::number(n);
        EXPECT_EQ(d.DevAddrCheck(b, 0, true, true, 0), n <= (small ? 255 : 1023)) << b.toStdString();
        EXPECT_EQ(d.DevAddrCheck(v, 16, true, true, 0), n <= (small ? 255 : 2047)) << v.toStdString();
        // The full trip is made for 25 of the numbers only; those above the model's limit are
        // skipped inside RoundTrip.
        if (n % 97 == 0 || n == 255 || n == 1023 || n == 2047) {
            RoundTrip(d, b, true, true, passes);
            RoundTrip(d, v, true, true, passes);
        }
    }
    EXPECT_GT(passes, 0);
}

// 14 drivers on 3 models make 42 instances of each test, with names such as M96_model4.
INSTANTIATE_TEST_SUITE_P(Drivers, BundledDriver,
                         ::testing::Combine(::testing::Values(3, 4, 6, 12, 20, 41, 42, 43, 44, 60, 96, 97, 98, 200),
                                            ::testing::Values(0, 4, 9)),
                         [](const auto& info) {
                             return "M" + std::to_string(std::get<0>(info.param)) + "_model" +
                                    std::to_string(std::get<1>(info.param));
                         });
