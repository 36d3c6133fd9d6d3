// The linked button, device lamp and numeric display dialogs without widgets: a new link's
// parameter turned into the register, the link read back on opening, edit-link through the
// picker (answered here as its OK would), and what OK stores. The picker's routines are
// small tables here; the end-to-end tests use the real picker.
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivOPVal.h"
#include "objdialogs/TBtnSetLogic.h"
#include "objdialogs/TDevStaSetLogic.h"
#include "objdialogs/TValStaSetLogic.h"
#include "quickkey/QKFlags.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QMap>
#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

struct QKFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
    QList<TQKPick> Picks;        // what the picker was opened with
    std::optional<TQKPick> Answer;  // its answer; none: Close
    QList<int> Notices;

    void SetUp() override
    {
        QKNewLink = QKFromToolBtn = QKFromObjDlg = 0;
        TQKRoutines& r = QKLink::Routines();
        r.GetProdName = [](int i) {
            static const QMap<int, QString> names{{1, "QMX-K"}, {2, "QMX-J"}, {4, "QMX-Y"}, {11, "HYL-M"},
                                                  {16, "HQP"},  {18, "HQS"}};
            return names.value(i);
        };
        r.AddrToParamNo = [](const QString& a, int i) {
            static const QMap<QString, QString> nos{{"0510", "0516"}, {"050C", "0512"}, {"0230", "P2-48"},
                                                    {"020A", "P2-10"}, {"2002", "2002"}, {"102C", "102C"}};
            Q_UNUSED(i);
            return nos.value(a.rightJustified(4, u'0'));
        };
        r.ParamToReg = [](const QString& t, const QString&, int) -> std::optional<quint32> {
            static const QMap<QString, quint32> regs{{"0516", 0x0510}, {"P2-48", 0x0230}, {"P248", 0x0230},
                                                     {"2002", 0x2002}, {"102C", 0x102C}, {"0810", 0x0810}};
            if (!regs.contains(t))
                return std::nullopt;
            return regs.value(t);
        };
        r.ParamHint = [](const QString& p, const QString& prod) { return prod + ":" + p; };
        r.EditLink = [this](TQKPick& p) {
            Picks << p;
            if (!Answer)
                return false;
            // The picker keeps what the opener gave it unless it answers otherwise.
            const TQKPick in = p;
            p = *Answer;
            if (p.ParamText.isEmpty())
                p.ParamText = in.ParamText;
            return true;
        };
    }
    void TearDown() override
    {
        QKLink::Routines() = {};
        QKNewLink = QKFromToolBtn = QKFromObjDlg = 0;
    }
    // The picker's answer: product, group, port, station and the chosen number.
    TQKPick Pick(int prod, int group, int port, int station, const QString& addrTxt)
    {
        TQKPick p;
        p.ProdIndex = prod;
        p.GroupIndex = group;
        p.HmiPort = port;
        p.Station = quint8(station);
        p.AddrTxt = addrTxt;
        return p;
    }
};

