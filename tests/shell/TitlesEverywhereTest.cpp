// Page titles read the same on every system and by every reader: the project file records the
// form its title file was written in, the title file starts with "[Title]" in every form, every
// page has a line whatever changed the pages, and one bound holds for a title on every route.
#include "appui/ShowMsg.h"
#include "pages/THmPage.h"
#include "pages/TPgListFrm.h"
#include "platform/CodePage.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "projsettings/TKivMapConvert.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmEdit.h"
#include "shell/TVhm.h"
#include "support/TCodePageScope.h"
#include "support/TestFiles.h"
#include "support/shell/TTitlesFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <cerrno>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;

const char* const Systems[] = {"CP1252", "CP1251", "CP950", "CP936"};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Three titles the system's code page holds, in its script.
QStringList Native(const QString& cp)
{
    if (cp == QLatin1String("CP1251"))
        return {U("Главный экран"), U("Насос"), U("Ёмкость")};
    if (cp == QLatin1String("CP950"))
        return {U("主畫面"), U("溫度設定"), U("壓力")};
    if (cp == QLatin1String("CP936"))
        return {U("主画面"), U("温度设定"), U("压力")};
    return {U("Grüße"), U("Öl Ventil"), U("Maß")};
}

// Titles no one of the code pages holds.
const QStringList Mixed{U("Pump Насос 主畫面 é"), U("主画面 Grüße"), U("x")};

const QByteArray DemoTil = "[Title]\r\nMain\r\nLamp\r\nText\r\n";

// The questions before the title file changes its form or is written over (1067, 951) are
// answered with Answer, which starts as Cancel; the close question with No.
class TitlesEverywhere : public TTitlesFixture {
protected:
    TitlesEverywhere()
        : TTitlesFixture({1067, 951}, {28, 31, 896, 951, 960, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068})
    {
        CloseAnswer = QMessageBox::No;
    }
    QByteArray Til() const { return Bytes(P(QStringLiteral("Demo.Til"))); }
    // A new editor that loads the messages of its language.
    void NewEditor(int lang = 2) { TTitlesFixture::NewEditor(false, lang); }
    void OpenDemo() { Open(P(QStringLiteral("Demo.kve"))); }
    void Save() { V->TbSaveClick(nullptr); }
};
}

// Titles saved under one system and read under each: every title back, before and after an
// edit of one title with letters of the reading system, and back again on every system; the
// title file starts with "[Title]" in every form, and no open or save asks or warns.
TEST_F(TitlesEverywhere, EveryTitleBackOnEverySystemBeforeAndAfterAnEdit)
{
    struct TRow {
        std::string Name;
        const char* WrittenUnder;
        QStringList Titles;
    };
    std::vector<TRow> rows;
    for (const char* cp : Systems) {
        rows.push_back({std::string(cp) + " titles", cp, Native(QLatin1String(cp))});
        rows.push_back({std::string("UTF-8 titles under ") + cp, cp, Mixed});
    }
    for (const TRow& row : rows) {
        for (const char* reader : Systems) {
            const std::string name = row.Name + ", read under " + reader;
            {
                const TCodePageScope cp(row.WrittenUnder);
                PutDemo(DemoTil);
                NewEditor();
                OpenDemo();
                Type(row.Titles);
                Save();
                ASSERT_FALSE(V->Modified) << name << ": " << Told();
                EXPECT_TRUE(Til().startsWith("[Title]\r\n")) << name;
            }
            QStringList edited = row.Titles;
            edited[1] = Native(QLatin1String(reader))[1];
            {
                const TCodePageScope cp(reader);
                NewEditor();
                OpenDemo();
                EXPECT_EQ(Titles(), row.Titles) << name;
                Type(edited);
                Save();
                EXPECT_FALSE(V->Modified) << name << ": " << Told();
                EXPECT_TRUE(Til().startsWith("[Title]\r\n")) << name;
                EXPECT_EQ(Said(896) + Said(1067) + Said(951), 0) << name << ": " << Told();
            }
            for (const char* system : Systems) {
                const TCodePageScope cp(system);
                NewEditor();
                OpenDemo();
                EXPECT_EQ(Titles(), edited) << name << ", then under " << system;
                EXPECT_EQ(Said(896), 0) << name << ", then under " << system << ": " << Told();
            }
        }
    }
}

