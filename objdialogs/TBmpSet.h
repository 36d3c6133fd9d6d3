#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TBmpSetLogic.h"
#include "platform/ui/TFileDlg.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDlgContext;
class TKivObj;

// The picture and lamp dialog: a thin view over TBmpSetLogic.
class TBmpSet : public QDialog {
    Q_OBJECT
public:
    // obj must be an animated picture or a lamp.
    TBmpSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj);

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void BmpRdBtnClick(QObject* Sender);
    void FontTypeBtnClick(QObject* Sender);
    void Comp_TxtClick(QObject* Sender);

    TBmpSetLogic& Logic() { return FLogic; }

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    QLabel *ValType_Lab = nullptr, *ValLen_Lab = nullptr, *RgNum_Lab = nullptr, *State_Lab = nullptr;
    QComboBox *ValType_Box = nullptr, *ValLen_Box = nullptr, *State_Box = nullptr;
    QLineEdit* RgNum_Txt = nullptr;
    QWidget* RgNum_UD = nullptr;
    QToolButton *RgNum_Up = nullptr, *RgNum_Dn = nullptr;
    QLabel* Comp_Lab = nullptr;
    QLineEdit* Comp_Txt = nullptr;
    QGroupBox* Rg_ValSetWay = nullptr;
    QGroupBox* gbPic = nullptr;
    QLabel *LabPic = nullptr, *PanelPic = nullptr;
    QPushButton *BmpRdBtn = nullptr, *BtnBmpClear = nullptr;
    QLabel* Txt_Lab = nullptr;
    QLineEdit* BmpTxt = nullptr;
    QPushButton* FontTypeBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TFileDlg BmpDlg{TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const std::function<TDlgMsg()>& handler);
    void Push();
    TDlgContext& FCtx;
    TBmpSetLogic FLogic;
    TCtlBinder FBinder;
};
