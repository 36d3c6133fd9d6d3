/*
 * Declares the window that ties Qt widgets to a TSysSetLogic through a TCtlBinder, with the record
 * handling left to the logic.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TSysSetLogic.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The system responses dialog: a thin view over TSysSetLogic. OK and Cancel setting write
// the record; Close and the close box write nothing.
class TSysSet : public QDialog {
    Q_OBJECT
public:
    TSysSet(QWidget* owner, TSysSetEnv env);

    void FormShow(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);

    TSysSetLogic& Logic() { return FLogic; }

    // Null until the constructor builds them; their Qt parents own them, so they are not deleted
    // here.
    QLineEdit *DevRefTxt = nullptr, *Comp_Txt = nullptr, *EdtVal = nullptr;
    QPushButton *RefBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr, *CloseBtn = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr, *On_Rdo = nullptr, *Off_Rdo = nullptr;
    QComboBox *CB_TimeSet = nullptr, *Comp_Box = nullptr, *ValType_Box = nullptr, *ValLen_Box = nullptr;
    QGroupBox *GB_Condition = nullptr, *GB_TimeSet = nullptr, *GB_CondVal = nullptr, *GB_SetValue = nullptr,
              *GB_ValueSet = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Takes a callable, so one wrapper serves all the logic handlers, whatever their names.
    template <class F>
    void Run(F&& handler)
    {
        FBinder.Run(std::forward<F>(handler));
    }

    // Declared before FBinder and so destroyed after it, since the binder is given pointers to
    // control states inside FLogic.
    TSysSetLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
