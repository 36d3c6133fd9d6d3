// libFuzzer target: any bytes as what arrives on the serial line during a transfer and as
// the records an upload reads: the reply reader takes the characters in the chunk sizes
// the first byte gives and never keeps more than the longest reply; the system record,
// page table and recipe information parsers refuse what does not fit.
#include "FuzzSupport.h"

#include "link/TFrameReader.h"
#include "link/TPageTable.h"
#include "link/TRcpInfoRecord.h"
#include "link/TSysInfoRecord.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int chunk = 1 + data[0] % 16;
    const int model = data[1] & 0x0F;
    const QByteArray bytes = FuzzSupport::Bytes(data + 2, size - 2);

    TFrameReader reader;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const QByteArrayView part = QByteArrayView(bytes).sliced(pos, std::min<qsizetype>(chunk, bytes.size() - pos));
        const qsizetype used = reader.Feed(part);
        if (used < 0 || used > part.size())
            __builtin_trap();
        pos += used == 0 ? part.size() : used;
        if (reader.State() == TFrameReader::TState::Done || reader.State() == TFrameReader::TState::Failed)
            reader.Reset();
    }

    TSysInfoRecord sys;
    sys.Parse(bytes, bytes.size());
    TPageTable table;
    table.Parse(bytes, int(bytes.size() / 4), model, 0x40000);
    table.Parse(bytes, data[0], model, bytes.size() * 2);
    TRcpInfoRecord rcp;
    rcp.Parse(bytes, 8000);
    return 0;
}
