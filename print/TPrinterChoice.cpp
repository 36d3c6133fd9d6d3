#include "print/TPrinterChoice.h"

#include "appui/ShowMsg.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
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

}

void RememberPrintFile(const QString& file)
{
    if (file.isEmpty())
        return;
    IniFile ini(PrintIniPath());
    if (ini.ReadString(PrintSection, PrintFileKey, QString()) == file)
        return;
    ini.WriteString(PrintSection, PrintFileKey, file);
    ini.UpdateFile();
}

QString PrintFileRefusal(const QString& file)
{
    const int e = TSafeFile::WriteCheck(file);
    return e ? WithWriteCause(MsgText(632).arg(ShownPath(file)), e) : QString();
}

void MakeFilePartSafe(QPrintDialog& dlg)
{
    // The completer's file model asks its provider for the kind of each path typed.
    for (QFileSystemModel* model : dlg.findChildren<QFileSystemModel*>())
        model->setIconProvider(UiSeams::NameIcons());
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* browse = dlg.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    if (!name || !browse)
        return;
    // The toolkit's own check of the file at OK opens it for writing (a pipe holds it there
    // for good) and names any cause in English: the write door's check goes first, and the
    // toolkit's follows only for a file that passed it.
    for (QDialogButtonBox* buttons : dlg.findChildren<QDialogButtonBox*>()) {
        // The dialog's own buttons, not those of a dialog it holds (the printer's properties).
        if (buttons->window() != &dlg)
            continue;
        QObject::disconnect(buttons, SIGNAL(accepted()), &dlg, nullptr);
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dlg, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&dlg, name] {
            if (name->isEnabled()) {
                const QString why = PrintFileRefusal(QDir::fromNativeSeparators(name->text()));
                if (!why.isEmpty()) {
                    UiSeams::MessageBox(why);
                    return;
                }
            }
            // The toolkit's own check and accept; a toolkit without it is accepted as is.
            if (!QMetaObject::invokeMethod(&dlg, "_q_checkFields"))
                dlg.accept();
        });
    }
    // The toolkit's "..." runs a file dialog of its own kind; ours runs the editor's chooser.
    // Connected by signature or by function, whichever the toolkit's version does.
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::disconnect(browse, SIGNAL(clicked()), nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dlg, [&dlg, name] {
        const QString file = UiSeams::GetSaveFileName(
            &dlg, QCoreApplication::translate("QPrintDialog", "Print To File ..."), name->text(),
            QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        if (file.isEmpty())
            return;
        name->setText(QDir::toNativeSeparators(file));
        // The last printer of the list is the PDF file, as the toolkit's chooser leaves it.
        if (auto* printers = dlg.findChild<QComboBox*>(QStringLiteral("printers")); printers && printers->count() > 0)
            printers->setCurrentIndex(printers->count() - 1);
    });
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
    MakeFilePartSafe(dlg);
    if (UiSeams::ExecDialog(dlg) != QDialog::Accepted)
        return false;
    // The file is kept for the next print only once the PDF was written there (RunPrintJob).
    // A range left empty (all pages) prints every sheet.
    from = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.fromPage() > 0 ? dlg.fromPage() : 1;
    to = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.toPage() > 0 ? dlg.toPage() : sheets;
    from = std::clamp(from, std::min(1, sheets), sheets);
    to = std::clamp(to, from, sheets);
    return true;
}
