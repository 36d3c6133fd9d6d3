/*
 * Declares the Qt side of the clock dialog, which owns its logic object and the binder that links
 * the logic's states to the widgets. The handlers ignore their Sender argument.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TRtcSetLogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TRtc;

// The clock dialog: a thin view over TRtcSetLogic.
class TRtcSet : public TFormShowDlg {
    Q_OBJECT
public:
    // Both ctx and obj are kept by reference in the logic and must outlive the dialog.
    TRtcSet(QWidget* owner, TDlgContext& ctx, TRtc& obj);

    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void BtnRefClick(QObject* Sender);
    void TimeRefGpClick(QObject* Sender);
    void ChkBox_WritClick(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);

    TRtcSetLogic& Logic() { return FLogic; }

    // The widgets belong to their Qt parents, so these pointers are never deleted here.
    QGroupBox* DevRefGp = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* BtnRef = nullptr;
    QLabel* Dev_Lab = nullptr;
    QCheckBox* ChkBox_Writ = nullptr;
    QGroupBox* TimeRefGp = nullptr;
    QGroupBox* TimeTypeGp = nullptr;
    QLabel* Frame_Lab = nullptr;
    QComboBox* Frame_Box = nullptr;
    QLabel* HPos_Lab = nullptr;
    QComboBox* HPos_Box = nullptr;
    QLabel* Font_Lab = nullptr;
    QComboBox* Font_Box = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void Push();
    TDlgContext& FCtx;
    TRtcSetLogic FLogic;
    // Declared after FLogic, so it is destroyed before the states it was bound to.
    TCtlBinder FBinder;
};
