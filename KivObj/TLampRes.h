#pragma once
#include "KivObj/TKivBitmap.h"

#include <QImage>
#include <QString>

// The stock lamp pictures of the device and value-range lamps: "BIT-1" to "BIT-18", the grey
// placeholder "BIT-0" and its twin "VBIT-0". Each is a 16 x 16 picture in the colours of the
// 16-colour palette; lamps show them through the black-and-white threshold, the placeholders
// as they stand.
class TLampRes final {
public:
    TLampRes() = delete;

    static constexpr int Size = 16;
    static constexpr int Count = 19;  // "BIT-0" to "BIT-18"

    // A colour picture (RGB32), or a null image for a name there is no picture for.
    static QImage Bitmap(const QString& name);
    // Picture n of the lamp dialogs' list: 0-17 are "BIT-1" to "BIT-18", 255 is none and shows
    // the placeholder, anything else shows the last picture.
    static QString NameOf(int n);
    // The picture a lamp shows for number n: through the black-and-white threshold, except
    // the placeholder of 255, which stays as it is.
    static QImage Picture(int n);

    // The same as object bitmaps with every panel pixel a dotW x dotH block (a lamp's
    // picture); each is made once and shared until the object draws on it.
    static TKivBitmap PictureDots(int n, int dotW, int dotH);
    static TKivBitmap BitmapDots(const QString& name, int dotW, int dotH);
    // A named picture as an object bitmap as it stands (a placeholder), empty for no picture.
    static TKivBitmap Placeholder(const QString& name);
};
