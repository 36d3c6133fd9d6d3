/*
 * Turns rows of strings into an xlsx workbook and stores it at the given path. A failure while
 * building or reading back the workbook returns before TSafeFile::Write is called, so the target
 * is still untouched then. Those failures share one helper, which sets both TSafeFile's last error
 * and the caller's text. A hook shared by all calls can turn a finished workbook into a failure.
 */
#include "platform/TXlsxWriter.h"

#include "platform/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#include <xlsxwriter.h>

namespace {
TXlsxWriter::TFailHook& XlsxFailHook()
{
    static TXlsxWriter::TFailHook hook;
    return hook;
}

// The library names no system cause: the errno its last failing call left stands for it.
bool XlsxRefuse(QString* error, const QString& why, int cause)
{
    TSafeFile::SetLastError(cause > 0 ? cause : EIO);
    if (error)
        *error = why;
    return false;
}
}

void TXlsxWriter::SetFailHook(TFailHook hook) { XlsxFailHook() = std::move(hook); }

bool TXlsxWriter::WriteStrings(const QString& path, const std::vector<std::vector<QString>>& cells, QString* error)
{
    // The workbook is made in a scratch file, then goes to its place through the safe
    // writer like every other file.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/KivXlsx.XXXXXX"));
    if (!scratch.open())
        return XlsxRefuse(error, scratch.errorString(), errno);
    const QByteArray tempName = QFile::encodeName(scratch.fileName());
    // Cleared so that an errno left by earlier work is not reported as the cause; if it stays 0,
    // XlsxRefuse puts EIO in its place.
    errno = 0;
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{LXW_FALSE, const_cast<char*>(tmpDir.constData()), LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book)
        return XlsxRefuse(error, QStringLiteral("the workbook could not be made"), errno);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Empty strings are skipped but keep their column: {"a", "", "b"} fills columns 0 and 2. The
    // first error ends both loops.
    for (size_t r = 0; r < cells.size() && failed == LXW_NO_ERROR; ++r)
        for (size_t c = 0; c < cells[r].size() && failed == LXW_NO_ERROR; ++c)
            if (!cells[r][c].isEmpty())
                failed = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[r][c].toUtf8().constData(),
                                                nullptr);
    // Closed even after a failed cell, since closing also frees the book; the earlier error is the
    // one kept.
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed == LXW_NO_ERROR && XlsxFailHook() && !XlsxFailHook()(path))
        failed = LXW_ERROR_CREATING_TMPFILE;
    if (failed != LXW_NO_ERROR)
        return XlsxRefuse(error, QString::fromUtf8(lxw_strerror(failed)), errno);
    QFile made(scratch.fileName());
    if (!made.open(QIODevice::ReadOnly))
        return XlsxRefuse(error, made.errorString(), errno);
    const QByteArray bytes = made.readAll();
    if (made.error() != QFileDevice::NoError || bytes.isEmpty())
        return XlsxRefuse(error, made.errorString(), EIO);
    return TSafeFile::Write(path, bytes, error);
}
