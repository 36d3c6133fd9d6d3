/*
 * Loads case tables for the tests, the bundled rows first and the corpus rows of the same name
 * after them.
 */
#include "QkTables.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {
void ReadInto(const QString& path, std::vector<QStringList>& rows)
{
    QFile f(path);
    // A file that cannot be opened adds no rows and raises no error.
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(u'\r');
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // The untrimmed line is split, so empty cells keep their column.
        rows.push_back(line.split(u'\t'));
    }
}
}

std::vector<QStringList> QkTable(const QString& name)
{
    std::vector<QStringList> rows;
    ReadInto(TestEnv::DataDir() + QStringLiteral("/quickkey/") + name, rows);
    if (!TestEnv::CorpusDir().isEmpty())
        ReadInto(QDir(TestEnv::CorpusDir()).filePath(name), rows);
    return rows;
}
