#include "KivObj/KivObj.h"
#include "KivObj/TFontProps.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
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

// Setting a panel font's face on an object font gives what setting its family and point size
// gives, whatever the font was a copy of and whatever the application font is.
TEST(PanelFontFace, SameAsSettingFamilyAndSize)
{
    auto check = [](const QFont& start, const char* what) {
        for (int n = 0; n < TPanelFont::Count; ++n) {
            QFont plain = start;
            const QFont f = TPanelFont::Font(n);
            plain.setFamily(f.family());
            plain.setPointSize(f.pointSize());
            QFont fast = start;
            TPanelFont::SetFace(fast, n);
            EXPECT_EQ(fast, plain) << what << " " << n;
            EXPECT_EQ(fast.key(), plain.key()) << what << " " << n;
            EXPECT_EQ(fast.resolveMask(), plain.resolveMask()) << what << " " << n;
            EXPECT_EQ(TPanelFont::Of(fast), TPanelFont::Get(n)) << what << " " << n;
        }
    };
    const QFont oldApp = QGuiApplication::font();
    for (int round = 0; round < 2; ++round) {
        for (int m = 0; m < TPanelFont::Count; ++m) {
            check(TPanelFont::Font(m), "panel font");
            QFont bold = TPanelFont::Font(m);
            bold.setBold(true);
            check(bold, "bold panel font");
            for (const uint mask : {0u, uint(QFont::AllPropertiesResolved)}) {
                QFont masked = TPanelFont::Font(m);
                masked.setResolveMask(mask);
                check(masked, "copy resolved otherwise");
            }
        }
        QFont sans(QStringLiteral("DejaVu Sans"));
        sans.setPixelSize(13);
        sans.setItalic(true);
        check(sans, "desktop font");
        const QFont before = TPanelFont::Font(1);
        // A changed application font makes the panel fonts afresh; copies made before stay
        // as they were and take the face as any font does.
        QFont app = oldApp;
        app.setWeight(QFont::DemiBold);
        app.setStretch(QFont::Condensed);
        QGuiApplication::setFont(app);
        EXPECT_EQ(TPanelFont::Font(1).weight(), QFont::DemiBold);
        check(before, "copy from before");
    }
    QGuiApplication::setFont(oldApp);
    EXPECT_NE(TPanelFont::Font(1).weight(), QFont::DemiBold);
}

// The same font object changed between measures (an object's font set anew) is measured as
// it is now, panel font or not.
TEST(TextMeasure, AFontChangedInPlaceIsMeasuredAsItIsNow)
{
    const QString text = QStringLiteral("AB");
    QFont f = TPanelFont::Font(3);
    EXPECT_EQ(TPixelText::WideWidth(f, text), 16);
    EXPECT_EQ(TPixelText::LineHeight(f), 16);
    TPanelFont::SetFace(f, 0);
    EXPECT_EQ(TPixelText::WideWidth(f, text), 10);
    EXPECT_EQ(TPixelText::LineHeight(f), 8);
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);
    const int desk = TPixelText::WideWidth(f, text);
    EXPECT_EQ(desk, TPixelText::Width(f, text));
    f.setPointSize(24);
    EXPECT_GT(TPixelText::WideWidth(f, text), desk);
    EXPECT_GT(TPixelText::WideHeight(f, text), 16);
    f.setFamily(QStringLiteral("Small Fonts"));
    f.setPointSize(7);
    EXPECT_EQ(TPixelText::MeasureMnemonic(f, text), QSize(16, 8));
}

// A copy of a panel font made before the application font changed takes a face as that font
// would, also when no panel font has been asked for since the change.
TEST(PanelFontFace, ACopyFromBeforeAnApplicationFontChangeKeepsItsOwnProperties)
{
    const QFont oldApp = QGuiApplication::font();
    const QFont before = TPanelFont::Font(2);
    QFont app = oldApp;
    app.setWeight(QFont::DemiBold);
    QGuiApplication::setFont(app);
    QFont fast = before;
    TPanelFont::SetFace(fast, 0);
    QFont plain = before;
    plain.setFamily(QStringLiteral("Small Fonts"));
    plain.setPointSize(6);
    EXPECT_EQ(fast, plain);
    EXPECT_EQ(fast.key(), plain.key());
    EXPECT_EQ(fast.resolveMask(), plain.resolveMask());
    EXPECT_NE(fast.weight(), QFont::DemiBold);
    EXPECT_EQ(TPanelFont::Font(0).weight(), QFont::DemiBold);
    QGuiApplication::setFont(oldApp);
}

