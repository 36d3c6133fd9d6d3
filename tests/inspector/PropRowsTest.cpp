#include "inspector/TPropRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropGrid.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <initializer_list>
#include <gtest/gtest.h>

namespace {

const int Types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25};

QString Db(int lang)
{
    return QDir(TestEnv::AppDir()).filePath(PropRows::DbFile(lang));
}

// A writable copy of a rows file, the statements run on it.
void EditedCopy(const QString& from, const QString& to, std::initializer_list<const char*> statements)
{
    ASSERT_TRUE(QFile::copy(from, to));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(to);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* statement : statements)
            ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << statement;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
}

// Message n of language lang, read from the built message table.
QString Message(int lang, int n)
{
    QString text;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("msg"));
        db.setDatabaseName(QDir(TestEnv::AppDir()).filePath(QStringLiteral("Msg.db")));
        EXPECT_TRUE(db.open());
        static const char* const cols[] = {"MsgCht", "MsgChs", "MsgEnu", "MsgRus"};
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT %1 FROM Message WHERE MsgNo = %2").arg(QLatin1String(cols[lang])).arg(n));
        if (q.next())
            text = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("msg"));
    return text;
}

}

TEST(PropRows, FileAndTablePerLanguageAndType)
{
    EXPECT_EQ(PropRows::DbFile(0), QStringLiteral("objins.db"));
    EXPECT_EQ(PropRows::DbFile(1), QStringLiteral("objchs.db"));
    EXPECT_EQ(PropRows::DbFile(2), QStringLiteral("objenu.db"));
    EXPECT_EQ(PropRows::DbFile(3), QStringLiteral("objrus.db"));  // Russian
    EXPECT_EQ(PropRows::DbFile(4), QStringLiteral("objrus.db"));
    EXPECT_EQ(PropRows::DbFile(9), QStringLiteral("objenu.db"));
    EXPECT_EQ(PropRows::TableName(20), PropRows::TableName(23));
    EXPECT_EQ(PropRows::TableName(20), QStringLiteral("ObjSetVal"));
    EXPECT_EQ(PropRows::TableName(2), QStringLiteral("ObjVal"));
    EXPECT_EQ(PropRows::TableName(22), QStringLiteral("ObjVal"));
    EXPECT_TRUE(PropRows::TableName(17).isEmpty());
    EXPECT_TRUE(PropRows::TableName(0).isEmpty());
    EXPECT_EQ(PropRows::Kinds(17).size(), 0u);
    for (int t : {10, 11, 21, 25})
        EXPECT_EQ(PropRows::Kinds(t).size(), 5u) << t;  // the position rows only
}

// Every language's file holds every type's rows with the kinds its routines expect.
TEST(PropRows, EveryBuiltTableFitsItsType)
{
    for (int lang = 0; lang < 4; ++lang) {
        for (int type : Types) {
            TPropGrid g;
            QString why;
            ASSERT_TRUE(PropRows::Load(g, Db(lang), type, &why)) << lang << " " << type << " " << qPrintable(why);
            ASSERT_EQ(g.Items.size(), PropRows::Kinds(type).size());
            for (size_t i = 0; i < g.Items.size(); ++i) {
                EXPECT_FALSE(g.Items[i]->Name.isEmpty()) << type << " " << i;
                // Rows the fills hide or show stand in no group.
                if (g.Items[i]->PropType != TPropBase::pkGroup) {
                    EXPECT_EQ(g.Items[i]->Parent, nullptr) << type << " " << i;
                }
            }
        }
        // The value type and length rows carry messages 452 and 453, which the choice list
        // recognises them by.
        for (const auto& [type, row] :
             {std::pair{22, 13}, {23, 28}, {13, 33}, {24, 33}, {4, 9}, {18, 10}, {6, 10}, {12, 13}, {8, 10}}) {
            TPropGrid g;
            ASSERT_TRUE(PropRows::Load(g, Db(lang), type, nullptr));
            EXPECT_EQ(g.Items[size_t(row)]->WideName, Message(lang, 452)) << lang << " " << type;
            EXPECT_EQ(g.Items[size_t(row) + 1]->WideName, Message(lang, 453)) << lang << " " << type;
        }
        // The meter has a value type row only, the scale a length row only.
        TPropGrid meter, scale;
        ASSERT_TRUE(PropRows::Load(meter, Db(lang), 9, nullptr));
        ASSERT_TRUE(PropRows::Load(scale, Db(lang), 7, nullptr));
        EXPECT_EQ(meter.Items[13]->WideName, Message(lang, 452)) << lang;
        EXPECT_EQ(scale.Items[10]->WideName, Message(lang, 453)) << lang;
        // Labels are the language's own.
        TPropGrid txt;
        ASSERT_TRUE(PropRows::Load(txt, Db(lang), 1, nullptr));
        EXPECT_EQ(txt.Items[1]->WideName, QStringLiteral("X"));
        EXPECT_NE(txt.Items[3]->WideName, Message(lang, 452));
    }
}

