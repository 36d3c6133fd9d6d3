#pragma once
#include <QByteArray>
#include <QtGlobal>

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

    void U8(quint8 v) { FBuf->append(char(v)); }
    void U16BE(quint16 v);
    void U32BE(quint32 v);
    void S16BE(qint16 v) { U16BE(quint16(v)); }
    void S32BE(qint32 v) { U32BE(quint32(v)); }
    void U16LE(quint16 v);
    void U32LE(quint32 v);
    void Bytes(const QByteArray& bytes) { FBuf->append(bytes); }
    void Bytes(const void* data, qsizetype n);
    void Fill(quint8 v, qsizetype n);  // n copies of v (nothing for n <= 0)

    bool PatchU8(qsizetype pos, quint8 v);
    bool PatchU16BE(qsizetype pos, quint16 v);
    bool PatchU32BE(qsizetype pos, quint32 v);

    qsizetype Pos() const { return FBuf->size(); }  // offset of the next field
    const QByteArray& Data() const { return *FBuf; }
    // The array written to, for code that appends to it in place.
    QByteArray& Target() { return *FBuf; }

private:
    bool Fits(qsizetype pos, qsizetype n) const { return pos >= 0 && n <= FBuf->size() - pos; }

    QByteArray FOwn;
    QByteArray* FBuf;
};
