// The PLC type change leaves alone what it was not asked to change: OK on the project's own
// driver keeps every byte, and a conversion to another driver keeps, and counts, every
// reference it cannot place (a "$" address, an address inside no range of its device),
// with its bit.
#include "projsettings/PlcMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QList<int> Codes = {3, 4, 6, 12, 20, 41, 42, 43, 44, 60, 96, 200};

// References over every range of every device, named and raw, with bits, and one past
// each range's end.
QByteArray Spread(const TDeviceInfo& src)
{
    QByteArray b;
    int i = 0;
    for (const DevRec& d : src.DevList)
        for (int k = 0; k < d.RangeCount(); ++k) {
            const quint32 base = d.RangeBase[size_t(k)];
            const quint32 span = (d.RangeTo[size_t(k)] - d.RangeFrom[size_t(k)])
                                 * (d.RangeMult[size_t(k)] ? d.RangeMult[size_t(k)] : 1) / d.Step();
            for (quint32 a : {base, base + span / 2, base + span, base + span + 1}) {
                const auto addr = qint32(a);
                const quint8 bit = quint8(3 + i % 12);
                b += TRecBuild(3, 40).Ref(14, addr, 0x01, bit);
                b += TRecBuild(3, 40).Ref(14, addr, 0x00, bit);
                b += TRecBuild(22, 60).Ref(14, addr, 0x01, bit).Byte(24, 1);
                b += TRecBuild(6, 60).Ref(14, addr, 0x01, bit).Byte(24, 0x20);
                b += TRecBuild(13, 120).Ref(14, addr).Ref(23, -1).Ref(32, addr, 0x01, bit).Byte(62, 2);
                ++i;
            }
        }
    return b;
}

}  // namespace

TEST(PlcLeftAlone, OkOnTheProjectsOwnDriverKeepsEveryByte)
{
    for (int code : Codes) {
        SCOPED_TRACE(code);
        TDeviceInfo src;
        ASSERT_EQ(src.LoadDevTable(code), TDeviceInfo::TLoadResult::Ok);
        TPlcMapFake f(8);
        const QByteArray page = Spread(src);
        f.AddPage(page);
        f.Prj.ClockValSet.Addr = 12345;  // a raw address
        f.Prj.ClockValSet.NameFlag = 0;
        f.Prj.ClockValSet.Bit = 7;
        auto d = f.Open(code);
        TPlcMapFake::Choose(*d, f.Dev, code);  // chosen again, or left as opened
        ASSERT_TRUE(d->BtnOKClick());
        EXPECT_EQ(f.Pages[0]->PgData.toHex().toStdString(), page.toHex().toStdString());
        EXPECT_EQ(f.Prj.ClockValSet.Addr, 12345);
        EXPECT_EQ(f.Prj.ClockValSet.Bit, 7);
        EXPECT_FALSE(d->Notices.contains(120));
    }
}

// To another driver: a raw reference stays byte for byte, bit and all, and the user is told
// how many stayed.
TEST(PlcLeftAlone, AnotherDriverKeepsAndCountsWhatItCannotPlace)
{
    int checked = 0;
    for (int from : Codes) {
        TDeviceInfo src;
        ASSERT_EQ(src.LoadDevTable(from), TDeviceInfo::TLoadResult::Ok);
        for (int to : Codes) {
            const auto word = std::find_if(src.DevList.begin(), src.DevList.end(),
                                           [](const DevRec& d) { return d.Kind != 0 && d.RangeCount() > 0; });
            if (to == from || word == src.DevList.end())
                continue;
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            const qint32 inside = qint32(word->RangeBase[0]);
            const QByteArray raw = TRecBuild(22, 60).Ref(14, 777, 0x00, 5).Byte(24, 0);
            const QByteArray named = TRecBuild(22, 60).Ref(14, inside, 0x01, 0).Byte(24, 0);
            TPlcMapFake f(8);
            f.AddPage(raw + named);
            auto dlg = f.Open(from);
            if (!TPlcMapFake::Choose(*dlg, f.Dev, to) || !dlg->BtnOKClick())
                continue;
            const QByteArray out = f.Pages[0]->PgData;
            ASSERT_EQ(out.size(), raw.size() + named.size());
            EXPECT_EQ(out.left(raw.size()).toHex().toStdString(), raw.toHex().toStdString());
            EXPECT_EQ(dlg->Kept, 1);
            EXPECT_TRUE(dlg->Notices.contains(TFrmPLCAddrMapLogic::MsgKeptAddrs));
            EXPECT_TRUE(f.Boxes.contains(QStringLiteral("#%1").arg(TFrmPLCAddrMapLogic::MsgKeptAddrs)));
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// The conversion itself on the project's own driver with the map it proposes (as a paste
// from a project of the same controller runs it): every reference stays byte for byte, a
// word reference at a bit device's address and the last address of each range too, and
// none is counted as kept or moved.
TEST(PlcLeftAlone, TheOwnDriversMapThroughTheConversionMovesNothing)
{
    for (int code : Codes) {
        SCOPED_TRACE(code);
        TDeviceInfo src;
        ASSERT_EQ(src.LoadDevTable(code), TDeviceInfo::TLoadResult::Ok);
        TPlcMapFake f(8);
        auto d = f.Open(code);
        ASSERT_TRUE(d->MapDrivers(code, code));
        QByteArray block = Spread(src) + TRecBuild(22, 60).Ref(14, 777, 0x00, 5).Byte(24, 0);
        const QByteArray held = block;
        bool damaged = false;
        d->ConvertBlock(block, damaged);
        EXPECT_FALSE(damaged);
        EXPECT_EQ(block.toHex().toStdString(), held.toHex().toStdString());
        EXPECT_EQ(d->Kept, 0);
        EXPECT_EQ(d->Nearest, 0);
    }
}
