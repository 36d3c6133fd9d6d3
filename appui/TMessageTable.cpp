/*
 * Copies one language's column of the message database into a TMsgList. Load empties the list,
 * opens its own read-only connection, checks the table's columns and then stores the rows in
 * ascending order; whenever it returns false the list is empty and the reason goes to the caller.
 * The only state kept between calls is two counters, one for loads and one for connection names.
 */
#include "appui/TMessageTable.h"

#include "appui/TLangTable.h"
#include "appui/TMsgList.h"
#include "platform/AppFolders.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

QString TMessageTable::DefaultPath()
{
    return AppFolders::UserOrDataFile(QStringLiteral("Msg.db"));
}

namespace {
std::atomic<int> LoadCount{0};
}

int TMessageTable::Loads()
{
    return LoadCount.load();
}

bool TMessageTable::Load(const QString& dbPath, int langIndex, TMsgList& list, QString* error)
{
    // Counted before the file is checked, so a failed load counts too.
    ++LoadCount;
    list.clear();
    auto fail = [&](const QString& why) {
        list.clear();
        if (error)
            *error = why;
        return false;
    };
    // SQLite would create an empty database for a missing file.
    if (!QFileInfo(dbPath).isFile())
        return fail(QStringLiteral("%1 not found").arg(dbPath));

    static QAtomicInt serial;
    // Qt's connection names are process-wide, and adding a name already in use would replace that
    // connection.
    const QString conn = QStringLiteral("KivMsg%1").arg(serial.fetchAndAddRelaxed(1));
    bool ok = false;
    QString why;
    {
        // The enclosing block destroys db and the query before removeDatabase runs; Qt requires
        // that no object still uses the connection by then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            const QString column = TLangTable::MsgColumn(langIndex);
            const QSqlRecord rec = db.record(QStringLiteral("Message"));
            const bool numbered = rec.indexOf(QStringLiteral("MsgNo")) >= 0;
            if (rec.isEmpty() || rec.indexOf(column) < 0) {
                why = QStringLiteral("%1: no table \"Message\" with column \"%2\"").arg(dbPath, column);
            } else {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                const QString sql = numbered
                    ? QStringLiteral("SELECT MsgNo, \"%1\" FROM Message ORDER BY MsgNo").arg(column)
                    : QStringLiteral("SELECT rowid, \"%1\" FROM Message ORDER BY rowid").arg(column);
                if (!q.exec(sql)) {
                    why = q.lastError().text();
                } else {
                    int row = 0;
                    while (q.next()) {
                        // Without MsgNo the position counts from 0, so the first row becomes
                        // message 0 whatever its rowid.
                        const int n = numbered ? q.value(0).toInt() : row;
                        // A wild number must not grow the list without end.
                        if (n >= 0 && n < 100000)
                            list.Set(n, q.value(1).toString());
                        ++row;
                    }
                    // A table without rows also counts as loaded, with an empty list.
                    ok = true;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    if (!ok)
        return fail(why);
    return true;
}
