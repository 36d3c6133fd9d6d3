/*
 * Lets the user choose one of two output formats for a listing that the dialog reads but does not
 * own.
 */
#pragma once
#include "platform/ui/TFileDlg.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TPagePropList;

// The export of the page property listing to a text file or a workbook.
class TSaveAsDlg : public QDialog {
    Q_OBJECT
public:
    enum { TextFile = 0, ExcelFile = 1 };

    TSaveAsDlg(QWidget* owner, const TPagePropList& list);

    void FormShow(QObject* Sender);
    void OKBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    int Format() const;
    void SetFormat(int format);

    QGroupBox* RG_SaveAs = nullptr;
    QRadioButton* FormatItems[2] = {nullptr, nullptr};
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    TFileDlg SaveDlg{TFileDlg::Save, QString(), QString(), QStringLiteral("Listing")};

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Held by reference, so the listing must outlive the dialog; BtnSaveAsClick meets this by
    // building the dialog on the stack from its own member.
    const TPagePropList& FList;
    bool FShown = false;
};
