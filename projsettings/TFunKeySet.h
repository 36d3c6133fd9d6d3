#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFunKeySetLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TUpDown;

// The function key settings dialog: a thin view over TFunKeySetLogic. Whatever way it is
// closed, its working table goes back to the chosen key set when it is destroyed.
class TFunKeySet : public QDialog {
    Q_OBJECT
public:
    TFunKeySet(QWidget* owner, TFunKeyEnv env);
    ~TFunKeySet() override;

    void FormShow(QObject* Sender);
    void FunKey_GridClick(int row);
    void SetBtnClick(QObject* Sender);
    void DelBtnClick(QObject* Sender);
    void DelAllBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);
    void RefClick(int ref);

    TFunKeySetLogic& Logic() { return FLogic; }

    QTableWidget* FunKey_Grid = nullptr;
    QComboBox *BtnType_Box = nullptr, *ValType_Box = nullptr, *ValLen_Box = nullptr, *State_Box = nullptr,
              *ComboBox_UserLevel = nullptr, *Int_Box = nullptr, *Dec_Box = nullptr, *PgChg_Box = nullptr;
    QLineEdit *DevWritTxt = nullptr, *DevReadTxt = nullptr, *StaNum_Txt = nullptr, *CallTxt = nullptr,
              *Min_Txt = nullptr, *Max_Txt = nullptr, *Normal_Txt = nullptr, *AddVal_Txt = nullptr,
              *Bound_Txt = nullptr, *edtLineCnt = nullptr, *PassTxt = nullptr;
    QPushButton *RefWBtn = nullptr, *RefRBtn = nullptr, *Call_Btn = nullptr, *SetBtn = nullptr, *DelBtn = nullptr,
                *DelAllBtn = nullptr, *CloseBtn = nullptr;
    QCheckBox *DevRd_Chk = nullptr, *Call_Chk = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    QGroupBox *GroupBox3 = nullptr, *DevWR_Gp = nullptr, *GroupBox1 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr, *CallGp = nullptr, *CallOrderGp = nullptr, *CallStateGp = nullptr,
              *ComplexGp = nullptr, *StateToGp = nullptr, *ValInGp = nullptr, *GroupBox2 = nullptr,
              *NormalGp = nullptr, *AddGp = nullptr, *PgChgGp = nullptr, *gbScroll = nullptr, *cdScroll = nullptr,
              *rgRcp = nullptr;
    TUpDown *StaNum_UD = nullptr, *udLineCnt = nullptr;

    // The first show fills the window while it is still hidden: its texts and states then
    // lay it out once, not again for each change on a shown window.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;  // the Close button and the close box alike

private:
    void Push();
    template <class F>
    void Run(F&& handler)
    {
        FBinder.Pull();
        handler();
        Push();
    }

    TFunKeySetLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
    bool FPushing = false;
};
