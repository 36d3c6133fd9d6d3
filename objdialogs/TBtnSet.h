#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TBtnSetLogic.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/TUpDown.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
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
    // Tests: every kind's group made with the window, the route that makes a group when it
    // first shows must agree with.
    static inline bool AllKindGroups = false;

    QGroupBox *GroupBox8, *DevWR_Gp, *GroupBox5, *GroupBox6, *GroupBox3, *GroupBox4, *GroupBox1, *gbPic, *CallGp,
        *GroupBox7, *CallOrderGp, *CallStateGp, *GB_Graphic, *GB_Text;
    QLabel *BtnType_Lab, *DevWt_Lab, *ProdName, *QKBitName, *ValLen_Lab, *ValType_Lab, *State_Lab, *StaNum_Lab,
        *PassSet_Lab, *BtnTxt_Lab, *BtnSurFace_Lab, *Font_Lab, *LabPic, *PanelPic, *Label1, *GraV_Lab, *GraH_Lab,
        *TxtV_Lab, *TxtH_Lab;
    QComboBox *BtnType_Box, *RefKey_Box, *ValLen_Box, *ValType_Box, *State_Box, *BtnSurFace_Box, *Font_Box, *CB_GraV,
        *CB_GraH, *CB_TxtV, *CB_TxtH, *ComboBox_UserLevel;
    QLineEdit *DevWritTxt, *DevReadTxt, *QK_BtnBitTxt, *StaNum_Txt, *PassTxt, *Btn_Txt, *CallTxt;
    QPushButton *RefWBtn, *RefRBtn, *BmpRdBtn, *BtnBmpClear, *Call_Btn, *OkBtn, *CancelBtn;
    QCheckBox *DevRd_Chk, *RefKey_Chk, *Call_Chk;
    QSpinBox* StaNum_UD;
    // The kinds' own groups and their widgets: null until the logic first shows the group.
    QGroupBox *ComplexGp = nullptr, *StateToGp = nullptr, *ValInGp = nullptr, *GroupBox2 = nullptr,
              *NormalGp = nullptr, *AddGp = nullptr, *PgChgGp = nullptr, *gbScroll = nullptr, *rgRcp = nullptr,
              *cdScroll = nullptr;
    QLabel *Int_Lab = nullptr, *Dec_Lab = nullptr, *Min_Lab = nullptr, *Max_Lab = nullptr, *AddVal_Lab = nullptr,
           *Bound_Lab = nullptr, *PgChg_Lab = nullptr, *LineCnt_Lab = nullptr;
    QComboBox *Int_Box = nullptr, *Dec_Box = nullptr, *PgChg_Box = nullptr;
    QLineEdit *Min_Txt = nullptr, *Max_Txt = nullptr, *Normal_Txt = nullptr, *AddVal_Txt = nullptr,
              *Bound_Txt = nullptr, *edtLineCnt = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    TUpDown* udLineCnt = nullptr;
    TFileDlg BmpDlg{TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The kinds' own groups in their order in the window.
    enum TKindGroup { Complex, ValIn, Normal, Add, PgChg, Scroll, Rcp, KindGroupCount };
    // Makes a kind's group in its place: in the column, among the window's children and in
    // the Tab order where it stands when all are made with the window, with its texts.
    void MakeKindGroup(TKindGroup g);
    // The groups the logic shows that are not made yet, before its state goes to the widgets.
    void MakeShownGroups();
    void Run(const std::function<void()>& handler);
    // A widget's signal runs a handler through Run.
    template <class W, class S>
    void On(W* w, S signal, std::function<void()> h)
    {
        connect(w, signal, this, [this, h] { Run(h); });
    }
    void ShowPreview();

    TDlgContext& FCtx;
    TBtnSetLogic FLogic;
    TCtlBinder FBinder;
    QVBoxLayout* FLeft = nullptr;  // the column that holds the kinds' groups
    std::array<QGroupBox*, KindGroupCount> FKindGroups{};
    bool FBuilt = false;  // the window's own widgets are all made
    // The logic's states as the last push gave them, in the order of its controls, while a
    // kind's group is still to be made.
    QList<TCtlState> FPushed;
};
