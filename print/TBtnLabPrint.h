#pragma once
#include <QDialog>

// Prints the button labels laid out in the button label window.
class TBtnLabPrint : public QDialog {
    Q_OBJECT
public:
    explicit TBtnLabPrint(QWidget* owner = nullptr);
};

extern TBtnLabPrint* BtnLabPrint;
