// Builds the message table of the program folder from its text source:
//   KivDataGen msgs <messages.tsv> <Msg.db>   the numbered messages (SQLite)
#include <QFile>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

namespace {

int Fail(const QString& text)
{
    std::fprintf(stderr, "KivDataGen: %s\n", qPrintable(text));
    return 1;
}

QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field[++i];
        out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('t') ? QChar('\t') : n;
    }
    return out;
}

int BuildMessages(const QString& tsvPath, const QString& dbPath)
{
    QFile tsv(tsvPath);
    if (!tsv.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(QStringLiteral("cannot read %1").arg(tsvPath));
    const QString tmpPath = dbPath + QStringLiteral(".tmp");
    QFile::remove(tmpPath);
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(tmpPath);
        if (!db.open())
            return Fail(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE Message (MsgNo INTEGER PRIMARY KEY, MsgCht TEXT, "
                                   "MsgChs TEXT, MsgEnu TEXT, MsgRus TEXT)")))
            return Fail(q.lastError().text());
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Message VALUES (?, ?, ?, ?, ?)"));
        QTextStream in(&tsv);
        in.setEncoding(QStringConverter::Utf8);
        int lineNo = 0;
        bool header = true;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (header) {  // the column names
                header = false;
                continue;
            }
            const QStringList f = line.split(QLatin1Char('\t'));
            bool ok = false;
            const int no = f.value(0).toInt(&ok);
            if (f.size() != 5 || !ok || no < 0)
                return Fail(QStringLiteral("%1:%2: expected a number and four texts").arg(tsvPath).arg(lineNo));
            q.addBindValue(no);
            for (int i = 1; i < 5; ++i)
                q.addBindValue(Unescape(f[i]));
            if (!q.exec())
                return Fail(QStringLiteral("%1:%2: %3").arg(tsvPath).arg(lineNo).arg(q.lastError().text()));
            ++rows;
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
    QFile::remove(dbPath);
    if (!QFile::rename(tmpPath, dbPath))
        return Fail(QStringLiteral("cannot write %1").arg(dbPath));
    std::printf("KivDataGen: %d messages in %s\n", rows, qPrintable(dbPath));
    return 0;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("msgs"))
        return BuildMessages(args[2], args[3]);
    return Fail(QStringLiteral("usage: KivDataGen msgs <tsv> <db>"));
}
