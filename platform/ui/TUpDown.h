#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// A pair of arrow buttons that steps a number within a range and shows it in an
// associated edit. Setting the position writes the edit's text; clicks do not wrap.
class TUpDown final : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit) { FAssociate = edit; }
    void SetRange(int min, int max);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    // Clamped to the range; the associated edit shows the new position.
    void SetPosition(int position);

    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;

signals:
    // After a click moved the position (up: true).
    void Clicked(bool up);

private:
    void Step(bool up);

    QLineEdit* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};
