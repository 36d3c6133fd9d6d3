// The font dialog of an object's text, reached by the Aa tool button and by the static text
// dialog's Font... button: it opens on the object's own face, style and size, and OK with
// nothing changed leaves the object as it was.
#include "KivObj/KivObj.h"
#include "objdialogs/TTxtEdit.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TFontCase {
    QString Name;
    QFont Font;
    bool Listed;  // a face the dialog lists (the panel fonts' design names are not)
};

// The faces installed with the editor's system in each style, and the panel pixel fonts.
QList<TFontCase> FontCases()
{
    QList<TFontCase> cases;
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
            continue;
        for (int style = 0; style < 4; ++style) {
            QFont f{QString::fromLatin1(family), 9};
            f.setBold(style & 1);
            f.setItalic(style & 2);
            static const char* const names[] = {"regular", "bold", "italic", "bold italic"};
            cases.append({QStringLiteral("%1 %2").arg(QLatin1String(family), QLatin1String(names[style])), f, true});
        }
    }
    for (int n = 0; n < TPanelFont::Count; ++n)
        cases.append({QStringLiteral("panel font %1").arg(n), TPanelFont::Font(n), false});
    return cases;
}

class UserWindowsFontDialog : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Page = OpenPage(AddPage(QByteArray()));
        Page->FormActivate(Page);
    }
    void TearDown() override
    {
        TVhm::PickFont = FPick;
        PageTest::TearDown();
    }
    TKivObj* Text(const QFont& font)
    {
        TKivObj* o = Page->AddObj(1, 8, 8);
        EXPECT_NE(o, nullptr);
        for (const auto& other : *Page->ObjList)
            other->SetSelected(false);
        o->ObjFont = font;
        o->SetSelected(true);
        Page->SelList = {o};
        Page->CurObj = o;
        return o;
    }
    // The font dialog's answer: what it opened on is kept; size, when set, is typed in.
    int Answer(QDialog& d, const TFontCase& c, int size)
    {
        auto* f = dynamic_cast<QFontDialog*>(&d);
        EXPECT_NE(f, nullptr) << c.Name.toStdString();
        if (!f)
            return QDialog::Rejected;
        ++Asked;
        const QFont start = f->currentFont();
        if (c.Listed) {
            EXPECT_EQ(start.family(), c.Font.family()) << c.Name.toStdString();
            EXPECT_EQ(start.pointSize(), c.Font.pointSize()) << c.Name.toStdString();
            EXPECT_EQ(start.bold(), c.Font.bold()) << c.Name.toStdString();
            EXPECT_EQ(start.italic(), c.Font.italic()) << c.Name.toStdString();
        }
        if (size > 0)
            for (QLineEdit* e : f->findChildren<QLineEdit*>())
                if (!e->isReadOnly() && e->text() == QString::number(start.pointSize()))
                    e->setText(QString::number(size));
        return QDialog::Accepted;
    }

    THmPage* Page = nullptr;
    int Asked = 0;

private:
    decltype(TVhm::PickFont) FPick = TVhm::PickFont;
};

// OK without a change, by either way in, keeps the font; a new size keeps the style.
TEST_F(UserWindowsFontDialog, UnchangedOkKeepsEveryFontAndStyle)
{
    const QList<TFontCase> cases = FontCases();
    ASSERT_GT(cases.size(), 4) << "DejaVu is not installed";
    for (const TFontCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // The Aa tool button.
        TKivObj* o = Text(c.Font);
        Main().ObjToolSet(*Page, o);
        Asked = 0;
        UiSeams::SetExecHook([&](QDialog& d) { return Answer(d, c, 0); });
        Main().Modified = false;
        Main().TbFontType->trigger();
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(o->ObjFont, c.Font);
        EXPECT_FALSE(Main().Modified);

        // The static text dialog's Font..., then its OK.
        Asked = 0;
        UiSeams::SetExecHook([&](QDialog& d) {
            if (auto* txt = dynamic_cast<TTxtEdit*>(&d)) {
                txt->show();  // as exec() does: the dialog takes the object's settings
                txt->FontTypeBtn->click();
                txt->OkBtn->click();
                return int(txt->result());
            }
            return Answer(d, c, 0);
        });
        Page->OpenObjDlg(o);
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(o->ObjFont, c.Font);

        // Only the size typed in: the face and style stay the object's.
        if (c.Listed) {
            UiSeams::SetExecHook([&](QDialog& d) { return Answer(d, c, 14); });
            Main().TbFontType->trigger();
            EXPECT_EQ(o->ObjFont.pointSize(), 14);
            EXPECT_EQ(o->ObjFont.family(), c.Font.family());
            EXPECT_EQ(o->ObjFont.bold(), c.Font.bold());
            EXPECT_EQ(o->ObjFont.italic(), c.Font.italic());
            EXPECT_TRUE(Main().Modified);
        }
    }
}

}