// Objects made in a run (a page decoded) start in the panel fonts of the application font
// as the outermost hold began; a change made before the next run is followed there, and
// once no hold is left.
TEST(PanelFontFace, ARunTakesTheApplicationFontOfItsStart)
{
    const QFont oldApp = QGuiApplication::font();
    QFont demi = oldApp;
    demi.setWeight(QFont::DemiBold);
    {
        const TPanelFont::THold run;
        EXPECT_NE(TPanelFont::Font(2).weight(), QFont::DemiBold);
    }
    QGuiApplication::setFont(demi);
    {
        const TPanelFont::THold run;
        const TPanelFont::THold nested;
        EXPECT_EQ(TPanelFont::Font(2).weight(), QFont::DemiBold);
        QGuiApplication::setFont(oldApp);
        EXPECT_EQ(TPanelFont::Font(2).weight(), QFont::DemiBold);
    }
    EXPECT_NE(TPanelFont::Font(2).weight(), QFont::DemiBold);
    // The same application font in other data makes the same fonts.
    QGuiApplication::setFont(QFont(oldApp.family(), oldApp.pointSize()));
    EXPECT_EQ(TPanelFont::Font(1), [&] {
        QFont f;
        f.setFamily(QStringLiteral("Small Fonts"));
        f.setPointSize(7);
        return f;
    }());
    QGuiApplication::setFont(oldApp);
}

// Font properties set through TFontProps end as QFont's own setters leave them: the same
// font, the same properties marked as set.
TEST(FontProps, SameAsQFontsSetters)
{
    QList<QFont> starts;
    for (int n = 0; n < TPanelFont::Count; ++n)
        starts << TPanelFont::Font(n);
    QFont bold = TPanelFont::Font(2);
    bold.setBold(true);
    bold.setUnderline(true);
    starts << bold;
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(11);
    pixels.setItalic(true);
    starts << pixels;
    QFont fractional = TPanelFont::Font(2);
    fractional.setPointSizeF(8.5);
    fractional.setStrikeOut(true);
    starts << fractional;
    QFont oblique = TPanelFont::Font(1);
    oblique.setStyle(QFont::StyleOblique);
    oblique.setWeight(QFont::DemiBold);
    starts << oblique;
    starts << QFont();  // nothing marked as set
    QFont marked;       // the same data, a property marked as set
    marked.setResolveMask(QFont::StyleResolved);
    starts << marked;
    static const QString families[] = {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QFont().family()};

    using TFast = void (*)(QFont&, int);
    using TPlain = void (*)(QFont&, int);
    struct TOp {
        const char* Name;
        TFast Fast;
        TPlain Plain;
        int Values[3];
    };
    const TOp ops[] = {
        {"bold", [](QFont& f, int v) { TFontProps::SetBold(f, v); }, [](QFont& f, int v) { f.setBold(v); }, {0, 1, 0}},
        {"italic", [](QFont& f, int v) { TFontProps::SetItalic(f, v); }, [](QFont& f, int v) { f.setItalic(v); }, {0, 1, 0}},
        {"underline", [](QFont& f, int v) { TFontProps::SetUnderline(f, v); }, [](QFont& f, int v) { f.setUnderline(v); }, {0, 1, 0}},
        {"strike out", [](QFont& f, int v) { TFontProps::SetStrikeOut(f, v); }, [](QFont& f, int v) { f.setStrikeOut(v); }, {0, 1, 0}},
        {"point size", [](QFont& f, int v) { TFontProps::SetPointSize(f, v); }, [](QFont& f, int v) { f.setPointSize(v); }, {8, 10, 6}},
        {"family", [](QFont& f, int v) { TFontProps::SetFamily(f, families[v]); }, [](QFont& f, int v) { f.setFamily(families[v]); }, {0, 1, 2}},
        {"family and size", [](QFont& f, int v) { TFontProps::SetFamiliesAndSize(f, {families[v]}, 7 + v); },
         [](QFont& f, int v) {
             f.setFamilies({families[v]});
             f.setPointSize(7 + v);
         },
         {0, 1, 2}},
        // A record head's style bits and size: 0 leaves the size as it was.
        {"style and size", [](QFont& f, int v) { TFontProps::SetStyleAndSize(f, v, v > 9 ? 8 : 0); },
         [](QFont& f, int v) {
             f.setBold(v & 1);
             f.setItalic(v & 2);
             f.setUnderline(v & 4);
             f.setStrikeOut(v & 8);
             if (v > 9)
                 f.setPointSize(8);
         },
         {0, 5, 10}},
    };
    // Twice: the second round gets what the setters made in the first.
    for (int round = 0; round < 2; ++round) {
        for (int s = 0; s < starts.size(); ++s)
            for (const TOp& op : ops)
                for (const int v : op.Values) {
                    QFont fast = starts[s], plain = starts[s];
                    op.Fast(fast, v);
                    op.Plain(plain, v);
                    EXPECT_EQ(fast, plain) << s << " " << op.Name << " " << v;
                    EXPECT_EQ(fast.toString(), plain.toString()) << s << " " << op.Name << " " << v;
                    EXPECT_EQ(fast.resolveMask(), plain.resolveMask()) << s << " " << op.Name << " " << v;
                    // A panel face set afterwards still gives what the setters give.
                    TPanelFont::SetFace(fast, 3);
                    plain.setFamily(TPanelFont::Font(3).family());
                    plain.setPointSize(TPanelFont::Font(3).pointSize());
                    EXPECT_EQ(fast.toString(), plain.toString()) << s << " " << op.Name << " " << v;
                    EXPECT_EQ(fast.resolveMask(), plain.resolveMask()) << s << " " << op.Name << " " << v;
                }
    }
}

