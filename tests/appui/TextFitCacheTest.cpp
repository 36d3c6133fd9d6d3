#include "appui/TextFit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <gtest/gtest.h>

// Widths measured once are kept by font and text: a list shown again in another font, or
// with other entries, is measured in what it shows now.
TEST(TextFitCache, KeptWidthsFollowTheFontAndTheEntries)
{
    QComboBox box;
    box.addItems({"short", "a rather longer entry"});
    QFont small = box.font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(30);

    box.setFont(small);
    const int smallWidth = TextFit::ListWidth(&box);
    box.setFont(large);
    const int largeWidth = TextFit::ListWidth(&box);
    EXPECT_GT(largeWidth, smallWidth + 40);
    box.setFont(small);
    EXPECT_EQ(TextFit::ListWidth(&box), smallWidth);

    box.setItemText(1, "a rather longer entry, and longer still");
    EXPECT_GT(TextFit::ListWidth(&box), smallWidth);

    // The kept figures are the font's own.
    const QFontMetrics fm(large);
    for (const QString& text : {QStringLiteral("short"), QStringLiteral("W"), QString()}) {
        const TextFit::TMeasure measure(fm, large);
        EXPECT_EQ(measure.Advance(text), fm.horizontalAdvance(text)) << text.toStdString();
        EXPECT_EQ(measure.BoundWidth(text), fm.boundingRect(text).width()) << text.toStdString();
        EXPECT_EQ(measure.Advance(text), fm.horizontalAdvance(text)) << "again: " << text.toStdString();
    }
}