TEST(PropRows, MissingCutOrWrongFilesLeaveTheGridEmpty)
{
    QTemporaryDir dir;
    auto expectEmpty = [](const QString& path, int type) {
        TPropGrid g;
        QString why;
        EXPECT_FALSE(PropRows::Load(g, path, type, &why)) << qPrintable(path);
        EXPECT_TRUE(g.Items.empty());
        EXPECT_FALSE(why.isEmpty());
    };
    expectEmpty(dir.filePath(QStringLiteral("none.db")), 1);

    QFile cut(dir.filePath(QStringLiteral("cut.db")));
    QFile whole(Db(2));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(3000));
    cut.close();
    expectEmpty(cut.fileName(), 1);

    // A table with a row of the wrong kind, one with a row short and one with a row over.
    const QString wrong = dir.filePath(QStringLiteral("wrong.db"));
    ASSERT_NO_FATAL_FAILURE(EditedCopy(Db(2), wrong,
                                       {"UPDATE ObjTxt SET PropType = 1 WHERE PropID = 7",
                                        "DELETE FROM ObjBitMap WHERE PropID = (SELECT MAX(PropID) FROM ObjBitMap)",
                                        "INSERT INTO ObjBtn (PropName, PropTxt, PropType, level, visible, "
                                        "PropParent) VALUES ('x', '', 1, 0, 1, 0)"}));
    expectEmpty(wrong, 1);
    expectEmpty(wrong, 3);
    expectEmpty(wrong, 13);
    expectEmpty(Db(2), 17);
    // A type without a table of its own takes the static text's position rows only.
    TPropGrid g;
    EXPECT_TRUE(PropRows::Load(g, wrong, 10, nullptr));
    EXPECT_EQ(g.Items.size(), 5u);
}

namespace {

// A table's names, texts, levels and visibility as its file holds them, read apart.
QStringList StoredRows(const QString& path, const QString& table)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT PropName, PropTxt, level, visible FROM %1 ORDER BY PropID").arg(table)));
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(q.value(0).toString(), q.value(1).toString())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt() != 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    return rows;
}

QStringList LoadedRows(const QString& path, int type)
{
    TPropGrid g;
    QString why;
    EXPECT_TRUE(PropRows::Load(g, path, type, &why)) << qPrintable(why);
    QStringList rows;
    for (const auto& item : g.Items)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(item->WideName, item->Text)
                    .arg(item->Level)
                    .arg(item->VisibleFlag != 0);
    return rows;
}

}

// Tables are read one after another from files that stay open: each read gives what its own
// file holds, in whichever order the files and types come, and a file put in place of another
// under the same name is read anew.
TEST(PropRows, EachTableReadIsItsOwnFiles)
{
    for (int type : Types) {
        for (int lang : {2, 0, 3, 1}) {
            const QStringList stored = StoredRows(Db(lang), PropRows::TableName(type));
            const QStringList loaded = LoadedRows(Db(lang), type);
            ASSERT_LE(loaded.size(), stored.size());
            EXPECT_EQ(loaded, stored.mid(0, loaded.size())) << lang << " " << type;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.db"));
    ASSERT_TRUE(QFile::copy(Db(2), path));
    EXPECT_EQ(LoadedRows(path, 1), StoredRows(path, QStringLiteral("ObjTxt")).mid(0, 11));
    // Another language's file, a table longer, renamed over the one read.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    ASSERT_NO_FATAL_FAILURE(EditedCopy(Db(1), other, {"CREATE TABLE Pad (x)"}));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    const QStringList btn = LoadedRows(path, 13);
    EXPECT_EQ(btn, StoredRows(path, QStringLiteral("ObjBtn")).mid(0, btn.size()));
    EXPECT_NE(btn, LoadedRows(Db(2), 13));
}
