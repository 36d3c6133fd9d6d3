/*
 * Reads one-bit pictures through TMonoBmp pixel by pixel and draws the expected texts with
 * TPixelText, so that a test can compare what it got with where texts should stand. Same wants the
 * pictures equal, while HasInk only asks that the text's ink is there and lets other ink pass.
 * CaseName stands apart and turns a description into a test name.
 */
#include "TPicCheck.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"

QString TPicCheck::Ascii(const QImage& img)
{
    // The leading line break starts the first row on a line of its own, below the failure
    // message's text.
    QString s = QStringLiteral("\n");
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            s += TMonoBmp::Black(img, x, y) ? QLatin1Char('#') : QLatin1Char('.');
        s += QLatin1Char('\n');
    }
    return s;
}

QImage TPicCheck::Texts(int w, int h, const QFont& font, const std::vector<TTextAt>& texts)
{
    QImage img = TMonoBmp::Make(w, h);
    for (const TTextAt& t : texts)
        TPixelText::Draw(img, font, t.X, t.Y, QString::fromLatin1(t.Text));
    return img;
}

QImage TPicCheck::Part(const QImage& img, int x, int y, int w, int h)
{
    QImage part = TMonoBmp::Make(w, h);
    TMonoBmp::CopyRect(part, 0, 0, TMonoBmp::FromImage(img), x, y, w, h);
    return part;
}

bool TPicCheck::Same(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (TMonoBmp::Black(a, x, y) != TMonoBmp::Black(b, x, y))
                return false;
    return true;
}

bool TPicCheck::HasInk(const QImage& img, const QFont& font, int x, int y, const QString& text)
{
    const QImage ink = Texts(img.width(), img.height(), font, {});
    QImage drawn = ink;
    TPixelText::Draw(drawn, font, x, y, text);
    for (int j = 0; j < drawn.height(); ++j)
        for (int i = 0; i < drawn.width(); ++i)
            if (TMonoBmp::Black(drawn, i, j) && !TMonoBmp::Black(img, i, j))
                return false;
    // A text that left no ink must not pass as found.
    return BlackCount(drawn) > 0;
}

int TPicCheck::BlackCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += TMonoBmp::Black(img, x, y);
    return n;
}

void TPicCheck::AddInk(QImage& img, const QImage& ink)
{
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (TMonoBmp::Black(ink, x, y))
                TMonoBmp::SetPixel(img, x, y, true);
}

// For example, "a pipe, 2 wide" becomes APipe2Wide. Characters other than ASCII letters and digits
// only end a word, so descriptions differing in nothing else give the same name.
std::string CaseName(const char* description)
{
    std::string name;
    bool up = true;
    for (const char* p = description; *p; ++p) {
        const char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += up && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            up = false;
        } else {
            up = true;
        }
    }
    return name;
}
