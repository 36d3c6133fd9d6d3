#include "pages/TObjRecHead.h"

#include "KivObj/TKivObj.h"
#include "devices/TByteWriter.h"

#include <QFont>
#include <algorithm>

namespace {
// x / d as the division gives it. Every page stores the head of each of its objects, and the
// usual sizes and dot sizes are small powers of two: dividing by one is multiplying by its
// reciprocal, exact as the division is, and takes a fraction of its time.
class TDivisor {
public:
    explicit TDivisor(double d)
        : FD(d), FRecip(d == 1.0 ? 1.0 : d == 2.0 ? 0.5 : d == 4.0 ? 0.25 : d == 8.0 ? 0.125 : d == 0.5 ? 2.0 : 0.0)
    {
    }
    double Of(double x) const { return FRecip != 0.0 ? x * FRecip : x / FD; }

private:
    double FD, FRecip;
};
}

TObjRecHead::TEdges TObjRecHead::Edges(const TKivObj& o)
{
    // Floating-point divisions in this order, truncated toward zero; the stored fields
    // keep the low 16 bits.
    const TDivisor z(o.ObjSize > 0 ? double(o.ObjSize) : 1.0);
    const TDivisor dw(std::max(o.DotWidth, 1)), dh(std::max(o.DotHeight, 1));
    TEdges e;
    e.Left = quint16(int(dw.Of(z.Of(o.Left))));
    e.Top = quint16(int(dh.Of(z.Of(o.Top))));
    e.Right = quint16(int(dw.Of(z.Of(o.Left + o.Width)) - 1));
    e.Bottom = quint16(int(dh.Of(z.Of(o.Top + o.Height)) - 1));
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

void TObjRecHead::PutTail(char* d, const TKivObj& o, bool fontAsIs)
{
    const TEdges e = Edges(o);
    const quint16 edges[] = {e.Left, e.Top, e.Right, e.Bottom};
    for (quint16 v : edges) {
        *d++ = char(v >> 8);  // high byte first
        *d++ = char(v);
    }
    d[0] = char(FontStyle(o.ObjFont));
    d[1] = char(FontSize(o.ObjFont, fontAsIs));
}

QByteArray TObjRecHead::Tail(const TKivObj& o, bool fontAsIs)
{
    const TTail t = TailBytes(o, fontAsIs);
    return QByteArray(t.data(), TailSize);
}

TObjRecHead::TTail TObjRecHead::TailBytes(const TKivObj& o, bool fontAsIs)
{
    TTail t;
    PutTail(t.data(), o, fontAsIs);
    return t;
}

void TObjRecHead::Begin(TByteWriter& w, const TKivObj& o, bool fontAsIs)
{
    // The whole head in one step; the length stays 0 until End.
    char* d = w.Room(Size);
    d[0] = char(quint16(o.ObjType) >> 8);
    d[1] = char(o.ObjType);
    d[2] = d[3] = 0;
    PutTail(d + 4, o, fontAsIs);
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
