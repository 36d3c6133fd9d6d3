#pragma once
#include <QByteArrayView>

class TKivBitmap;
class TKivObj;

// Pictures read from records (state pictures of lamps, animated pictures and buttons, and
// static pictures), unpacked once and shared: pages repeat a few such pictures over many
// objects. A shared picture is copied before anything draws on it (the picture's own
// sharing), so the objects stay apart. Entries are found by everything a picture is made
// of (its sizes, its bytes and how it is unpacked), so nothing makes one stale; the store
// is bounded and shared by every reader of the process.
class TRecPics final {
public:
    TRecPics() = delete;

    using TUnpack = void (*)(QByteArrayView data, int size, TKivBitmap& pic);

    // pic becomes the w x h picture that unpack makes of data in a white picture; nothing
    // of what pic held before stays (unpacking sets every pixel).
    static void State(TKivBitmap& pic, int w, int h, QByteArrayView data, TUnpack unpack);
    // The object's bitmap as BmpDataSet(data, data.size()) leaves it, which keeps only the
    // bitmap's size.
    static void ObjBmp(TKivObj& o, QByteArrayView data);

    static constexpr int MaxEntries = 512;
    static constexpr qsizetype MaxBytes = 4096;  // larger pictures are unpacked each time
    static constexpr qsizetype MaxKeptBytes = 8 << 20;  // of all pictures kept; one takes at most an eighth
};
