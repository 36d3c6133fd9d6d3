#pragma once
#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Where the page writer places its records: an open file (the compile through the scratch
// file), where every record goes to its absolute position, or a byte array in memory
// (undo snapshots, copying), which grows as needed up to an optional limit. A failed
// placement (write error, limit reached) is sticky.
class TPageSink final {
public:
    enum TMode { FileMode = 1, MemoryMode = 2 };

    explicit TPageSink(QIODevice& file);
    // limit: the most bytes the array may hold, -1 for no limit.
    explicit TPageSink(QByteArray& buf, qint64 limit = -1);

    TMode Mode() const { return FFile ? FileMode : MemoryMode; }
    bool Put(qint64 pos, QByteArrayView bytes);
    bool Ok() const { return FOk; }

private:
    QIODevice* FFile = nullptr;
    QByteArray* FBuf = nullptr;
    qint64 FLimit = -1;
    bool FOk = true;
};
