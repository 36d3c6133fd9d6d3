#pragma once
#include <functional>

class QPagedPaintDevice;

// Runs a print job on the chosen printer. A printer's job to a PDF file is painted into memory and
// handed whole to the safe writer, so a file that cannot be written keeps its old bytes;
// a system printer or another device is painted directly. paint answers whether its painter ended well.
// False after the message that names what failed (and, for a file, the cause).
bool RunPrintJob(QPagedPaintDevice& printer, const std::function<bool(QPagedPaintDevice&)>& paint);
