// The static text, clock, units-of-measure, bar graph, scale, meter and curve dialogs as widgets, each rendered to
// build/tests/objdialogs/<name>.png.
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "objdialogs/TCurveSet.h"
#include "objdialogs/TDevStaSet.h"
#include "objdialogs/TMeterSet.h"
#include "objdialogs/TMetrolSet.h"
#include "objdialogs/TMsgSet.h"
#include "objdialogs/TProgBarSet.h"
#include "objdialogs/TRtcSet.h"
#include "objdialogs/TScaleSet.h"
#include "objdialogs/TTxtEdit.h"
#include "objdialogs/TVrgSet.h"
#include "objdialogs/TFrmGridTable.h"
#include <QTableWidget>
#include <QTest>

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

// Two dialogs edit the same text object in turn. The first is cancelled after a font change and
// the second is accepted, so together they show that an edit reaches the object through OK and not
// before.
TEST_F(ViewFixture, StaticTextMemoFontAndOk)
{
    TStTxt t;
    t.SetWidth(60);
    t.SetHeight(20);
    t.Lines = {TnvLine{5, QStringLiteral("Hello"), {}}};
    // This is a copy taken before the dialog exists, so the check after Cancel compares with the
    // font as it was.
    const QFont was = t.ObjFont;
    TTxtEdit dlg(nullptr, Ctx, t);
    dlg.show();
    auto* memo = Find<QPlainTextEdit>(&dlg, "ntMemo");
    EXPECT_EQ(memo->toPlainText(), "Hello");
    EXPECT_EQ(Find<QComboBox>(&dlg, "TxtDir_Box")->currentText(), "Left to right");
    // The font dialog answers with a larger font; Cancel afterwards leaves the object's.
    Answer = [](QDialog& d) {
        auto* f = dynamic_cast<QFontDialog*>(&d);
        EXPECT_TRUE(f);
        // EXPECT_TRUE records a failure but goes on, and the ASSERT macros cannot be used in a
        // lambda that returns int, so the null cast needs its own way out before f is used.
        if (!f)
            return int(QDialog::Rejected);
        QFont b = f->currentFont();
        b.setPointSize(20);
        f->setCurrentFont(b);
        return int(QDialog::Accepted);
    };
    Find<QPushButton>(&dlg, "FontTypeBtn")->click();
    EXPECT_EQ(memo->font().pointSize(), 20);
    RenderDlg(dlg, "TxtEdit");
    Find<QPushButton>(&dlg, "CancelBtn")->click();
    EXPECT_EQ(t.ObjFont, was);

    TTxtEdit again(nullptr, Ctx, t);
    again.show();
    // The handler in Answer is still the one set for the first dialog, so this click also ends
    // with a 20 point font, which OK then stores.
    Find<QPushButton>(&again, "FontTypeBtn")->click();
    auto* memo2 = Find<QPlainTextEdit>(&again, "ntMemo");
    memo2->setPlainText("one\ntwo");
    Choose(Find<QComboBox>(&again, "Frame_Box"), 2);
    Find<QPushButton>(&again, "OkBtn")->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(t.ObjFont.pointSize(), 20);
    EXPECT_EQ(t.ObjFrame, 2);
    // The memo text splits at the newline and replaces the single "Hello" line. The size is
    // asserted because the next line indexes the second entry.
    ASSERT_EQ(t.Lines.size(), 2);
    EXPECT_EQ(t.Lines[1].WideText, "two");
}

