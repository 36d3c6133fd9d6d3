// Page titles read as they were written, in the editor: title files of real titles as earlier
// editors wrote them, opened, edited elsewhere and saved on each system; a title file another
// program rewrote; the question before the titles first leave the code page, on every route
// that retitles a page; the bound in characters on those routes.
#include "appui/ShowMsg.h"
#include "pages/TPgListFrm.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "shell/TFrameTreeView.h"
#include "shell/TFrmEdit.h"
#include "shell/TVhm.h"
#include "support/RealTitles.h"
#include "support/TCodePageScope.h"
#include "support/TestFiles.h"
#include "support/shell/TTitlesFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;
using RealTitles::CodePages;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Line i of a title file (0 is "[Title]").
QByteArray Line(const QByteArray& file, int i)
{
    return file.split('\n').value(i);
}

// The questions before the title file changes form or is written over (1067, 951) and before a
// title leaves the code page (1120) are answered with Answer.
class TitlesReadAsWrittenShell : public TTitlesFixture {
protected:
    TitlesReadAsWrittenShell()
        : TTitlesFixture({1067, 951, 1120}, {28, 31, 896, 951, 960, 1067, 1068, 1120})
    {
        CloseAnswer = QMessageBox::No;
    }
    QByteArray Til() const { return Bytes(P(QStringLiteral("Demo.Til"))); }
    std::optional<TTitleRecord> Record() const
    {
        return TPrjFile::DecodeHeader(Bytes(P(QStringLiteral("Demo.kve"))))->Titles;
    }
    void OpenDemo() { Open(P(QStringLiteral("Demo.kve"))); }
    void Save() { V->TbSaveClick(nullptr); }

    // The ways a user retitles a page: typed or pasted into the page manager's title box, or
    // into the title dialog of the page tree.
    enum TRoute { ManagerTyped, ManagerPasted, TreeTyped, TreePasted };
    static const char* RouteName(TRoute r)
    {
        const char* const names[] = {"page manager, typed", "page manager, pasted", "page tree, typed", "page tree, pasted"};
        return names[r];
    }
    // Retitles page with title by the route; whether the route took it (the dialog closed).
    bool Retitle(TRoute route, int page, const QString& title)
    {
        auto enter = [route, &title](QLineEdit& edit) {
            if (route == ManagerPasted || route == TreePasted) {
                QGuiApplication::clipboard()->setText(title);
                edit.selectAll();
                edit.paste();
                QGuiApplication::clipboard()->clear();
            } else {
                edit.setText(title);
            }
        };
        if (route == ManagerTyped || route == ManagerPasted) {
            TPgListFrm frm(nullptr, &V->PgListHost());
            PgListFrm = &frm;
            frm.show();
            frm.FormShow(nullptr);
            frm.PgListBx->setCurrentRow(page);
            frm.PgListBxClick(nullptr);
            enter(*frm.PgTitleTxt);
            if (route == ManagerTyped)
                frm.PgTitleTxtKeyUp(nullptr);  // as each key's edit does
            const bool taken = frm.PgTitleTxt->text() == title;
            PgListFrm = nullptr;
            return taken;
        }
        V->MmTreeView->setChecked(true);
        V->ShowPageTree();
        if (!FrameTreeView)
            return false;
        FrameTreeView->RefreshTree();
        FrameTreeView->SelPageNo = page;
        bool taken = false;
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* edit = dynamic_cast<TFrmEdit*>(&d);
            if (!edit)
                return int(QDialog::Rejected);
            enter(*edit->EdtText);
            taken = edit->BtnOKClick(edit->BtnOK);
            return taken ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        FrameTreeView->MmEdit->trigger();
        UiSeams::SetExecHook(nullptr);
        return taken;
    }
};
}

