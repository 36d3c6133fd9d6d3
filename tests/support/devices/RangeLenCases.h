#pragma once
// A device range's attribute against the chosen value length, for every dialog that checks
// one against the other: ranges of 32-bit registers (1) refuse a 16-bit value; 16-bit
// registers (0) and ranges marked 2 and 3 take either length. The generic driver (code 3)
// has D0-D7999 (0), C200-C255 (1) and D8000-D8511 (2); the rows of attribute 3 mark
// D8000-D8511 so.
#include "devices/TDeviceInfo.h"

#include <QString>

struct TRangeLenCase {
    const char* Addr;
    int Attr;  // the attribute the range carries in this row
    int Len;   // 0 16-bit, 1 32-bit
    bool Fits;
};

inline constexpr TRangeLenCase RangeLenCases[] = {
    {"D100", 0, 0, true},   {"D100", 0, 1, true},   {"C210", 1, 0, false}, {"C210", 1, 1, true},
    {"D8000", 2, 0, true},  {"D8000", 2, 1, true},  {"D8100", 3, 0, true}, {"D8100", 3, 1, true},
};

// Gives the range of the D device that begins at 8000 the row's attribute.
inline void MarkRange(TDeviceInfo& dev, const TRangeLenCase& c)
{
    for (DevRec& d : dev.DevList)
        if (d.Name == QLatin1String("D"))
            for (size_t r = 0; r < d.RangeFrom.size() && r < d.RangeAttr.size(); ++r)
                if (d.RangeFrom[r] == 8000 && c.Attr >= 2)
                    d.RangeAttr[r] = quint8(c.Attr);
}

inline std::string RangeLenName(const TRangeLenCase& c)
{
    return std::string(c.Addr) + " attr " + std::to_string(c.Attr) + (c.Len ? " 32-bit" : " 16-bit");
}
