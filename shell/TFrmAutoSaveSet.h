#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

// The auto-save settings: on or off, and either before every compile or every so many
// minutes (1-200). The spin buttons' Tag holds the minutes shown.
class TFrmAutoSaveSet final : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAutoSaveSet(QWidget* owner = nullptr);

    static constexpr int MinMinutes = 1;
    static constexpr int MaxMinutes = 200;

    // Shows the settings: an interval below 1 selects saving before compiling.
    void Load(bool autoSave, int interval);
    // The settings chosen: the interval is -1 unless saving at an interval is chosen.
    void Store(bool& autoSave, int& interval) const;

    void ChkBox_SaveClick();
    void Rg_SetClick();
    void CSpinBtnUpClick();
    void CSpinBtnDownClick();
    int Minutes() const;

    QCheckBox* ChkBox_Save = nullptr;
    QGroupBox* Rg_Set = nullptr;
    QRadioButton* RgCompile = nullptr;
    QRadioButton* RgInterval = nullptr;
    QLineEdit* EdtTime = nullptr;
    QWidget* CSpinBtn = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
    QLabel* EdtMin = nullptr;     // the unit beside the minutes

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowMinutes(int minutes);
};
