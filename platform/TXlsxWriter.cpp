#include "platform/TXlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <xlsxwriter.h>

namespace {
TXlsxWriter::TFailHook& XlsxFailHook()
{
    static TXlsxWriter::TFailHook hook;
    return hook;
}

bool XlsxRefuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}
}

void TXlsxWriter::SetFailHook(TFailHook hook) { XlsxFailHook() = std::move(hook); }

bool TXlsxWriter::WriteStrings(const QString& path, const std::vector<std::vector<QString>>& cells, QString* error)
{
    const QFileInfo target(path);
    // A name of our own in the target's folder, so the rename cannot cross file systems.
    QString temp;
    {
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                               + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return XlsxRefuse(error, reserve.errorString());
        temp = reserve.fileName();
    }
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray tmpDir = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options{LXW_FALSE, const_cast<char*>(tmpDir.constData()), LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book) {
        QFile::remove(temp);
        return XlsxRefuse(error, QStringLiteral("the workbook could not be made"));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (size_t r = 0; r < cells.size() && failed == LXW_NO_ERROR; ++r)
        for (size_t c = 0; c < cells[r].size() && failed == LXW_NO_ERROR; ++c)
            if (!cells[r][c].isEmpty())
                failed = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cells[r][c].toUtf8().constData(),
                                                nullptr);
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed == LXW_NO_ERROR && XlsxFailHook() && !XlsxFailHook()(path))
        failed = LXW_ERROR_CREATING_TMPFILE;
    if (failed != LXW_NO_ERROR) {
        QFile::remove(temp);
        return XlsxRefuse(error, QString::fromUtf8(lxw_strerror(failed)));
    }
    // An ordinary file for the user, not the private one the reservation made.
    QFile::setPermissions(temp, target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                      | QFile::ReadOther);
    // rename() replaces an existing target in one step.
    if (std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        return XlsxRefuse(error, QStringLiteral("the workbook could not replace the file"));
    }
    return true;
}
