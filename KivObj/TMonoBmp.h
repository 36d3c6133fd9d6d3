#pragma once
#include <QImage>

// Helpers for the one-bit pictures every panel object keeps: colour index 0 is white,
// 1 is black. A picture of width or height 0 is empty (a null QImage).
//
// The pictures are Format_Mono: each row a run of bytes, the leftmost pixel in bit 7.
// Everything here works on those bytes a row at a time, clipped once per call.
class TMonoBmp final {
public:
    TMonoBmp() = delete;

    static QImage Make(int w, int h);   // white; empty when w or h is not above 0
    static bool IsEmpty(const QImage& img) { return img.width() <= 0 || img.height() <= 0; }

    static bool Black(const QImage& img, int x, int y);           // false outside
    static void SetPixel(QImage& img, int x, int y, bool black);  // clipped
    static void Fill(QImage& img, bool black);
    static void FillRect(QImage& img, int x, int y, int w, int h, bool black);  // clipped
    // Sets pixels x0..x1-1 of one row, for loops that fetch the picture's rows themselves;
    // the caller clips.
    static void FillRow(uchar* row, int x0, int x1, bool black);
    // Blackens the n leftmost bits of bits (bit 31 the leftmost, n at most 24) along row y
    // from column x; white bits leave the picture as it is. Clipped.
    static void OrBits(QImage& img, int x, int y, quint32 bits, int n);
    // The same on one row of w pixels, for loops that fetch the picture's rows themselves.
    static void OrBits(uchar* row, int w, int x, quint32 bits, int n);

    // New size; the top-left content stays, new area is white (a bitmap's size change).
    static void SetSize(QImage& img, int w, int h);

    // One-to-one copy of src onto dst at (x, y), clipped at dst's edges.
    static void Draw(QImage& dst, int x, int y, const QImage& src);
    // Copy of the sw x sh region at (sx, sy) of src onto dst at (x, y), clipped.
    static void CopyRect(QImage& dst, int x, int y, const QImage& src, int sx, int sy, int sw, int sh);
    // Black pixels of src blacken dst, white ones leave it (the AND raster operation).
    static void DrawAnd(QImage& dst, int x, int y, const QImage& src, int sw, int sh);

    // Nearest-pixel stretch of the sw x sh region at the top left of src to a dw x dh picture.
    static QImage Stretch(const QImage& src, int sw, int sh, int dw, int dh);
    // The picture is w x h panel pixels in its top-left corner; it becomes
    // (w * dotW) x (h * dotH) with every panel pixel a dot block.
    static void ToDots(QImage& img, int w, int h, int dotW, int dotH);
    // Shrinks a dot-scale picture to panel pixels, keeping the top-left content.
    static void ToPanel(QImage& img, int dotW, int dotH);
    // One pixel per dot cell (its top-left pixel): the panel-pixel form of a dot-scale picture.
    static QImage SampleCells(const QImage& img, int dotW, int dotH);

    // The first w pixels of a one-bit row as screen colours (white or black), each k times.
    static void RowToRgb(QRgb* out, const uchar* row, int w, int k);
    // Columns from .. from + count - 1 of a one-bit row widened k times, as screen colours.
    static void RowToRgb(QRgb* out, const uchar* row, int from, int count, int k);
    // The same columns put on opaque 32-bit pixels (RGB32) as the AND raster operation puts
    // them: black ones black, white ones leave the pixel.
    static void RowAndRgb(QRgb* out, const uchar* row, int from, int count, int k);
    // Puts src on the RGB32 picture dst with each pixel a kx x ky block and its top left at
    // (x, y), within clip and dst: as black and white, or with andMode as the AND raster
    // operation. The rows are written in place, without a detach: a painter may be drawing
    // on dst at the same time.
    static void DrawWidened(QImage& dst, int x, int y, const QImage& src, int kx, int ky, bool andMode,
                            const QRect& clip);

    // The bits past each row's pixels of a one-bit picture become white, as a one-to-one
    // stretch leaves them; the picture is detached only when a row has any set.
    static void ClearPastRows(QImage& img);

    // A scratch picture reused for pictures made one after another: img becomes at least
    // w x h (made again only when it is too small) with its top-left w x h white; pixels
    // beyond that area keep whatever they held. Drawing clipped to the picture then gives
    // the same pixels inside the area as on a fresh w x h picture.
    static void Scratch(QImage& img, int w, int h);

    // Any picture as a one-bit picture: a pixel is black only when its colour is exactly black.
    static QImage FromImage(const QImage& img);
    // Whether img is a picture of this kind (one bit, white 0 and black 1).
    static bool IsMono(const QImage& img);
};

// Pixel access to a one-bit picture for loops that set single pixels (curves, lines): the
// picture is detached once, when the view is made, not at every pixel. Keep the view no
// longer than the picture keeps its size.
class TMonoPixels final {
public:
    explicit TMonoPixels(QImage& img)
        : FBits(img.isNull() ? nullptr : img.bits()), FBpl(img.bytesPerLine()), FW(img.width()), FH(img.height())
    {
    }
    int Width() const { return FW; }
    int Height() const { return FH; }
    bool Black(int x, int y) const
    {
        if (unsigned(x) >= unsigned(FW) || unsigned(y) >= unsigned(FH))
            return false;
        return (FBits[y * FBpl + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    void Set(int x, int y, bool black)
    {
        if (unsigned(x) >= unsigned(FW) || unsigned(y) >= unsigned(FH))
            return;
        uchar& b = FBits[y * FBpl + (x >> 3)];
        const uchar bit = uchar(0x80 >> (x & 7));
        b = black ? uchar(b | bit) : uchar(b & ~bit);
    }

private:
    uchar* FBits;
    qsizetype FBpl;
    int FW;
    int FH;
};
