#pragma once

#include <QByteArrayView>

class TKivObj;

// Readers of object records into objects the caller has made for the record's type. Every
// reader starts with the 14-byte head (type, length, left, top, inclusive right and bottom
// in panel pixels, font style bits, font size); a shape reads its whole record itself.
class TObjRecRead final {
public:
    // The head alone: 14, or what the shape's own reader answers; -1 (object untouched)
    // when the record is shorter than its head.
    static int ReadBaseObj(TKivObj& obj, QByteArrayView rec);
    // Dispatches by the object's own type; -1 for the types no reader takes.
    static int DatatoObjInfo(TKivObj& obj, QByteArrayView rec, int panelModel);
    // The panel font of the objects drawn in one (numeric objects, scale, meter, clock)
    // from the font size the head gave: 6 and below font 0, 7 font 1, 8 font 2, above 8
    // font 3.
    static void PanelFont(TKivObj& obj);
};
