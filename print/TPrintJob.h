#pragma once
#include <functional>
#include <vector>

class QPagedPaintDevice;

// The copies and the order the print dialog asked for, where the job must make them itself.
struct TSheetOrder {
    int Copies = 1;
    bool Collate = true;   // whole runs one after the other, else each sheet its copies at once
    bool Reverse = false;  // the last sheet first

    // The sheets from .. to as they go to the device.
    std::vector<int> Sheets(int from, int to) const;
};
// A PDF file is written through our own writer, which knows nothing of copies and order: the
// job makes them. A system printer makes them itself.
TSheetOrder JobSheetOrder(const QPagedPaintDevice& device);

// Runs a print job on the chosen printer. A printer's job to a PDF file is painted into memory and
// handed whole to the safe writer, so a file that cannot be written keeps its old bytes;
// a system printer or another device is painted directly. paint answers whether its painter ended well.
// False after the message that names what failed (and, for a file, the cause), also when
// no sheet was painted: a file is then neither written nor reported as printed.
bool RunPrintJob(QPagedPaintDevice& printer, const std::function<bool(QPagedPaintDevice&)>& paint);
