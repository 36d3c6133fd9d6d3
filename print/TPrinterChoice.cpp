#include "print/TPrinterChoice.h"

#include "platform/ui/UiSeams.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

bool ChoosePrinter(QWidget* owner, QPrinter& printer, int sheets, int& from, int& to)
{
    QPrintDialog dlg(&printer, owner);
    dlg.setObjectName(QStringLiteral("PrnDlg"));
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                   | QAbstractPrintDialog::PrintCollateCopies);
    const int last = std::max(sheets, 1);
    dlg.setMinMax(1, last);
    dlg.setFromTo(1, last);
    dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    printer.setCollateCopies(true);
    if (UiSeams::ExecDialog(dlg) != QDialog::Accepted)
        return false;
    // A range left empty (all pages) prints every sheet.
    from = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.fromPage() > 0 ? dlg.fromPage() : 1;
    to = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.toPage() > 0 ? dlg.toPage() : sheets;
    from = std::clamp(from, std::min(1, sheets), sheets);
    to = std::clamp(to, from, sheets);
    return true;
}
