/*
 * Adds the show-mode, direction and interval widgets to the shared state dialog and owns the logic
 * that serves both sets of controls.
 */
#pragma once
#include "objdialogs/TMsgSetLogic.h"
#include "objdialogs/TStateDlgView.h"

class TMsgTxt;

// The message dialog: a thin view over TMsgSetLogic.
class TMsgSet : public TStateDlgView {
    Q_OBJECT
public:
    TMsgSet(QWidget* owner, TDlgContext& ctx, TMsgTxt& obj);

    TMsgSetLogic& Logic() { return FLogic; }

    QRadioButton *Static_Rdo = nullptr, *Shine_Rdo = nullptr, *RunLight_Rdo = nullptr;
    QLabel *Dir_Lab = nullptr, *Int_Lab = nullptr;
    QComboBox *Dir_Box = nullptr, *Int_Box = nullptr;

private:
    TMsgSetLogic FLogic;
};
