#pragma once
#include <QImage>
#include <QString>

// The library's built-in pictures, by resource name: the unit-of-measure pictures
// ("SLENGTH_1" ...) and the clock placeholders ("HHMMSS_805" ...). All are drawn here in the
// panel pixel fonts, black on white, at their fixed sizes.
class TKivRes final {
public:
    TKivRes() = delete;

    // A one-bit picture, or a null image for a name the library does not have.
    static QImage Bitmap(const QString& name);
    static bool Exists(const QString& name);
};