// The clock in each layout: with a model clock (panel time written, not written, controller
// time) and without one.
TEST_F(ViewFixture, ClockLayoutsAndRefusal)
{
    struct Row {
        const char* Name;
        bool Clock;
        quint8 Mode;
    };
    // The high four bits of the mode pick the time source and the low four bits are separate: 0x12
    // >> 4 is 1, controller time, while 0x00 and 0x20 give 0 and 2, both panel time.
    for (const Row& r : {Row{"RtcSet-clock-panel", true, 0x00}, Row{"RtcSet-clock-nowrite", true, 0x20},
                         Row{"RtcSet-clock-controller", true, 0x12}, Row{"RtcSet-noclock", false, 0x10}}) {
        SCOPED_TRACE(r.Name);
        Ctx.Load(3, 4);
        Ctx.DevModel.RTC = r.Clock;
        TRtc clock;
        clock.TimeMode = r.Mode;
        clock.RdAddr = 0x4064;
        TRtcSet dlg(nullptr, Ctx, clock);
        dlg.setProperty("ObjType", 16);
        dlg.show();
        auto* write = Find<QCheckBox>(&dlg, "ChkBox_Writ");
        // The write box is offered only when the model has a clock and the panel's time is the
        // source. The shift binds tighter than the comparison, so 0x20 gives 2 != 1 and the box
        // shows, while 0x12 gives 1 and it is hidden.
        EXPECT_EQ(write->isVisibleTo(&dlg), r.Clock && r.Mode >> 4 != 1);
        RenderDlg(dlg, QString::fromLatin1(r.Name));
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        if (r.Name == std::string("RtcSet-clock-nowrite")) {
            EXPECT_FALSE(Find<QLineEdit>(&dlg, "DevRefTxt")->isEnabled());
            // With writing off the address field starts disabled. Ticking the box is expected to
            // put the default word address in it.
            write->click();
            EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), Ctx.Dev().DefWordText);
        }
        if (!r.Clock) {
            const auto radios = Find<QGroupBox>(&dlg, "TimeRefGp")->findChildren<QRadioButton*>();
            ASSERT_EQ(radios.size(), 2);
            EXPECT_EQ(radios[0]->text(), Ctx.Msg(106));
            EXPECT_FALSE(radios[1]->isVisibleTo(&dlg));
            // An empty address must be refused with message 17, leaving the dialog open and the
            // stored address alone. Boxes is not emptied in this loop, so the count of one also
            // shows that the rows before raised no box.
            Find<QLineEdit>(&dlg, "DevRefTxt")->clear();
            Find<QPushButton>(&dlg, "OkBtn")->click();
            ASSERT_EQ(Boxes.size(), 1);
            EXPECT_EQ(Boxes[0], Ctx.Msg(17));
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(clock.RdAddr, 0x4064);
        }
    }
}

// Choosing another type refills the list of names, and OK stores the type together with the
// resource name of the chosen unit.
TEST_F(ViewFixture, UnitsListShowsPictures)
{
    TMetrol m;
    m.MetrolTypeSet(1);
    m.MetrolIndexSet(1);
    TMetrolSet dlg(nullptr, Ctx, m);
    dlg.show();
    auto* names = Find<QComboBox>(&dlg, "MetrolName_Box");
    EXPECT_EQ(names->count(), 6);
    EXPECT_EQ(names->currentIndex(), 1);
    EXPECT_FALSE(names->itemIcon(0).isNull());
    EXPECT_EQ(Find<QComboBox>(&dlg, "MetrolType_Box")->itemText(6), "Temperature");
    Choose(Find<QComboBox>(&dlg, "MetrolType_Box"), 6);
    EXPECT_EQ(names->count(), 2);
    // Index 1 would still be valid in a list of two, so 0 shows that the selection is reset and
    // not carried over from the former type.
    EXPECT_EQ(names->currentIndex(), 0);
    RenderDlg(dlg, "MetrolSet");
    Find<QPushButton>(&dlg, "OkBtn")->click();
    // The number in the resource name counts from 1, so list index 0 becomes STEMP_1.
    EXPECT_EQ(m.ResName, "STEMP_1");
    EXPECT_EQ(m.MetrolType, 6);
}

}

