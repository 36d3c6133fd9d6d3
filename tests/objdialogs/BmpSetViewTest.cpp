// The picture and lamp dialog as a widget: a lamp and a picture in each mode rendered to
// build/tests/objdialogs/BmpSet-<object>-<mode>.png, a picture read through the chooser,
// the state table on a double click, OK.
#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefDlg.h"
#include "objdialogs/TBmpSet.h"
#include "objdialogs/TFrmGridTable.h"
#include "support/objdialogs/RecBytes.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

// A picture with a frame and a diagonal, to see in the preview.
TKivBitmap Sample(int w, int h)
{
    TKivBitmap b(w, h);
    for (int x = 0; x < w; ++x) {
        b.SetPixel(x, 0, true);
        b.SetPixel(x, h - 1, true);
        // x is below w, so x * h / w stays below h: at 24 by 16 the last column, 23, gives row 15.
        b.SetPixel(x, x * h / w, true);
    }
    for (int y = 0; y < h; ++y) {
        b.SetPixel(0, y, true);
        b.SetPixel(w - 1, y, true);
    }
    return b;
}

// A template, so that one body sets the state fields of both TLight and TActBmp.
template <class T>
void Prepare(const TDeviceInfo& dev, T& o, int mode)
{
    o.RdAddrTxt = mode == 0 ? "M10" : "D100";
    // Found before the address, because DevTxtToAddr takes RdBit as an argument.
    o.RdBit = DlgDev::GetDevBit(dev, o.RdAddrTxt, true, false);
    o.RdAddr = DlgDev::DevTxtToAddr(dev, o.RdAddrTxt, mode == 0 ? 0 : 16, o.RdBit, true, false);
    // The mode sits in the high half: 0x00 for bit, 0x10 for value, 0x20 for LSB.
    o.ValKind = quint8(mode << 4);
    o.SetStateNum(mode == 2 ? 16 : 3);
    for (int e = 0; e < o.StateBmps.size(); ++e) {
        o.StateBmps[e] = Sample(24 + 8 * e, 16);
        // Gives 30, 20, 10 and then 0 for the rest. Without the limit of 3, the sixteen LSB states
        // would run below zero.
        o.StateVals[e] = 30 - 10 * std::min(e, 3);
    }
}

TEST_F(ViewFixture, LampAndPictureInEachMode)
{
    Ctx.Load(3, 4);
    const char* modes[] = {"bit", "val", "lsb"};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        TLight lamp;
        Prepare(Ctx.Dev(), lamp, mode);
        // Only the lamp has StateTxts, so they are filled here and not in Prepare.
        for (int e = 0; e < lamp.StateTxts.size(); ++e)
            lamp.StateTxts[e] = TnvLine{6, QStringLiteral("Lamp %1").arg(e), {}};
        TBmpSet l(nullptr, Ctx, lamp);
        l.show();
        EXPECT_TRUE(Find<QRadioButton>(&l, modes[mode] == QLatin1String("bit")   ? "Bit_Rdo"
                                           : modes[mode] == QLatin1String("val") ? "Val_Rdo"
                                                                                 : "Lsb_Rdo")
                        ->isChecked());
        EXPECT_TRUE(Find<QLineEdit>(&l, "BmpTxt")->isVisibleTo(&l));
        EXPECT_EQ(Find<QLineEdit>(&l, "BmpTxt")->text(), "Lamp 0");
        EXPECT_FALSE(Find<QLabel>(&l, "PanelPic")->pixmap().isNull());
        // The count can be typed in value and LSB mode; in bit mode it is fixed.
        EXPECT_EQ(Find<QLineEdit>(&l, "RgNum_Txt")->isEnabled(), mode != 0);
        EXPECT_EQ(Find<QLineEdit>(&l, "DevRefTxt")->text(), lamp.RdAddrTxt);
        RenderDlg(l, QStringLiteral("BmpSet-lamp-%1").arg(QLatin1String(modes[mode])));

        TActBmp pic;
        Prepare(Ctx.Dev(), pic, mode);
        TBmpSet p(nullptr, Ctx, pic);
        p.show();
        EXPECT_FALSE(Find<QLineEdit>(&p, "BmpTxt")->isVisibleTo(&p));
        EXPECT_FALSE(Find<QPushButton>(&p, "FontTypeBtn")->isVisibleTo(&p));
        // For a picture, the compare value can be edited in value mode only.
        EXPECT_EQ(Find<QLineEdit>(&p, "Comp_Txt")->isEnabled(), mode == 1);
        RenderDlg(p, QStringLiteral("BmpSet-pic-%1").arg(QLatin1String(modes[mode])));
    }
}