// A title file without the record (another editor's, or this one's before it kept one) reads
// as the file format says, with the system's code page. An edit keeps the bytes of the other
// titles while they stay in that code page; one that would store them in Unicode asks first,
// naming the code page, and writes nothing unless allowed.
TEST_F(TitlesEverywhere, AFileWithoutTheRecordAsksBeforeItsTitlesChangeForm)
{
    const QStringList russian = Native(QStringLiteral("CP1251"));
    const QByteArray til = TitleFile(russian, "CP1251");
    const QStringList misread = {CodePage::FromCodePage(CodePage::ToCodePage(russian[0], "CP1251"), "CP1252"),
                                 CodePage::FromCodePage(CodePage::ToCodePage(russian[1], "CP1251"), "CP1252"),
                                 CodePage::FromCodePage(CodePage::ToCodePage(russian[2], "CP1251"), "CP1252")};
    {
        // Letters the code page holds: no question, and the other titles' bytes stay.
        const TCodePageScope cp("CP1252");
        PutDemo(til);
        NewEditor();
        OpenDemo();
        ASSERT_EQ(Titles(), misread);
        EXPECT_EQ(Said(896), 0) << Told();
        Type({misread[0], misread[1], U("Café")});
        Save();
        EXPECT_EQ(Said(1067), 0) << Told();
        EXPECT_EQ(Til(), TitleFile({misread[0], misread[1], U("Café")}, "CP1252"));
        const qsizetype kept = til.indexOf(CodePage::ToCodePage(russian[2], QStringLiteral("CP1251")));
        EXPECT_EQ(Til().left(kept), til.left(kept));
        // The guess is not recorded: on the system it came from, the file reads right.
        EXPECT_FALSE(TPrjFile::DecodeHeader(Bytes(P(QStringLiteral("Demo.kve"))))->Titles);
    }
    {
        const TCodePageScope cp("CP1251");
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles().mid(0, 2), russian.mid(0, 2));
    }
    // A letter the code page lacks: the question, answered each way.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
        const std::string name = "answer " + std::to_string(int(answer));
        const TCodePageScope cp("CP1252");
        PutDemo(til);
        NewEditor();
        OpenDemo();
        Type({misread[0], misread[1], U("Ц")});
        Answer = answer;
        Save();
        Answer = QMessageBox::Cancel;
        ASSERT_EQ(Said(1067), 1) << name << ": " << Told();
        EXPECT_TRUE(Boxes.join(u'\n').contains(QStringLiteral("CP1252"))) << name;
        for (const QByteArray& at : TilAtQuestion)
            EXPECT_EQ(at, til) << name;
        if (answer != QMessageBox::Yes) {
            EXPECT_EQ(Til(), til) << name;
            EXPECT_EQ(V->Modified, answer == QMessageBox::Cancel) << name;
            if (answer == QMessageBox::No) {
                EXPECT_TRUE(Bytes(P(QStringLiteral("Other.Til"))).startsWith("[Title]\r\n")) << name;
            }
            continue;
        }
        // Allowed: Unicode as shown, first line "[Title]", and read so everywhere; the next
        // save does not ask again.
        EXPECT_FALSE(V->Modified) << name;
        EXPECT_EQ(Til(), TitleFile({misread[0], misread[1], U("Ц")}, nullptr)) << name;
        Boxes.clear();
        Type({misread[0], misread[1], U("Ц2")});
        Save();
        EXPECT_EQ(Said(1067), 0) << name << ": " << Told();
        for (const char* system : Systems) {
            const TCodePageScope under(system);
            NewEditor();
            OpenDemo();
            EXPECT_EQ(Titles(), (QStringList{misread[0], misread[1], U("Ц2")})) << name << " under " << system;
        }
    }
    // On its own system the guess is right: asked all the same (the file does not say), and
    // then every title is kept in Unicode and reads right everywhere.
    {
        const TCodePageScope cp("CP1251");
        PutDemo(til);
        NewEditor();
        OpenDemo();
        ASSERT_EQ(Titles(), russian);
        Type({russian[0], russian[1], U("Ёмкость é")});
        Answer = QMessageBox::Yes;
        Save();
        Answer = QMessageBox::Cancel;
        EXPECT_EQ(Said(1067), 1) << Told();
        EXPECT_TRUE(Boxes.join(u'\n').contains(QStringLiteral("CP1251")));
    }
    const TCodePageScope cp("CP950");
    NewEditor();
    OpenDemo();
    EXPECT_EQ(Titles(), (QStringList{russian[0], russian[1], U("Ёмкость é")}));
}

