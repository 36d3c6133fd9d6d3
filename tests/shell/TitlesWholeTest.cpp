// Page titles in any script and title files from systems of any code page: nothing is written
// over a title file unasked, nothing is stored as "?", and a save with no edit changes no
// byte of a title file.
#include "platform/CodePage.h"
#include "project/TPrjFile.h"
#include "projsettings/TKivMapConvert.h"
#include "shell/TVhm.h"
#include "support/TCodePageScope.h"
#include "support/TestFiles.h"
#include "support/shell/TTitlesFixture.h"

#include <QMessageBox>
#include <gtest/gtest.h>

#include <utility>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;

const char* const Pages[] = {"CP1252", "CP1251", "CP950", "CP936"};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The questions over a title file that could not be read (951, 525) are answered with Answer,
// which starts as Cancel; the close question with Yes.
class TitlesWhole : public TTitlesFixture {
protected:
    TitlesWhole() : TTitlesFixture({951, 525}, {28, 31, 525, 896, 951, 959, 960}) {}
};
}

// Title files of four code pages and unmarked UTF-8, each opened under each system code page,
// and saved with no edit: a file read whole keeps every byte; one that is not is named at the
// open and asked about before it is written, and its bytes stay too.
TEST_F(TitlesWhole, TitleFilesOfEveryCodePageOpenAndSaveUneditedWithoutChangingAByte)
{
    struct TText {
        const char* Name;
        const char* CodePage;  // nullptr: UTF-8 without a mark
        QStringList Titles;
        QByteArray Eol = "\r\n";
    };
    const TText texts[] = {
        {"CP1252", "CP1252", {U("Grüße"), U("Größe"), U("Öl Ventil")}},
        {"CP1251", "CP1251", {U("Ђурђевац"), U("Џак"), U("Ќе")}},
        {"CP950", "CP950", {U("主畫面"), U("溫度設定"), U("壓力")}},
        {"CP936", "CP936", {U("主画面"), U("温度设定"), U("压力")}},
        {"UTF-8 of letters that read as letters in CP1252", nullptr, {U("Übersicht"), U("Straße"), U("Maß")}},
        {"UTF-8, LF", nullptr, {U("Übersicht"), U("Straße"), U("")}, "\n"},
        {"CP1252, LF", "CP1252", {U("Grüße"), U(""), U("Öl")}, "\n"},
        {"CP1252, CR", "CP1252", {U("Grüße"), U(""), U("Öl")}, "\r"},
        {"CP1252, CR CR LF", "CP1252", {U("Grüße"), U(""), U("Öl")}, "\r\r\n"},
    };
    for (const TText& t : texts) {
        const QByteArray til = TitleFile(t.Titles, t.CodePage, t.Eol);
        for (const char* page : Pages) {
            const std::string name = std::string(t.Name) + " under " + page;
            const TCodePageScope cp(page);
            PutDemo(til);
            NewEditor();
            Open(P(QStringLiteral("Demo.kve")));
            ASSERT_EQ(V->PgDataList.size(), 3u) << name << ": " << Told();
            const bool own = !t.CodePage || QByteArray(t.CodePage) == page;
            const bool named = Said(896) > 0;
            if (own) {
                EXPECT_EQ(Titles(), t.Titles) << name;
                EXPECT_FALSE(named) << name << ": " << Told();
            }
            if (named) {
                EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("Demo.Til"))) << name;
            }
            Boxes.clear();
            V->TbSaveClick(nullptr);
            EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), til) << name;
            // Asked exactly when it was named at the open, before anything was written.
            EXPECT_EQ(Said(951), named ? 1 : 0) << name << ": " << Told();
            for (const QByteArray& at : TilAtQuestion)
                EXPECT_EQ(at, til) << name;
            if (!named) {
                EXPECT_FALSE(V->Modified) << name;
                continue;
            }
            // Allowed to write, a save with no edit still writes the titles as they were.
            Answer = QMessageBox::Yes;
            V->TbSaveClick(nullptr);
            Answer = QMessageBox::Cancel;
            EXPECT_FALSE(V->Modified) << name;
            EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), til) << name;
        }
    }
    // The cases seen by users: a German file on a Chinese system, a Serbian one on a
    // Western one.
    for (const auto& [text, page] : {std::pair{0, "CP950"}, std::pair{1, "CP1252"}}) {
        const TCodePageScope cp(page);
        PutDemo(TitleFile(texts[text].Titles, texts[text].CodePage));
        NewEditor();
        Open(P(QStringLiteral("Demo.kve")));
        EXPECT_EQ(Said(896), 1) << texts[text].Name << " under " << page << ": " << Told();
    }
}

