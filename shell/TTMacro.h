#pragma once
#include <QWidget>

class QLineEdit;
class QTableWidget;

// A macro grid form that the editor creates at start and never shows; kept so the start
// order of the forms stays as designed.
class TTMacro final : public QWidget {
    Q_OBJECT
public:
    explicit TTMacro(QWidget* parent = nullptr);
    QTableWidget* MacroStrGrid;
    QLineEdit* Edit1;
};

extern TTMacro* TMacro;
