#include "print/TPrinterChoice.h"

#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/ui/UiSeams.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {
// The last PDF chosen in the print dialog, kept beside the last folders of the file dialogs.
const QString PrintSection = QStringLiteral("Print");
const QString PrintFileKey = QStringLiteral("OutputFile");

QString PrintIniPath()
{
    return AppFolders::UserFile(QStringLiteral("Folders.ini"));
}

void RememberOutputFile(const QString& file)
{
    IniFile ini(PrintIniPath());
    if (ini.ReadString(PrintSection, PrintFileKey, QString()) == file)
        return;
    ini.WriteString(PrintSection, PrintFileKey, file);
    ini.UpdateFile();
}
}

bool ChoosePrinter(QWidget* owner, QPrinter& printer, int sheets, int& from, int& to)
{
    // A printer that names no file yet offers the file chosen last time, not print.pdf at home.
    if (printer.outputFileName().isEmpty()) {
        const QString last = IniFile(PrintIniPath()).ReadString(PrintSection, PrintFileKey, QString());
        if (!last.isEmpty() && QFileInfo(last).absoluteDir().exists())
            printer.setOutputFileName(last);
    }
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
    // A system printer chosen this time keeps the last file for the next print to a file.
    if (!printer.outputFileName().isEmpty())
        RememberOutputFile(printer.outputFileName());
    // A range left empty (all pages) prints every sheet.
    from = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.fromPage() > 0 ? dlg.fromPage() : 1;
    to = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.toPage() > 0 ? dlg.toPage() : sheets;
    from = std::clamp(from, std::min(1, sheets), sheets);
    to = std::clamp(to, from, sheets);
    return true;
}