namespace {

// The gauges by widget names: a refusal keeps the dialog open, each is rendered.
TEST_F(ViewFixture, GaugesRefuseThenAccept)
{
    Ctx.Load(3, 4);
    {
        TProgBar bar;
        bar.RdAddr = 0x4064;
        TProgBarSet dlg(nullptr, Ctx, bar);
        dlg.show();
        EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), "D100");
        // Choosing value type 1 refills both limits with the ends of the signed 16-bit range.
        Choose(Find<QComboBox>(&dlg, "ValType_Box"), 1);
        EXPECT_EQ(Find<QLineEdit>(&dlg, "Max_Txt")->text(), "32767");
        EXPECT_EQ(Find<QLineEdit>(&dlg, "Min_Txt")->text(), "-32768");
        RenderDlg(dlg, "ProgBarSet");
        // 40000 lies above 32767, so OK must refuse it. Only this field is corrected afterwards,
        // which shows that the type chosen before the refusal is kept.
        Find<QLineEdit>(&dlg, "Min_Txt")->setText("40000");
        Find<QPushButton>(&dlg, "ValStOK")->click();
        ASSERT_EQ(Boxes.size(), 1);
        // takeFirst also empties the list, so the next block can again expect exactly one box.
        EXPECT_EQ(Boxes.takeFirst(), Ctx.Msg(1));
        Find<QLineEdit>(&dlg, "Min_Txt")->setText("-5");
        Find<QPushButton>(&dlg, "ValStOK")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(bar.MinVal, -5);
        EXPECT_EQ(bar.ValType, 1);
    }
    {
        TScale scale;
        TScaleSet dlg(nullptr, Ctx, scale);
        dlg.show();
        EXPECT_EQ(Find<QComboBox>(&dlg, "Side_Box")->itemText(1), "Reverse");
        RenderDlg(dlg, "ScaleSet");
        // One main tick is refused with message 56, and the same dialog then accepts four.
        Find<QLineEdit>(&dlg, "Main_Txt")->setText("1");
        Find<QPushButton>(&dlg, "OkBtn")->click();
        ASSERT_EQ(Boxes.size(), 1);
        EXPECT_EQ(Boxes.takeFirst(), Ctx.Msg(56));
        EXPECT_TRUE(dlg.isVisible());
        Find<QLineEdit>(&dlg, "Main_Txt")->setText("4");
        Choose(Find<QComboBox>(&dlg, "Dir_Box"), 2);
        Choose(Find<QComboBox>(&dlg, "Side_Box"), 1);
        Find<QPushButton>(&dlg, "OkBtn")->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The side goes into the high four bits and the direction into the low four: side 1 and
        // direction 2 give 0x12.
        EXPECT_EQ(scale.ScaleDir, 0x12);
        EXPECT_EQ(scale.MainTicks, 4);
    }
    for (TKivObjType t : {TKivObjType(9), TKivObjType(10)}) {
        TCirMeter round;
        TRectMeter square;
        // The two meter classes are siblings, so one operand is cast to the base to give the
        // conditional a common type. Both objects are made in each pass and the reference picks
        // the one under test.
        TKivObj& m = t == 9 ? static_cast<TKivObj&>(round) : square;
        m.ObjType = t;
        TMeterSetLogic::Fields(m).Dev.DevAddr = 0x4064;
        TMeterSet dlg(nullptr, Ctx, m);
        dlg.show();
        EXPECT_EQ(Find<QGroupBox>(&dlg, "StyleGp")->isEnabled(), t == 9);
        // Type 2 fixes the number format: decimals are disabled and the integer digits become 4.
        // The upper limit stored on OK is 0xFFFF.
        Choose(Find<QComboBox>(&dlg, "ValType_Box"), 2);
        EXPECT_FALSE(Find<QComboBox>(&dlg, "Dec_Box")->isEnabled());
        EXPECT_EQ(Find<QComboBox>(&dlg, "Int_Box")->currentText(), "4");
        RenderDlg(dlg, t == 9 ? QStringLiteral("MeterSet-round") : QStringLiteral("MeterSet-square"));
        Find<QPushButton>(&dlg, "OkBtn")->click();
        // A refusal would leave its text in Boxes, so the failure message prints the reason.
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << Boxes.join(u'|').toStdString();
        EXPECT_EQ(TMeterSetLogic::Fields(m).MaxVal, 0xFFFFu);
        // The style group is disabled for the square meter, yet 1 is expected in its style field
        // after OK.
        EXPECT_EQ(TMeterSetLogic::Fields(m).MeterStyle, t == 9 ? 0 : 1);
    }
}

}