// The form goes back to the code page once every title fits it again, from a Unicode file
// this editor wrote and from the marked and UTF-16 files of other editors; Unicode is told
// once, when a code-page file turns to it.
TEST_F(TitlesEverywhere, TheFormGoesBackToTheCodePageWhenTheTitlesFitAgain)
{
    const TCodePageScope cp("CP1252");
    const QStringList latin{U("Grüße"), U("Lamp"), U("Text")};
    QByteArray utf16 = "\xFF\xFE";
    for (const QChar c : QStringLiteral("[Title]\r\nMain\r\nLamp\r\nText\r\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const struct {
        const char* Name;
        QByteArray Til;
    } files[] = {
        {"code page", DemoTil},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + DemoTil},
        {"UTF-16 with a mark", utf16},
    };
    for (const auto& f : files) {
        PutDemo(f.Til);
        NewEditor();
        OpenDemo();
        ASSERT_EQ(Titles(), (QStringList{"Main", "Lamp", "Text"})) << f.Name;
        Type({U("Насос"), U("Lamp"), U("Text")});
        Save();
        EXPECT_EQ(Til(), TitleFile({U("Насос"), U("Lamp"), U("Text")}, nullptr)) << f.Name;
        EXPECT_EQ(Said(960), f.Til == DemoTil ? 1 : 0) << f.Name << ": " << Told();
        Boxes.clear();
        Type({U("Насос 2"), U("Lamp"), U("Text")});
        Save();
        EXPECT_EQ(Said(960), 0) << f.Name << ": " << Told();
        Type(latin);
        Save();
        EXPECT_EQ(Til(), TitleFile(latin, "CP1252")) << f.Name;
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), latin) << f.Name;
    }
}

