#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSerialPort;
class TUpDown;

// The serial port settings: the port among the PC's, the transfer rate and the panel's
// station address, read from and written to the editor's port and station. The
// data bits, parity and stop bits are kept out of the user's reach and written back as
// they were shown.
class TComSet final : public QDialog {
    Q_OBJECT
public:
    // What the dialog reads and writes: the port, the number of the chosen port among the
    // PC's (0 none) and the panel's station.
    struct TTarget {
        QSerialPort& Port;
        int& ComPortNo;
        quint8& HmiStation;
    };
    TComSet(QWidget* owner, TTarget target);

    void FormShow(QObject* Sender);
    void Ok_BtnClick(QObject* Sender);
    void Cancel_BtnClick(QObject* Sender);
    // Every change of the station text: a number 0-255 moves the up-down, anything else
    // is refused with message 5 and the dialog's starting station is put back.
    void HmiUnitAddr_TxtChange(QObject* Sender);

    QGroupBox* gbRS232 = nullptr;
    QLabel* HmiUnitAddr_Lab = nullptr;
    QLineEdit* HmiUnitAddr_Txt = nullptr;
    TUpDown* HmiUnitAddr_UD = nullptr;
    QLabel* ComPort_Lab = nullptr;
    QComboBox* ComPort_Box = nullptr;
    QLabel* BaudRate_Lab = nullptr;
    QComboBox* BaudRate_Box = nullptr;
    QWidget* LineBits = nullptr;  // data bits, parity and stop bits, never shown
    QLabel* DataBit_Lab = nullptr;
    QComboBox* DataBit_Box = nullptr;
    QLabel* Check_Lab = nullptr;
    QComboBox* Check_Box = nullptr;
    QLabel* StopBit_Lab = nullptr;
    QComboBox* StopBit_Box = nullptr;
    QGroupBox* rgComm = nullptr;  // RS232 or USB; outside the visible dialog
    QRadioButton* rgCommRS232 = nullptr;
    QRadioButton* rgCommUSB = nullptr;
    QPushButton* Ok_Btn = nullptr;
    QPushButton* Cancel_Btn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TTarget FTarget;
};