// Titles typed in four scripts under each system code page: saved, reopened under the same and
// another code page, they read as typed; a title file that has to change its form for them says
// so once, and only then.
TEST_F(TitlesWhole, TypedTitlesInEveryScriptSurviveASaveUnderEveryCodePage)
{
    const struct {
        const char* Name;
        QStringList Titles;
    } typed[] = {
        {"Cyrillic", {U("Насос"), U("Pump Ёмкость"), U("x")}},
        {"Traditional Chinese", {U("主畫面"), U("溫度 設定"), U("x")}},
        {"Simplified Chinese", {U("主画面"), U("温度 设定"), U("x")}},
        {"Latin with accents", {U("Grüße"), U("Café crème"), U("Øl ß")}},
        {"all in one title", {U("Pump Насос 主畫面 é"), U("主画面"), U("x")}},
    };
    for (const auto& t : typed) {
        for (int p = 0; p < 4; ++p) {
            const std::string name = std::string(t.Name) + " under " + Pages[p];
            QByteArray saved;
            {
                const TCodePageScope cp(Pages[p]);
                PutDemo("[Title]\r\nMain\r\nLamp\r\nText\r\n");
                NewEditor();
                Open(P(QStringLiteral("Demo.kve")));
                Type(t.Titles);
                V->TbSaveClick(nullptr);
                ASSERT_FALSE(V->Modified) << name << ": " << Told();
                EXPECT_EQ(Said(28), 1) << name;
                saved = Bytes(P(QStringLiteral("Demo.Til")));
                const bool unicode = !TPrjFile::TitlesFit(t.Titles, QLatin1String(Pages[p]));
                // "[Title]" first in every form.
                EXPECT_TRUE(saved.startsWith("[Title]\r\n")) << name;
                EXPECT_EQ(saved, unicode ? TitleFile(t.Titles, nullptr) : TitleFile(t.Titles, Pages[p])) << name;
                // Told in the save's own message, once.
                EXPECT_EQ(Said(960), unicode ? 1 : 0) << name << ": " << Told();
                if (unicode) {
                    EXPECT_EQ(Boxes.size(), 1) << name << ": " << Told();
                }
                EXPECT_FALSE(saved.contains('?')) << name;
                // A second save neither tells it again nor changes a byte.
                Boxes.clear();
                V->PgDataList[2]->Title = t.Titles[2];
                V->MarkModified();
                V->TbSaveClick(nullptr);
                EXPECT_EQ(Said(960), 0) << name;
                EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), saved) << name;

                NewEditor();
                Open(P(QStringLiteral("Demo.kve")));
                EXPECT_EQ(Titles(), t.Titles) << name;
                EXPECT_EQ(Said(896), 0) << name << ": " << Told();
            }
            // The file reads the same on a system of another code page, in either form.
            {
                const TCodePageScope cp(Pages[(p + 1) % 4]);
                NewEditor();
                Open(P(QStringLiteral("Demo.kve")));
                EXPECT_EQ(Titles(), t.Titles) << name << ", reopened under " << Pages[(p + 1) % 4];
            }
        }
    }
    // The code page that holds a script keeps the file in it.
    const TCodePageScope cp("CP1251");
    PutDemo("[Title]\r\nMain\r\nLamp\r\nText\r\n");
    NewEditor();
    Open(P(QStringLiteral("Demo.kve")));
    Type(typed[0].Titles);
    V->TbSaveClick(nullptr);
    EXPECT_EQ(Bytes(P(QStringLiteral("Demo.Til"))), TitleFile(typed[0].Titles, "CP1251"));
    EXPECT_EQ(Said(960), 0);
}

