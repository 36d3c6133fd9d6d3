#pragma once
#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

// Checks of one-bit object pictures against texts drawn where the drawing rules put them.
class TPicCheck final {
public:
    TPicCheck() = delete;

    struct TTextAt {
        int X, Y;
        const char* Text;
    };

    // The picture as rows of "#" (black) and "." (white), for failure messages.
    static QString Ascii(const QImage& img);
    // A white w x h picture with the texts drawn in the font.
    static QImage Texts(int w, int h, const QFont& font, const std::vector<TTextAt>& texts);
    // The w x h part of a picture at (x, y), as a one-bit picture.
    static QImage Part(const QImage& img, int x, int y, int w, int h);
    // Whether both pictures have the same size and the same black pixels.
    static bool Same(const QImage& a, const QImage& b);
    // Whether every black pixel of the text drawn at (x, y) is black in the picture too.
    static bool HasInk(const QImage& img, const QFont& font, int x, int y, const QString& text);
    static int BlackCount(const QImage& img);
    // Blackens in img every pixel that is black in ink (same size).
    static void AddInk(QImage& img, const QImage& ink);
};

// A test name from a case's description: its words run together, capitalised.
std::string CaseName(const char* description);
