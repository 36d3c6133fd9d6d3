#include "pages/TObjRecHead.h"

#include "KivObj/TKivObj.h"
#include "devices/TByteWriter.h"

#include <QFont>
#include <algorithm>

TObjRecHead::TEdges TObjRecHead::Edges(const TKivObj& o)
{
    // Floating-point divisions in this order, truncated toward zero; the stored fields
    // keep the low 16 bits.
    const double z = o.ObjSize > 0 ? double(o.ObjSize) : 1.0;
    const double dw = std::max(o.DotWidth, 1), dh = std::max(o.DotHeight, 1);
    TEdges e;
    e.Left = quint16(int(o.Left / z / dw));
    e.Top = quint16(int(o.Top / z / dh));
    e.Right = quint16(int((o.Left + o.Width) / z / dw - 1));
    e.Bottom = quint16(int((o.Top + o.Height) / z / dh - 1));
    return e;
}

quint8 TObjRecHead::FontStyle(const QFont& f)
{
    return quint8((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0));
}

quint8 TObjRecHead::FontSize(const QFont& f, bool asIs)
{
    const int size = f.pointSize();
    return size <= 0 ? (asIs ? 0 : 8) : quint8(std::min(size, 255));
}

void TObjRecHead::PutTail(TByteWriter& w, const TKivObj& o, bool fontAsIs)
{
    const TEdges e = Edges(o);
    w.U16BE(e.Left);
    w.U16BE(e.Top);
    w.U16BE(e.Right);
    w.U16BE(e.Bottom);
    w.U8(FontStyle(o.ObjFont));
    w.U8(FontSize(o.ObjFont, fontAsIs));
}

QByteArray TObjRecHead::Tail(const TKivObj& o, bool fontAsIs)
{
    TByteWriter w;
    PutTail(w, o, fontAsIs);
    return w.Data();
}

void TObjRecHead::Begin(TByteWriter& w, const TKivObj& o, bool fontAsIs)
{
    w.S16BE(o.ObjType);
    w.U16BE(0);
    PutTail(w, o, fontAsIs);
}

int TObjRecHead::End(QByteArray& rec)
{
    if (rec.size() > MaxRecLen || rec.size() < Size)
        return -1;
    const int len = int(rec.size());
    rec[2] = char(len >> 8);
    rec[3] = char(len & 0xFF);
    return len;
}
