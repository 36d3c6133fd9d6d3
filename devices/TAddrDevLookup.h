#pragma once
#include <QtGlobal>

#include <array>
#include <vector>

class TDeviceInfo;

// Which device the text of a controller address names, found without making the text: the
// answers of FindDevKindIndex and FindDevIndex for the text AddrToDevTxt gives an address
// (not panel memory). Made from a driver table for a run of many lookups (a whole project
// converted); the table must not change while it is used.
//
// A text starts with its device's name, so the device whose name is the longest leading
// part of it is decided by that name alone, unless a longer name starts with it. Those
// devices, raw texts where a name starts with "$", and the drivers whose texts are written
// another way (fixed digits, driver 96) answer false: only the text can tell.
class TAddrDevLookup final {
public:
    explicit TAddrDevLookup(const TDeviceInfo& dev);

    // kindIndex: FindDevKindIndex(text, kind); index: FindDevIndex(text). kind 0 bit, 1
    // word, 2 either. False (nothing set) when the text has to be made to know.
    bool Find(qint32 addr, int kind, bool devName, int bit, int valLen, int& kindIndex, int& index) const;

private:
    struct TRange {
        int Dev;
        quint32 Base;
        quint64 Last;
        quint32 From;
        quint32 Mult;
        quint8 Attr;
        quint8 Kind;
    };
    struct TDev {
        bool ByName = false;              // the name alone decides (no longer name starts with it)
        std::array<int, 4> KindIndex{};   // FindDevKindIndex(Name, kind) for kind -1 .. 2
        bool NoBits = true;               // no bit separator
        bool NumBaseOk = false;
        bool BitBaseOk = false;
        quint32 Step = 1;
    };

    bool FUsable = false;
    bool FStrictLength = false;
    bool FAnyLong = false;                // a range of 32-bit registers
    bool FRawByName = true;               // no device name starts with "$"
    std::array<int, 4> FNoTextIndex{};    // the answers for an empty text
    std::vector<TRange> FRanges;          // every range of every device, in table order
    std::vector<TDev> FDevs;
};