// Desktop-font text drawn at every bit offset, inside the picture and across each edge, is
// the text rendered through the desktop font and thresholded, pixel for pixel.
TEST(TextDraw, DesktopFontTextAtEveryOffsetAndEdge)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    for (const bool bold : {false, true}) {
        font.setBold(bold);
        const QString text = bold ? QStringLiteral("Wij 25\u00B0C") : QStringLiteral("Tank &level");
        // The rendering as the text path makes it, by hand.
        const QFont rf = TPixelText::RasterFont(font);
        const QFontMetrics fm(rf);
        const int w = fm.horizontalAdvance(text) + fm.height() / 2 + 2, h = fm.height();
        QImage rgb(w, h, QImage::Format_RGB32);
        rgb.fill(Qt::white);
        {
            QPainter p(&rgb);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(rf);
            p.setPen(Qt::black);
            p.drawText(0, fm.ascent(), text);
        }
        auto inked = [&](int i, int j) {
            return i >= 0 && j >= 0 && i < w && j < h && qGray(rgb.pixel(i, j)) < 128;
        };
        const QSize sizes[] = {{w + 24, h + 6}, {w / 2, h / 2}};
        for (const QSize size : sizes)
            for (int y = -h / 2; y <= 4; y += 2)
                for (int x = -9; x <= 17; ++x) {
                    QImage img = TMonoBmp::Make(size.width(), size.height());
                    TMonoBmp::FillRect(img, 0, 0, 1, 1, true);  // ink already there stays
                    TPixelText::Draw(img, font, x, y, text);
                    int wrong = 0;
                    for (int j = 0; j < size.height(); ++j)
                        for (int i = 0; i < size.width(); ++i)
                            wrong += TMonoBmp::Black(img, i, j) != (inked(i - x, j - y) || (i == 0 && j == 0));
                    EXPECT_EQ(wrong, 0) << bold << " " << size.width() << " " << x << "," << y;
                }
    }
}