// A lamp the picker has just placed, then opened again by a double click and edited.
TEST_F(QKFixture, LampNewLinkReopenAndEditLink)
{
    TKivDevBmp lamp;
    lamp.DriveLink = 1;
    {
        QKNewLink = QKFromToolBtn = 1;
        TDevStaSetLogic d(Ctx, lamp);
        d.QK.QKProdName = "QMX-K";
        d.QK.QKProdIndex = 1;
        d.QK.QKBit = 12;
        d.DevRefTxt.Text = "0516";
        d.FormShow();
        EXPECT_FALSE(d.OpenNotice.Failed());
        EXPECT_EQ(QKNewLink, 0);
        EXPECT_EQ(lamp.RdAddr, 0x0510);
        EXPECT_EQ(lamp.RdNameFlag, 0);
        EXPECT_EQ(lamp.RdBit, 12);
        EXPECT_EQ(lamp.QKParamNo, 12);
        EXPECT_EQ(lamp.QKProd, 1);
        EXPECT_EQ(d.ProdName.Text, "QMX-K");
        EXPECT_EQ(d.DevRefTxt.Text, "$510");
        EXPECT_EQ(d.QK_StaBitTxt.Text, "12");
        EXPECT_TRUE(d.QK_StaBitTxt.Visible && d.QK_StaBitTxt.ReadOnly && d.DevRefTxt.ReadOnly);
        EXPECT_FALSE(d.DevStOKClick().Failed());
        EXPECT_EQ(lamp.RdBit, 0xFC);
    }
    QKFromToolBtn = 0;
    QKFromObjDlg = 1;
    {
        TDevStaSetLogic d(Ctx, lamp);
        d.FormShow();
        EXPECT_EQ(d.ProdName.Text, "QMX-K");
        EXPECT_EQ(d.QK.QKParamText, "0516");
        EXPECT_EQ(d.QK.QKGroupIndex, 6);
        EXPECT_EQ(d.QK.QKBit, 12);
        EXPECT_EQ(d.QK_StaBitTxt.Text, "12");
        EXPECT_TRUE(d.RefBtn.Enabled);

        // Close of the picker changes nothing.
        EXPECT_FALSE(d.RefBtnLinked().Failed());
        ASSERT_EQ(Picks.size(), 1);
        EXPECT_EQ(Picks[0].ProdIndex, 1);
        EXPECT_EQ(Picks[0].ParamText, "0516");
        EXPECT_EQ(Picks[0].ReadBitIndex, 12);
        EXPECT_EQ(Picks[0].ReadMode, 1);
        EXPECT_EQ(Picks[0].ObjAddrText, "$510");
        EXPECT_EQ(d.DevRefTxt.Text, "$510");

        Answer = Pick(1, 6, 1, 9, "05-12");
        Answer->ReadMode = 1;
        Answer->ReadBitIndex = 3;
        EXPECT_FALSE(d.RefBtnLinked().Failed());
        EXPECT_EQ(QKFromObjDlg, 1);
        EXPECT_EQ(QKFromToolBtn, 0);
        EXPECT_EQ(d.DevRefTxt.Text, "$50C");
        EXPECT_EQ(d.QK_StaBitTxt.Text, "3");
        EXPECT_EQ(d.QK.QKParamText, "0512");
        EXPECT_FALSE(d.DevStOKClick().Failed());
    }
    EXPECT_EQ(lamp.RdAddr, 0x050C);
    EXPECT_EQ(lamp.RdAddrTxt, "$50C");
    EXPECT_EQ(lamp.RdBit, 0xF3);
    EXPECT_EQ(lamp.RdPort, 1);
    EXPECT_EQ(lamp.RdStation, 9);
    EXPECT_EQ(lamp.QKProd, 1);
}

// A temperature controller's lamp has no state bit: the bit is hidden and stored as bit 0.
// A number that gives no register is refused; the lamp keeps its address and the flag is
// cleared all the same.
TEST_F(QKFixture, LampOfATemperatureControllerAndARefusedNumber)
{
    TKivDevBmp lamp;
    lamp.DriveLink = 2;
    QKNewLink = QKFromToolBtn = 1;
    TDevStaSetLogic d(Ctx, lamp);
    d.QK.QKProdName = "HQS";
    d.QK.QKProdIndex = 18;
    d.QK.QKBit = -1;
    d.DevRefTxt.Text = "0810";
    d.FormShow();
    EXPECT_EQ(lamp.RdAddr, 0x0810);
    EXPECT_FALSE(d.QK_StaBitTxt.Visible);
    EXPECT_FALSE(d.DevStOKClick().Failed());
    EXPECT_EQ(lamp.RdBit, 0xF0);
    EXPECT_EQ(lamp.QKProd, 18);

    TKivDevBmp other;
    other.DriveLink = 1;
    other.RdAddr = 77;
    QKNewLink = 1;
    TDevStaSetLogic bad(Ctx, other);
    bad.QK.QKProdName = "QMX-K";
    bad.DevRefTxt.Text = "9x16";
    bad.FormShow();
    EXPECT_EQ(bad.OpenNotice.No, 810);
    EXPECT_EQ(QKNewLink, 0);
    EXPECT_EQ(other.RdAddr, 77);
}

// A numeric display: new link, reopening with its product, edit link to another parameter.
TEST_F(QKFixture, DisplayNewLinkReopenAndEditLink)
{
    TKivOPVal val;
    val.DriveLink = 1;
    {
        QKNewLink = QKFromToolBtn = 1;
        TValStaSetLogic d(Ctx, val);
        d.QK.QKProdName = "HYL-M";
        d.QK.QKProdIndex = 11;
        d.DevRefTxt.Text = "P248";
        d.FormShow();
        EXPECT_EQ(QKNewLink, 0);
        EXPECT_EQ(val.RdAddr, 0x0230);
        EXPECT_EQ(val.RdNameFlag, 0);
        EXPECT_EQ(val.QKProd, 11);
        EXPECT_EQ(d.ProdName.Text, "HYL-M");
        EXPECT_EQ(d.ValType_Box.Count, 3);
        EXPECT_TRUE(d.DevRefTxt.ReadOnly);
        EXPECT_FALSE(d.ValStOKClick().Failed());
        EXPECT_EQ(val.RdAddr, 0x0230);
    }
    QKFromToolBtn = 0;
    QKFromObjDlg = 1;
    TValStaSetLogic d(Ctx, val);
    d.FormShow();
    EXPECT_EQ(d.ProdName.Text, "HYL-M");
    EXPECT_EQ(d.QK.QKParamText, "P2-48");
    EXPECT_EQ(d.QK.QKGroupIndex, 3);
    Answer = Pick(11, 3, 1, 4, "P2-10");
    Answer->ReadMode = 1;
    EXPECT_FALSE(d.RefBtnLinked().Failed());
    ASSERT_EQ(Picks.size(), 1);
    EXPECT_EQ(Picks[0].ParamText, "P2-48");
    EXPECT_EQ(d.DevRefTxt.Text, "$020A");
    EXPECT_FALSE(d.ValStOKClick().Failed());
    EXPECT_EQ(val.RdAddr, 0x020A);
    EXPECT_EQ(val.RdPort, 1);
    EXPECT_EQ(val.RdStation, 4);
}

