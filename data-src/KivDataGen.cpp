// Builds data files of the program folder from their text sources:
//   KivDataGen msgs <messages.tsv> <Msg.db>   the numbered messages (SQLite)
//   KivDataGen props <objprops.tsv> <messages.tsv> <dir>
//       the Object Inspector's row tables, one file per language: objins.db, objchs.db,
//       objenu.db, objrus.db (SQLite)
#include <QDir>
#include <QFile>
#include <QHash>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

namespace {

// Prints the reason to stderr and returns 1, so a caller can leave with "return Fail(...)"; main
// hands that value on as the exit status.
int Fail(const QString& text)
{
    std::fprintf(stderr, "KivDataGen: %s\n", qPrintable(text));
    return 1;
}

// Undoes the backslash escapes that let a text hold line breaks and tabs, which otherwise end rows
// and fields: \n becomes a line feed, \t a tab, and another character after a backslash stands for
// itself.
QString Unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        // Stepping over the escaped character here keeps it from being read again: two backslashes
        // and an n give one backslash and an n, not a line feed.
        const QChar n = field[++i];
        out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('t') ? QChar('\t') : n;
    }
    return out;
}

// Fills a temporary file beside dbPath and swaps it in at the end, so a bad line or a failed
// insert returns before the existing database is touched.
int BuildMessages(const QString& tsvPath, const QString& dbPath)
{
    QFile tsv(tsvPath);
    if (!tsv.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(QStringLiteral("cannot read %1").arg(tsvPath));
    const QString tmpPath = dbPath + QStringLiteral(".tmp");
    // A file left by a failed run would already hold the table, and CREATE TABLE would fail.
    QFile::remove(tmpPath);
    int rows = 0;
    {
        // The inner block ends the lives of db and q before removeDatabase, which needs the
        // connection to be no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(tmpPath);
        if (!db.open())
            return Fail(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE Message (MsgNo INTEGER PRIMARY KEY, MsgCht TEXT, "
                                   "MsgChs TEXT, MsgEnu TEXT, MsgRus TEXT)")))
            return Fail(q.lastError().text());
        // One transaction for all the rows; otherwise SQLite would commit each insert by itself,
        // which is far slower.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO Message VALUES (?, ?, ?, ?, ?)"));
        QTextStream in(&tsv);
        in.setEncoding(QStringConverter::Utf8);
        int lineNo = 0;
        bool header = true;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Skipped lines count too, so the number in an error is the line's place in the file.
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (header) {  // the column names
                header = false;
                continue;
            }
            // Splitting comes before unescaping, so an escaped tab stays inside its text. Empty
            // fields are kept: a missing translation still leaves five fields.
            const QStringList f = line.split(QLatin1Char('\t'));
            bool ok = false;
            const int no = f.value(0).toInt(&ok);
            if (f.size() != 5 || !ok || no < 0)
                return Fail(QStringLiteral("%1:%2: expected a number and four texts").arg(tsvPath).arg(lineNo));
            q.addBindValue(no);
            for (int i = 1; i < 5; ++i)
                q.addBindValue(Unescape(f[i]));
            // A repeated number passes the checks above and fails here, since MsgNo is the primary
            // key.
            if (!q.exec())
                return Fail(QStringLiteral("%1:%2: %3").arg(tsvPath).arg(lineNo).arg(q.lastError().text()));
            ++rows;
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
    // QFile::rename does not overwrite, so the old database has to go first.
    QFile::remove(dbPath);
    if (!QFile::rename(tmpPath, dbPath))
        return Fail(QStringLiteral("cannot write %1").arg(dbPath));
    std::printf("KivDataGen: %d messages in %s\n", rows, qPrintable(dbPath));
    return 0;
}

// The four languages' texts of each message: the labels of the row tables may name one.
bool ReadMessages(const QString& tsvPath, QHash<int, QStringList>* out)
{
    QFile tsv(tsvPath);
    if (!tsv.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&tsv);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        // Blank lines, # lines and a header of column names drop out because their first field is
        // not a number. Other malformed lines are passed over without an error, unlike in
        // BuildMessages.
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        bool ok = false;
        const int no = f.value(0).toInt(&ok);
        // The list keeps the column order, so its indexes 0 to 3 match lang in BuildPropTables. A
        // number that comes twice keeps its later texts.
        if (ok && f.size() == 5)
            out->insert(no, {Unescape(f[1]), Unescape(f[2]), Unescape(f[3]), Unescape(f[4])});
    }
    return true;
}

// One parsed source line. What the languages share is held once; Names is indexed by lang.
struct TPropRow {
    QString Table;
    int Kind = 0, Level = 0, Visible = 1, Parent = 0;
    QString Value;
    QStringList Names;  // one per language
};

