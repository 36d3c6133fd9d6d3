/*
 * Records and tests covered rectangles as runs of bits in 64-bit words. Add and Covers both clip
 * to the part, count columns from its left edge and take their masks from CoverSpanOf, so they
 * agree on every bit. Add has BandAt split the bands at its edges first, while Covers only reads.
 */
#include "pages/TCoverMask.h"

#include <algorithm>

namespace {
// The words of a row that the pixels first..last (from the row's start, inclusive) touch,
// and the bits of the first and the last of them.
struct TCoverSpan {
    int First, Last;
    quint64 FirstBits, LastBits;
};

TCoverSpan CoverSpanOf(int first, int last)
{
    // Pixels 60 to 70 touch words 0 and 1: FirstBits holds bits 60 to 63, LastBits bits 0 to 6.
    TCoverSpan s{first >> 6, last >> 6, ~quint64(0) << (first & 63), ~quint64(0) >> (63 - (last & 63))};
    // Within one word the two masks are intersected and made equal, so callers can apply both
    // without a special case.
    if (s.First == s.Last)
        s.FirstBits = s.LastBits = s.FirstBits & s.LastBits;
    return s;
}
}

TCoverMask::TCoverMask(const QRect& part) : FPart(part.normalized())
{
    if (FPart.isEmpty())
        return;
    FWords = (FPart.width() + 63) / 64;
    FTops.push_back(FPart.top());
    FBits.assign(size_t(FWords), 0);
}

size_t TCoverMask::BandAt(int y)
{
    // Below the part there is no band to split; the band count serves as the end of Add's loop.
    if (y > FPart.bottom())
        return FTops.size();
    const size_t i = size_t(std::upper_bound(FTops.begin(), FTops.end(), y) - FTops.begin()) - 1;
    if (FTops[i] == y)
        return i;
    FTops.insert(FTops.begin() + qsizetype(i + 1), y);
    const auto from = FBits.begin() + qsizetype(i * size_t(FWords));
    FBits.insert(from + FWords, from, from + FWords);
    return i + 1;
}

void TCoverMask::Add(const QRect& r)
{
    const QRect in = r & FPart;
    if (in.isEmpty())
        return;
    const TCoverSpan s = CoverSpanOf(in.left() - FPart.left(), in.right() - FPart.left());
    // The top's band first: a split further down moves no band above it.
    const size_t first = BandAt(in.top()), end = BandAt(in.bottom() + 1);
    for (size_t b = first; b < end; ++b) {
        quint64* row = FBits.data() + b * size_t(FWords);
        row[s.First] |= s.FirstBits;
        for (int w = s.First + 1; w < s.Last; ++w)
            row[w] = ~quint64(0);
        row[s.Last] |= s.LastBits;
    }
}

bool TCoverMask::Covers(const QRect& r) const
{
    const QRect in = r & FPart;
    if (in.isEmpty())
        return true;
    const TCoverSpan s = CoverSpanOf(in.left() - FPart.left(), in.right() - FPart.left());
    // The first band starts at the part's top and the clipped row is never above it, so stepping
    // back one stays in range.
    size_t b = size_t(std::upper_bound(FTops.begin(), FTops.end(), in.top()) - FTops.begin()) - 1;
    for (; b < FTops.size() && FTops[b] <= in.bottom(); ++b) {
        const quint64* row = FBits.data() + b * size_t(FWords);
        if ((row[s.First] & s.FirstBits) != s.FirstBits || (row[s.Last] & s.LastBits) != s.LastBits)
            return false;
        for (int w = s.First + 1; w < s.Last; ++w)
            if (row[w] != ~quint64(0))
                return false;
    }
    return true;
}
