#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>

// Appends fixed-width fields to a byte array, big-endian as panel records want them
// (LE for the few little-endian fields), and patches fields already written, such as a
// record length known only at its end. A patch outside the written bytes changes
// nothing and returns false.
class TByteWriter final {
public:
    TByteWriter() : FBuf(&FOwn) {}
    // Appends to an existing array, which must outlive the writer.
    explicit TByteWriter(QByteArray& target) : FBuf(&target) {}
    TByteWriter(const TByteWriter&) = delete;
    TByteWriter& operator=(const TByteWriter&) = delete;

    void U8(quint8 v) { *Room(1) = char(v); }
    // A run of byte fields in one step.
    void U8s(std::initializer_list<quint8> v)
    {
        char* d = Room(qsizetype(v.size()));
        for (const quint8 b : v)
            *d++ = char(b);
    }
    void U16BE(quint16 v)
    {
        char* d = Room(2);  // high byte first
        d[0] = char(v >> 8);
        d[1] = char(v);
    }
    void U32BE(quint32 v)
    {
        char* d = Room(4);
        d[0] = char(v >> 24);
        d[1] = char(v >> 16);
        d[2] = char(v >> 8);
        d[3] = char(v);
    }
    void S16BE(qint16 v) { U16BE(quint16(v)); }
    void S32BE(qint32 v) { U32BE(quint32(v)); }
    void U16LE(quint16 v);
    void U32LE(quint32 v);
    void Bytes(const QByteArray& bytes) { Bytes(bytes.constData(), bytes.size()); }
    void Bytes(const void* data, qsizetype n);
    void Fill(quint8 v, qsizetype n);  // n copies of v (nothing for n <= 0)
    // Room for n more bytes at the end (n > 0), for the caller to fill before the next
    // write: fields that go together take one step instead of one per field.
    char* Room(qsizetype n)
    {
        // Records are written a few bytes at a time into a buffer reused from record to
        // record: while the array's own block has room (the terminating zero included) it
        // only grows its size; otherwise resize grows the block in steps.
        QByteArray::DataPointer& d = FBuf->data_ptr();
        if (d.needsDetach() || d.freeSpaceAtEnd() <= n)
            return Grow(n);
        char* at = d.data() + d.size;
        d.size += n;
        at[n] = '\0';
        return at;
    }

    bool PatchU8(qsizetype pos, quint8 v);
    bool PatchU16BE(qsizetype pos, quint16 v);
    bool PatchU32BE(qsizetype pos, quint32 v);

    qsizetype Pos() const { return FBuf->size(); }  // offset of the next field
    const QByteArray& Data() const { return *FBuf; }
    // The array written to, for code that appends to it in place.
    QByteArray& Target() { return *FBuf; }

private:
    char* Grow(qsizetype n);
    bool Fits(qsizetype pos, qsizetype n) const { return pos >= 0 && n <= FBuf->size() - pos; }

    QByteArray FOwn;
    QByteArray* FBuf;
};
