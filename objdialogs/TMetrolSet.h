/*
 * Declares the window for choosing a unit of measure, with its two lists and its buttons. The
 * context and object go straight to FLogic, so the window keeps no reference of its own to either.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TMetrolSetLogic.h"

class QComboBox;
class QLabel;
class QPushButton;
class TDlgContext;
class TMetrol;

// The units-of-measure dialog: a thin view over TMetrolSetLogic; the unit list shows the
// object's own pictures.
class TMetrolSet : public TFormShowDlg {
    Q_OBJECT
public:
    TMetrolSet(QWidget* owner, TDlgContext& ctx, TMetrol& obj);

    void FormShow(QObject* Sender) override;
    void MetrolType_BoxChange(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    TMetrolSetLogic& Logic() { return FLogic; }

    QLabel* MetrolType_Lab = nullptr;
    QComboBox* MetrolType_Box = nullptr;
    QLabel* MetrolName_Lab = nullptr;
    QComboBox* MetrolName_Box = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void Push();
    // Declared before FBinder so that the states outlive the binder that points to them.
    TMetrolSetLogic FLogic;
    TCtlBinder FBinder;
};
