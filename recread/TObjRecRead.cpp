#include "recread/TObjRecRead.h"

#include "KivObj/TKivObj.h"
#include "devices/TByteReader.h"

int TObjRecRead::ReadBaseObj(TKivObj& o, QByteArrayView rec)
{
    if (o.ObjType == 17)
        return o.DataToObj(rec, 0);
    TByteReader r(rec.data(), rec.size());
    const TKivObjType type = r.S16BE();
    r.Skip(2);
    const quint16 left = r.U16BE(), top = r.U16BE(), right = r.U16BE(), bottom = r.U16BE();
    const quint8 style = r.U8();
    const quint8 size = r.U8();
    if (!r.Ok())
        return -1;

    o.SetObjType(type);
    const double z = o.ObjSize;
    o.Left = int(left * z * o.DotWidth);
    o.Top = int(top * z * o.DotHeight);
    o.SetWidth(int((right + 1) * z * o.DotWidth - o.Left));
    o.BmpWidthSet(int(o.Width / z));
    o.SetHeight(int((bottom + 1) * z * o.DotHeight - o.Top));
    o.BmpHeightSet(int(o.Height / z));
    // The style byte is the bit sum the page writer stores; higher bits mean nothing.
    o.ObjFont.setBold(style & 1);
    o.ObjFont.setItalic(style & 2);
    o.ObjFont.setUnderline(style & 4);
    o.ObjFont.setStrikeOut(style & 8);
    if (size > 0)
        o.ObjFont.setPointSize(size);
    return 14;
}

int TObjRecRead::DatatoObjInfo(TKivObj& o, QByteArrayView rec, int panelModel)
{
    Q_UNUSED(panelModel);
    switch (o.ObjType) {
    case 11:
        return 14;
    case 17:
        return ReadBaseObj(o, rec);
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 12: case 13: case 14: case 15: case 16: case 18: case 19: case 20:
    case 21: case 22: case 23: {
        // The head for now; the record is passed whole by its length.
        return ReadBaseObj(o, rec) < 0 ? -1 : int(rec.size());
    }
    default:
        return -1;
    }
}
