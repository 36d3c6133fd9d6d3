/*
 * Places records at absolute positions in a file or a byte array, keeping track of the furthest
 * end and of the gap-free length from 0.
 */
#include "pages/TPageSink.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

TPageSink::TPageSink(QIODevice& file, TRecBufs* bufs) : FFile(&file), FBufs(bufs) {}

TPageSink::TPageSink(QByteArray& buf, qint64 limit) : FBuf(&buf), FLimit(limit) {}

bool TPageSink::Put(qint64 pos, QByteArrayView bytes)
{
    if (!FOk || pos < 0)
        return FOk = false;
    if (bytes.isEmpty())
        return true;
    const qint64 end = pos + bytes.size();
    // Bytes 0 to 10 followed by 20 to 30 leave FFilled at 10 and FEnd at 30, so Whole() is false.
    if (pos <= FFilled)
        FFilled = std::max(FFilled, end);
    FEnd = std::max(FEnd, end);
    if (FFile) {
        // Records mostly follow one another: a seek to where the file stands would only
        // flush its buffer.
        if ((FFile->pos() != pos && !FFile->seek(pos)) || FFile->write(bytes.data(), bytes.size()) != bytes.size())
            FOk = false;
        return FOk;
    }
    if (FLimit >= 0 && end > FLimit)
        return FOk = false;
    if (FBuf->size() < end)
        FBuf->resize(end, '\0');
    std::memcpy(FBuf->data() + pos, bytes.data(), size_t(bytes.size()));
    return true;
}
