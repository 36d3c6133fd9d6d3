#include "appui/TLangHost.h"
#include "appui/TLangFile.h"
#include "appui/TMessageTable.h"
#include "appui/TMsgList.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/ui/UiSeams.h"
#include "support/TestEnv.h"

#include <QDialog>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
QString InstalledDb()
{
    return TestEnv::AppDir() + QStringLiteral("/Msg.db");
}

QList<int> UsedNumbers()
{
    QFile f(TestEnv::DataDir() + QStringLiteral("/shell/messages-used.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<int> numbers;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        for (const QString& n : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers.append(n.toInt());
    }
    return numbers;
}

// A small database of our own: a table "Message" created by sql, then rows.
void MakeDb(const QString& path, const QString& create, const QStringList& inserts)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mk"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(create));
        for (const QString& s : inserts)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mk"));
}
}

TEST(MessageTable, InstalledTableHasEveryMessageInEveryLanguage)
{
    const QList<int> used = UsedNumbers();
    ASSERT_GT(used.size(), 400);
    QStringList titles;
    for (int lang = 0; lang < 4; ++lang) {
        TMsgList list;
        ASSERT_TRUE(TMessageTable::Load(InstalledDb(), lang, list)) << lang;
        for (int n : used) {
            EXPECT_TRUE(list.Has(n)) << "message " << n << " language " << lang;
            EXPECT_FALSE(list[n].trimmed().isEmpty()) << "message " << n << " language " << lang;
        }
        titles << list[32];
    }
    titles.removeDuplicates();
    EXPECT_EQ(titles.size(), 4) << "the title must differ per language";
}

// Refusals say what is allowed and what to do, in every language: the scale counts name
// their range, a conversion refusal names the key, its position and the way out, and the
// picker's constant label says decimal or hexadecimal.
TEST(MessageTable, RefusalsAndLabelsSayWhatTheyMean)
{
    struct Case {
        int No;
        QStringList Holds;  // in every language
    };
    const Case cases[] = {
        {56, {"2", "255"}},       // main scale marks: 256 and 99999 are refused too
        {57, {"0", "255"}},       // sub-scale marks
        {852, {"%1", "%2", "NULL"}},
        {108, {}},                // captions and prefixes end in no blank
        {109, {}},
    };
    for (int lang = 0; lang < 4; ++lang) {
        TMsgList list;
        ASSERT_TRUE(TMessageTable::Load(InstalledDb(), lang, list)) << lang;
        for (const Case& c : cases) {
            const QString text = list[c.No];
            for (const QString& part : c.Holds)
                EXPECT_TRUE(text.contains(part)) << c.No << " language " << lang << ": " << text.toStdString();
            EXPECT_EQ(text, text.trimmed()) << c.No << " language " << lang;
        }
        EXPECT_EQ(list[852].count(QStringLiteral("%1")), 2) << lang;
        // The constant's label is neither the address label nor the other base's.
        EXPECT_NE(list[850], list[67]) << lang;
        EXPECT_NE(list[851], list[67]) << lang;
        EXPECT_NE(list[850], list[851]) << lang;
    }
}

TEST(MessageTable, ChoosesTheColumnByLanguageIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Msg.db");
    MakeDb(path,
           "CREATE TABLE Message (MsgNo INTEGER PRIMARY KEY, MsgCht TEXT, MsgChs TEXT, MsgEnu TEXT, MsgRus TEXT)",
           {"INSERT INTO Message VALUES (0, '零', '零s', 'zero', 'ноль')",
            "INSERT INTO Message VALUES (1, '一', '一s', 'one', 'один')",
            "INSERT INTO Message VALUES (3, '三', '三s', 'three', 'три')"});
    const struct { int Lang; const char* One; } rows[] = {
        {0, "一"}, {1, "一s"}, {2, "one"}, {3, "один"}, {4, "one"}, {-1, "one"}};
    for (const auto& r : rows) {
        TMsgList list;
        ASSERT_TRUE(TMessageTable::Load(path, r.Lang, list));
        EXPECT_EQ(list[1], QString::fromUtf8(r.One)) << r.Lang;
        EXPECT_EQ(list.size(), 4);
    }
    TMsgList list;
    ASSERT_TRUE(TMessageTable::Load(path, 2, list));
    // A number the table skips, and numbers past its end, read as numbered placeholders.
    EXPECT_FALSE(list.Has(2));
    EXPECT_EQ(list[2], "[Message 2]");
    EXPECT_EQ(list[3], "three");
    EXPECT_EQ(list[4], "[Message 4]");
    EXPECT_EQ(list[-1], "[Message -1]");
    EXPECT_EQ(list.at(100000), "[Message 100000]");
}

