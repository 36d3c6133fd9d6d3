#pragma once
#include "KivObj/TKivObj.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QHash>

struct TPageEnv;

// Static texts, numeric displays and inputs, scales, bar graphs, circular meters, shapes
// (not polylines, whose paint moves their vertices), messages, buttons, clocks, lamps and
// animated pictures (not ones held from painting) read from the same record at the same size
// and zoom, in the same project, paint the same picture: a page or host that reads many of
// them paints each different one once and gives the others its finished picture, doing what
// the paint does besides drawing (the panel or button font set again, the meter's radius, the
// clock's picture names, the animated picture's size, the selection corners). The key holds everything such an object is made
// and read from: the project's page form, panel model and defaults, the zoom, dot and object
// sizes, the type and the record past its rectangle. The pictures also follow the desktop's
// fonts, the application font and the legacy code page: a change of any of them empties the
// store at the next Use.
class TSharedPictures final {
public:
    static bool Shares(const TKivObj& o);
    // The store of this thread's runs of compiles, kept from one run to the next: a
    // Compile All after the first paints none of the pictures it painted before.
    static TSharedPictures& OfRuns();

    // The project the objects come from, with the fonts and code page of the time; another
    // one empties the store.
    void Use(const TPageEnv& env);
    void Clear()
    {
        FPics.clear();
        FBytes = 0;
    }
    // Paints o, read from a record whose bytes past the rectangle are tail.
    void Paint(TKivObj& o, QByteArrayView tail);

private:
    struct TShared {
        TKivBitmap Bmp;
        int Radius = 0;
    };
    static constexpr int HeadSize = 2 + 4 * 7;  // type, size factor, dot, object and bitmap sizes
    QHash<QByteArray, TShared> FPics;  // all made under FEnvKey
    // The bytes of the keys and pictures held: a store kept between runs holds no more than
    // a few megabytes, whatever the pictures' sizes.
    qint64 FBytes = 0;
    static constexpr qint64 MaxBytes = 16 << 20;
    QByteArray FEnvKey;
    // What FEnvKey was last made from: the project's numbers and the fonts, kept so that their
    // data stays as it was, and the code page.
    QByteArray FEnvHead;
    QFont FMainFont, FAppFont;
    QString FCodePage;
    QByteArray FKey;
};
