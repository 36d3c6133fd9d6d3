/*
 * Declares the scale dialog's widgets and handlers around an owned logic object and its binder.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TScaleSetLogic.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TScale;

// The scale dialog: a thin view over TScaleSetLogic.
class TScaleSet : public TFormShowDlg {
    Q_OBJECT
public:
    // The logic keeps references to ctx and obj, so both must outlive the dialog.
    TScaleSet(QWidget* owner, TDlgContext& ctx, TScale& obj);

    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    TScaleSetLogic& Logic() { return FLogic; }

    // Null until the constructor creates the widgets, whose Qt parent then owns them.
    QLabel *Dir_Lab = nullptr, *Side_Lab = nullptr, *Main_Lab = nullptr, *Sub_Lab = nullptr;
    QLabel *ValLen_Lab = nullptr, *Max_Lab = nullptr, *Min_Lab = nullptr, *Font_Lab = nullptr;
    QComboBox *Dir_Box = nullptr, *Side_Box = nullptr, *ValLen_Box = nullptr, *Font_Box = nullptr;
    QLineEdit *Main_Txt = nullptr, *Sub_Txt = nullptr, *Max_Txt = nullptr, *Min_Txt = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    TScaleSetLogic FLogic;
    // Follows FLogic so that it is destroyed first, while the bound states still exist.
    TCtlBinder FBinder;
};