namespace {

// A line in a desktop font as the painter draws it on its own: its width by QFontMetrics, and
// its black pixels in the picture the text path renders it into, by QPainter::drawText.
struct TPainted {
    int Width = 0;
    QImage Rgb;
    bool Inked(int i, int j) const
    {
        return i >= 0 && j >= 0 && i < Rgb.width() && j < Rgb.height() && qGray(Rgb.pixel(i, j)) < 128;
    }
};

TPainted Painted(const QFont& font, const QString& text)
{
    const QFont rf = TPixelText::RasterFont(font);
    const QFontMetrics fm(rf);
    TPainted p;
    p.Width = fm.horizontalAdvance(text);
    p.Rgb = QImage(p.Width + fm.height() / 2 + 2, fm.height(), QImage::Format_RGB32);
    p.Rgb.fill(Qt::white);
    QPainter painter(&p.Rgb);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(rf);
    painter.setPen(Qt::black);
    painter.drawText(0, fm.ascent(), text);
    return p;
}

// The pixels TPixelText::Draw sets for the text at (x, y) in a w x h picture that differ from
// the painter's.
int WrongPixels(const QFont& font, const QString& text, const TPainted& painted, int x, int y, int w, int h)
{
    QImage img = TMonoBmp::Make(w, h);
    TPixelText::Draw(img, font, x, y, text);
    int wrong = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            wrong += TMonoBmp::Black(img, i, j) != painted.Inked(i - x, j - y);
    return wrong;
}

} // namespace

// Desktop-font lines are drawn glyph by glyph where their script allows: widths and pixels the
// same as the painter's, over faces, sizes, styles, hinting and texts in every script kept plain
// (kerned pairs, ligatures, spaces at either end, Cyrillic, CJK through a fallback face) and in
// some that are not (tabs, right to left, combining marks).
TEST(TextDraw, DesktopLinesAsThePainterDrawsThem)
{
    QStringList texts = {
        QStringLiteral("Kiv 123"), QStringLiteral("AVATAR To Wa"), QStringLiteral("office fi ffl"),
        QStringLiteral("  two  spaces  "), QStringLiteral(" "), QStringLiteral("j\u00E6\u00F8\u00E5 \u00C5ngstr\u00F6m"),
        QStringLiteral("\u041F\u0443\u0441\u043A \u0421\u0442\u043E\u043F"), QStringLiteral("\u555F\u52D5 \u505C\u6B62\u3002"),
        QStringLiteral("\uFF21\uFF22 ab\u5F35"), QStringLiteral("a\tb"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD ab"),
        QStringLiteral("e\u0301 n\u0303"), QStringLiteral("\u0644\u0627 12"), QStringLiteral("soft\u00ADhyphen"),
    };
    // And texts drawn at random from the plain scripts, from a fixed seed.
    QString plain;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        plain += QChar(c);
    for (char16_t c = 0xA0; c < 0x250; ++c)
        plain += QChar(c);
    for (char16_t c = 0x410; c < 0x450; ++c)
        plain += QChar(c);
    plain += QStringLiteral("\u5F35\u4E2D\u6587\u3001\uFF10");
    QRandomGenerator rng(19);
    for (int n = 0; n < 12; ++n) {
        QString t;
        for (int k = 1 + int(rng.bounded(14)); k > 0; --k)
            t += plain[int(rng.bounded(int(plain.size())))];
        texts << t;
    }
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "WenQuanYi Micro Hei"};
    const int sizes[] = {6, 7, 9, 11, 13, 17, 24, 40, 63};
    for (const char* face : faces)
        for (const int px : sizes)
            for (int style = 0; style < 5; ++style) {
                QFont font(QString::fromLatin1(face));
                font.setPixelSize(px);
                font.setBold(style & 1);
                font.setItalic(style & 2);
                if (style == 4)
                    font.setHintingPreference(QFont::PreferNoHinting);
                for (const QString& text : texts) {
                    const TPainted painted = Painted(font, text);
                    const auto what = [&] {
                        return std::string(face) + " " + std::to_string(px) + " " + std::to_string(style) + " "
                               + text.toStdString();
                    };
                    EXPECT_EQ(TPixelText::Width(font, text), painted.Width) << what();
                    const int w = painted.Rgb.width(), h = painted.Rgb.height();
                    // Inside the picture at an odd column, and cut by its left and right edges.
                    EXPECT_EQ(WrongPixels(font, text, painted, 3, 1, w + 8, h + 2), 0) << what();
                    EXPECT_EQ(WrongPixels(font, text, painted, -5, -2, w / 2 + 1, h), 0) << what();
                }
            }
}

