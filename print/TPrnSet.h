#pragma once
#include "print/TPrintEnv.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class TPrnViewLogic;

// The print settings dialog: what of the project is printed (mode, check boxes, logical
// pages a sheet) and whether it is previewed first or printed at once. Every preview or
// print builds its own sheets from the current settings.
class TPrnSet final : public QDialog {
    Q_OBJECT
public:
    TPrnSet(QWidget* owner, TPrintEnv env, int pgScope);
    ~TPrnSet() override;

    int PgScope = 3;  // 3 normal pages, 1 the start-up page

    QGroupBox* RdoGp = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* FileNameChk = nullptr;
    QCheckBox* DispChk = nullptr;
    QCheckBox* TitleChk = nullptr;
    QCheckBox* PgChxChk = nullptr;
    QCheckBox* ObjInfChk = nullptr;
    QGroupBox* RdoGpSize = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* SetupBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // The chosen settings; the logical pages a sheet (Bypass and 1 up both give 1).
    TPrnSettings Settings() const;
    int PrnMode() const;
    int PagesPerSheet() const;
    void SetPrnMode(int mode);
    void SetPagesPerSheet(int index);  // the item of RdoGpSize
    const TPrintEnv& Env() const { return FEnv; }

    // The printer every print of the dialog goes to, at 300 dpi over the whole paper.
    QPrinter& Printer() { return *FPrinter; }
    // Asks for the printer, the sheet range and the copies; false when cancelled. from and
    // to come back within 1 .. sheets.
    bool RunPrnDlg(int sheets, int& from, int& to);
    // The print of a counted view on the printer: "nothing to print" when it has no sheet,
    // else the print dialog, then the sheets with enable(false) around the job. True only
    // when the sheets were printed.
    bool PrintView(TPrnViewLogic& view, const std::function<void(bool)>& enable);
    static constexpr int MsgNothingToPrint = 821;

    void FormShow();
    void CancelBtnClick();
    void SetupBtnClick();
    void PreviewBtnClick();
    void PrintBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableControls(bool on);

    TPrintEnv FEnv;
    std::unique_ptr<QPrinter> FPrinter;
};

// The print settings dialog while it is open.
extern TPrnSet* PrnSet;