// The files: real titles written by an earlier editor on each system (raw code page
// bytes, no record), the GBK words that are valid UTF-8 among them, opened on every system.
// Each title reads as written or the file is guessed; on its own system every title reads as
// written and nothing is said. Another page retitled (in ASCII, or in the system's script
// where its code page holds it) and saved: the untouched titles keep their bytes and the file
// its form, nothing is asked, and a guess is not recorded.
TEST_F(TitlesReadAsWrittenShell, EarlierEditorsFilesReadAsWrittenAndKeptThroughAnEdit)
{
    for (const char* written : CodePages) {
        const QStringList& table = RealTitles::ByCodePage().at(QLatin1String(written));
        // GBK words whose bytes are valid UTF-8 too ("ϵͳ" for "系统"), and a plain group of
        // each other table.
        const QStringList titles = QLatin1String(written) == QLatin1String("CP936")
                                       ? QStringList{U("系统"), U("状态"), U("液位")}
                                       : table.mid(12, 3);
        const QByteArray til = RealTitles::File(titles, written);
        for (const char* system : CodePages) {
            const std::string name = std::string(written) + " titles under " + system;
            const bool own = QLatin1String(written) == QLatin1String(system);
            const TCodePageScope cp(system);
            PutDemo(til);
            NewEditor();
            OpenDemo();
            const bool guessed = V->PrjFiles.Title().Guessed;
            EXPECT_TRUE(Titles() == titles || guessed) << name << ": " << Titles().join(u'|').toStdString();
            if (own) {
                EXPECT_EQ(Titles(), titles) << name;
                EXPECT_EQ(Said(896), 0) << name << ": " << Told();
            }
            if (Said(896) > 0)
                continue;  // not read whole: every write asks first (message 951)
            const TPrjFile::TTitleEnc form = V->PrjFiles.Title().Enc;
            const QString edit = own ? RealTitles::ByCodePage().at(QLatin1String(system)).at(40) : QStringLiteral("Page 2");
            QStringList edited = Titles();
            edited[1] = edit;
            Type(edited);
            Save();
            EXPECT_FALSE(V->Modified) << name << ": " << Told();
            EXPECT_EQ(Said(1067) + Said(951) + Said(1120), 0) << name << ": " << Told();
            EXPECT_EQ(V->PrjFiles.Title().Enc, form) << name;
            EXPECT_EQ(Line(Til(), 0), "[Title]\r") << name;
            EXPECT_EQ(Line(Til(), 1), Line(til, 1)) << name;
            EXPECT_EQ(Line(Til(), 3), Line(til, 3)) << name;
            EXPECT_EQ(bool(Record()), !guessed) << name;
            // On the system it was written on, every untouched title still reads as written.
            const TCodePageScope back(written);
            NewEditor();
            OpenDemo();
            EXPECT_EQ(Titles()[0], titles[0]) << name;
            EXPECT_EQ(Titles()[2], titles[2]) << name;
        }
    }
}

// A project saved by this editor, its title file rewritten by another program: in UTF-8
// without a mark (a text editor), with a mark, or in UTF-16. The record no longer names the
// file, which is read by its content; an edit then keeps the titles as read, and a marked
// file's first save starts with "[Title]".
TEST_F(TitlesReadAsWrittenShell, ATitleFileRewrittenByAnotherProgramIsReadByContent)
{
    const TCodePageScope cp("CP1252");
    const QStringList titles{U("Grüße"), U("Füllstand"), U("Maß")};
    const QString text = QStringLiteral("[Title]\r\n") + titles.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray utf16 = "\xFF\xFE";
    for (const QChar c : text)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const struct {
        const char* Name;
        QByteArray Til;
    } rewrites[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 with a mark", utf16},
    };
    for (const auto& r : rewrites) {
        PutDemo(RealTitles::File({"Main", "Lamp", "Text"}, "CP1252"));
        NewEditor();
        OpenDemo();
        Type(titles);
        Save();
        ASSERT_TRUE(Record() && Record()->Names(Til())) << r.Name;
        ASSERT_EQ(Til(), RealTitles::File(titles, "CP1252")) << r.Name;
        Put(P(QStringLiteral("Demo.Til")), r.Til);
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), titles) << r.Name << ": " << Told();
        EXPECT_EQ(Said(896), 0) << r.Name << ": " << Told();
        Type({titles[0], U("Lüfter"), titles[2]});
        Answer = QMessageBox::Yes;
        Save();
        Answer = QMessageBox::Cancel;
        EXPECT_FALSE(V->Modified) << r.Name << ": " << Told();
        EXPECT_TRUE(Til().startsWith("[Title]\r\n")) << r.Name;
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), (QStringList{titles[0], U("Lüfter"), titles[2]})) << r.Name;
    }
    // A marked file saved with no edit at all starts with "[Title]" too, in the code page.
    PutDemo("\xEF\xBB\xBF" + text.toUtf8());
    NewEditor();
    OpenDemo();
    V->MarkModified();
    Save();
    EXPECT_EQ(Til(), RealTitles::File(titles, "CP1252"));
}

