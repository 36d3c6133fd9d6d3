#pragma once
#include <QFont>
#include <QStringList>
#include <array>

// The panel's four built-in pixel fonts, fixed cells of 5x8, 8x8, 8x12 and 8x16 panel pixels.
// The desktop design named them "Small Fonts" 6 and 7 point and "MS Sans Serif" 8 and 10
// point; an object font of one of those names maps to them.
class TPanelFont final {
public:
    static constexpr int Count = 4;

    static const TPanelFont* Get(int n);             // fonts 0-3, else null
    static const TPanelFont* Of(const QFont& font);  // the pixel font an object font uses, or null
    static QFont Font(int n);                        // face and point size of font n (0-3)
    // Sets the face and point size of font n (0-3) on font, keeping its other properties.
    static void SetFace(QFont& font, int n);
    // The faces the fonts are named by: the editor draws them itself, installed on the
    // desktop or not.
    static QStringList Families();

    // While one lives on a thread, Font answers there with the fonts made for the
    // application font as it was when the outermost hold began, without looking at that
    // font again: a run that makes thousands of objects (a page decoded) looks once. The
    // application font is changed between such runs, not inside one.
    class THold final {
    public:
        THold();
        ~THold();
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        std::array<QFont, Count> FFonts;  // the outermost hold's, which Font answers with
    };

    int Number() const { return FNumber; }
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }
    // The glyph's rows (bit 7 the leftmost column), or null for a character the table lacks.
    const quint8* Glyph(char32_t c) const;

private:
    TPanelFont(int n, int w, int h, const quint8* table) : FNumber(n), FCellWidth(w), FCellHeight(h), FTable(table) {}
    int FNumber;
    int FCellWidth;
    int FCellHeight;
    const quint8* FTable;
};