struct QKBtnFixture : QKFixture {
    TKivBtn Btn;
    void SetUp() override
    {
        QKFixture::SetUp();
        Btn.SetWidth(30);
        Btn.SetHeight(20);
        Btn.DriveLink = Btn.WrLink = 1;
        Btn.BtnKind = 0;
    }
    std::unique_ptr<TBtnSetLogic> Open()
    {
        auto d = std::make_unique<TBtnSetLogic>(Ctx, Btn);
        d->Notice = [this](const TDlgMsg& m) { Notices << m.No; };
        return d;
    }
    // The dialog of a button the picker has just placed.
    std::unique_ptr<TBtnSetLogic> NewLink(const QString& prod, int idx, const QString& edit, int kind, int bit,
                                          quint32 constant = 0)
    {
        QKNewLink = QKFromToolBtn = 1;
        auto d = Open();
        d->QK.QKProdName = prod;
        d->QK.QKProdIndex = idx;
        d->QK.QKBtnKind = kind;
        d->QK.QKBit = bit;
        d->QK.QKConst = constant;
        d->DevWritTxt.Text = edit;
        d->FormShow();
        EXPECT_EQ(QKNewLink, 0);
        return d;
    }
    std::unique_ptr<TBtnSetLogic> Reopen()
    {
        QKFromToolBtn = 0;
        QKFromObjDlg = 1;
        auto d = Open();
        d->FormShow();
        return d;
    }
};

// A bit button keeps its bit as 0xF0 + bit, so bit 12 reads back as 12, and bit 15 (0xFF)
// as 15; its layout locks what the link fixes.
TEST_F(QKBtnFixture, BitButtonStoresAndReadsItsBit)
{
    for (int bit : {3, 12, 15}) {
        auto d = NewLink("QMX-K", 1, "2002", 0, bit);
        EXPECT_EQ(Btn.WrAddr, 0x2002);
        EXPECT_EQ(Btn.WrNameFlag, 0);
        EXPECT_EQ(Btn.BtnKind, 0);
        EXPECT_EQ(Btn.QKProd, 1);
        EXPECT_EQ(d->DevWritTxt.Text, "$2002");
        EXPECT_EQ(d->QK_BtnBitTxt.Text, QString::number(bit));
        EXPECT_TRUE(d->QK_BtnBitTxt.Visible && d->QK_BtnBitTxt.ReadOnly && d->DevWritTxt.ReadOnly);
        EXPECT_FALSE(d->DevRd_Chk.Visible || d->DevReadTxt.Visible || d->RefRBtn.Visible);
        EXPECT_FALSE(d->BtnType_Box.Enabled || d->CallGp.Enabled || d->ValLen_Box.Enabled);
        EXPECT_EQ(d->ValType_Box.Count, 3);
        ASSERT_FALSE(d->OkBtnClick().Failed());
        EXPECT_EQ(Btn.WrBit, 0xF0 + bit) << bit;
        EXPECT_EQ(Btn.WrAddr, 0x2002);

        auto again = Reopen();
        EXPECT_EQ(again->QK_BtnBitTxt.Text, QString::number(bit));
        EXPECT_EQ(again->QK.QKWriteBit, bit);
        EXPECT_EQ(again->QK.QKBitBtnType, 0);
        EXPECT_EQ(again->ProdName.Text, "QMX-K");
        ASSERT_FALSE(again->OkBtnClick().Failed());
        EXPECT_EQ(Btn.WrBit, 0xF0 + bit) << bit;
    }
}

