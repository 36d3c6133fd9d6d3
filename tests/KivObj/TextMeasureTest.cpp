#include "KivObj/KivObj.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Text measured the plain way: split into lines, mnemonic marks taken out line by line, each
// line measured on its own. The fast measures walk the text once and keep their answers.
QSize PlainMnemonic(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return {0, 0};
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int w = 0;
    for (const QString& line : lines) {
        QString shown;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('&') && ++i >= line.size())
                break;
            shown += line[i];
        }
        w = std::max(w, TPixelText::Width(font, shown));
    }
    return {w, int(lines.size()) * TPixelText::LineHeight(font)};
}

int PlainWideWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return PlainMnemonic(font, text).width()
           + int(text.count(QLatin1Char('&'))) * TPixelText::Width(font, QStringLiteral("&"));
}

QList<QFont> Fonts()
{
    QList<QFont> fonts;
    for (int n = 0; n < TPanelFont::Count; ++n)
        fonts << TPanelFont::Font(n);
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPointSize(12);
    fonts << sans;
    sans.setBold(true);
    fonts << sans;
    QFont pixels(QStringLiteral("DejaVu Sans Mono"));
    pixels.setPixelSize(11);
    fonts << pixels;
    QFont upper(QStringLiteral("ms sans serif"));  // a panel font whatever the case
    upper.setPointSize(10);
    fonts << upper;
    return fonts;
}

} // namespace

TEST(TextMeasure, SameAsMeasuringLineByLine)
{
    const QString texts[] = {
        QString(), QStringLiteral("A"), QStringLiteral("&File"), QStringLiteral("a&&b"), QStringLiteral("end&"),
        QStringLiteral("&"), QStringLiteral("&&&"), QStringLiteral("two\nlines"), QStringLiteral("a\r\nb\rc\n"),
        QStringLiteral("\n"), QStringLiteral("\r\n\r\n"), QStringLiteral("x&\ny"), QStringLiteral("RUN 12:30"),
        QStringLiteral("\u5F35\u5F35 ab"), QStringLiteral("25\u00B0C"), QStringLiteral("tab\there"),
        QString::fromUcs4(U"\U00020000x"), QString(QChar(0xD800)) + QStringLiteral("a"),
        QString(QChar(0xD840)) + QStringLiteral("&") + QString(QChar(0xDC00)),
        QString(QChar(0xDC00)) + QStringLiteral("\n") + QString(QChar(0xD800)),
        QStringLiteral("long line of text\nand a short"),
    };
    for (const QFont& font : Fonts())
        for (const QString& text : texts) {
            const QSize plain = PlainMnemonic(font, text);
            // Twice: the second answer may come from what the first kept.
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_EQ(TPixelText::MeasureMnemonic(font, text), plain) << font.family().toStdString() << " "
                                                                          << text.toStdString();
                EXPECT_EQ(TPixelText::WideWidth(font, text), PlainWideWidth(font, text)) << text.toStdString();
                EXPECT_EQ(TPixelText::WideHeight(font, text), plain.height()) << text.toStdString();
            }
        }
}

// Measures and renderings are kept per font: a font changed after a text was measured or drawn
// in it measures and draws as the changed font.
TEST(TextMeasure, AChangedFontIsMeasuredAndDrawnAfresh)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    const QString text = QStringLiteral("Hello &World");
    const QSize before = TPixelText::MeasureMnemonic(f, text);
    auto draw = [&](const QFont& font) {
        QImage img = TMonoBmp::Make(160, 40);
        TPixelText::Draw(img, font, 0, 0, text);
        return img;
    };
    const QImage plain = draw(f);

    QFont big = f;
    big.setPointSize(20);
    EXPECT_GT(TPixelText::MeasureMnemonic(big, text).width(), before.width());
    EXPECT_GT(TPixelText::WideHeight(big, text), before.height());
    QFont italic = f;
    italic.setItalic(true);
    EXPECT_NE(draw(italic), plain);
    QFont underlined = f;
    underlined.setUnderline(true);
    EXPECT_NE(draw(underlined), plain);

    // The first font still answers as it did.
    EXPECT_EQ(TPixelText::MeasureMnemonic(f, text), before);
    EXPECT_EQ(draw(f), plain);

    // A panel font's family in another case is the same panel font; renamed, it is not.
    QFont panel = TPanelFont::Font(2);
    EXPECT_EQ(TPixelText::WideWidth(panel, QStringLiteral("AB")), 16);
    panel.setFamily(QStringLiteral("MS SANS SERIF"));
    EXPECT_EQ(TPanelFont::Of(panel), TPanelFont::Get(2));
    panel.setFamily(QStringLiteral("MS Sans Seri"));
    EXPECT_EQ(TPanelFont::Of(panel), nullptr);
    EXPECT_EQ(TPixelText::WideWidth(panel, QStringLiteral("AB")), TPixelText::Width(panel, QStringLiteral("AB")));
    // Qt's case folding matches the long s with "s": so does the panel font lookup.
    QFont kelvin = TPanelFont::Font(0);
    kelvin.setFamily(QStringLiteral("Small Fonts").replace(QLatin1Char('S'), QChar(0x017F)));
    EXPECT_EQ(TPanelFont::Of(kelvin) != nullptr,
              kelvin.family().compare(QLatin1String("Small Fonts"), Qt::CaseInsensitive) == 0);
}
