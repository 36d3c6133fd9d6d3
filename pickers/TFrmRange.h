/*
 * Declares a modal-style form whose fields are filled on showing and checked on its button, with
 * the state kept outside the dialog.
 */
#pragma once
#include "appui/TCtlBinder.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmRangeLogic;

// The range dialog: a thin view over TFrmRangeLogic.
class TFrmRange final : public QDialog {
    Q_OBJECT
public:
    TFrmRange(QWidget* owner, TFrmRangeLogic& logic);

    void FormShow(QObject* Sender);
    void Button1Click(QObject* Sender);

    // Created in the constructor as children of the dialog, which deletes them.
    QLabel* Label1 = nullptr;
    QLineEdit* EditUp = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditDown = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* State_BoxFrom = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* State_BoxTo = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Held by reference, so the caller's logic must outlive the dialog.
    TFrmRangeLogic& FLogic;
    TCtlBinder FBinder;
};
