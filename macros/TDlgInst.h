#pragma once
#include <QDialog>

// The macro instruction dialog: builds one macro line from its parts.
class TDlgInst : public QDialog {
    Q_OBJECT
public:
    explicit TDlgInst(QWidget* owner = nullptr);
};

extern TDlgInst* DlgInst;
