#pragma once
#include "KivObj/OPStruct.h"
#include "KivObj/TOpList.h"

#include <array>

// A dialog's working copy of an operation chain: what the object's list holds, edited
// apart from it and written back only by the dialog's OK.
struct TOpChain {
    int Count = 0;
    std::array<quint8, TOpList::MaxOps> Code{0xFF, 0xFF, 0xFF, 0xFF};
    std::array<OPStruct, TOpList::MaxOps> Entry{};

    // The object's chain; a stored count outside 0-4 reads only what the lists hold.
    static TOpChain Of(const TOpList& o)
    {
        TOpChain c;
        c.Count = o.OpCount < 0 ? 0 : (o.OpCount > TOpList::MaxOps ? TOpList::MaxOps : o.OpCount);
        for (int i = 0; i < c.Count; ++i) {
            c.Code[size_t(i)] = o.OpCode[size_t(i)];
            c.Entry[size_t(i)] = o.OpEntry[size_t(i)];
            c.Entry[size_t(i)].OpFlag = 1;
        }
        return c;
    }
    // Codes to none and operands to "not set" (the count is left to the caller).
    void ClearCodes()
    {
        for (int i = 0; i < TOpList::MaxOps; ++i) {
            Code[size_t(i)] = 0xFF;
            Entry[size_t(i)].OpValue = 0xFFFFFFFF;
        }
    }
    // Into the object: the count, then each entry below it with its entry flag set.
    void To(TOpList& o) const
    {
        o.OpCount = Count;
        for (int i = 0; i < Count; ++i) {
            o.OpCode[size_t(i)] = Code[size_t(i)];
            o.OpEntry[size_t(i)] = Entry[size_t(i)];
            o.OpEntry[size_t(i)].OpFlag = 1;
        }
    }
};
