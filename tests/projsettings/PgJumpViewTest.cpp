// The page-change dialog as widgets: Add and Close through the buttons, the close box,
// the render.
#include "PgJumpFixture.h"
#include "objdialogs/ViewFixture.h"
#include "projsettings/TPgJump.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The dialog as real widgets over the fake. Each test declares the fake before the dialog, so the
// dialog is destroyed first.
struct PgJumpView : ViewFixture {
    std::unique_ptr<TPgJump> Show(TPgJumpFake& f)
    {
        auto env = f.Env();
        env.ShowText = {};  // the message box seam counts what the view shows
        // Gives the real message texts, so a box can be compared with TLangHost::Msg(450) below.
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        auto d = std::make_unique<TPgJump>(&Main, std::move(env));
        d->show();
        return d;
    }
};
}

TEST_F(PgJumpView, AddThroughTheButtonsAndCloseWritesBack)
{
    TPgJumpFake f;
    auto d = Show(f);
    EXPECT_EQ(d->windowTitle(), "System Page Change");
    EXPECT_TRUE(d->Bit_Rdo->isChecked());
    EXPECT_FALSE(d->Lsb_Rdo->isVisible());
    EXPECT_EQ(d->DevRefTxt->text(), f.Dev.DefBitText);
    d->DevRefTxt->setText("M7");
    d->AddInBtn->click();
    // click() emits clicked as a user's press does; setChecked() would only emit toggled.
    d->Val_Rdo->click();
    // isVisible() is true only when the parents are shown too, so this relies on show() having
    // run.
    EXPECT_TRUE(d->ValCondGp->isVisible());
    EXPECT_FALSE(d->DevCondGp->isVisible());
    d->DevRefTxt->setText("D20");
    d->Comp_Txt->setText("12");
    Choose(d->PgChg_Box, 3);
    d->AddInBtn->click();
    ASSERT_EQ(d->PgChgList->count(), 2);
    EXPECT_EQ(d->PgChgList->item(1)->text(), "D20 = UnInt(12) Jump To Pg.3");
    EXPECT_EQ(d->PgChgList->currentRow(), 1);
    d->AddInBtn->click();  // the same again
    EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(450)});
    // Both entries are still the dialog's own; the project's list is filled at Close.
    EXPECT_TRUE(f.List.empty());

    // Going back to row 0 must refill the fields from M7, replacing the D20 value condition.
    d->PgChgList->setCurrentRow(0);
    EXPECT_TRUE(d->Bit_Rdo->isChecked());
    EXPECT_EQ(d->DevRefTxt->text(), "M7");
    SaveGrab(*d, QCoreApplication::applicationDirPath() + "/PgJump.png");
    d->CloseBtn->click();
    ASSERT_EQ(f.List.size(), 2u);
    EXPECT_EQ(f.List[1]->TargetPg, 3);
    EXPECT_EQ(f.Checks, 1);
}

TEST_F(PgJumpView, TheCloseBoxKeepsTheEditedList)
{
    TPgJumpFake f;
    auto d = Show(f);
    d->DevRefTxt->setText("M7");
    d->AddInBtn->click();
    // QDialog's close event ends in reject(), so this takes the close box's path.
    d->reject();
    EXPECT_TRUE(f.List.empty());
    EXPECT_EQ(f.Checks, 0);
}