namespace {

// The curves: caption by type, the horizontal limits for the X-Y curve only, a refusal
// naming the label as the form shows it, the notice of a stored point count below 2.
TEST_F(ViewFixture, CurvesByType)
{
    Ctx.Load(3, 4);
    TKivCurve trend;
    trend.ObjType = 14;
    // A count of 1 is below the minimum of 2. Showing the dialog raises message 15 once, before
    // any button is pressed, and OK then stores 2 although nothing was typed.
    trend.MaxPt = 1;
    TCurveSet t(nullptr, Ctx, trend);
    t.show();
    EXPECT_EQ(t.windowTitle(), Ctx.ToolHint("TbCurves"));
    EXPECT_FALSE(Find<QLineEdit>(&t, "HMax_Txt")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(&t, "MaxPt_Txt")->isVisibleTo(&t));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes.takeFirst(), Ctx.Msg(15));
    RenderDlg(t, "CurveSet-trend");
    Find<QPushButton>(&t, "OkBtn")->click();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(trend.MaxPt, 2u);

    TKivXyCurve xy;
    xy.ObjType = 15;
    TCurveSet x(nullptr, Ctx, xy);
    x.show();
    EXPECT_EQ(x.windowTitle(), Ctx.ToolHint("TbXyCurve"));
    EXPECT_TRUE(Find<QLineEdit>(&x, "HMax_Txt")->isEnabled());
    RenderDlg(x, "CurveSet-xy");
    Find<QLineEdit>(&x, "HMin_Txt")->setText("2000");
    Find<QPushButton>(&x, "OkBtn")->click();
    ASSERT_EQ(Boxes.size(), 1);
    // The expected text is built from the labels on the form, upper limit first, joined by a
    // single backslash and followed by message 5.
    EXPECT_EQ(Boxes[0], Find<QLabel>(&x, "HMax_Lab")->text() + " \\ " + Find<QLabel>(&x, "HMin_Lab")->text() + " "
                            + Ctx.Msg(5));
    EXPECT_TRUE(x.isVisible());
    // The refused 2000 must not have reached the object.
    EXPECT_EQ(xy.HMin, 0);
}

}