TEST_F(ViewFixture, PictureReadTableAndOk)
{
    Ctx.Load(3, 4);
    TActBmp pic;
    Prepare(Ctx.Dev(), pic, 1);
    TBmpSet dlg(nullptr, Ctx, pic);
    dlg.show();
    auto* comp = Find<QLineEdit>(&dlg, "Comp_Txt");
    EXPECT_EQ(comp->text(), "30");
    // Only the release is sent, as the dialog acts on key up. Down moves on to state 1, which
    // stays selected for the picture read below.
    QTest::keyRelease(comp, Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>(&dlg, "State_Box")->currentIndex(), 1);
    EXPECT_EQ(comp->text(), "20");

    // The address picker: its OK gives the address, its Cancel keeps it.
    for (const bool ok : {true, false}) {
        // Answer has to be in place before the click, which opens the picker and comes back only
        // once it is closed. The cast to a reference throws if some other dialog opens.
        Answer = [ok](QDialog& d) {
            auto& p = dynamic_cast<TDevRefDlg&>(d);
            p.DevNum_Txt->setText(ok ? "250" : "999");
            (ok ? p.OkBtn : p.CloseBtn)->click();
            return d.result();
        };
        Find<QPushButton>(&dlg, "RefBtn")->click();
        // The second round types 999 and closes the picker, so the address stays at the D250 of
        // the first.
        EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), "D250");
    }

    QTemporaryDir dir;
    QImage img(40, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QString path = dir.filePath("new.bmp");
    ASSERT_TRUE(img.save(path));
    // Stands in for the file chooser. The lambda holds path by reference, which lives until the
    // test ends.
    UiSeams::SetFileHook([&](const UiSeams::TFileCall&) { return path; });
    Find<QPushButton>(&dlg, "BmpRdBtn")->click();
    EXPECT_TRUE(Find<QLabel>(&dlg, "LabPic")->text().contains("40 x 12"));
    // The folder of the picture read is kept in the context.
    EXPECT_EQ(Ctx.PicDir, dir.path());

    Answer = [](QDialog& d) {
        auto* t = dynamic_cast<TFrmGridTable*>(&d);
        EXPECT_TRUE(t);
        // ASSERT cannot be used in a lambda that returns a value, so a wrong dialog is answered
        // with Rejected by hand instead of using a null pointer.
        if (!t)
            return int(QDialog::Rejected);
        EXPECT_EQ(t->StrGridTable->columnCount(), 2);
        QTableWidgetItem* cell = t->StrGridTable->item(2, 1);  // state 2
        EXPECT_TRUE(cell);
        if (cell)
            cell->setText("5");
        t->Button2->click();
        return t->result();
    };
    // The double click on the value edit opens the state table, which the Answer above fills in.
    // 30, 20, 5 still falls, so the order holds.
    QTest::mouseDClick(comp, Qt::LeftButton);
    Find<QPushButton>(&dlg, "OkBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << Boxes.join(u'|').toStdString();
    EXPECT_EQ(pic.StateVals, QList<quint32>({30, 20, 5}));
    EXPECT_EQ(pic.RdAddrTxt, "D250");
    // State 1 was prepared 32 wide, so 40 can only be the picture that was read.
    EXPECT_EQ(pic.StateBmps[1].Width(), 40);
    EXPECT_EQ(Ctx.Modified, 1);
}


// Cancel after edits of every kind leaves the lamp's record as it was.
TEST_F(ViewFixture, LampCancelKeepsTheRecord)
{
    Ctx.Load(3, 4);
    TLight lamp;
    Prepare(Ctx.Dev(), lamp, 1);
    // Painted before the bytes are taken, so the comparison covers the dialog's doing only.
    lamp.BmpRePaint();
    const QByteArray before = RecBytes(lamp);
    TBmpSet dlg(nullptr, Ctx, lamp);
    dlg.show();
    auto* text = Find<QLineEdit>(&dlg, "BmpTxt");
    text->setText("changed");
    // setText sends no key event; the release makes the dialog take the new text over.
    QTest::keyRelease(text, Qt::Key_A);
    Find<QPushButton>(&dlg, "BtnBmpClear")->click();
    Find<QRadioButton>(&dlg, "Bit_Rdo")->click();
    Find<QLineEdit>(&dlg, "DevRefTxt")->setText("M20");
    Find<QPushButton>(&dlg, "CancelBtn")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(RecBytes(lamp), before);
    EXPECT_EQ(Ctx.Modified, 0);
}
}
