#pragma once
#include <QString>

class TListBmp;

// The device line that objects with a device add below the base block of a printed
// listing: "Reference Device:" and the address text.
class TRefDevLine final {
public:
    TRefDevLine() = delete;

    // Grows the listing by the font height, writes the line at (x, y) and returns the y
    // below it.
    static int Append(TListBmp& bmp, int x, int y, const QString& addrTxt);
};