TEST(MessageTable, TableWithoutNumbersIsReadInRowOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Msg.db");
    MakeDb(path, "CREATE TABLE Message (MsgCht TEXT, MsgChs TEXT, MsgEnu TEXT, MsgRus TEXT)",
           {"INSERT INTO Message VALUES ('a', 'b', 'first', 'd')",
            "INSERT INTO Message VALUES ('a', 'b', 'second', 'd')"});
    TMsgList list;
    ASSERT_TRUE(TMessageTable::Load(path, 2, list));
    EXPECT_EQ(list[0], "first");
    EXPECT_EQ(list[1], "second");
}

TEST(MessageTable, UnreadableDatabaseLeavesPlaceholders)
{
    QTemporaryDir dir;
    TMsgList list;
    list.append(QStringLiteral("old"));
    QString error;
    EXPECT_FALSE(TMessageTable::Load(dir.filePath("none.db"), 0, list, &error));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db")));  // nothing created

    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();
    EXPECT_FALSE(TMessageTable::Load(junk.fileName(), 0, list));
    EXPECT_EQ(list[32], "[Message 32]");

    const QString noColumn = dir.filePath("nocol.db");
    MakeDb(noColumn, "CREATE TABLE Message (MsgNo INTEGER, MsgEnu TEXT)", {"INSERT INTO Message VALUES (0, 'x')"});
    EXPECT_FALSE(TMessageTable::Load(noColumn, 3, list));
    EXPECT_TRUE(TMessageTable::Load(noColumn, 2, list));
    EXPECT_EQ(list[0], "x");
}

// A window applying its language file reads the message table again only when it changed:
// another language, another database, or a list edited since; else the list stays as it is.
TEST(MessageTable, ApplyingALanguageFileReloadsOnlyAChangedTable)
{
    const QString path = AppFolders::UserFile(QStringLiteral("Msg.db"));
    QFile::remove(path);
    const QString create =
        QStringLiteral("CREATE TABLE Message (MsgNo INTEGER PRIMARY KEY, MsgCht TEXT, MsgChs TEXT, MsgEnu TEXT, MsgRus TEXT)");
    MakeDb(path, create, {"INSERT INTO Message VALUES (0, 'c', 's', 'first', 'r')"});
    QWidget main;
    int lang = 2;
    TMsgList list;
    TLangHost::Set(&main, &lang, &list);
    QDialog form;
    form.setObjectName(QStringLiteral("TstForm"));

    ApplyLanguageFile(&form, lang);
    EXPECT_EQ(list[0], "first");
    const QStringList loaded = list.Texts();
    ApplyLanguageFile(&form, lang);
    EXPECT_TRUE(list.Texts().isSharedWith(loaded)) << "read again though nothing changed";

    list.Set(0, QStringLiteral("edited"));
    ApplyLanguageFile(&form, lang);
    EXPECT_EQ(list[0], "first");

    lang = 3;
    ApplyLanguageFile(&form, lang);
    EXPECT_EQ(list[0], "r");

    QFile::remove(path);
    MakeDb(path, create, {"INSERT INTO Message VALUES (0, 'c', 's', 'first', 'another text')"});
    ApplyLanguageFile(&form, lang);
    EXPECT_EQ(list[0], "another text");

    // The toolkit's own texts (message box buttons) back in English for the tests after.
    lang = 2;
    EXPECT_TRUE(LoadMessageTable());
    EXPECT_EQ(list[0], "first");
    TLangHost::Clear(&main);
    QFile::remove(path);
}