// Glyphs are kept up to a bound over every font, and let go together with the lines placed
// from them: lines drawn after more glyphs than that, in this font and in another, still come
// out right.
TEST(TextDraw, MoreGlyphsThanAreKept)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    QFont other(QStringLiteral("DejaVu Sans"));
    other.setPixelSize(11);
    const QString otherText = QStringLiteral("Tank 7 \u5F35");
    auto check = [](const QFont& f, const QString& text) {
        const TPainted painted = Painted(f, text);
        EXPECT_EQ(TPixelText::Width(f, text), painted.Width);
        return WrongPixels(f, text, painted, 2, 0, painted.Rgb.width() + 4, painted.Rgb.height());
    };
    EXPECT_EQ(check(other, otherText), 0);
    QStringList texts;
    for (char16_t c = 0x4E00; texts.size() < 300; c += 60) {
        QString t;
        for (char16_t k = 0; k < 60; ++k)
            t += QChar(char16_t(c + k));
        texts << t;
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < texts.size(); i += pass ? 7 : 1)
            EXPECT_EQ(check(font, texts[i]), 0) << i;
    EXPECT_EQ(check(other, otherText), 0);
}

// A glyph met again at another fraction of a pixel, before and after its face has shown that
// its glyphs come out alike at every fraction, is drawn as the painter draws it there: lines
// that move the same glyphs along by a narrow glyph's advance, one step at a time.
TEST(TextDraw, GlyphsAtEveryFractionAsThePainterDrawsThem)
{
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif"};
    const int sizes[] = {8, 10, 12, 14, 16, 21};
    for (const char* face : faces)
        for (const int px : sizes)
            for (int style = 0; style < 4; ++style) {
                QFont font(QString::fromLatin1(face));
                font.setPixelSize(px);
                font.setBold(style == 1);
                font.setItalic(style == 2);
                if (style == 3)
                    font.setHintingPreference(QFont::PreferNoHinting);
                for (int k = 0; k < 20; ++k) {
                    const QString text = QString(k, QLatin1Char('i')) + QStringLiteral("Wg0&Kv 7");
                    const TPainted painted = Painted(font, text);
                    const auto what = [&] {
                        return std::string(face) + " " + std::to_string(px) + " " + std::to_string(style) + " "
                               + std::to_string(k);
                    };
                    EXPECT_EQ(TPixelText::Width(font, text), painted.Width) << what();
                    EXPECT_EQ(WrongPixels(font, text, painted, 5, 1, painted.Rgb.width() + 8, painted.Rgb.height() + 2), 0)
                        << what();
                }
            }
}

// Fonts the desktop draws from the same face at the same size (another name for it, kerning
// off) take turns, with one that does not: each line comes out as the painter draws it in
// its own font.
TEST(TextDraw, FontsDrawnFromOneFaceAsThePainterDrawsThem)
{
    QList<QFont> fonts;
    for (const int px : {11, 15}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(px);
        QFont unkerned = font;
        unkerned.setKerning(false);
        QFont alias(QStringLiteral("Sans Serif"));
        alias.setPixelSize(px);
        QFont bold = font;
        bold.setBold(true);
        fonts << font << unkerned << alias << bold;
    }
    const QStringList texts = {QStringLiteral("AVATAR Wa 7"), QStringLiteral("Kiv 1234"), QStringLiteral("To yT fi 0&9")};
    for (int round = 0; round < 2; ++round)
        for (const QString& text : texts)
            for (const QFont& font : fonts) {
                const TPainted painted = Painted(font, text);
                const std::string what = font.toString().toStdString() + " " + text.toStdString();
                EXPECT_EQ(TPixelText::Width(font, text), painted.Width) << what;
                EXPECT_EQ(WrongPixels(font, text, painted, 3, 1, painted.Rgb.width() + 6, painted.Rgb.height() + 2), 0)
                    << what;
            }
}
