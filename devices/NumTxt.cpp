#include "devices/NumTxt.h"

#include <cstring>

void ReverseBytes(void* dst, const void* src, int n)
{
    if (!dst || !src || n <= 0)
        return;
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    if (d < s + n && s < d + n) {
        // Overlapping: swap in place after moving the bytes where they belong.
        if (d != s)
            std::memmove(d, s, size_t(n));
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            const unsigned char t = d[i];
            d[i] = d[j];
            d[j] = t;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = s[n - 1 - i];
}
