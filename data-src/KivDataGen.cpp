// Builds the data files of the program folder that are not kept as text in the repository:
//   KivDataGen msgs <messages.tsv> <Msg.db>   the numbered message table (SQLite)
//   KivDataGen pictures <folder>              the splash picture and the program icon
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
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

void DrawPanelGlyph(QPainter& p, const QRect& r)
{
    // A small operator panel: dark bezel, light screen, a row of keys.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 52, 70));
    p.drawRoundedRect(r, r.width() / 10.0, r.width() / 10.0);
    const int m = r.width() / 8;
    const QRect screen(r.left() + m, r.top() + m, r.width() - 2 * m, r.height() / 2);
    p.setBrush(QColor(200, 226, 190));
    p.drawRect(screen);
    p.setBrush(QColor(240, 160, 40));
    const int keyW = (r.width() - 2 * m) / 4;
    for (int i = 0; i < 3; ++i)
        p.drawRect(r.left() + m + i * (keyW + keyW / 2), screen.bottom() + m, keyW, r.height() / 8);
}

int BuildPictures(const QString& folder)
{
    QDir().mkpath(folder);
    QImage logo(432, 300, QImage::Format_RGB32);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 300);
        g.setColorAt(0, QColor(24, 48, 88));
        g.setColorAt(1, QColor(70, 120, 170));
        p.fillRect(logo.rect(), g);
        DrawPanelGlyph(p, QRect(40, 70, 120, 120));
        p.setPen(Qt::white);
        QFont big(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
        p.setFont(big);
        p.drawText(QRect(175, 80, 250, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KivEditor"));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QRect(175, 130, 250, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Operator panel editor"));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        p.drawText(QRect(0, 260, 420, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Vornix"));
    }
    const QString logoPath = folder + QStringLiteral("/LOGO_20120717.jpg");
    if (!logo.save(logoPath, "JPG", 90))
        return Fail(QStringLiteral("cannot write %1").arg(logoPath));

    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        DrawPanelGlyph(p, QRect(1, 3, 30, 27));
    }
    const QString iconPath = folder + QStringLiteral("/Kiv.ico");
    if (!icon.save(iconPath, "ICO"))
        return Fail(QStringLiteral("cannot write %1").arg(iconPath));
    return 0;
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("msgs"))
        return BuildMessages(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("pictures"))
        return BuildPictures(args[2]);
    return Fail(QStringLiteral("usage: KivDataGen msgs <tsv> <db> | pictures <folder>"));
}
