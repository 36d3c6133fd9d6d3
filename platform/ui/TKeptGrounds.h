#pragma once
#include "platform/ui/TKeptLooks.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>

#include <functional>

class QPainter;

// Drawings kept with the pixels they were drawn over: a look drawn again at the same place
// of its device over the same pixels gives what it gave before, which is copied back. A
// dialog's line edits, radio buttons, check boxes and texts are drawn anew at every opening,
// in the same places over the same dialog ground; their antialiased frames, round marks and
// blended glyphs cost far more to draw than to compare and copy. Drawings that blend several
// layers, which a picture drawn on a clear ground (TKeptLooks) cannot give exactly, are kept
// so too.
class TKeptGrounds {
public:
    // Draws rect as draw(painter) does: copied where the look (key, with what the drawing
    // takes from painter) was drawn at this place of the device over the pixels there now;
    // otherwise drawn, and kept where the painter can be copied into (TKeptLooks::Keepable),
    // the paint reaches all of rect and the drawing left every pixel around rect as it was.
    void Draw(QPainter& painter, const QRect& rect, const TKeptLooks::TKey& key,
              const std::function<void(QPainter&)>& draw);

    qsizetype Count() const { return FKept.size(); }

private:
    struct TKept {
        QImage Under;  // what lay where the drawing may reach, before it
        QImage Shown;  // the place after it
        bool Direct = false;  // drew beyond its rect: drawn each time
    };
    QHash<QByteArray, TKept> FKept;
    qsizetype FBytes = 0;
    bool FMaking = false;  // a drawing being kept is being drawn
};
