#pragma once
#include <QDialog>

// The button label window: lays out the labels of the panel's function keys.
class TBtnLab : public QDialog {
    Q_OBJECT
public:
    explicit TBtnLab(QWidget* owner = nullptr);
};

extern TBtnLab* BtnLab;
