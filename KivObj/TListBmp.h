#pragma once
#include <QFont>
#include <QImage>
#include <QString>

// The picture of a printed object listing. Objects append their text blocks to it; it
// grows downward by the height of every line added, whatever the place of the line.
class TListBmp final {
public:
    explicit TListBmp(int width = 400, const QFont& font = QFont());

    QImage Image;  // white, black text
    QFont Font;    // the canvas font of the listing

    void Grow(int dh);
    int TextHeight(const QString& text) const;
    int FontHeight() const;  // the font's character height in pixels
    void TextOut(int x, int y, const QString& text);
};
