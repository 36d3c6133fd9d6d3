/*
 * Declares a dialog that owns its logic and its binder but only refers to the text object being
 * edited. FormShow fills the widgets and OkBtnClick sends them back.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TTxtEditLogic.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDlgContext;
class TStTxt;

// The static text dialog: a thin view over TTxtEditLogic.
class TTxtEdit : public TFormShowDlg {
    Q_OBJECT
public:
    TTxtEdit(QWidget* owner, TDlgContext& ctx, TStTxt& obj);

    void FormShow(QObject* Sender) override;
    void FontTypeBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    // The reference is valid only while the dialog lives.
    TTxtEditLogic& Logic() { return FLogic; }

    // The widgets are children of the dialog, so Qt deletes them with it.
    QPlainTextEdit* ntMemo = nullptr;
    QLabel* Frame_Lab = nullptr;
    QComboBox* Frame_Box = nullptr;
    QLabel* TxtDir_Lab = nullptr;
    QComboBox* TxtDir_Box = nullptr;
    QLabel* TxtHPos_Lab = nullptr;
    QComboBox* TxtHPos_Box = nullptr;
    QLabel* TxtVPos_Lab = nullptr;
    QComboBox* TxtVPos_Box = nullptr;
    QPushButton* FontTypeBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void PushMemo();
    // Declared before the binder, which is bound to this object's controls and is therefore
    // destroyed first.
    TTxtEditLogic FLogic;
    TCtlBinder FBinder;
};