// Parses the whole source into memory, then writes the same rows four times, changing only the
// names. A malformed row or an unknown message thus stops the run before a database is touched;
// the files are then replaced one by one.
int BuildPropTables(const QString& tsvPath, const QString& msgPath, const QString& dir)
{
    QHash<int, QStringList> msgs;
    if (!ReadMessages(msgPath, &msgs))
        return Fail(QStringLiteral("cannot read %1").arg(msgPath));
    QFile tsv(tsvPath);
    if (!tsv.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(QStringLiteral("cannot read %1").arg(tsvPath));
    QTextStream in(&tsv);
    in.setEncoding(QStringConverter::Utf8);
    // Rows of table "*" begin every table; a line with a table name alone declares a table
    // that has no rows of its own.
    QList<TPropRow> head, rows;
    // Each name once, in order of first appearance, which is also the order the tables are created
    // in.
    QStringList tables;
    int lineNo = 0;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString table = f[0];
        if (table != QLatin1String("*") && !tables.contains(table))
            tables << table;
        if (f.size() == 1)
            continue;
        auto bad = [&] { return Fail(QStringLiteral("%1:%2: expected a table, four numbers, a value and four names")
                                         .arg(tsvPath).arg(lineNo)); };
        // The table, four numbers, the value and four names: 1 + 4 + 1 + 4 = 10.
        if (f.size() != 10)
            return bad();
        TPropRow r;
        r.Table = table;
        bool ok[4];
        r.Kind = f[1].toInt(&ok[0]);
        r.Level = f[2].toInt(&ok[1]);
        r.Visible = f[3].toInt(&ok[2]);
        r.Parent = f[4].toInt(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || r.Kind < 0 || r.Kind > 11)
            return bad();
        r.Value = Unescape(f[5]);
        for (int lang = 0; lang < 4; ++lang) {
            QString name = Unescape(f[6 + lang]);
            // With @12 in the third name column, lang is 2 and the name becomes the third text of
            // message 12. Each column is looked up separately.
            if (name.startsWith(QLatin1Char('@'))) {  // the text of a message
                bool isNo = false;
                const int no = name.mid(1).toInt(&isNo);
                if (!isNo || !msgs.contains(no))
                    return Fail(QStringLiteral("%1:%2: no message %3").arg(tsvPath).arg(lineNo).arg(name));
                name = msgs[no][lang];
            }
            r.Names << name;
        }
        (table == QLatin1String("*") ? head : rows) << r;
    }
    // The order must match the name columns and the lists from ReadMessages, or a language lands
    // in another's file.
    static const char* const files[] = {"objins.db", "objchs.db", "objenu.db", "objrus.db"};
    for (int lang = 0; lang < 4; ++lang) {
        const QString dbPath = QDir(dir).filePath(QLatin1String(files[lang]));
        const QString tmpPath = dbPath + QStringLiteral(".tmp");
        QFile::remove(tmpPath);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
            db.setDatabaseName(tmpPath);
            if (!db.open())
                return Fail(db.lastError().text());
            QSqlQuery q(db);
            db.transaction();
            for (const QString& table : tables) {
                // Table names come from our own source, checked to be plain words.
                if (!QRegularExpression(QStringLiteral("^[A-Za-z]+$")).match(table).hasMatch())
                    return Fail(QStringLiteral("%1: bad table name %2").arg(tsvPath, table));
                // SQL cannot bind a table name as a parameter, so it is pasted into the statement
                // after the check above.
                if (!q.exec(QStringLiteral("CREATE TABLE %1 (PropID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                           "PropName TEXT, PropTxt TEXT, PropType INTEGER, level INTEGER, "
                                           "visible INTEGER, PropParent INTEGER)").arg(table)))
                    return Fail(q.lastError().text());
                // PropID is left out, so SQLite numbers the rows by insertion, from 1 in each
                // table. With two "*" rows, a table's first own row gets 3.
                q.prepare(QStringLiteral("INSERT INTO %1 (PropName, PropTxt, PropType, level, visible, PropParent) "
                                         "VALUES (?, ?, ?, ?, ?, ?)").arg(table));
                for (const QList<TPropRow>* part : {&head, &rows})
                    for (const TPropRow& r : *part) {
                        // The shared rows carry "*" as their table, so only the others are matched
                        // by name.
                        if (part == &rows && r.Table != table)
                            continue;
                        q.addBindValue(r.Names[lang]);
                        q.addBindValue(r.Value);
                        q.addBindValue(r.Kind);
                        q.addBindValue(r.Level);
                        q.addBindValue(r.Visible);
                        q.addBindValue(r.Parent);
                        if (!q.exec())
                            return Fail(q.lastError().text());
                    }
            }
            db.commit();
            db.close();
        }
        // The next language adds a connection under the same name, so this one must be gone by
        // then.
        QSqlDatabase::removeDatabase(QStringLiteral("gen"));
        QFile::remove(dbPath);
        if (!QFile::rename(tmpPath, dbPath))
            return Fail(QStringLiteral("cannot write %1").arg(dbPath));
    }
    std::printf("KivDataGen: %lld row tables in %s\n", qsizetype(tables.size()), qPrintable(dir));
    return 0;
}

}

int main(int argc, char** argv)
{
    // Qt needs the application object before it loads the SQL driver plugin.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The count includes the program's own name: msgs with two paths makes 4.
    if (args.size() == 4 && args[1] == QLatin1String("msgs"))
        return BuildMessages(args[2], args[3]);
    if (args.size() == 5 && args[1] == QLatin1String("props"))
        return BuildPropTables(args[2], args[3], args[4]);
    return Fail(QStringLiteral("usage: KivDataGen msgs <tsv> <db> | props <tsv> <messages.tsv> <dir>"));
}
