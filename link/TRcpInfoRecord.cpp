/*
 * Encodes the two recipe counts and decodes them again, checking the size they imply before any
 * count is stored.
 */
#include "link/TRcpInfoRecord.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

QByteArray TRcpInfoRecord::Build(int wordsPerRcp, int rcpCount)
{
    TByteWriter w;
    w.U16BE(quint16(wordsPerRcp));
    w.U16BE(quint16(rcpCount));
    return w.Data();
}

bool TRcpInfoRecord::Parse(QByteArrayView rec, qsizetype rcpRegionBytes)
{
    Error.clear();
    TByteReader r(rec.data(), rec.size());
    quint16 words = r.U16BE();
    quint16 count = r.U16BE();
    if (!r.Ok()) {
        Error = QStringLiteral("The panel's recipe information is %1 bytes; %2 expected.").arg(rec.size()).arg(Size);
        return false;
    }
    // Erased fields become 0 before the size check, which a field left at 0xFFFF could fail.
    if (words == 0xFFFF)
        words = 0;
    if (count == 0xFFFF)
        count = 0;
    // Two bytes per word: 40 recipes of 100 words make 8000 bytes, which just fits the buffer; 41
    // are refused.
    const qsizetype bytes = qsizetype(words) * count * 2;
    if (bytes > RcpBufBytes || bytes > rcpRegionBytes) {
        Error = QStringLiteral("The panel reports %1 recipes of %2 words, more than its recipe memory holds.")
                    .arg(count).arg(words);
        return false;
    }
    WordsPerRcp = words;
    RcpCount = count;
    return true;
}
