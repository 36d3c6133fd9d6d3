#pragma once
#include <QByteArray>
#include <QByteArrayView>

class QIODevice;
struct TRecBufs;

// Where the page writer places its records: an open file (the compile through the scratch
// file), where every record goes to its absolute position, or a byte array in memory
// (undo snapshots, copying), which grows as needed up to an optional limit. A failed
// placement (write error, limit reached) is sticky.
class TPageSink final {
public:
    enum TMode { FileMode = 1, MemoryMode = 2 };

    // bufs: buffers the writer may reuse, kept by the caller beyond this sink (none: the
    // writer makes its own).
    explicit TPageSink(QIODevice& file, TRecBufs* bufs = nullptr);
    // limit: the most bytes the array may hold, -1 for no limit.
    explicit TPageSink(QByteArray& buf, qint64 limit = -1);

    TMode Mode() const { return FFile ? FileMode : MemoryMode; }
    bool Put(qint64 pos, QByteArrayView bytes);
    bool Ok() const { return FOk; }
    // The end of the furthest placement, and whether the placements left no gap before it.
    qint64 End() const { return FEnd; }
    bool Whole() const { return FFilled == FEnd; }
    TRecBufs* Bufs() const { return FBufs; }

private:
    QIODevice* FFile = nullptr;
    QByteArray* FBuf = nullptr;
    TRecBufs* FBufs = nullptr;
    qint64 FLimit = -1;
    qint64 FEnd = 0;
    qint64 FFilled = 0;  // bytes placed from 0 on without a gap
    bool FOk = true;
};