namespace {

// The value-range lamp: Down on release steps to the next state, a double click on the
// value opens the state table, whose OK brings the values back.
TEST_F(ViewFixture, ValueRangeLampStepsAndTable)
{
    Ctx.Load(3, 4);
    TVrgBmp lamp;
    lamp.RdAddr = 0x4064;
    // State 0 has the highest value, so one step down moves the field from 50 to 40.
    lamp.RangeVal = {50, 40, 30, 20, 10};
    TVrgSet dlg(nullptr, Ctx, lamp);
    dlg.show();
    auto* comp = Find<QLineEdit>(&dlg, "Comp_Txt");
    EXPECT_EQ(comp->text(), "50");
    QTest::keyRelease(comp, Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>(&dlg, "State_Box")->currentIndex(), 1);
    EXPECT_EQ(comp->text(), "40");
    EXPECT_FALSE(Find<QComboBox>(&dlg, "Bmp_Box")->itemIcon(0).isNull());
    RenderDlg(dlg, "VrgSet");
    Answer = [](QDialog& d) {
        auto* t = dynamic_cast<TFrmGridTable*>(&d);
        EXPECT_TRUE(t);
        if (!t)
            return int(QDialog::Rejected);
        // Row 1 is state 1, since the table widget keeps its headers apart from its items, and
        // column 1 holds the values. 45 fits between the neighbours 50 and 30, so the descending
        // order holds.
        t->StrGridTable->item(1, 1)->setText("45");
        t->Button2->click();
        return t->result();
    };
    // The double click runs the table through Answer, so the handler has to be set by now. The
    // field still stands on state 1 and shows the changed value at once.
    QTest::mouseDClick(comp, Qt::LeftButton);
    EXPECT_EQ(comp->text(), "45");
    Find<QPushButton>(&dlg, "OkBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(lamp.RangeVal[1], 45u);
}

}

namespace {

// The device lamp: the pictures as icons, a refused address keeps the dialog open and the
// lamp as it was; a linked lamp's address is read-only.
TEST_F(ViewFixture, DeviceLampPicturesAndAddress)
{
    Ctx.Load(3, 4);
    TKivDevBmp lamp;
    // With -1 as the address, the field opens with the default bit address.
    lamp.RdAddr = -1;
    TDevStaSet dlg(nullptr, Ctx, lamp);
    dlg.show();
    auto* addr = Find<QLineEdit>(&dlg, "DevRefTxt");
    EXPECT_EQ(addr->text(), Ctx.Dev().DefBitText);
    EXPECT_EQ(Find<QComboBox>(&dlg, "ON_Box")->count(), 18);
    EXPECT_FALSE(Find<QComboBox>(&dlg, "OFF_Box")->itemIcon(17).isNull());
    // The picture is chosen before the refused OK. OffBmp is still 0 after the refusal and 6 after
    // the accepted one, so a refusal stores nothing, not even the valid choices.
    Choose(Find<QComboBox>(&dlg, "OFF_Box"), 6);
    RenderDlg(dlg, "DevStaSet");
    // D100 is a word address, while this lamp reads a bit such as M7.
    addr->setText("D100");
    Find<QPushButton>(&dlg, "DevStOK")->click();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes.takeFirst(), Ctx.Msg(17));
    EXPECT_EQ(lamp.OffBmp, 0);
    addr->setText("M7");
    Find<QPushButton>(&dlg, "DevStOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(lamp.RdAddrTxt, "M7");
    EXPECT_EQ(lamp.OffBmp, 6);

    TKivDevBmp linked;
    linked.DriveLink = 1;
    // For a linked lamp the field shows this stored text as it stands, and the button beside it is
    // disabled.
    linked.RdAddrTxt = "$0102";
    TDevStaSet l(nullptr, Ctx, linked);
    l.show();
    EXPECT_TRUE(Find<QLineEdit>(&l, "DevRefTxt")->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>(&l, "DevRefTxt")->text(), "$0102");
    EXPECT_FALSE(Find<QPushButton>(&l, "RefBtn")->isEnabled());
}

}

namespace {

// The message dialog: the mode buttons switch the controls, messages typed per state.
TEST_F(ViewFixture, MessageModesAndTexts)
{
    Ctx.Load(3, 4);
    TMsgTxt msg;
    msg.RdAddr = 0x4064;
    // The mode sits in the high four bits: 0x10 is value mode, and bit mode is stored as 0.
    msg.ValKind = 0x10;
    TMsgSet dlg(nullptr, Ctx, msg);
    dlg.show();
    EXPECT_TRUE(Find<QRadioButton>(&dlg, "Val_Rdo")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&dlg, "Lsb_Rdo")->isVisibleTo(&dlg));
    EXPECT_TRUE(Find<QComboBox>(&dlg, "ValType_Box")->isEnabled());
    auto* text = Find<QLineEdit>(&dlg, "Msg_Txt");
    text->setText("Alarm");
    // setText sends no key event, so this release stands in for the typing. The Down that follows
    // moves on to state 1, leaving "Alarm" with state 0.
    QTest::keyRelease(text, Qt::Key_A);
    QTest::keyRelease(text, Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>(&dlg, "State_Box")->currentIndex(), 1);
    RenderDlg(dlg, "MsgSet");
    // The state table on a double click: range values and messages of every state.
    Answer = [](QDialog& d) {
        auto* t = dynamic_cast<TFrmGridTable*>(&d);
        EXPECT_TRUE(t);
        if (!t)
            return int(QDialog::Rejected);
        EXPECT_EQ(t->StrGridTable->columnCount(), 3);
        EXPECT_EQ(t->StrGridTable->item(0, 2)->text(), "Alarm");
        // Column 2 holds the messages. Row 1 is the state the dialog stands on, so "Calm" appears
        // in its field once the table is accepted.
        t->StrGridTable->item(1, 2)->setText("Calm");
        t->Button2->click();
        return t->result();
    };
    QTest::mouseDClick(text, Qt::LeftButton);
    EXPECT_EQ(text->text(), "Calm");
    Answer = nullptr;
    // A bit has two values, so the number of states becomes 2 and the value type no longer
    // applies. The word address is replaced by a bit address before OK.
    Find<QRadioButton>(&dlg, "Bit_Rdo")->click();
    EXPECT_FALSE(Find<QComboBox>(&dlg, "ValType_Box")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(&dlg, "RgNum_Txt")->text(), "2");
    Find<QLineEdit>(&dlg, "DevRefTxt")->setText("M3");
    Find<QPushButton>(&dlg, "OkBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << Boxes.join(u'|').toStdString();
    EXPECT_EQ(msg.ValKind, 0);
    // The message of state 0 outlives both the table and the change of mode.
    EXPECT_EQ(msg.StateTxts[0].WideText, "Alarm");
}

}
