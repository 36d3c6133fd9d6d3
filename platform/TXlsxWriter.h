#pragma once
#include <QString>
#include <functional>
#include <vector>

// A workbook of one sheet in place of spreadsheet automation: every cell holds its text
// as a string, row 0 column 0 of the table being cell A1; empty texts leave the cell
// empty. The workbook is written beside the target and renamed over it only when it is
// complete, so a failed export leaves an existing file as it was.
class TXlsxWriter final {
public:
    TXlsxWriter() = delete;

    // False (with the reason in error) when the file could not be written.
    static bool WriteStrings(const QString& path, const std::vector<std::vector<QString>>& cells,
                             QString* error = nullptr);

    // Tests make the write fail once the workbook is complete, before the rename.
    using TFailHook = std::function<bool(const QString& path)>;
    static void SetFailHook(TFailHook hook);
};
