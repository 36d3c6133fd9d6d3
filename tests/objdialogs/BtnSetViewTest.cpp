// The button dialog as widgets: driven by name, its modal seams answered, and rendered for
// the kinds with their own layouts (build/tests/objdialogs/BtnSet-*.png).
#include "KivObj/TKivBtn.h"
#include "objdialogs/TBtnSet.h"
#include "objdialogs/TFrmGridTable.h"
#include "platform/ui/UiSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "BtnView.h"
#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

TEST_F(BtnView, ChosenKindShowsItsGroupAndOkWrites)
{
    TBtnSet dlg(nullptr, Ctx, Obj);
    dlg.show();
    auto* kind = Find<QComboBox>(&dlg, "BtnType_Box");
    EXPECT_EQ(kind->count(), 15);
    // A new button has no kind, so the list opens with nothing selected and the first OK must be
    // refused with message 90.
    EXPECT_EQ(kind->currentIndex(), -1);
    Find<QPushButton>(&dlg, "OkBtn")->click();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], Ctx.Msg(90));
    Choose(kind, 9);
    EXPECT_TRUE(Find<QGroupBox>(&dlg, "AddGp")->isVisible());
    // Another kind's group does not show; it is made only when its kind first shows it.
    const auto* valIn = dlg.findChild<QGroupBox*>("ValInGp");
    EXPECT_FALSE(valIn && valIn->isVisible());
    EXPECT_EQ(Find<QLineEdit>(&dlg, "Bound_Txt")->text(), "65535");
    // The second value type is signed, so the default bound drops from 65535 to 32767, the largest
    // 16-bit value of each type.
    Choose(Find<QComboBox>(&dlg, "ValType_Box"), 1);
    EXPECT_EQ(Find<QLineEdit>(&dlg, "Bound_Txt")->text(), "32767");
    Find<QPushButton>(&dlg, "OkBtn")->click();
    // The count is still one, the box of the first refusal, so this OK passed without a message.
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Obj.BtnKind, 9);
    EXPECT_EQ(Obj.Value2, 32767);
}

TEST_F(BtnView, StateCountUpDownWrapsAndTextsFollowTheArrowKeys)
{
    // The button is prepared before the dialog is built from it. Mode 32 must come up as the Lsb
    // radio.
    Obj.BtnKind = 6;
    Obj.MultiMode = 32;
    Obj.SetStateNum(3);
    TBtnSet dlg(nullptr, Ctx, Obj);
    dlg.show();
    EXPECT_TRUE(Find<QRadioButton>(&dlg, "Lsb_Rdo")->isChecked());
    auto* ud = Find<QSpinBox>(&dlg, "StaNum_UD");
    auto* states = Find<QComboBox>(&dlg, "State_Box");
    EXPECT_EQ(states->count(), 3);
    // The spin box takes one step beyond both ends so that it can wrap: 0 turns into 16 states and
    // 17 into 1. The edit line and the state list must follow the wrapped count, not the raw
    // value.
    ud->setValue(0);
    EXPECT_EQ(Find<QLineEdit>(&dlg, "StaNum_Txt")->text(), "16");
    EXPECT_EQ(states->count(), 16);
    ud->setValue(17);
    EXPECT_EQ(states->count(), 1);
    ud->setValue(3);
    auto* text = Find<QLineEdit>(&dlg, "Btn_Txt");
    text->setFocus();
    // Real key events are sent, so the release of A stores the text before the down arrow moves to
    // state 1, which is still empty.
    QTest::keyClicks(text, "A");
    QTest::keyClick(text, Qt::Key_Down);
    EXPECT_EQ(states->currentIndex(), 1);
    EXPECT_EQ(text->text(), "");
    QTest::keyClick(text, Qt::Key_Up);
    EXPECT_EQ(text->text(), "A");

    // The state table opens on a double click; its texts come back after its OK.
    Answer = [](QDialog& d) {
        auto* t = d.findChild<QTableWidget*>("StrGridTable");
        EXPECT_LE(t->height(), 450);
        // The widget's rows count from the first state, so row 2 is state 2; the grid of the logic
        // has that state one position further.
        t->item(2, 1)->setText("Z");
        d.findChild<QPushButton*>("Button2")->click();
        return int(QDialog::Accepted);
    };
    // The table is modal, so its answer must be in place before the double click. Without it
    // nothing would fill the cells and press the button.
    QTest::mouseDClick(text, Qt::LeftButton);
    EXPECT_EQ(dlg.Logic().Work.Text(2), "Z");
}

