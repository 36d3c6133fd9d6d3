// The shared per-state working lists and the picture preview of the multi-state dialogs.
#include "objdialogs/TPicPreview.h"
#include "objdialogs/TStateLists.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/UiSeams.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// Checks the conversion of pictures to black and white, the preview's image and captions, and the
// lists of texts, pictures and values that are kept per state and resized together. Pictures are
// built with one black pixel in the top left corner, so a size and that corner are enough to tell
// them apart. A fake context stands in for the main window's data, and a hook answers the file
// chooser. That hook is shared state, so the test that sets it also resets it.
TnvLine Line(const QString& s) { return {qint32(s.size()), s, {}}; }

TKivBitmap Pic(int w, int h)
{
    TKivBitmap b(w, h);
    b.SetPixel(0, 0, true);
    return b;
}

TEST(PicMono, ThresholdReadsTheColourAsBlueGreenRed)
{
    struct Case {
        QRgb Colour;
        bool White;
    };
    // Blue is the high byte of the value compared: full blue reads as 0xFF0000 and is white, full
    // red as 0x0000FF and is black. The greys 0x80 and 0x7F stand on either side of the limit.
    const Case cases[] = {
        {qRgb(0, 0, 255), true},      // blue
        {qRgb(255, 0, 0), false},     // red
        {qRgb(0, 255, 0), false},     // green
        {qRgb(0x80, 0x80, 0x80), true},
        {qRgb(0x7F, 0x7F, 0x7F), false},
        {qRgb(255, 255, 255), true},
        {qRgb(0, 0, 0), false},
        {qRgb(0xFF, 0xFF, 0x7F), false}, // only the high byte decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PicMono::White(c.Colour), c.White) << std::hex << c.Colour;
        QImage img(1, 1, QImage::Format_RGB32);
        img.setPixel(0, 0, c.Colour);
        // The conversion must follow the same threshold, with a black pixel wherever White says
        // no.
        EXPECT_EQ(PicMono::ToMono(img).Black(0, 0), !c.White) << std::hex << c.Colour;
    }
}

TEST(PicMono, LoadCutsToTheScreenAndReportsUnreadableFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.bmp");
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    ASSERT_TRUE(img.save(path));
    TKivBitmap b;
    // The limits cut and do not scale: 300 x 100 against 240 x 128 loses 60 columns and keeps its
    // height.
    ASSERT_TRUE(PicMono::Load(path, 240, 128, b));
    EXPECT_EQ(b.Width(), 240);
    EXPECT_EQ(b.Height(), 100);
    EXPECT_TRUE(b.Black(0, 0));
    EXPECT_FALSE(b.Black(1, 0));
    // A limit of 0 means no limit.
    ASSERT_TRUE(PicMono::Load(path, 0, 0, b));
    EXPECT_EQ(b.Width(), 300);

    // A failed load must leave the caller's bitmap alone, so the picture held before survives.
    TKivBitmap kept = Pic(3, 3);
    QString err;
    EXPECT_FALSE(PicMono::Load(dir.filePath("none.bmp"), 240, 128, kept, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(kept.Width(), 3);
}

TEST(PicMono, ChooserSharesTheMainWindowsFolder)
{
    TFakeDlgContext ctx;
    ctx.PicDir = "/pics";
    TFileDlg dlg(TFileDlg::Open, QString(), "Bitmaps (*.bmp)|*.bmp");
    QString asked;
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        asked = c.Dir;
        return QStringLiteral("/other/a.bmp");
    });
    QString path;
    EXPECT_TRUE(PicMono::Choose(nullptr, ctx, dlg, path));
    EXPECT_EQ(asked, "/pics");
    EXPECT_EQ(path, "/other/a.bmp");
    EXPECT_EQ(ctx.PicDir, "/other");
    // An empty name is a cancelled chooser: the remembered folder must stay that of the last file
    // picked.
    UiSeams::SetFileHook([](const UiSeams::TFileCall&) { return QString(); });
    EXPECT_FALSE(PicMono::Choose(nullptr, ctx, dlg, path));
    EXPECT_EQ(ctx.PicDir, "/other");
    UiSeams::ResetHooks();
}

