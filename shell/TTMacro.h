#pragma once
#include <QWidget>

class QLineEdit;
class QTableWidget;

// A macro grid window made at start-up and never shown; nothing reads or writes it.
class TTMacro final : public QWidget {
    Q_OBJECT
public:
    explicit TTMacro(QWidget* owner = nullptr);

    QTableWidget* MacroStrGrid;
    QLineEdit* Edit1;
};

extern TTMacro* TMacro;