TEST_F(BtnView, PictureReadShowsTheBlackAndWhitePreview)
{
    QTemporaryDir dir;
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(img.save(dir.filePath("red.bmp")));
    Ctx.PicDir = dir.path();
    // The hook stands in for the file dialog. It also checks that the dialog would start in the
    // context's picture directory.
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        EXPECT_EQ(c.Dir, dir.path());
        return dir.filePath("red.bmp");
    });
    Obj.BtnKind = 0;
    TBtnSet dlg(nullptr, Ctx, Obj);
    dlg.show();
    Find<QPushButton>(&dlg, "BmpRdBtn")->click();
    EXPECT_EQ(Find<QLabel>(&dlg, "LabPic")->text(), Ctx.Msg(93) + " - [ 24 x 16 ]");
    ASSERT_FALSE(Find<QLabel>(&dlg, "PanelPic")->pixmap().isNull());
    // The preview shows what the panel can draw: pure red falls on the dark side and becomes
    // black.
    EXPECT_EQ(Find<QLabel>(&dlg, "PanelPic")->pixmap().toImage().pixel(0, 0), qRgb(0, 0, 0));
    Find<QPushButton>(&dlg, "BtnBmpClear")->click();
    EXPECT_EQ(Find<QLabel>(&dlg, "PanelPic")->text(), "[" + Ctx.Msg(130) + "]");
    Find<QPushButton>(&dlg, "CancelBtn")->click();
    // The picture was read into the dialog's own copy, so after Cancel the button still has none.
    EXPECT_TRUE(Obj.StateBmps[0].Empty());
}

// Kinds 0, 6 (Value), 7, 11 and the recipe kind on model 7.
TEST_F(BtnView, Renders)
{
    struct TCase {
        int Kind;
        const char* Name;
    };
    for (int lang : {2, 0}) {
        // The language is set before the dialog is built, because its texts are fetched for the
        // language then in force. Here 2 gives the English pictures and 0 the Chinese ones.
        Lang = lang;
        for (TCase c : {TCase{0, "set-on"}, TCase{6, "multi-value"}, TCase{7, "input"}, TCase{11, "page"},
                        TCase{14, "recipe"}}) {
            // A fresh button is made for each picture and declared before the dialog, so it
            // outlives the dialog that refers to it and carries nothing over from the kind before.
            TKivBtn b;
            b.SetWidth(40);
            b.SetHeight(20);
            b.BtnKind = quint8(c.Kind);
            // Only the multi-state kind needs a mode and a count; four states make its state list
            // worth seeing.
            if (c.Kind == 6) {
                b.MultiMode = 16;
                b.SetStateNum(4);
            }
            b.StateTxts[0] = TnvLine{5, "Start", {}};
            // A small picture with a single black dot makes the preview area appear filled in the
            // rendering.
            b.StateBmps[0] = TKivBitmap(24, 16);
            b.StateBmps[0].SetPixel(3, 3, true);
            TBtnSet dlg(nullptr, Ctx, b);
            dlg.show();
            // Kind name and language both go into the file name, so the ten renderings do not
            // overwrite each other.
            RenderDlg(dlg, QStringLiteral("BtnSet-%1-%2").arg(c.Name, lang == 0 ? "cht" : "en"));
        }
    }
}

}
