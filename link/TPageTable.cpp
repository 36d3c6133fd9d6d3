/*
 * Turns page offsets held as decimal text into a table of 32-bit words, and checks a table read
 * from a panel before its numbers are used. Parse runs all its checks first and fills the result
 * fields last, so a refusal changes only Error.
 */
#include "link/TPageTable.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

#include <vector>

QByteArray TPageTable::Build(const QStringList& pgOffsetList)
{
    TByteWriter w;
    w.U32BE(0);
    for (const QString& s : pgOffsetList) {
        bool ok = false;
        const uint v = s.toUInt(&ok);
        if (!ok)
            return {};
        w.U32BE(v);
    }
    return w.Data();
}

bool TPageTable::Parse(QByteArrayView table, int count, int panelModel, qsizetype imageBytes)
{
    Error.clear();
    if (count < 1 || qsizetype(count + 1) * 4 > table.size()) {
        Error = QStringLiteral("The panel's page table is %1 bytes; %2 entries announced.")
                    .arg(table.size()).arg(count + 1);
        return false;
    }
    // Bits above the low four are ignored: 0x17 counts as model 7 and is read low byte first.
    const bool le = (panelModel & 0x0F) >= 7;
    TByteReader r(table.data(), table.size());
    std::vector<quint32> e;
    e.reserve(size_t(count) + 1);
    for (int i = 0; i <= count; ++i)
        e.push_back(le ? r.U32LE() : r.U32BE());
    // Entry 0 stays out of the ordering, so the first pair compared is entries 1 and 2. Equal
    // neighbours pass.
    for (int i = 2; i <= count; ++i) {
        if (e[size_t(i)] < e[size_t(i) - 1]) {
            Error = QStringLiteral("The panel's page offsets are not in ascending order.");
            return false;
        }
    }
    // As the offsets never go down, bounding the last bounds them all.
    if (qint64(e.back()) > qint64(imageBytes)) {
        Error = QStringLiteral("The panel's image of %1 bytes does not fit in %2 bytes.")
                    .arg(e.back()).arg(imageBytes);
        return false;
    }
    SysBlockLen = int(e[0]);
    PgOffsetList.clear();
    for (int i = 1; i <= count; ++i)
        PgOffsetList << QString::number(e[size_t(i)]);
    ImageLen = int(e.back());
    return r.Ok();
}
