/*
 * Answers which device index the text of an address would lead to, without making that text. The
 * constructor flattens the driver table into one list of ranges and one record per device, with
 * the index answers already worked out for each kind. Find then picks a range by the same two
 * passes as AddrToDevTxt and returns the stored answers. Where that method would give an empty
 * text, the answers for an empty text are returned. The two methods must change together, or their
 * answers drift apart.
 */
#include "devices/TAddrDevLookup.h"

#include "devices/TDeviceInfo.h"

#include <QString>

TAddrDevLookup::TAddrDevLookup(const TDeviceInfo& dev)
{
    FUsable = (dev.FixDigits & 0xF0) == 0 && dev.DrvCode != 96;
    FStrictLength = dev.StrictLength;
    // Slot k holds the answer for kind k - 1, so slot 0 is kind -1, the question FindDevIndex
    // asks.
    for (int k = 0; k < 4; ++k)
        FNoTextIndex[size_t(k)] = dev.FindDevKindIndex(QString(), k - 1);
    const std::vector<DevRec>& list = dev.DevList;
    FDevs.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const DevRec& d = list[i];
        TDev& t = FDevs[i];
        t.ByName = true;
        for (size_t j = 0; j < list.size(); ++j)
            if (list[j].Name.size() > d.Name.size() && list[j].Name.startsWith(d.Name))
                t.ByName = false;
        if (d.Name.startsWith(u'$'))
            FRawByName = false;
        for (int k = 0; k < 4; ++k)
            t.KindIndex[size_t(k)] = dev.FindDevKindIndex(d.Name, k - 1);
        t.NoBits = d.Sep3.isNull();
        t.NumBaseOk = d.NumBase >= 1 && d.NumBase <= 3;
        t.BitBaseOk = d.BitBase >= 1 && d.BitBase <= 3;
        t.Step = d.Step();
        for (int r = 0; r < d.RangeCount(); ++r) {
            const size_t k = size_t(r);
            // A reversed range counts as a single address. Numbers 0 to 15 with multiplier 2 and
            // step 1 give Last = Base + 30.
            const quint64 span = d.RangeTo[k] >= d.RangeFrom[k] ? d.RangeTo[k] - d.RangeFrom[k] : 0;
            FAnyLong = FAnyLong || d.RangeAttr[k] == 1;
            FRanges.push_back({int(i), d.RangeBase[k], quint64(d.RangeBase[k]) + span * d.RangeMult[k] / d.Step(),
                               d.RangeFrom[k], d.RangeMult[k] ? d.RangeMult[k] : 1u, d.RangeAttr[k], d.Kind});
        }
    }
}

bool TAddrDevLookup::Find(qint32 addr, int kind, bool devName, int bit, int valLen, int& kindIndex, int& index) const
{
    if (!FUsable || kind < 0 || kind > 2)
        return false;
    auto noText = [&] {
        kindIndex = FNoTextIndex[size_t(kind + 1)];
        index = FNoTextIndex[0];
        return true;
    };
    if (addr == -1)
        return noText();
    if (!devName) {
        // "$" and hexadecimal digits: no device name is a leading part of it.
        if (!FRawByName)
            return false;
        return noText();
    }
    // The ranges as AddrToDevTxt tries them: 32-bit registers first, then the others.
    const quint32 a = quint32(addr);
    auto fits = [kind](const TRange& r) { return kind == r.Kind || kind == 2 || r.Kind == 2; };
    const TRange* hit = nullptr;
    if (!(FStrictLength && kind == 2) && (FAnyLong || valLen == 2 || valLen == 3))
        for (const TRange& r : FRanges)
            if (a >= r.Base && a <= r.Last && (r.Attr == 1 || valLen == 2 || valLen == 3) && fits(r)
                && (!FStrictLength || r.Attr == valLen)) {
                hit = &r;
                break;
            }
    if (!hit)
        for (const TRange& r : FRanges)
            if (a >= r.Base && a <= r.Last && r.Attr != 1 && fits(r) && !(FStrictLength && r.Kind == 0 && kind == 2)) {
                hit = &r;
                break;
            }
    if (!hit)
        return noText();
    const TDev& d = FDevs[size_t(hit->Dev)];
    // The texts AddrToDevTxt cannot write are empty.
    const quint64 off = (a - hit->Base) / hit->Mult;
    // Without a bit separator the bit is part of the number: offset 2, step 16, From 0 and bit 5
    // give 37. Mult was stored as 1 when the table had 0, so the division above cannot fail.
    const quint64 num = d.NoBits ? off * d.Step + hit->From + quint64(qMax(0, bit)) : off + hit->From;
    if (!d.NumBaseOk || num > 0xFFFFFFFFull)
        return noText();
    if ((kind == 0 || (kind == 2 && hit->Kind == 0)) && !d.NoBits && !d.BitBaseOk)
        return noText();
    // Tested after the empty-text cases, since their answers do not depend on the name.
    if (!d.ByName)
        return false;
    kindIndex = d.KindIndex[size_t(kind + 1)];
    index = d.KindIndex[0];
    return true;
}
