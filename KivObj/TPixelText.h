#pragma once
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

// Text in an object font on one-bit panel pictures. A font that maps to a panel pixel font is
// drawn from its glyph tables on the character cell grid; characters the tables lack and every
// other font are drawn through the desktop's fonts without smoothing, thresholded to black.
class TPixelText final {
public:
    TPixelText() = delete;

    static int LineHeight(const QFont& font);
    static int Width(const QFont& font, const QString& line);   // every character counts
    // Black text with its top-left corner at (x, y); the background is left as it is.
    static void Draw(QImage& img, const QFont& font, int x, int y, const QString& line);
    // One full-width (ideographic) character: the column width and line height of vertical text.
    static QSize FullWidthChar(const QFont& font);
    // Measured as the desktop's text layout measures: "&" marks a mnemonic ("&&" is one "&"),
    // line breaks start new lines; width of the widest line, height of all lines.
    static QSize MeasureMnemonic(const QFont& font, const QString& text);
    // As the objects size their texts: MeasureMnemonic's width with each "&" given back the
    // width of one "&", and its height.
    static int WideWidth(const QFont& font, const QString& text);
    static int WideHeight(const QFont& font, const QString& text);
    // Both at once, the font looked up once.
    static QSize WideSize(const QFont& font, const QString& text);

    // The font with which a desktop font is drawn: no smoothing, size in pixels at 96 dpi.
    static QFont RasterFont(const QFont& font);

    // The stored picture of a line in a desktop font, drawn at the top left of a white w x h
    // picture, is kept with the line's shape: appended to out, either as kept or as pack
    // appends it (called without any lock held), which is then kept. False, with nothing
    // appended, for a panel pixel font.
    using TPack = void (*)(void* context, QByteArray& out);
    static bool PackedLine(const QFont& font, const QString& line, int w, int h, QByteArray& out, TPack pack,
                           void* context);
};
