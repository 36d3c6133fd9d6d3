// The PLC type change dialog as widgets: the target list, a choice in the map grid, OK and
// the close box, the render.
#include "PlcMapFixture.h"
#include "objdialogs/ViewFixture.h"
#include "projsettings/TFrmPLCAddrMap.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
struct PlcMapView : ViewFixture {
    std::unique_ptr<TFrmPLCAddrMap> Show(TPlcMapFake& f, int plcType)
    {
        auto env = f.Env(plcType);
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        auto d = std::make_unique<TFrmPLCAddrMap>(&Main, std::move(env));
        d->show();
        return d;
    }
    static int PosOf(const TPlcMapFake& f, QComboBox* box, int code)
    {
        return box->findText(f.Dev.MachineNames.value(f.Dev.MachineKeys.indexOf(QStringLiteral("M%1").arg(code))));
    }
};
}

TEST_F(PlcMapView, ChooseATargetAndADeviceThenOk)
{
    TPlcMapFake f;
    f.AddPage(TRecBuild(3, 30).Ref(14, 5) + TRecBuild(2, 30).Ref(14, 16384 + 7).Byte(24, 0));
    auto d = Show(f, 3);
    EXPECT_EQ(d->windowTitle(), "PLC type");  // as the Tools menu names it
    EXPECT_EQ(d->CB_PLCType->currentText(), f.Dev.MachineNames[f.Dev.MachineKeys.indexOf("M3")]);
    ASSERT_EQ(d->StrGridPLCMap->rowCount(), 7);  // X Y M S, T C D
    EXPECT_EQ(d->StrGridPLCMap->item(0, 0)->text(), TLangHost::Msg(289) + "X");
    EXPECT_EQ(d->StrGridPLCMap->item(6, 0)->text(), TLangHost::Msg(290) + "D");

    Choose(d->CB_PLCType, PosOf(f, d->CB_PLCType, 12));
    EXPECT_EQ(d->Logic().DstPlcType, 12);
    EXPECT_EQ(d->StrGridPLCMap->item(0, 1)->text(), "X");
    EXPECT_EQ(d->StrGridPLCMap->item(6, 1)->text(), "D");

    // X takes M: the cell's drop-down list.
    d->StrGridPLCMap->setCurrentCell(0, 1);
    auto* drop = d->StrGridPLCMap->findChild<QComboBox*>("DropList");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->count(), 3);
    drop->setCurrentIndex(1);
    d->StrGridPLCMap->setCurrentCell(6, 1);
    EXPECT_EQ(d->StrGridPLCMap->item(0, 1)->text(), "M");
    EXPECT_EQ(d->Logic().DevMap[0], 1);
    SaveGrab(*d, QCoreApplication::applicationDirPath() + "/FrmPLCAddrMap.png");

    d->BtnOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(f.Committed, QList<int>{12});
    // X5 is bit 5 of M's first address; D7 is driver 12's D7.
    EXPECT_EQ(PlcBlockRecs::ReadRef(f.Pages[0]->PgData.constData() + 14).Addr, 4096);
    EXPECT_EQ(f.Pages[0]->PgData[14 + 8], char(5));
    EXPECT_EQ(PlcBlockRecs::ReadRef(f.Pages[0]->PgData.constData() + 30 + 14).Addr, 8192 + 7);
}

TEST_F(PlcMapView, TheCloseBoxChangesNothing)
{
    TPlcMapFake f;
    const QByteArray block = TRecBuild(3, 30).Ref(14, 5);
    f.AddPage(block);
    auto d = Show(f, 3);
    Choose(d->CB_PLCType, PosOf(f, d->CB_PLCType, 20));
    d->reject();
    EXPECT_EQ(f.Pages[0]->PgData, block);
    EXPECT_TRUE(f.Committed.isEmpty());
    EXPECT_EQ(f.Modified, 0);
}

TEST_F(PlcMapView, NoBitTargetShowsWordRowsAndAsksOnce)
{
    TPlcMapFake f;
    f.AddPage(TRecBuild(3, 30).Ref(14, 5) + TRecBuild(2, 30).Ref(14, 16384 + 7).Byte(24, 0));
    auto d = Show(f, 3);
    Choose(d->CB_PLCType, PosOf(f, d->CB_PLCType, 6));
    ASSERT_EQ(f.Boxes.size(), 1);
    EXPECT_TRUE(f.Boxes[0].startsWith(TLangHost::Msg(298)));
    ASSERT_EQ(d->StrGridPLCMap->rowCount(), 3);  // the word rows only
    EXPECT_EQ(d->StrGridPLCMap->item(0, 0)->text(), TLangHost::Msg(290) + "T");
    d->BtnOK->click();
    // The bit picture went with OK; the word display is on driver 6's D.
    EXPECT_EQ(f.Pages[0]->PgData.size(), 30);
    EXPECT_EQ(PlcBlockRecs::ReadRef(f.Pages[0]->PgData.constData() + 14).Addr, 81920 + 7);
    EXPECT_EQ(f.Committed, QList<int>{6});
}
