#pragma once
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// The page block's records as the settings commands and conversions walk them: a sequence
// of records {16-bit code, 16-bit length counting the whole record, body}, big-endian, and
// the device references (TDevRef) inside them.
namespace PlcBlockRecs {

// The reference stored at p, TDevRef::Size bytes.
inline TDevRef ReadRef(const char* p)
{
    TByteReader r(p, TDevRef::Size);
    return TDevRef::Read(r);
}

// Only the address and the bit are written back: the flag byte keeps its stored form.
inline void WriteRef(char* p, const TDevRef& r)
{
    const auto a = quint32(r.Addr);
    p[0] = char(a >> 24);
    p[1] = char(a >> 16);
    p[2] = char(a >> 8);
    p[3] = char(a);
    p[8] = char(r.Bit);
}

struct TBlockWalk {
    bool Damaged = false;  // a length under 4 or past the block's end stopped the walk
    int End = 0;           // where the walk stopped
};

// Calls fn(offset, code, length) for each whole record.
inline TBlockWalk WalkBlock(const QByteArray& block, const std::function<void(int, int, int)>& fn)
{
    TBlockWalk w;
    const auto* u = reinterpret_cast<const quint8*>(block.constData());
    const int size = int(block.size());
    int p = 0;
    while (p < size) {
        if (size - p < 4) {
            w.Damaged = true;
            break;
        }
        const int code = u[p] << 8 | u[p + 1];
        const int len = u[p + 2] << 8 | u[p + 3];
        if (len < 4 || len > size - p) {
            w.Damaged = true;
            break;
        }
        fn(p, code, len);
        p += len;
    }
    w.End = p;
    return w;
}

// The block rebuilt from the records keep() agrees to; keep may change the record. What
// follows a damaged length stays as it was.
inline QByteArray RewriteBlock(const QByteArray& block, const std::function<bool(QByteArray& rec)>& keep)
{
    QByteArray out;
    out.reserve(block.size());
    const TBlockWalk w = WalkBlock(block, [&](int at, int, int len) {
        QByteArray rec = block.mid(at, len);
        if (keep(rec))
            out += rec;
    });
    out += block.mid(w.End);
    return out;
}

inline int RecCode(const QByteArray& rec) { return quint8(rec[0]) << 8 | quint8(rec[1]); }

// Function-key records, and the key a button or numeric input is bound to.
constexpr int KeyRecCode = 1001;
constexpr int KeyPosByte = 33;    // the key a key record belongs to
constexpr int BoundKeyByte = 43;  // in records 13, 20 and 23
constexpr quint8 NoKey = 255;
constexpr bool HasKeyBinding(int code) { return code == 13 || code == 20 || code == 23; }

// Where buttons (record 13) and function keys (record 1001) keep their references and
// the bytes that give the references' kind.
struct TBtnOffsets {
    int Ref[3];
    int Type, Kind, LenByte, LenNibble;
};
constexpr TBtnOffsets BtnRec{{14, 23, 32}, 62, 63, 42, 64};
constexpr TBtnOffsets KeyRec{{4, 13, 22}, 38, 39, 32, 40};

// How a button's or key's write and read references are read, by its type and kind byte.
struct TRefKind {
    bool Convert = false;  // false: the references are left alone
    int Kind = 0;          // 0 bit, 1 word, 2 either
    int Len = 0;           // 1 a double word
};

// firstTextEmpty: the first reference has no text as a bit address.
inline TRefKind KeyRefKind(int type, int kindByte, int lenByte, int lenNibble, const std::function<bool()>& firstTextEmpty)
{
    if (type <= 5)
        return {true, 0, 0};
    if (type == 6) {
        switch (kindByte & 0xF0) {
        case 0x00: return {true, 0, 0};
        case 0x10: return {true, 1, 1};
        case 0x20: return {true, 2, firstTextEmpty() ? 1 : lenByte};
        default: return {};
        }
    }
    if (type <= 10)
        return {true, 1, lenNibble & 0x0F};
    return {};
}

}
