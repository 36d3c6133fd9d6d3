#pragma once
#include <QRect>
#include <QtGlobal>

#include <vector>

// The pixels of a part of the page that paints above cover with opaque pixels, one bit
// each: what a paint below would draw only there is passed over. Exact to the pixel; what
// lies outside the part counts as covered (nothing is drawn there). Rows are kept in bands
// of equal rows, split only at the edges of what was added: a test looks at a few rows.
class TCoverMask final {
public:
    explicit TCoverMask(const QRect& part);

    // r (page coordinates) is painted opaque above what is asked for next.
    void Add(const QRect& r);
    // Every pixel of r within the part is covered.
    bool Covers(const QRect& r) const;

private:
    // The band that starts at row y, split from the one holding it where none does.
    size_t BandAt(int y);

    QRect FPart;
    int FWords = 0;            // 64-bit words in a row
    std::vector<int> FTops;    // the first row of each band, rising from the part's top
    std::vector<quint64> FBits;  // the row of each band in turn
};