// One thing, one name, in every language: a word of the message object's dialog is the
// inspector's word for it; the font, the address button and the value types read the same
// in every dialog; the page flag has one name in the menu, the page's pop-up and the up/down
// keys question, with no "..." on a toggle; the file kinds are named one way in the
// choosers; the Simplified Chinese texts hold no Traditional-usage words.
TEST(MessageTable, EditsKeepChoicesOneNameEachInEveryLanguage)
{
    const char* const files[] = {"DATA1CHt.Lan", "DATA2Chs.Lan", "DATA3Enu.Lan", "DATA4Rus.Lan"};
    for (int lang = 0; lang < 4; ++lang) {
        SCOPED_TRACE(files[lang]);
        TMsgList list;
        ASSERT_TRUE(TMessageTable::Load(InstalledDb(), lang, list));
        const IniFile lan(TestEnv::AppDir() + u'/' + QLatin1String(files[lang]));
        ASSERT_TRUE(lan.Loaded());
        auto text = [&](const QString& key) { return lan.ReadString(key.section(u'.', 0, 0), key, QString()); };

        const struct {
            const char* Key;
            int Msg;
        } same[] = {{"MsgSet.Static_Rdo.Caption", 191}, {"MsgSet.Shine_Rdo.Caption", 192},
                    {"MsgSet.RunLight_Rdo.Caption", 193}, {"MsgSet.Int_Box.Items[0]", 199},
                    {"MsgSet.Int_Box.Items[1]", 200}, {"MsgSet.Int_Box.Items[4]", 203},
                    {"ValStGet.HPos_Box.Items[2]", 165}, {"ValStaSet.HPos_Box.Items[2]", 165}};
        for (const auto& c : same)
            EXPECT_EQ(text(QLatin1String(c.Key)), list[c.Msg]) << c.Key;

        // Every dialog's lists and address buttons.
        std::map<QString, QString> first;  // key after the section -> the first text seen
        for (const QString& section : lan.ReadSections())
            for (const QString& key : lan.ReadSection(section)) {
                const QString rest = key.section(u'.', 1);
                const QString value = lan.ReadString(section, key, QString());
                if (rest == QLatin1String("Font_Box.Items[2]")) {
                    EXPECT_EQ(value, list[175]) << key.toStdString();
                }
                if (rest == QLatin1String("RefBtn.Caption")) {
                    EXPECT_EQ(value, QStringLiteral("...")) << key.toStdString();
                }
                if (rest == QLatin1String("ValType_Box.Items[0]") || rest == QLatin1String("ValType_Box.Items[1]")) {
                    const auto at = first.emplace(rest, value).first;
                    EXPECT_EQ(value, at->second) << key.toStdString();
                }
                if (lang == 1) {
                    for (const char* word : {"位元", "型态", "十进位", "字型", "字元", "参考"}) {
                        EXPECT_FALSE(value == QString::fromUtf8(word) || (value.contains(QString::fromUtf8(word))
                                                                          && !value.contains(QStringLiteral("参考值"))))
                            << key.toStdString() << " " << value.toStdString();
                    }
                }
            }

        // The access keys differ: each is unique in its own menu.
        const QString hide = TLangFile::PlainCaption(text(QStringLiteral("Vhm.MmHide.Caption")));
        EXPECT_EQ(TLangFile::PlainCaption(text(QStringLiteral("HmPage.ChkHideSet.Caption"))), hide);
        EXPECT_FALSE(text(QStringLiteral("Vhm.MmHide.Caption")).endsWith(QStringLiteral("...")));
        EXPECT_TRUE(list[123].contains(hide)) << list[123].toStdString();

        UiSeams::SetFilterNames([&](const QString& ext) { return ext == QLatin1String("kve") ? list[854] : QString(); });
        EXPECT_EQ(UiSeams::NamedFilter(QStringLiteral("Kve File (*.kve)")), list[854] + QStringLiteral(" (*.kve)"));
        EXPECT_EQ(UiSeams::NamedFilter(QStringLiteral("Kve file(*.kve)")), list[854] + QStringLiteral(" (*.kve)"));
        UiSeams::SetFilterNames({});
    }
}
