/*
 * Drives the serial port settings dialog from the main window's command and checks what it shows
 * and what it writes back. The fixture fakes two ports, collects message box texts and gives the
 * window known settings: port 5, station 7 and 38400 baud. A test passes its answer to Open, whose
 * hook stands in for the modal loop, so the answer edits fields and clicks a button while the
 * command is still waiting. After Open returns, the window's settings show whether Ok or Cancel
 * took effect.
 */
#include "link/TPortList.h"
#include "link/ui/TComSet.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"
#include "appui/ShowMsg.h"
#include "shell/TVhm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window with the ports 3 and 5 on the PC; the dialog opens through the
// Serial Port command and the test answers it from inside.
class ComSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPortList::SetLister([] {
            return QList<TPortEntry>{{3, "/dev/ttyS2"}, {5, "/dev/ttyUSB0"}};
        });
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            FBoxes << c.Text;
            return QMessageBox::Ok;
        });
        FVhm = std::make_unique<TVhm>();
        V().ComPortNo = 5;
        V().HmiStation = 7;
        V().MMICom->setBaudRate(38400);
        V().MMICom->setDataBits(QSerialPort::Data7);
        V().MMICom->setParity(QSerialPort::EvenParity);
        V().MMICom->setStopBits(QSerialPort::OneStop);
    }
    void TearDown() override
    {
        // The window goes first, while the fake port list and the box hook are still there for it.
        FVhm.reset();
        TPortList::SetLister({});
        UiSeams::ResetHooks();
    }
    TVhm& V() { return *FVhm; }
    // Opens the dialog from the menu; answer runs while it is shown.
    void Open(const std::function<void(TComSet&)>& answer)
    {
        bool shown = false;
        // The hook replaces the dialog's own event loop. The reference cast throws if the command
        // opens some other dialog, and the returned result is the one that the Ok or Cancel click
        // left behind.
        UiSeams::SetExecHook([&](QDialog& d) {
            auto& dlg = dynamic_cast<TComSet&>(d);
            dlg.show();
            shown = true;
            answer(dlg);
            const int result = dlg.result();
            dlg.hide();
            return result;
        });
        V().MmComNumClick(V().MmComNum);
        EXPECT_TRUE(shown);
    }

    std::unique_ptr<TVhm> FVhm;
    QStringList FBoxes;
};

