/*
 * Declares the page-change dialog, whose widgets mirror the states of TPgJumpLogic. Edits travel
 * from the widgets to the states, through a logic call, and back to the widgets, while the
 * conditions themselves stay in the logic until Close.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TPgJumpLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The page-change conditions dialog: a thin view over TPgJumpLogic. Only its Close button
// writes the working list back; the close box drops it.
class TPgJump : public QDialog {
    Q_OBJECT
public:
    TPgJump(QWidget* owner, TPgJumpEnv env);

    void FormShow(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void PgChgListClick(int row);
    void AddInBtnClick(QObject* Sender);
    void UpdateBtnClick(QObject* Sender);
    void DelBtnClick(QObject* Sender);
    void DelAllBtnClick(QObject* Sender);
    void CloseBtnClick(QObject* Sender);

    TPgJumpLogic& Logic() { return FLogic; }

    QLineEdit *DevRefTxt = nullptr, *Comp_Txt = nullptr;
    QPushButton *RefBtn = nullptr, *AddInBtn = nullptr, *UpdateBtn = nullptr, *DelBtn = nullptr,
                *DelAllBtn = nullptr, *CloseBtn = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    QComboBox *PgChg_Box = nullptr, *ValLen_Box = nullptr, *ValType_Box = nullptr, *Cmp_Box = nullptr,
              *PgRef_Box = nullptr;
    QGroupBox *DevCondGp = nullptr, *ValCondGp = nullptr;
    QCheckBox* PgRef_Chk = nullptr;
    QListWidget* PgChgList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Overridden because each way of closing a QDialog passes through it, which makes it the one
    // place to end the logic's session.
    void done(int result) override;

private:
    void Push();
    // Wraps a logic call so that it sees the current widget contents and its changes appear
    // afterwards. A handler called without it would work on stale states.
    template <class F>
    void Run(F&& handler)
    {
        FBinder.Pull();
        handler();
        Push();
    }

    TPgJumpLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
    // True while Push writes to the widgets; the list's row handler ignores changes during that
    // time.
    bool FPushing = false;
};
