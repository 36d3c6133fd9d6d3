#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TBtnSetLogic.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/TUpDown.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDlgContext;
class TKivBtnBase;

// The button dialog: a thin view over TBtnSetLogic.
class TBtnSet : public QDialog {
    Q_OBJECT
public:
    TBtnSet(QWidget* owner, TDlgContext& ctx, TKivBtnBase& obj);

    void setVisible(bool visible) override;
    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void BtnType_BoxChange(QObject* Sender);
    void State_BoxChange(QObject* Sender);
    void BmpRdBtnClick(QObject* Sender);
    void BtnBmpClearClick(QObject* Sender);
    void Btn_TxtClick(QObject* Sender);
    void RefBtnClick(TBtnSetLogic::TRef ref);
    void RefKey_BoxChange(QObject* Sender);
    void DevWritTxtClick(QObject* Sender);

    TBtnSetLogic& Logic() { return FLogic; }

    QGroupBox *GroupBox8, *DevWR_Gp, *GroupBox5, *GroupBox6, *GroupBox3, *GroupBox4, *GroupBox1, *gbPic, *CallGp,
        *GroupBox7, *ComplexGp, *StateToGp, *ValInGp, *GroupBox2, *NormalGp, *AddGp, *PgChgGp, *gbScroll, *rgRcp,
        *CallOrderGp, *CallStateGp, *GB_Graphic, *GB_Text, *cdScroll;
    QLabel *BtnType_Lab, *DevWt_Lab, *ProdName, *QKBitName, *ValLen_Lab, *ValType_Lab, *State_Lab, *StaNum_Lab,
        *PassSet_Lab, *BtnTxt_Lab, *BtnSurFace_Lab, *Font_Lab, *LabPic, *PanelPic, *Label1, *Int_Lab, *Dec_Lab,
        *Min_Lab, *Max_Lab, *AddVal_Lab, *Bound_Lab, *PgChg_Lab, *LineCnt_Lab, *GraV_Lab, *GraH_Lab, *TxtV_Lab,
        *TxtH_Lab;
    QComboBox *BtnType_Box, *RefKey_Box, *ValLen_Box, *ValType_Box, *State_Box, *BtnSurFace_Box, *Font_Box, *CB_GraV,
        *CB_GraH, *CB_TxtV, *CB_TxtH, *ComboBox_UserLevel, *Int_Box, *Dec_Box, *PgChg_Box;
    QLineEdit *DevWritTxt, *DevReadTxt, *QK_BtnBitTxt, *StaNum_Txt, *PassTxt, *Btn_Txt, *CallTxt, *Min_Txt, *Max_Txt,
        *Normal_Txt, *AddVal_Txt, *Bound_Txt, *edtLineCnt;
    QPushButton *RefWBtn, *RefRBtn, *BmpRdBtn, *BtnBmpClear, *Call_Btn, *OkBtn, *CancelBtn;
    QCheckBox *DevRd_Chk, *RefKey_Chk, *Call_Chk;
    QRadioButton *Bit_Rdo, *Val_Rdo, *Lsb_Rdo;
    QSpinBox* StaNum_UD;
    TUpDown* udLineCnt;
    TFileDlg BmpDlg{TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const std::function<void()>& handler);
    void ShowPreview();

    TDlgContext& FCtx;
    TBtnSetLogic FLogic;
    TCtlBinder FBinder;
};