TEST_F(ComSet, ShowsThePortSettingsAndOkWritesThemBackUnchanged)
{
    Open([&](TComSet& d) {
        EXPECT_EQ(d.ComPort_Box->count(), 2);
        // Port 5 is the second entry of the fake list, hence index 1.
        EXPECT_EQ(d.ComPort_Box->currentIndex(), 1);
        EXPECT_EQ(d.BaudRate_Box->currentText(), "38400");
        EXPECT_EQ(d.DataBit_Box->currentText(), "7");
        EXPECT_EQ(d.Check_Box->currentText(), "Even");
        EXPECT_EQ(d.StopBit_Box->currentText(), "1");
        EXPECT_EQ(d.HmiUnitAddr_Txt->text(), "7");
        EXPECT_EQ(d.HmiUnitAddr_UD->Position(), 7);
        // The line format and the connection kind are out of the user's reach.
        EXPECT_FALSE(d.DataBit_Box->isVisible());
        EXPECT_FALSE(d.Check_Box->isVisible());
        EXPECT_FALSE(d.StopBit_Box->isVisible());
        EXPECT_FALSE(d.rgComm->isVisible());
        EXPECT_TRUE(d.BaudRate_Box->isVisible());
        // Every port shows whole, device path and all.
        const QFontMetrics fm = d.ComPort_Box->fontMetrics();
        for (const char* text : {"COM1 (/dev/ttyS0)", "COM5 (/dev/ttyUSB0)"})
            EXPECT_GT(d.ComPort_Box->width(), fm.horizontalAdvance(QLatin1String(text)) + 16) << text;
        d.Ok_Btn->click();
    });
    EXPECT_EQ(V().ComPortNo, 5);
    EXPECT_EQ(V().MMICom->baudRate(), 38400);
    EXPECT_EQ(V().MMICom->dataBits(), QSerialPort::Data7);
    EXPECT_EQ(V().MMICom->parity(), QSerialPort::EvenParity);
    EXPECT_EQ(V().MMICom->stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(V().HmiStation, 7);
    EXPECT_TRUE(FBoxes.isEmpty());
}

TEST_F(ComSet, ARateNotListedShowsTheFirstAndOkWritesIt)
{
    // The dialog has no entry for 4800, so it falls back to its first rate. Ok writes what is
    // shown, which changes the port's rate although the user touched nothing.
    V().MMICom->setBaudRate(4800);
    Open([&](TComSet& d) {
        EXPECT_EQ(d.BaudRate_Box->currentText(), "9600");
        d.Ok_Btn->click();
    });
    EXPECT_EQ(V().MMICom->baudRate(), 9600);
}

TEST_F(ComSet, ChosenRateAndStationAreWritten)
{
    Open([&](TComSet& d) {
        d.BaudRate_Box->setCurrentIndex(d.BaudRate_Box->findText("115200"));
        // Typing moves the up-down position at once, so the Up click counts from 12 rather than
        // from the 7 that the dialog opened with, and 13 is what gets written.
        d.HmiUnitAddr_Txt->setText("12");
        EXPECT_EQ(d.HmiUnitAddr_UD->Position(), 12);
        d.HmiUnitAddr_UD->UpBtn->click();
        EXPECT_EQ(d.HmiUnitAddr_Txt->text(), "13");
        d.ComPort_Box->setCurrentIndex(0);
        d.Ok_Btn->click();
    });
    EXPECT_EQ(V().MMICom->baudRate(), 115200);
    EXPECT_EQ(V().HmiStation, 13);
    EXPECT_EQ(V().ComPortNo, 3);
    EXPECT_TRUE(FBoxes.isEmpty());
}

TEST_F(ComSet, StationTextOutsideZeroTo255IsRefusedWithMessage5)
{
    // The texts are one above the range, empty, not a number, below the range, and too large even
    // for a 64-bit integer.
    for (const char* typed : {"256", "", "1a", "-1", "99999999999999999999"}) {
        FBoxes.clear();
        Open([&](TComSet& d) {
            d.HmiUnitAddr_Txt->setText("200");  // a valid edit first: the refusal goes back further
            d.HmiUnitAddr_Txt->setText(typed);
            // The field returns to 7, the station held when the dialog opened, and not to the 200
            // accepted a moment before.
            EXPECT_EQ(d.HmiUnitAddr_Txt->text(), "7") << typed;
            EXPECT_EQ(d.HmiUnitAddr_UD->Position(), 7) << typed;
            d.Cancel_Btn->click();
        });
        // Exactly one box is expected: putting the old number back changes the text once more and
        // must not raise a second one.
        EXPECT_EQ(FBoxes, QStringList{MsgText(5)}) << typed;
    }
    EXPECT_EQ(V().HmiStation, 7);
}

TEST_F(ComSet, UpDownStaysInsideItsRange)
{
    // At 0 the Down button and at 255 the Up button must leave the number alone. The station is a
    // single byte, so a step past either end would wrap round to the other.
    for (int start : {0, 255}) {
        V().HmiStation = quint8(start);
        Open([&](TComSet& d) {
            (start == 0 ? d.HmiUnitAddr_UD->DownBtn : d.HmiUnitAddr_UD->UpBtn)->click();
            EXPECT_EQ(d.HmiUnitAddr_Txt->text(), QString::number(start));
            d.Ok_Btn->click();
        });
        EXPECT_EQ(V().HmiStation, start);
    }
    EXPECT_TRUE(FBoxes.isEmpty());
}

TEST_F(ComSet, PortNotListedShowsTheFirstUntilOk)
{
    // Port 7 is not in the list, so the first entry is shown in its place. Cancel keeps 7, while
    // Ok writes the port shown, which is 3.
    V().ComPortNo = 7;
    Open([&](TComSet& d) {
        EXPECT_EQ(d.ComPort_Box->currentIndex(), 0);
        d.Cancel_Btn->click();
    });
    EXPECT_EQ(V().ComPortNo, 7);
    Open([&](TComSet& d) { d.Ok_Btn->click(); });
    EXPECT_EQ(V().ComPortNo, 3);
}

TEST_F(ComSet, NoPortOnThePcSetsPortZero)
{
    // With an empty list the port number is already 0 while the dialog is open, so Cancel does not
    // bring the 5 back.
    TPortList::SetLister([] { return QList<TPortEntry>{}; });
    Open([&](TComSet& d) {
        EXPECT_EQ(d.ComPort_Box->count(), 0);
        EXPECT_EQ(V().ComPortNo, 0);
        d.Cancel_Btn->click();
    });
    EXPECT_EQ(V().ComPortNo, 0);
}

TEST_F(ComSet, UsbConnectionLocksTheSettings)
{
    Open([&](TComSet& d) {
        d.rgCommUSB->setChecked(true);
        // Open has already shown the dialog, so the show handler is called by hand to make it take
        // in the changed connection kind.
        d.FormShow(&d);
        EXPECT_FALSE(d.gbRS232->isEnabled());
        d.BaudRate_Box->setCurrentIndex(4);
        // With USB chosen, Ok neither closes the dialog nor writes the newly picked rate; Cancel
        // is needed to leave.
        d.Ok_Btn->click();
        EXPECT_TRUE(d.isVisible());
        d.Cancel_Btn->click();
    });
    EXPECT_EQ(V().MMICom->baudRate(), 38400);
}

}
