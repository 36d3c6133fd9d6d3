// The user password levels dialog: OK stores each digit in its place and the levels,
// Cancel and the close box store nothing, a row without a level is refused.
#include "objdialogs/ViewFixture.h"
#include "projsettings/TFrmUserLevel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
std::array<char, 6> Pwd(const char* s)
{
    std::array<char, 6> p{};
    for (size_t i = 0; i < 6 && s[i]; ++i)
        p[i] = s[i];
    return p;
}

struct UserLevelView : ViewFixture {
    std::array<TUserPwdRec, 10> Table{};
    int Modified = 0;

    void SetUp() override
    {
        ViewFixture::SetUp();
        for (int i = 0; i < 10; ++i)
            Table[size_t(i)] = {Pwd("135790"), i % 5};
    }
    std::unique_ptr<TFrmUserLevel> Show()
    {
        auto d = std::make_unique<TFrmUserLevel>(
            &Main, TFrmUserLevelLogic::TEnv{Table, [](int n) { return TLangHost::Msg(n); }, [this] { ++Modified; }});
        d->show();
        return d;
    }
};
}

TEST_F(UserLevelView, OkStoresEveryDigitInItsPlaceAndTheLevels)
{
    Table[1].Password = Pwd("12");  // a short stored text
    const auto before = Table;  // untouched rows keep their entries
    auto d = Show();
    EXPECT_EQ(d->EditPW[1]->text(), "12");
    EXPECT_EQ(d->ComboBox_level[3]->currentIndex(), 3);
    EXPECT_EQ(d->ComboBox_level[3]->count(), 5);

    // Typed as the user does: a blank left in the middle and at the end.
    struct Case {
        int row;
        const char* typed;  // through the mask, a blank skips a position
        const char* stored;
    };
    const Case cases[] = {
        {0, "12 45", "120450"},
        {2, " 2", "020000"},
        {4, "", "000000"},
        {6, "987654", "987654"},
    };
    for (const Case& c : cases) {
        QLineEdit* e = d->EditPW[size_t(c.row)];
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        e->setCursorPosition(0);
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
    }
    Choose(d->ComboBox_level[6], 2);
    d->BtnOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(Boxes.isEmpty());
    for (const Case& c : cases)
        EXPECT_EQ(Table[size_t(c.row)].Password, Pwd(c.stored)) << "row " << c.row;
    EXPECT_EQ(Table[6].Level, 2);
    EXPECT_EQ(Table[1].Password, Pwd("120000"));  // the short text fills its six places
    EXPECT_EQ(Table[1].Level, before[1].Level);
    EXPECT_EQ(Table[9], before[9]);
    EXPECT_EQ(Modified, 1);
}

TEST_F(UserLevelView, OkWithoutAnEditStillMarksTheProject)
{
    const auto before = Table;
    auto d = Show();
    SaveGrab(*d, QCoreApplication::applicationDirPath() + "/FrmUserLevel.png");
    d->BtnOK->click();
    EXPECT_EQ(Table, before);
    EXPECT_EQ(Modified, 1);
}

TEST_F(UserLevelView, CancelAndTheCloseBoxStoreNothing)
{
    const auto before = Table;
    for (int way = 0; way < 2; ++way) {
        auto d = Show();
        d->EditPW[0]->setText("444444");
        Choose(d->ComboBox_level[0], 4);
        if (way == 0)
            d->BtnCancel->click();
        else
            d->reject();
        EXPECT_EQ(Table, before);
        EXPECT_EQ(Modified, 0);
    }
}

TEST_F(UserLevelView, AStoredLevelOutsideTheListIsRefusedUntilOneIsChosen)
{
    Table[7].Level = 9;
    const auto before = Table;
    auto d = Show();
    EXPECT_EQ(d->ComboBox_level[7]->currentIndex(), -1);
    d->BtnOK->click();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], TLangHost::Msg(620).arg(8));
    EXPECT_FALSE(Boxes[0].contains("135790"));
    EXPECT_EQ(Table, before);
    EXPECT_EQ(Modified, 0);
    Choose(d->ComboBox_level[7], 1);
    d->BtnOK->click();
    EXPECT_EQ(Table[7].Level, 1);
    EXPECT_EQ(Modified, 1);
}

// The dialog says, in every language, that a password's empty positions are kept as zeros;
// the note takes its whole text inside the dialog.
TEST_F(UserLevelView, ShortPasswordPaddingSaidAsShown)
{
    const char* const said[] = {"留空的位數以 0 儲存", "留空的位数以 0 保存", "Positions left empty are stored as 0",
                                "Пустые позиции сохраняются как 0"};
    for (int lang = 0; lang < 4; ++lang) {
        SCOPED_TRACE(lang);
        Lang = lang;
        auto d = Show();
        auto* note = d->findChild<QLabel*>(QStringLiteral("LabPad"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(note->text().startsWith(QString::fromUtf8(said[lang]))) << note->text().toStdString();
        EXPECT_TRUE(d->rect().contains(note->geometry()));
        EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()));
    }
}
