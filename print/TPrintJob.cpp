#include "print/TPrintJob.h"

#include "appui/ShowMsg.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "print/TPrinterChoice.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace {
constexpr int MsgPrinterNotStarted = 820;
constexpr int MsgNotWritten = 632;
constexpr int MsgNothingToPrint = 821;

// A job to a file of the printer goes through the PDF writer here, not the printer.
bool ToPdfFile(const QPrinter* printer)
{
    return printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
}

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

std::vector<int> TSheetOrder::Sheets(int from, int to) const
{
    std::vector<int> run;
    for (int s = from; s >= 1 && s <= to; ++s)
        run.push_back(s);
    if (Reverse)
        std::reverse(run.begin(), run.end());
    const int copies = std::clamp(Copies, 1, 999);
    std::vector<int> out;
    out.reserve(run.size() * size_t(copies));
    if (Collate) {
        for (int c = 0; c < copies; ++c)
            out.insert(out.end(), run.begin(), run.end());
    } else {
        for (int s : run)
            out.insert(out.end(), size_t(copies), s);
    }
    return out;
}

TSheetOrder JobSheetOrder(const QPagedPaintDevice& device)
{
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (!ToPdfFile(printer))
        return {};
    return {printer->copyCount(), printer->collateCopies(), printer->pageOrder() == QPrinter::LastPageFirst};
}

bool RunPrintJob(QPagedPaintDevice& device, const std::function<bool(QPagedPaintDevice&)>& paint)
{
    auto* printer = dynamic_cast<QPrinter*>(&device);
    const QString file = printer ? printer->outputFileName() : QString();
    if (!ToPdfFile(printer)) {
        if (paint(device))
            return true;
        ShowMsg(MsgPrinterNotStarted);
        return false;
    }
    // A device, a pipe or a folder where the file would go is never replaced by the PDF;
    // told before the sheets are painted, which takes long for a large project.
    if (const int e = TSafeFile::WriteCheck(file)) {
        UiSeams::MessageBox(WithWriteCause(MsgText(MsgNotWritten).arg(ShownPath(file)), e));
        return false;
    }
    QByteArray bytes;
    if (!PaintPdf(*printer, paint, bytes)) {
        ShowMsg(MsgPrinterNotStarted);
        return false;
    }
    // No sheet painted: no file, and the old one stays.
    if (bytes.isEmpty()) {
        ShowMsg(MsgNothingToPrint);
        return false;
    }
    if (TSafeFile::Write(file, bytes)) {
        // Offered next time: a place a file was written.
        RememberPrintFile(file);
        return true;
    }
    UiSeams::MessageBox(WithWriteCause(MsgText(MsgNotWritten).arg(ShownPath(file)),
                                       TSafeFile::LastError()));
    return false;
}
