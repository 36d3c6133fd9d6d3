#pragma once
#include "appui/TCtlBinder.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDevRefLogic;
class TUpDown;

// The address picker (designed as TDevRef; the name TDevRef belongs to the stored device
// reference codec). A thin view over TDevRefLogic, which the caller presets and reads back.
class TDevRefDlg final : public QDialog {
    Q_OBJECT
public:
    TDevRefDlg(QWidget* owner, TDevRefLogic& logic);

    // Shows the picker modally over a preset logic: true after its OK. A slot outside 0-3
    // does not open it.
    static bool Run(QWidget* owner, TDevRefLogic& logic);

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);
    void DelBtnClick(QObject* Sender);
    void NumClick(QObject* Sender);
    void DevChkClick(QObject* Sender);
    void GPMemTypeClick(QObject* Sender);
    void ComboBoxHMIComChange(QObject* Sender);
    void ComAddr_UDClick(QObject* Sender);
    void ComAddr_TxtKeyUp(QObject* Sender);
    void DevNum_TxtChange(QObject* Sender);

    QComboBox* Dev_Box = nullptr;
    QCheckBox* DevChk = nullptr;
    QLabel* DevNum_Lab = nullptr;
    QLineEdit* DevNum_Txt = nullptr;
    QGroupBox* GPMemType = nullptr;
    QGroupBox* GpStation = nullptr;
    QLabel* ComAddr_Lab = nullptr;
    QLineEdit* ComAddr_Txt = nullptr;
    TUpDown* ComAddr_UD = nullptr;
    QLabel* HmiCom_Lab = nullptr;
    QComboBox* ComboBoxHMICom = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QCheckBox* chkBoxHex = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* Num_Pt = nullptr;
    QPushButton* Num_Slash = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetMemItems();
    void Push();

    TDevRefLogic& FLogic;
    TCtlBinder FBinder;
    QButtonGroup* FMemGroup = nullptr;
};