// Input and constant buttons: the picker's kind and constant; a constant above 65535 gives
// the 32-bit length and is written whole.
TEST_F(QKBtnFixture, InputAndConstantButtons)
{
    Btn.Value1 = 4;
    auto in = NewLink("QMX-K", 1, "0516", 7, -1);
    EXPECT_EQ(Btn.BtnKind, 7);
    EXPECT_EQ(Btn.IntNum, 5);
    EXPECT_EQ(Btn.Value1, 65535);
    EXPECT_FALSE(in->State_Box.Enabled);
    EXPECT_EQ(in->QK_BtnBitTxt.Text, "255");
    EXPECT_FALSE(in->QK_BtnBitTxt.Visible);

    auto c = NewLink("HYL-M", 11, "P2-48", 8, -1, 90312);
    EXPECT_EQ(Btn.WrAddr, 0x0230);
    EXPECT_EQ(Btn.Value1, 90312);
    EXPECT_EQ(c->ValLen_Box.Index, 1);
    EXPECT_EQ(c->Normal_Txt.Text, "90312");
    ASSERT_FALSE(c->OkBtnClick().Failed());
    EXPECT_EQ(Btn.Value1, 90312);
    EXPECT_EQ(Btn.ValLen, 1);
    EXPECT_EQ(Btn.WrBit, 255);

    auto again = Reopen();
    EXPECT_EQ(again->QK.QKParamText, "P2-48");
    EXPECT_EQ(again->QK.QKChoice[0], 312);
    EXPECT_EQ(again->QK.QKChoice[1], 9);
    EXPECT_EQ(again->ValLen_Box.Index, 1);
}

// Edit link of a constant button: the picker gets the stored choices, the constant it
// composes comes back into the value, the chosen parameter into the write address.
TEST_F(QKBtnFixture, EditLinkOfAConstantButton)
{
    Btn.BtnKind = 8;
    Btn.WrNameFlag = 0;
    Btn.WrAddr = 0x0230;
    Btn.QKProd = 11;
    Btn.Value1 = 2025;
    auto d = Reopen();
    EXPECT_EQ(d->QK.QKChoice[0], 25);
    EXPECT_EQ(d->QK.QKChoice[1], 2);
    Answer = Pick(11, 3, 1, 5, "P2-10");
    Answer->Choice = {3, 4, 0, 0};
    Answer->ConstValue = 403;
    EXPECT_TRUE(d->RefWBtnLinked());
    ASSERT_EQ(Picks.size(), 1);
    EXPECT_EQ(Picks[0].Choice[0], 25);
    EXPECT_EQ(Picks[0].Choice[1], 2);
    EXPECT_EQ(Picks[0].ReadMode, 0);
    EXPECT_EQ(d->DevWritTxt.Text, "$020A");
    EXPECT_EQ(d->Normal_Txt.Text, "403");
    ASSERT_FALSE(d->OkBtnClick().Failed());
    EXPECT_EQ(Btn.WrAddr, 0x020A);
    EXPECT_EQ(Btn.WrPort, 1);
    EXPECT_EQ(Btn.WrStation, 5);
    EXPECT_EQ(Btn.Value1, 403);
    EXPECT_EQ(Btn.QKProd, 11);
}

// Edit link of a bit button: kind and bit come back, the bit stored as 0xF0 + bit.
TEST_F(QKBtnFixture, EditLinkOfABitButton)
{
    Btn.BtnKind = 4;
    Btn.WrNameFlag = 0;
    Btn.WrAddr = 0x2002;
    Btn.WrBit = 0xF3;
    Btn.QKProd = 1;
    auto d = Reopen();
    EXPECT_EQ(d->QK.QKBitBtnType, 2);
    Answer = Pick(1, 0, 0, 1, "20-02");
    Answer->BtnKindIndex = 2;
    Answer->WriteBitIndex = 12;
    EXPECT_TRUE(d->RefWBtnLinked());
    EXPECT_EQ(Picks[0].BtnKindIndex, 2);
    EXPECT_EQ(Picks[0].WriteBitIndex, 3);
    EXPECT_EQ(d->QK_BtnBitTxt.Text, "12");
    ASSERT_FALSE(d->OkBtnClick().Failed());
    EXPECT_EQ(Btn.WrBit, 0xFC);
    EXPECT_EQ(Btn.WrAddr, 0x2002);
}

// The write edit's hint names the parameter in a drive project only.
TEST_F(QKBtnFixture, WriteEditHint)
{
    Btn.WrNameFlag = 0;
    Btn.WrAddr = 0x0510;
    Btn.QKProd = 1;
    auto d = Reopen();
    d->DevWritTxtClick();
    EXPECT_TRUE(d->DevWritHint.isEmpty());
    Ctx.Plc = 200;
    d->DevWritTxtClick();
    EXPECT_EQ(d->DevWritHint, "QMX-K:0516");
}

}
