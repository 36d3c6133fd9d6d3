#include "projsettings/PlcMapFixture.h"

#include <gtest/gtest.h>

// The PLC type change finds a reference's source device from its address where that gives
// what its device text gives; converted pages and records are the same bytes either way.
// Every bundled driver to every other, on a page of every kind of reference (the largest
// project's page) with addresses spread over the source's devices.

namespace {

QByteArray ReferencePage(const TDeviceInfo& src)
{
    QByteArray b;
    b += TRecBuild(1006, 13).Ref(4, 16384 + 30);
    b += TRecBuild(1002, 20).Ref(4, 2048 + 3).Byte(15, 0x00);
    b += TRecBuild(1002, 20).Ref(4, 9, 0x10).Byte(15, 0x10);
    for (int k = 0; k < 4; ++k)
        b += TRecBuild(1001, 48).Ref(4, 16384 + k).Ref(13, 16400 + k).Ref(22, 256 + k).Byte(38, 8);
    b += TRecBuild(1000, 22).Ref(4, 2048).Byte(14, 0x00);
    b += TRecBuild(1000, 22).Ref(4, 2048, 0x00).Byte(14, 0x11);
    // Every range of every device: its first, a middle and its last address, as word, bit,
    // either-kind and double-word references, named and raw.
    int i = 0;
    for (const DevRec& d : src.DevList)
        for (int k = 0; k < d.RangeCount(); ++k) {
            const quint32 base = d.RangeBase[size_t(k)];
            const quint32 span = (d.RangeTo[size_t(k)] - d.RangeFrom[size_t(k)]) * (d.RangeMult[size_t(k)] ? d.RangeMult[size_t(k)] : 1)
                                 / d.Step();
            for (quint32 a : {base, base + span / 2, base + span, base + span + 1}) {
                const auto addr = qint32(a);
                const quint8 bit = quint8(i % 16);
                b += TRecBuild(22, 60).Ref(14, addr, 0x01, bit).Byte(24, 1);
                b += TRecBuild(3, 40).Ref(14, addr, 0x01, bit);
                b += TRecBuild(6, 60).Ref(14, addr, 0x01, bit).Byte(24, 0x20);
                b += TRecBuild(6, 60).Ref(14, addr, 0x00).Byte(24, 0x10);
                b += TRecBuild(13, 120).Ref(14, addr).Ref(23, -1).Ref(32, addr, 0x01, bit).Byte(62, 2);
                b += TRecBuild(23, 80).Ref(14, addr).Ref(23, addr).Ref(32, addr, 0x01, bit).Byte(52, 1);
                ++i;
            }
        }
    return b;
}

}  // namespace

TEST(PlcConvertByAddr, SameBytesAsByDeviceText)
{
    const QList<int> codes = {3, 4, 6, 12, 20, 41, 42, 43, 44, 60, 96, 200};
    int pairs = 0;
    for (int from : codes) {
        TDeviceInfo src;
        ASSERT_EQ(src.LoadDevTable(from), TDeviceInfo::TLoadResult::Ok);
        const QByteArray page = ReferencePage(src);
        for (int to : codes) {
            if (to == from)
                continue;
            QByteArray result[2];
            for (int byText = 0; byText < 2; ++byText) {
                TPlcMapFake f(8);
                f.AddPage(page);
                f.AddPage(QByteArray(page.constData(), page.size()));
                f.Prj.ClockValSet.Addr = src.DevList.front().RangeBase.empty() ? 0 : qint32(src.DevList.front().RangeBase[0]);
                f.Prj.ClockValSet.NameFlag = 1;
                auto d = f.Open(from);
                if (!TPlcMapFake::Choose(*d, f.Dev, to))
                    break;
                d->ByText = byText == 1;
                if (!d->BtnOKClick())
                    break;
                ASSERT_EQ(f.Pages[0]->PgData, f.Pages[1]->PgData);
                result[byText] = f.Pages[0]->PgData + QByteArray::number(f.Prj.ClockValSet.Addr) + ','
                                 + QByteArray::number(f.Prj.ClockValSet.Bit);
            }
            if (result[0].isEmpty() && result[1].isEmpty())
                continue;
            EXPECT_EQ(result[0], result[1]) << "driver " << from << " to " << to;
            EXPECT_NE(result[0].left(page.size()), page) << "driver " << from << " to " << to;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 50);
}
