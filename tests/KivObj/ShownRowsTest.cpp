// The screen colours of a one-bit row, widened k times, for any run of columns: copied as
// black and white, or put as the AND raster operation puts them. Compared pixel by pixel
// with the plain rule over every start and length of rows up to 20 pixels, k 1-5.
#include "KivObj/TMonoBmp.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
constexpr QRgb White = 0xFFFFFFFFu, Black = 0xFF000000u;

bool Set(const std::vector<uchar>& row, int x)
{
    return row[size_t(x >> 3)] & (0x80 >> (x & 7));
}
}

TEST(ShownRows, EveryRunOfColumnsComesOutAsItsPixels)
{
    std::mt19937 rng(19);
    for (int k = 1; k <= 5; ++k)
        for (int w = 1; w <= 20; ++w) {
            // Whole white and black bytes too, which go by the byte.
            std::vector<uchar> row(size_t((w + 7) / 8));
            for (uchar& b : row) {
                const unsigned r = rng();
                b = r % 4 == 0 ? 0 : r % 4 == 1 ? 0xFF : uchar(r >> 8);
            }
            for (int from = 0; from <= w * k; ++from)
                for (int count = 0; from + count <= w * k; ++count) {
                    // One pixel either side that neither may touch; under AND opaque colours.
                    std::vector<QRgb> copy(size_t(count + 2), 0x12345678u), anded(size_t(count + 2));
                    for (QRgb& c : anded)
                        c = rng() | Black;
                    std::vector<QRgb> wantCopy = copy, wantAnd = anded;
                    for (int c = 0; c < count; ++c) {
                        const bool black = Set(row, (from + c) / k);
                        wantCopy[size_t(c + 1)] = black ? Black : White;
                        if (black)
                            wantAnd[size_t(c + 1)] = Black;
                    }
                    TMonoBmp::RowToRgb(copy.data() + 1, row.data(), from, count, k);
                    TMonoBmp::RowAndRgb(anded.data() + 1, row.data(), from, count, k);
                    ASSERT_EQ(copy, wantCopy) << "copy k " << k << " w " << w << " from " << from << " count " << count;
                    ASSERT_EQ(anded, wantAnd) << "and k " << k << " w " << w << " from " << from << " count " << count;
                }
            // The whole row, as the screen copies use it.
            std::vector<QRgb> whole(size_t(w * k));
            TMonoBmp::RowToRgb(whole.data(), row.data(), w, k);
            for (int c = 0; c < w * k; ++c)
                ASSERT_EQ(whole[size_t(c)], Set(row, c / k) ? Black : White) << "k " << k << " w " << w;
        }
}
