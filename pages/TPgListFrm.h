#pragma once
#include <QDialog>

// The page manager: lists the project's pages and opens them. One instance lives from start-up on.
class TPgListFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPgListFrm(QWidget* owner = nullptr);
};

extern TPgListFrm* PgListFrm;
