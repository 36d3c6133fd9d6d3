#include "print/TPrintJob.h"

#include "appui/ShowMsg.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QPrinter>

namespace {
constexpr int MsgPrinterNotStarted = 820;
constexpr int MsgNotWritten = 632;

// The PDF writer of the printer's file, with the printer's paper, resolution and names.
bool PaintPdf(const QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint, QByteArray& out)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPdfVersion(printer.pdfVersion());
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setTitle(printer.docName());
    pdf.setCreator(printer.creator());
    return paint(pdf);
}
}

bool RunPrintJob(QPagedPaintDevice& device, const std::function<bool(QPagedPaintDevice&)>& paint)
{
    auto* printer = dynamic_cast<QPrinter*>(&device);
    const QString file = printer ? printer->outputFileName() : QString();
    if (!printer || printer->outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        if (paint(device))
            return true;
        ShowMsg(MsgPrinterNotStarted);
        return false;
    }
    QByteArray bytes;
    if (!PaintPdf(*printer, paint, bytes)) {
        ShowMsg(MsgPrinterNotStarted);
        return false;
    }
    // No sheet to print: no file, as a printer would print nothing.
    if (bytes.isEmpty() || TSafeFile::Write(file, bytes))
        return true;
    UiSeams::MessageBox(WithWriteCause(MsgText(MsgNotWritten).arg(QDir::toNativeSeparators(file)),
                                       TSafeFile::LastError()));
    return false;
}
