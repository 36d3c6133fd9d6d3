// Every thing the editor names has one name per language: the language files, the message
// table, the inspector rows and the guides as installed in the program folder are checked
// against the table of chosen and rejected terms in tests/data/appui/OneTerm.tsv.
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {
// One text the user reads, with where it comes from ("lan:<key>", "msg:<n>", "prop:<table>",
// "guide:<line>").
struct TText {
    QString Key, Text;
};

struct TTermRow {
    QString Thing;
    int Lang = -1;
    QString Chosen;     // "-": the row only rejects
    QStringList Rejected;
    int Line = 0;
};

// A text as the user reads it: no accelerator marks, no trailing "..." of a command.
QString Plain(QString t)
{
    static const QRegularExpression accel(QStringLiteral("\\(&.\\)"));
    t.remove(accel);
    t.remove(u'&');
    t = t.trimmed();
    if (t.endsWith(QLatin1String("...")))
        t.chop(3);
    return t.trimmed();
}

int LangOf(const QString& code)
{
    static const QStringList codes{"cht", "chs", "enu", "rus"};
    return int(codes.indexOf(code));
}

// The rows of a table under tests/data/appui with their line numbers: comments and empty
// lines skipped, a row of fewer than minCols fields reported and left out.
std::vector<std::pair<int, QStringList>> TableRows(const QString& name, int minCols)
{
    std::vector<std::pair<int, QStringList>> rows;
    QFile f(TestEnv::DataDir() + QStringLiteral("/appui/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream in(&f);
    int line = 0;
    while (!in.atEnd()) {
        const QString l = in.readLine();
        ++line;
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        const QStringList c = l.split(u'\t');
        EXPECT_GE(c.size(), minCols) << name.toStdString() << ":" << line;
        if (c.size() >= minCols)
            rows.emplace_back(line, c);
    }
    return rows;
}

std::vector<TTermRow> TermTable()
{
    std::vector<TTermRow> rows;
    for (const auto& [line, f] : TableRows(QStringLiteral("OneTerm.tsv"), 3)) {
        TTermRow r{f[0], LangOf(f[1]), f[2], f.mid(3), line};
        EXPECT_GE(r.Lang, 0) << "OneTerm.tsv:" << line;
        rows.push_back(r);
    }
    return rows;
}

std::vector<TText> LanTexts(int lang)
{
    static const char* const files[] = {"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"};
    std::vector<TText> out;
    QFile f(TestEnv::AppDir() + u'/' + QLatin1String(files[lang]));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        const qsizetype eq = l.indexOf(u'=');
        if (l.startsWith(u';') || l.startsWith(u'[') || eq < 0)
            continue;
        out.push_back({QStringLiteral("lan:") + l.left(eq), l.mid(eq + 1)});
    }
    return out;
}

// Rows of an SQLite file of the program folder: (key, text) by the query's two columns.
void DbTexts(const QString& file, const QString& conn, const std::function<void(QSqlDatabase&)>& read)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(TestEnv::AppDir() + u'/' + file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << file.toStdString();
        if (db.isOpen())
            read(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
}

std::vector<TText> MsgTexts(int lang)
{
    static const char* const columns[] = {"MsgCht", "MsgChs", "MsgEnu", "MsgRus"};
    std::vector<TText> out;
    DbTexts(QStringLiteral("Msg.db"), QStringLiteral("oneterm-msg"), [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT MsgNo, %1 FROM Message").arg(QLatin1String(columns[lang]))));
        while (q.next())
            out.push_back({QStringLiteral("msg:") + q.value(0).toString(), q.value(1).toString()});
    });
    EXPECT_GT(out.size(), 400u);
    return out;
}

std::vector<TText> PropTexts(int lang)
{
    static const char* const files[] = {"objins.db", "objchs.db", "objenu.db", "objrus.db"};
    std::vector<TText> out;
    DbTexts(QLatin1String(files[lang]), QStringLiteral("oneterm-prop"), [&](QSqlDatabase& db) {
        for (const QString& table : db.tables()) {
            if (table.startsWith(QLatin1String("sqlite_")))
                continue;
            QSqlQuery q(db);
            // The table names are the database's own.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT PropName FROM %1").arg(table)));
            while (q.next())
                out.push_back({QStringLiteral("prop:") + table, q.value(0).toString()});
        }
    });
    EXPECT_GT(out.size(), 100u);
    return out;
}

// The guide's lines without their markup; Russian has no guide of its own.
std::vector<TText> GuideTexts(int lang)
{
    static const char* const files[] = {"KivEditor160_TC.chm", "KivEditor160_SC.chm", "KivEditor160_EN.chm"};
    std::vector<TText> out;
    if (lang > 2)
        return out;
    QFile f(TestEnv::AppDir() + u'/' + QLatin1String(files[lang]));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QTextStream in(&f);
    int line = 0;
    while (!in.atEnd()) {
        QString l = in.readLine();
        ++line;
        l.remove(tag);
        l.replace(QLatin1String("&gt;"), QLatin1String(">")).replace(QLatin1String("&middot;"), QLatin1String("·"));
        l.replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (!l.trimmed().isEmpty())
            out.push_back({QStringLiteral("guide:%1").arg(line), l});
    }
    return out;
}

std::vector<TText> AllTexts(int lang)
{
    std::vector<TText> all;
    for (auto part : {LanTexts(lang), MsgTexts(lang), PropTexts(lang), GuideTexts(lang)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A rejected variant, in its own case: "=text" must be the whole text, "...@part" counts
// only where the text's key holds part.
bool Matches(const QString& variant, const TText& t)
{
    QString v = variant;
    const qsizetype at = v.lastIndexOf(u'@');
    if (at > 0) {
        if (!t.Key.contains(v.mid(at + 1)))
            return false;
        v.truncate(at);
    }
    // The guide's "&" is the markup's, not an accelerator; the "..." of a command stays.
    const QString text = t.Key.startsWith(QLatin1String("guide:")) ? t.Text.trimmed() : Plain(t.Text);
    if (v.startsWith(u'='))
        return text == v.mid(1);
    return text.contains(v);
}

void CheckRows(bool wordLists)
{
    const std::vector<TTermRow> rows = TermTable();
    ASSERT_FALSE(rows.empty());
    std::vector<TText> texts[4];
    for (int lang = 0; lang < 4; ++lang)
        texts[lang] = AllTexts(lang);
    for (const TTermRow& r : rows) {
        if (r.Lang < 0 || (r.Chosen == QLatin1String("-")) != wordLists)
            continue;
        const std::vector<TText>& all = texts[r.Lang];
        bool chosenSeen = r.Chosen == QLatin1String("-");
        for (const TText& t : all) {
            chosenSeen = chosenSeen || Plain(t.Text).contains(r.Chosen, Qt::CaseInsensitive);
            for (const QString& v : r.Rejected)
                EXPECT_FALSE(Matches(v, t)) << r.Thing.toStdString() << " (OneTerm.tsv:" << r.Line << "): \""
                                            << v.toStdString() << "\" in " << t.Key.toStdString() << " = "
                                            << t.Text.toStdString();
        }
        EXPECT_TRUE(chosenSeen) << r.Thing.toStdString() << " (OneTerm.tsv:" << r.Line << "): \""
                                << r.Chosen.toStdString() << "\" is nowhere";
    }
}
}

TEST(OneTerm, EveryThingHasOneNamePerLanguage)
{
    CheckRows(false);
}

TEST(OneTerm, EachChineseKeepsToItsOwnUsage)
{
    CheckRows(true);
}

namespace {
// A thing's one word per language and the places that name it (OneWord.tsv).
struct TWordRow {
    QString Thing;
    QString Word[4];
    bool Common[4] = {};  // too common a word to look for in that language
    QStringList Places;
    int Line = 0;
};

std::vector<TWordRow> WordTable()
{
    std::vector<TWordRow> rows;
    for (const auto& [line, c] : TableRows(QStringLiteral("OneWord.tsv"), 6)) {
        TWordRow r;
        r.Thing = c[0];
        for (int lang = 0; lang < 4; ++lang) {
            QString w = c[1 + lang];
            r.Common[lang] = w.startsWith(u'~');
            r.Word[lang] = r.Common[lang] ? w.mid(1) : w;
        }
        r.Places = c.mid(5);
        r.Line = line;
        rows.push_back(r);
    }
    return rows;
}

// What a place shows as a word: no access mark, no trailing "..." or colon.
QString AsWord(const QString& text)
{
    QString w = Plain(text);
    while (w.endsWith(u':') || w.endsWith(u'：'))
        w.chop(1);
    return w.trimmed();
}

// The texts a user reads in dialogs, menus, the status bar and the inspector, each under a
// key of its own: an inspector table's rows are told apart by their position.
std::vector<TText> PlaceTexts(int lang)
{
    std::vector<TText> all;
    for (auto part : {LanTexts(lang), MsgTexts(lang)})
        all.insert(all.end(), part.begin(), part.end());
    QHash<QString, int> rowOf;
    for (TText t : PropTexts(lang)) {
        t.Key += QStringLiteral("#%1").arg(rowOf[t.Key]++);
        all.push_back(t);
    }
    return all;
}

QRegularExpression PlacePattern(const QString& place)
{
    QString re = QRegularExpression::escape(place);
    re.replace(QLatin1String("\\*"), QLatin1String(".*"));
    return QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$'));
}
}

// Every place named for a thing holds the thing's one word, in every language; and wherever
// a text is exactly a thing's word, the same place in every other language holds that
// thing's word there, so a place the table forgot cannot keep a second word.
TEST(WordsEveryRoute, EveryPlaceOfAThingHoldsItsOneWord)
{
    const std::vector<TWordRow> rows = WordTable();
    ASSERT_FALSE(rows.empty());
    std::vector<TText> texts[4];
    QHash<QString, QString> byKey[4];
    for (int lang = 0; lang < 4; ++lang) {
        texts[lang] = PlaceTexts(lang);
        for (const TText& t : texts[lang])
            byKey[lang].insert(t.Key, t.Text);
    }
    static const char* const langs[] = {"cht", "chs", "enu", "rus"};
    for (const TWordRow& r : rows) {
        for (const QString& place : r.Places) {
            const QRegularExpression re = PlacePattern(place);
            for (int lang = 0; lang < 4; ++lang) {
                int found = 0;
                for (const TText& t : texts[lang]) {
                    if (!re.match(t.Key).hasMatch())
                        continue;
                    ++found;
                    EXPECT_EQ(AsWord(t.Text), r.Word[lang])
                        << r.Thing.toStdString() << " (OneWord.tsv:" << r.Line << ") " << langs[lang] << " at "
                        << t.Key.toStdString();
                }
                EXPECT_GT(found, 0) << r.Thing.toStdString() << ": no place " << place.toStdString() << " in "
                                    << langs[lang];
            }
        }
    }
    for (int lang = 0; lang < 4; ++lang) {
        for (const TText& t : texts[lang]) {
            const QString w = AsWord(t.Text);
            std::vector<const TWordRow*> things;
            bool look = false;
            for (const TWordRow& r : rows) {
                if (r.Word[lang] != w)
                    continue;
                things.push_back(&r);
                look = look || !r.Common[lang];
            }
            if (!look)
                continue;
            for (int other = 0; other < 4; ++other) {
                const auto there = byKey[other].constFind(t.Key);
                if (other == lang || there == byKey[other].cend())
                    continue;
                // A longer text there (a window's title) may say more, but with the word.
                QStringList allowed;
                bool holds = false;
                for (const TWordRow* r : things) {
                    allowed << r->Word[other];
                    holds = holds || AsWord(*there).contains(r->Word[other]);
                }
                EXPECT_TRUE(holds)
                    << t.Key.toStdString() << ": " << langs[lang] << " \"" << w.toStdString() << "\" ("
                    << things.front()->Thing.toStdString() << ") but " << langs[other] << " \""
                    << AsWord(*there).toStdString() << "\", not " << allowed.join(u'/').toStdString();
            }
        }
    }
}
