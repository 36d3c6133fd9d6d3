/*
 * Keeps a sparse 32-bit address space as a map from start address to a run of bytes. Write joins
 * the new bytes with each extent they overlap or touch, which keeps the extents apart; Read and
 * the counting methods rely on that. Ends are computed in 64 bits, since an extent may end at
 * 2^32.
 */
#include "support/link/TSimMemory.h"

#include <algorithm>

namespace {
uint64_t EndOf(const std::pair<const uint32_t, QByteArray>& e)
{
    return uint64_t(e.first) + uint64_t(e.second.size());
}
} // namespace

bool TSimMemory::Write(uint32_t address, QByteArrayView bytes)
{
    // At address 0xFFFFFFFE the room is 2, so a write of 5 bytes stores two and returns false.
    const uint64_t room = (uint64_t(1) << 32) - address;
    const bool fits = uint64_t(bytes.size()) <= room;
    if (!fits)
        bytes = bytes.first(qsizetype(room));
    if (bytes.isEmpty())
        return fits;
    const uint64_t end = uint64_t(address) + uint64_t(bytes.size());

    // The first extent that overlaps or touches [address, end): the one before address
    // when it reaches address, else the first starting at or after it.
    auto first = FExtents.upper_bound(address);
    if (first != FExtents.begin() && EndOf(*std::prev(first)) >= address)
        --first;
    // With extents 0x10-0x14 and 0x18-0x1C (ends excluded), 4 bytes written at 0x14 touch both,
    // and one extent 0x10-0x1C replaces them.
    auto last = first;
    while (last != FExtents.end() && last->first <= end)
        ++last;

    if (first == last) {
        FExtents.emplace(address, bytes.toByteArray());
        return fits;
    }
    // Sequential writes land here: append to the extent that ends where they start.
    if (std::next(first) == last && first->first <= address && EndOf(*first) == address) {
        first->second.append(bytes);
        return fits;
    }
    const uint32_t start = std::min<uint32_t>(first->first, address);
    const uint64_t stop = std::max(end, EndOf(*std::prev(last)));
    QByteArray merged(qsizetype(stop - start), char(Erased));
    for (auto it = first; it != last; ++it)
        std::copy(it->second.begin(), it->second.end(), merged.begin() + (it->first - start));
    // Copied after the old extents, so that the new bytes win where they overlap.
    std::copy(bytes.begin(), bytes.end(), merged.begin() + (address - start));
    FExtents.erase(first, last);
    FExtents.emplace(start, std::move(merged));
    return fits;
}

QByteArray TSimMemory::Read(uint32_t address, qsizetype n) const
{
    QByteArray out(std::max<qsizetype>(n, 0), char(Erased));
    const uint64_t end = uint64_t(address) + uint64_t(out.size());
    // The extent before address may reach into the range; if it ends too early, the from >= to
    // test skips it.
    auto it = FExtents.upper_bound(address);
    if (it != FExtents.begin())
        --it;
    for (; it != FExtents.end() && it->first < end; ++it) {
        const uint64_t from = std::max<uint64_t>(it->first, address);
        const uint64_t to = std::min(end, EndOf(*it));
        if (from >= to)
            continue;
        std::copy(it->second.begin() + (from - it->first), it->second.begin() + (to - it->first),
                  out.begin() + (from - address));
    }
    return out;
}

qsizetype TSimMemory::WrittenIn(uint32_t begin, uint32_t end) const
{
    qsizetype n = 0;
    for (const auto& e : FExtents) {
        // Clips the extent to [begin, end); one wholly outside gives from >= to and adds nothing.
        const uint64_t from = std::max<uint64_t>(e.first, begin);
        const uint64_t to = std::min<uint64_t>(EndOf(e), end);
        if (from < to)
            n += qsizetype(to - from);
    }
    return n;
}

qsizetype TSimMemory::Written() const
{
    qsizetype n = 0;
    for (const auto& e : FExtents)
        n += e.second.size();
    return n;
}
