/*
 * Turns a short operation list into a compact byte record and back. Both writers take their bytes
 * from OpListBytes, so the size they return is that of the same record. DataToOPStruct first has
 * OPStructInit restore the owner's defaults, and fields the record does not carry keep them.
 */
#include "KivObj/TOpList.h"

#include "KivObj/TKivObj.h"
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char EntryMark = '#';
constexpr char KeepForm = '%';
constexpr char DropForm = '!';
}

void TOpList::ResetOpList(quint8 port, quint32 station, bool codesToNone)
{
    OpCount = 0;
    for (OPStruct& e : OpEntry) {
        e.OpFlag = 1;
        e.OpKind = 0;
        e.OpForm = 0;
        e.OpPort = port;
        e.OpStation = station;
        e.OpValue = 0xFFFFFFFF;
    }
    // Without this the old codes outlive the reset, and an entry decoded without its leading mark
    // keeps its slot's former code.
    if (codesToNone)
        OpCode.fill(OpNone);
}

QByteArray TOpList::OpListBytes() const
{
    TByteWriter w;
    // OpCount is public, so it is clamped before it bounds the array access.
    const int n = std::clamp(OpCount, 0, MaxOps);
    for (int i = 0; i < n; ++i) {
        const OPStruct& e = OpEntry[size_t(i)];
        w.U8(quint8(EntryMark));
        w.U8(OpCode[size_t(i)]);
        w.U8(quint8(e.OpFlag != 0 ? KeepForm : DropForm));
        w.U8(quint8(((e.OpKind << 4) & 0xF0) + (e.OpForm & 0x0F)));
        // An entry takes 12 bytes for kind 0 and 10 for other kinds, which omit port and station.
        if (e.OpKind == 0) {
            w.U8(e.OpPort);
            w.U8(quint8(e.OpStation & 0xFF));
        }
        w.U32BE(e.OpValue);
        w.U8(0x0D);
        w.U8(0x0A);
    }
    return w.Data();
}

int TOpList::OPStructTempChx(QIODevice& file, quint32 offset) const
{
    const QByteArray bytes = OpListBytes();
    TKivObj::TempRecord(file, offset, bytes.constData(), int(bytes.size()), false);
    return int(bytes.size());
}

int TOpList::OPStructDataChx(QByteArray& buf, quint32 offset) const
{
    const QByteArray bytes = OpListBytes();
    if (bytes.isEmpty())
        return 0;
    // The buffer only grows, with any gap zero-filled; bytes beyond the record stay as they were.
    if (buf.size() < qsizetype(offset) + bytes.size())
        buf.resize(qsizetype(offset) + bytes.size(), '\0');
    std::memcpy(buf.data() + offset, bytes.constData(), size_t(bytes.size()));
    return int(bytes.size());
}

void TOpList::DataToOPStruct(QByteArrayView data, quint32 start, qint32 count)
{
    OPStructInit();
    if (count <= 0 || qsizetype(start) >= data.size())
        return;
    const qsizetype end = std::min(data.size(), qsizetype(start) + count);
    TByteReader r(data.data() + start, end - qsizetype(start));
    int i = 0;
    while (!r.AtEnd() && i < MaxOps) {
        const char mark = char(r.U8());
        if (mark == EntryMark) {
            const quint8 code = r.U8();
            if (!r.Ok())
                break;
            // The code belongs to the entry that follows.
            OpCode[size_t(i)] = code;
        } else if (mark == KeepForm || mark == DropForm) {
            // Decoding into a copy leaves the slot untouched if the entry proves cut short.
            OPStruct e = OpEntry[size_t(i)];
            const quint8 kindForm = r.U8();
            e.OpFlag = mark == KeepForm ? 1 : 0;
            e.OpKind = kindForm >> 4;
            // A form written under the drop mark reads back as 0: byte 0x12 then gives kind 1,
            // form 0.
            e.OpForm = mark == KeepForm ? (kindForm & 0x0F) : 0;
            if (e.OpKind == 0) {
                e.OpPort = r.U8();
                e.OpStation = r.U8();
            }
            e.OpValue = r.U32BE();
            if (!r.Ok())
                break;  // an entry cut short ends the list
            OpEntry[size_t(i)] = e;
            // The closing CR LF may be missing.
            if (r.Remaining() >= 2 && quint8(data[qsizetype(start) + r.Pos()]) == 0x0D
                && quint8(data[qsizetype(start) + r.Pos() + 1]) == 0x0A)
                r.Skip(2);
            // Only a whole entry advances the slot, so a repeated mark just overwrites the pending
            // code.
            ++i;
        } else {
            break;  // no entry starts with this byte
        }
    }
    OpCount = i;
}
