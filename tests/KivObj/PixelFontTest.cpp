/*
 * Checks text output on one-bit images and the conversion of text to and from a legacy code page.
 * Panel fonts are found by index or from a QFont, and their glyphs are read as one byte per pixel
 * row. The drawing tests then pass such a QFont, or a desktop font, to the same measuring and
 * drawing calls and count the black pixels left in the image.
 */
#include "KivObj/KivObj.h"

#include <gtest/gtest.h>

TEST(PanelFont, FourCellsAndTheirNames)
{
    const QSize cells[] = {{5, 8}, {8, 8}, {8, 12}, {8, 16}};
    // The index also selects from cells, so another panel font needs its size added there and
    // moves the first invalid index past 4.
    for (int n = 0; n < TPanelFont::Count; ++n) {
        const TPanelFont* pf = TPanelFont::Get(n);
        ASSERT_NE(pf, nullptr);
        EXPECT_EQ(QSize(pf->CellWidth(), pf->CellHeight()), cells[n]);
        EXPECT_EQ(TPanelFont::Of(TPanelFont::Font(n)), pf);
    }
    EXPECT_EQ(TPanelFont::Get(4), nullptr);
    EXPECT_EQ(TPanelFont::Get(-1), nullptr);
    QFont other(QStringLiteral("DejaVu Sans"));
    other.setPointSize(8);
    EXPECT_EQ(TPanelFont::Of(other), nullptr);
}

TEST(PanelFont, EveryPrintableCharacterHasInkInsideItsCell)
{
    for (int n = 0; n < TPanelFont::Count; ++n) {
        const TPanelFont* pf = TPanelFont::Get(n);
        // The leftmost pixel is the high bit. A width of 5 gives 0xFF >> 5 = 0x07, the three low
        // bits that must stay clear; a width of 8 gives 0, as the cell fills the byte.
        const quint8 outside = quint8(0xFF >> pf->CellWidth());
        for (char32_t c = 0x21; c <= 0x7E; ++c) {
            const quint8* rows = pf->Glyph(c);
            ASSERT_NE(rows, nullptr);
            quint8 ink = 0;
            for (int y = 0; y < pf->CellHeight(); ++y)
                ink |= rows[y];
            EXPECT_NE(ink, 0) << n << " " << char(c);
            EXPECT_EQ(ink & outside, 0) << n << " " << char(c);
        }
        EXPECT_NE(pf->Glyph(0xB0), nullptr);  // degree sign
        EXPECT_EQ(pf->Glyph(0x7F), nullptr);
        EXPECT_EQ(pf->Glyph(0x5F35), nullptr);
    }
}

TEST(PixelText, CellsForPanelFontsDesktopFontsOtherwise)
{
    const QFont f = TPanelFont::Font(3);
    EXPECT_EQ(TPixelText::LineHeight(f), 16);
    // Five characters of 8 pixels each.
    EXPECT_EQ(TPixelText::Width(f, QStringLiteral("12:30")), 40);
    // A wide character takes two cells and is drawn within them.
    EXPECT_EQ(TPixelText::FullWidthChar(f), QSize(16, 16));
    QImage img = TMonoBmp::Make(40, 20);
    // The panel fonts have no glyph for this character, yet it must still leave ink, inside 8 to
    // 23 across and 2 to 17 down.
    TPixelText::Draw(img, f, 8, 2, QString(QChar(0x5F35)));
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (TMonoBmp::Black(img, x, y)) {
                ++ink;
                EXPECT_TRUE(x >= 8 && x < 24 && y >= 2 && y < 18) << x << "," << y;
            }
    EXPECT_GT(ink, 0);

    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPointSize(12);
    EXPECT_GT(TPixelText::LineHeight(sans), 12);
    EXPECT_GT(TPixelText::Width(sans, QStringLiteral("WW")), TPixelText::Width(sans, QStringLiteral("ii")));
    QImage big = TMonoBmp::Make(60, 30);
    TPixelText::Draw(big, sans, 0, 0, QStringLiteral("Ab"));
    int black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            black += TMonoBmp::Black(big, x, y);
    EXPECT_GT(black, 20);
}

TEST(KivObjText, LegacyCodePageRoundTrip)
{
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    const QByteArray empty = WideToAnsiNew(QString());
    EXPECT_EQ(empty, QByteArray(1, '\0'));
    const QByteArray narrow = WideToAnsiNew(QStringLiteral("25\u00B0C"));
    // The size of 5 counts the terminating zero, which the narrow form carries even for empty
    // text. The literal is split because C is a hex digit and would be read into the escape.
    EXPECT_EQ(narrow, QByteArray("25\xB0" "C", 5));
    EXPECT_EQ(AnsiToWideNew(narrow), QStringLiteral("25\u00B0C"));
    qunsetenv("KIVEDIT_CODEPAGE");
}

// A decimal point in the 8-row panel fonts is a square dot: a small plus in the 5x8 font
// read as "+" in numbers. (The taller fonts' rounded 3 x 3 dot reads as a dot.)
TEST(PanelFont, TheFullStopIsADot)
{
    for (int n = 0; n < 2; ++n) {
        const TPanelFont* pf = TPanelFont::Get(n);
        const quint8* rows = pf->Glyph(U'.');
        ASSERT_NE(rows, nullptr);
        int inkRows = 0;
        quint8 columns = 0;
        for (int y = 0; y < pf->CellHeight(); ++y) {
            inkRows += rows[y] != 0;
            columns |= rows[y];
            // every inked row covers the same columns
            if (rows[y] != 0) {
                // A plus with rows 0x20, 0x70, 0x20 fails at its third row, since columns already
                // holds 0x70.
                EXPECT_EQ(rows[y], columns) << n;
            }
        }
        EXPECT_GE(inkRows, 1) << n;
        EXPECT_LE(inkRows, 2) << n;
    }
}
