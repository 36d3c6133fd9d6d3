#pragma once

#include "devices/TDevRef.h"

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

    // The device an object reads its value from, as its record's device block names it.
    template <class T>
    static void SetReadDevice(T& o, const TDevRef& ref)
    {
        o.RdAddr = ref.Addr;
        o.RdNameFlag = ref.NameFlag;
        o.RdMemFlag = ref.MemFlag;
        o.RdStation = ref.Station;
        o.RdPort = ref.Port;
        o.DriveLink = ref.Link;
        o.RdBit = ref.Bit;
    }

    // The bytes that lead the states of a state object: value type (low nibble) with the
    // reversed flag (high nibble), the value kind, and the number of states.
    template <class T>
    static void SetStateHead(T& o, quint8 kind, quint8 valKind, quint8 states)
    {
        o.ValType = kind & 0x0F;
        o.Reverse = kind >> 4;
        o.ValKind = valKind;
        o.SetStateNum(states);
    }
};