TEST(PicPreview, Captions)
{
    TFakeDlgContext ctx;
    TPicPreview p;
    p.Show(ctx, Pic(24, 16));
    EXPECT_EQ(p.LabPic, "#93 - [ 24 x 16 ]");
    EXPECT_EQ(p.PanelPic, "");
    EXPECT_EQ(p.Img.size(), QSize(24, 16));
    EXPECT_EQ(p.Img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(p.Img.pixel(1, 0), qRgb(255, 255, 255));
    // The same preview is used again, so an image or size left from the first picture would show
    // here.
    p.Show(ctx, TKivBitmap());
    EXPECT_EQ(p.LabPic, "#93");
    EXPECT_EQ(p.PanelPic, "[#130]");
    EXPECT_TRUE(p.Img.isNull());
}

TEST(StateLists, ResizeKeepsTheFrontAndAddsEmptyEntries)
{
    TStateLists l;
    l.Resize(3);
    l.SetText(1, "b");
    l.Bmps[1] = Pic(4, 4);
    l.Vals[1] = "50";
    // Entry 1 is the last one that survives the cut from 3 to 2.
    l.Resize(2);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Vals.size(), 2);
    EXPECT_EQ(l.Bmps.size(), 2);
    EXPECT_EQ(l.Text(1), "b");
    EXPECT_EQ(l.Txts[1].Length, 1);
    l.Resize(4);
    EXPECT_EQ(l.Text(3), "");
    EXPECT_TRUE(l.Bmps[3].Empty());
    EXPECT_EQ(l.Bmps[1].Width(), 4);
    l.SetText(9, "x");  // out of range: nothing
    l.Resize(-1);
    EXPECT_EQ(l.Count(), 0);
}

TEST(StateLists, LoadAndStoreInEitherOrder)
{
    const QList<TnvLine> obj{Line("a"), Line("b"), Line("c")};
    for (bool rev : {false, true}) {
        TStateLists l;
        l.Resize(3);
        l.LoadTxts(obj, rev);
        EXPECT_EQ(l.Text(0), rev ? "c" : "a");
        EXPECT_EQ(l.Text(2), rev ? "a" : "c");
        QList<TnvLine> back(3);
        l.StoreTxts(back, rev);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back[i].WideText, obj[i].WideText);
    }
    // A working list shorter than the object's takes only what fits.
    TStateLists l;
    l.Resize(2);
    // Reversed, slot 0 takes the object's last picture: widths 1, 2, 3 fill two slots as 3, 2, and
    // width 1 is left out.
    l.LoadBmps({Pic(1, 1), Pic(2, 2), Pic(3, 3)}, true);
    EXPECT_EQ(l.Bmps[0].Width(), 3);
    EXPECT_EQ(l.Bmps[1].Width(), 2);
}

TEST(StateLists, OrderChangeMovesOnlyTheValues)
{
    TStateLists l;
    l.Resize(3);
    l.Vals = {"50", "40", "30"};
    for (int k = 0; k < 3; ++k) {
        l.SetText(k, QString::number(k));
        l.Bmps[k] = Pic(k + 1, 1);
    }
    // The result tells whether the order changed; the lists start in order 0.
    EXPECT_FALSE(l.SetOrder(0));
    EXPECT_TRUE(l.SetOrder(1));
    EXPECT_EQ(l.Vals, QStringList({"30", "40", "50"}));
    EXPECT_EQ(l.Text(0), "0");
    EXPECT_EQ(l.Bmps[0].Width(), 1);
    EXPECT_FALSE(l.SetOrder(1));
    EXPECT_TRUE(l.SetOrder(0));
    EXPECT_EQ(l.Vals, QStringList({"50", "40", "30"}));
}

}