// The first title outside the code page is asked about where it is typed or pasted, on every
// route: the question names the code page and shows what older editors will show; No leaves
// the title as it was, Yes takes it, and a second such title is not asked again. The save then
// says the file is stored in UTF-8, naming the code page. A title the code page holds is not
// asked about.
TEST_F(TitlesReadAsWrittenShell, TheFirstTitleOutsideTheCodePageIsAskedOnEveryRoute)
{
    const TCodePageScope cp("CP1252");
    const QString pump = U("Насос"), gruss = U("Grüße");
    for (const TRoute route : {ManagerTyped, ManagerPasted, TreeTyped, TreePasted}) {
        const char* name = RouteName(route);
        PutDemo(RealTitles::File({"Main", "Lamp", "Text"}, "CP1252"));
        NewEditor();
        OpenDemo();
        EXPECT_TRUE(Retitle(route, 2, gruss)) << name;
        EXPECT_EQ(Said(1120), 0) << name << ": " << Told();
        Answer = QMessageBox::No;
        EXPECT_FALSE(Retitle(route, 0, pump)) << name;
        EXPECT_EQ(Said(1120), 1) << name << ": " << Told();
        const QString asked = Boxes.join(u'\n');
        EXPECT_TRUE(asked.contains(QStringLiteral("CP1252"))) << name;
        EXPECT_TRUE(asked.contains(TPrjFile::AsOlderEditorsShow(pump, QStringLiteral("CP1252")))) << name;
        EXPECT_EQ(Titles(), (QStringList{"Main", "Lamp", gruss})) << name;
        Answer = QMessageBox::Yes;
        EXPECT_TRUE(Retitle(route, 0, pump)) << name;
        EXPECT_EQ(Said(1120), 2) << name << ": " << Told();
        EXPECT_TRUE(Retitle(route, 1, U("Ёмкость"))) << name;
        EXPECT_EQ(Said(1120), 2) << name << ": " << Told();
        Answer = QMessageBox::Cancel;
        EXPECT_EQ(Titles(), (QStringList{pump, U("Ёмкость"), gruss})) << name;
        Save();
        EXPECT_FALSE(V->Modified) << name << ": " << Told();
        EXPECT_EQ(Said(960), 1) << name << ": " << Told();
        EXPECT_TRUE(Boxes.last().contains(MsgText(960).arg(QStringLiteral("CP1252")))) << name << ": " << Told();
        EXPECT_EQ(Til(), RealTitles::File({pump, U("Ёмкость"), gruss}, nullptr)) << name;
    }
}

// The bound counts characters on every route: 255 with one outside the Basic Multilingual
// Plane is taken, 256 refused, the refusal counting characters.
TEST_F(TitlesReadAsWrittenShell, TheBoundCountsCharactersOnEveryRoute)
{
    const TCodePageScope cp("CP950");
    const QString astral = QString::fromUcs4(U"\U00020BB7");
    const QString at = QString(TPrjFile::MaxTitleLen - 1, QLatin1Char('a')) + astral;
    for (const TRoute route : {ManagerTyped, ManagerPasted, TreeTyped, TreePasted}) {
        const char* name = RouteName(route);
        PutDemo(RealTitles::File({"Main", "Lamp", "Text"}, "CP950"));
        NewEditor();
        OpenDemo();
        Answer = QMessageBox::Yes;  // the character is no letter of CP950
        EXPECT_TRUE(Retitle(route, 0, at)) << name << ": " << Told();
        EXPECT_EQ(Said(1068), 0) << name << ": " << Told();
        EXPECT_FALSE(Retitle(route, 1, at + QLatin1Char('b'))) << name;
        Answer = QMessageBox::Cancel;
        EXPECT_EQ(Said(1068), 1) << name << ": " << Told();
        EXPECT_TRUE(Boxes.join(u'\n').contains(MsgText(1068).arg(TPrjFile::MaxTitleLen).arg(256))) << name;
        EXPECT_EQ(Titles(), (QStringList{at, "Lamp", "Text"})) << name;
        Save();
        NewEditor();
        OpenDemo();
        EXPECT_EQ(Titles(), (QStringList{at, "Lamp", "Text"})) << name << ": " << Told();
    }
}