// A title file that could not be read, with auto-save on: no route writes over it before the
// question a save asks, whatever the answer; unedited, no route writes it at all.
TEST_F(TitlesWhole, AnUnreadTitleFileIsWrittenByNoRouteUnasked)
{
    QByteArray utf16;  // UTF-16 LE without its mark
    for (const QChar c : QStringLiteral("[Title]\r\nMain\r\nLamp\r\nText\r\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const struct {
        const char* Name;
        const char* CodePage;
        QByteArray Til;
    } files[] = {
        {"UTF-16 without a mark", "CP1252", utf16},
        {"CP1251 on a CP1252 system", "CP1252", TitleFile({U("Ђурђевац"), U("Џак"), U("Ќе")}, "CP1251")},
    };
    enum TRoute { Save, SaveAsOver, Close, Exit, ConvertModel };
    const char* const routeNames[] = {"Save", "Save As over it", "Close", "Exit", "model conversion"};
    const QMessageBox::StandardButton answers[] = {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes};
    for (const auto& f : files) {
        const TCodePageScope cp(f.CodePage);
        for (const TRoute route : {Save, SaveAsOver, Close, Exit, ConvertModel}) {
            for (const bool edited : {false, true}) {
                for (const QMessageBox::StandardButton answer : answers) {
                    const std::string name = std::string(f.Name) + ", " + routeNames[route]
                                             + (edited ? ", edited" : ", unedited") + ", answer "
                                             + std::to_string(int(answer));
                    PutDemo(f.Til);
                    NewEditor(true);
                    Open(P(QStringLiteral("Demo.kve")));
                    ASSERT_EQ(V->PgDataList.size(), 3u) << name << ": " << Told();
                    ASSERT_EQ(Said(896), 1) << name << ": " << Told();
                    ASSERT_TRUE(QFile::exists(P(QStringLiteral("~Demo.Til")))) << name;
                    if (edited) {
                        // The edit is in the auto-save copy only.
                        Type({QStringLiteral("Edited"), Titles()[1], Titles()[2]});
                        V->AutoSaveTimerProc();
                        ASSERT_FALSE(V->Modified) << name;
                    }
                    Boxes.clear();
                    Answer = answer;
                    Target = P(route == SaveAsOver ? QStringLiteral("Demo.kve") : QStringLiteral("Other.kve"));
                    switch (route) {
                    case Save: V->TbSaveClick(nullptr); break;
                    case SaveAsOver: V->MmSaveAsClick(nullptr); break;
                    case Close: V->MmClosePrjClick(nullptr); break;
                    case Exit: V->close(); break;
                    case ConvertModel: Convert(); break;
                    }
                    Answer = QMessageBox::Cancel;
                    const QByteArray now = Bytes(P(QStringLiteral("Demo.Til")));
                    for (const QByteArray& at : TilAtQuestion)
                        EXPECT_EQ(at, f.Til) << name;
                    const bool asked = Said(951) > 0;
                    if (!asked) {
                        EXPECT_EQ(now, f.Til) << name << ": " << Told();
                    }
                    // The routes that write the project as it is ask; the copies of an
                    // unedited project hold nothing to carry over, and a conversion writes
                    // the project it converts to.
                    const bool writes = route == Save || route == SaveAsOver || (edited && route != ConvertModel);
                    EXPECT_EQ(asked, writes) << name << ": " << Told();
                    if (asked && answer != QMessageBox::Yes) {
                        EXPECT_EQ(now, f.Til) << name << ": " << Told();
                    }
                    if (asked && answer == QMessageBox::No && route != SaveAsOver) {
                        // Saved under the other name, which the editor names.
                        EXPECT_EQ(Said(959), 1) << name << ": " << Told();
                        EXPECT_TRUE(QFile::exists(P(QStringLiteral("Other.Til")))) << name;
                        if (edited) {
                            EXPECT_TRUE(Bytes(P(QStringLiteral("Other.Til"))).contains("Edited")) << name;
                        }
                    }
                    if (asked && answer == QMessageBox::Yes && edited) {
                        EXPECT_TRUE(now.contains("Edited")) << name;
                    }
                    // Where the work of a conversion went is named, and the old file kept.
                    if (route == ConvertModel && edited) {
                        EXPECT_EQ(Said(959), 1) << name << ": " << Told();
                        const QString converted =
                            P(KivMapConvert::NewPrjName(QStringLiteral("Demo"), 8) + QStringLiteral(".Til"));
                        EXPECT_TRUE(Bytes(converted).contains("Edited")) << name;
                    }
                    // Cancel at a close keeps the project open with its work.
                    if ((route == Close || route == Exit) && edited && answer == QMessageBox::Cancel) {
                        EXPECT_FALSE(V->PgDataList.empty()) << name;
                        EXPECT_EQ(Titles().value(0), QStringLiteral("Edited")) << name;
                    }
                    V.reset();
                }
            }
        }
    }
}