// Pages added, inserted, deleted, moved or converted with empty titles: saved and opened again,
// the title file has a line for every page and the open says nothing; an open without the
// title file that every save writes says so, once, in the user's language.
TEST_F(TitlesEverywhere, PagesAddedInsertedDeletedMovedGetALineEach)
{
    struct TRoute {
        const char* Name;
        std::function<void(TPgListFrm&)> Run;
        QStringList Titles;
    };
    const TRoute routes[] = {
        {"Edit > Add page", [this](TPgListFrm&) { V->MmAddPgClick(nullptr); }, {"Main", "Lamp", "Text", ""}},
        {"page manager: add", [](TPgListFrm& f) { f.AddBtnClick(nullptr); }, {"Main", "Lamp", "Text", ""}},
        {"page manager: insert before page 1",
         [](TPgListFrm& f) {
             f.PgListBx->setCurrentRow(1);
             f.InsBtnClick(nullptr);
         },
         {"Main", "", "Lamp", "Text"}},
        {"page manager: delete page 1",
         [](TPgListFrm& f) {
             f.PgListBx->setCurrentRow(1);
             f.DelBtnClick(nullptr);
         },
         {"Main", "Text"}},
        {"page manager: move page 0 to 2",
         [](TPgListFrm& f) {
             f.PgListBx->setCurrentRow(0);
             f.PgListBxStartDrag(nullptr);
             f.PgListBx->setCurrentRow(2);
             f.PgListBxEndDrag(nullptr);
         },
         {"Lamp", "Text", "Main"}},
        {"add, then delete the page added",
         [](TPgListFrm& f) {
             f.AddBtnClick(nullptr);
             f.PgListBx->setCurrentRow(3);
             f.DelBtnClick(nullptr);
         },
         {"Main", "Lamp", "Text"}},
    };
    for (const TRoute& r : routes) {
        PutDemo(DemoTil);
        NewEditor();
        OpenDemo();
        {
            TPgListFrm frm(nullptr, &V->PgListHost());
            PgListFrm = &frm;
            frm.show();
            frm.FormShow(nullptr);
            r.Run(frm);
            PgListFrm = nullptr;
        }
        ASSERT_EQ(Titles(), r.Titles) << r.Name << ": " << Told();
        Save();
        ASSERT_FALSE(V->Modified) << r.Name << ": " << Told();
        EXPECT_EQ(TPrjFile::TitleCount(Til()), r.Titles.size()) << r.Name;
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), r.Titles) << r.Name;
        EXPECT_EQ(Said(896), 0) << r.Name << ": " << Told();
    }
    // A conversion writes the project under its new name, a line for each page.
    PutDemo(DemoTil);
    NewEditor();
    OpenDemo();
    V->MmAddPgClick(nullptr);
    Save();
    Convert();
    const QString converted = P(KivMapConvert::NewPrjName(QStringLiteral("Demo"), 8) + QStringLiteral(".kve"));
    ASSERT_TRUE(QFile::exists(converted)) << Told();
    NewEditor();
    Open(converted);
    EXPECT_EQ(Titles(), (QStringList{"Main", "Lamp", "Text", ""}));
    EXPECT_EQ(Said(896), 0) << Told();

    // Without its title file, in each language: said once, in that language, titles empty.
    for (const int lang : {0, 1, 2, 3}) {
        PutDemo(DemoTil);
        NewEditor();
        OpenDemo();
        Type({"A", "B", "C"});
        Save();
        QFile::remove(P(QStringLiteral("Demo.Til")));
        NewEditor(lang);
        OpenDemo();
        EXPECT_EQ(Titles(), (QStringList{"", "", ""})) << lang;
        EXPECT_EQ(Said(896), 1) << lang << ": " << Told();
        EXPECT_EQ(Said(1065), 1) << lang << ": " << Told();
        // The short title file's reason, in that language too.
        Put(P(QStringLiteral("Demo.Til")), "[Title]\r\nA\r\nB\r\n");
        NewEditor(lang);
        OpenDemo();
        EXPECT_EQ(Said(1062), 1) << lang << ": " << Told();
        EXPECT_TRUE(Boxes.join(u'\n').contains(MsgText(1062).arg(2).arg(3))) << lang << ": " << Told();
    }
}

