#pragma once
#include <QImage>

// An object bitmap: a one-bit picture (white 0, black 1) whose width and height are kept
// apart, so either may be 0 while the other keeps its value, as a bitmap's sizes may while
// an object is being laid out. Resizing keeps the top-left content; new area is white.
class TKivBitmap final {
public:
    // No panel screen comes near this; a stored size beyond it is cut so that a bad record
    // cannot exhaust memory or time.
    static constexpr int MaxSide = 8192;

    TKivBitmap() = default;
    TKivBitmap(int w, int h);
    explicit TKivBitmap(const QImage& picture);  // a one-bit copy: only exact black stays black

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }

    void SetSize(int w, int h);
    // New size, all white: nothing of the old picture is kept.
    void Renew(int w, int h);
    void SetWidth(int w) { SetSize(w, FHeight); }
    void SetHeight(int h) { SetSize(FWidth, h); }

    // The picture itself, null while the bitmap is empty. Draw on it freely; change its
    // size only through SetSize.
    const QImage& Image() const { return Made(); }
    QImage& Image() { return Made(); }

    bool Black(int x, int y) const;
    void SetPixel(int x, int y, bool black);
    void Fill(bool black);

    // The top-left w x h panel pixels become dot blocks: the bitmap grows to
    // (w * dotW) x (h * dotH) and the region is stretched over it.
    void ToDots(int w, int h, int dotW, int dotH);
    // The top-left w x h panel pixels are stretched over the whole bitmap, whose size stays.
    void StretchPanel(int w, int h);
    // Shrinks a dot-scale bitmap to panel pixels, keeping the top-left content.
    void ToPanel(int dotW, int dotH);

private:
    // An all-white bitmap holds no picture until one is asked for: objects are sized
    // several times while they are made and read, and only then drawn on.
    QImage& Made() const;

    int FWidth = 0;
    int FHeight = 0;
    mutable QImage FImage;  // null while all white (or empty)
};
