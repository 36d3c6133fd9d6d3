#pragma once
#include <QImage>

// Helpers for the one-bit pictures every panel object keeps: colour index 0 is white,
// 1 is black. A picture of width or height 0 is empty (a null QImage).
class TMonoBmp final {
public:
    TMonoBmp() = delete;

    static QImage Make(int w, int h);   // white; empty when w or h is not above 0
    static bool IsEmpty(const QImage& img) { return img.width() <= 0 || img.height() <= 0; }

    static bool Black(const QImage& img, int x, int y);           // false outside
    static void SetPixel(QImage& img, int x, int y, bool black);  // clipped
    static void Fill(QImage& img, bool black);
    static void FillRect(QImage& img, int x, int y, int w, int h, bool black);  // clipped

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

    // Any picture as a one-bit picture: a pixel is black only when its colour is exactly black.
    static QImage FromImage(const QImage& img);
};