// A title at the bound is taken whole by every route and comes back whole; one past it is
// refused as typed by the page manager and the title dialog, and the reader shows it cut,
// names it, and asks before the file is written over.
TEST_F(TitlesEverywhere, TitlesAtAndPastTheBoundOnEveryRoute)
{
    const QString at(TPrjFile::MaxTitleLen, QLatin1Char('a'));
    const QString past = at + QLatin1Char('b');
    const QString wideAt = QString(TPrjFile::MaxTitleLen - 1, QChar(0x4E3B)) + QLatin1Char('x');
    enum TRouteKind { PageManager, TitleDialog };
    auto typeTitle = [this](TRouteKind kind, int page, const QString& title) {
        if (kind == PageManager) {
            TPgListFrm frm(nullptr, &V->PgListHost());
            PgListFrm = &frm;
            frm.show();
            frm.FormShow(nullptr);
            frm.PgListBx->setCurrentRow(page);
            frm.PgListBxClick(nullptr);
            frm.PgTitleTxt->setText(title);
            frm.PgTitleTxtKeyUp(nullptr);
            PgListFrm = nullptr;
            return;
        }
        V->MmTreeView->setChecked(true);
        V->ShowPageTree();
        ASSERT_TRUE(FrameTreeView);
        FrameTreeView->RefreshTree();
        FrameTreeView->SelPageNo = page;
        UiSeams::SetExecHook([&title](QDialog& d) {
            auto* edit = dynamic_cast<TFrmEdit*>(&d);
            if (!edit)
                return int(QDialog::Rejected);
            edit->EdtText->setText(title);
            return edit->BtnOKClick(edit->BtnOK) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        FrameTreeView->MmEdit->trigger();
        UiSeams::SetExecHook(nullptr);
    };
    for (const TRouteKind kind : {PageManager, TitleDialog}) {
        const char* name = kind == PageManager ? "page manager" : "title dialog";
        PutDemo(DemoTil);
        NewEditor();
        OpenDemo();
        typeTitle(kind, 0, at);
        typeTitle(kind, 1, wideAt);
        EXPECT_EQ(Said(1068), 0) << name << ": " << Told();
        typeTitle(kind, 2, past);
        EXPECT_EQ(Said(1068), 1) << name << ": " << Told();
        EXPECT_EQ(Titles(), (QStringList{at, wideAt, "Text"})) << name;
        Save();
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), (QStringList{at, wideAt, "Text"})) << name;
        EXPECT_EQ(Said(896), 0) << name << ": " << Told();
    }
    // The reader: at the bound whole and unnamed; past it cut, named, and the file kept
    // whole until the user allows a write over it.
    const QByteArray til = TitleFile({at, past, wideAt + QChar(0x4E3B)}, nullptr);
    PutDemo(til);
    NewEditor();
    OpenDemo();
    EXPECT_EQ(Titles(), (QStringList{at, at, wideAt})) << Told();
    EXPECT_EQ(Said(1066), 1) << Told();
    EXPECT_TRUE(Boxes.join(u'\n').contains(MsgText(1066).arg(QStringLiteral("1, 2")).arg(TPrjFile::MaxTitleLen)))
        << Told();
    Type({at, at, U("edited")});
    Save();
    EXPECT_EQ(Said(951), 1) << Told();
    EXPECT_EQ(Til(), til);
    Answer = QMessageBox::Yes;
    Save();
    Answer = QMessageBox::Cancel;
    EXPECT_EQ(TPrjFile::DecodeTitles(Til(), 3), (QStringList{at, at, U("edited")}));
}

// The reasons an open names in message 896 and the cause message 977 gives for a lock that
// cannot be made are in the user's language, as the messages around them are.
TEST_F(TitlesEverywhere, ReasonsOfAnOpenAndOfAMissingLockInTheUsersLanguage)
{
    for (const int lang : {0, 1, 2, 3}) {
        PutDemo("[Title]\r\nA\r\nB\r\nC\r\nD\r\n");
        Put(P(QStringLiteral("demo.til")), DemoTil);
        // A project file from before the page count was kept.
        QByteArray kve = Bytes(P(QStringLiteral("Demo.kve")));
        kve.replace(63, 12, QByteArray(12, '\0'));
        Put(P(QStringLiteral("Demo.kve")), kve);
        NewEditor(lang);
        TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral(".Demo.kve.Lck"), TSafeFile::TStep::Write, 0, EACCES));
        OpenDemo();
        TSafeFile::SetFailHook(nullptr);
        ASSERT_EQ(V->PgDataList.size(), 3u) << lang << ": " << Told();
        const QString all = Boxes.join(u'\n');
        // Another file of its kind passed over; a project file from before the page count was
        // kept whose title file names more pages.
        EXPECT_TRUE(all.contains(MsgText(1060))) << lang << ": " << Told();
        EXPECT_TRUE(all.contains(MsgText(1061).arg(3).arg(4))) << lang << ": " << Told();
        QString cause = MsgText(881);
        cause.chop(1);
        EXPECT_TRUE(all.contains(MsgText(977).arg(QDir::toNativeSeparators(P(QStringLiteral("Demo.kve"))), cause)))
            << lang << ": " << Told();
    }
}
