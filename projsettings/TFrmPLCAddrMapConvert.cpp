// The conversion of device references from the source to the target driver. A reference
// keeps its place: its range of the source device and the offset in it, found again in the
// target device its map row chose. Driver 96 packs station, number and sub-address into the
// address bytes; its devices' StationFrom/To, ImplStation (the station a text leaves out)
// and SubCount (sub-addresses per number) give the packing.
#include "projsettings/TFrmPLCAddrMapLogic.h"

#include "devices/TAddrDevLookup.h"
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"
#include "projsettings/PlcBlockRecs.h"

#include <algorithm>

using namespace PlcBlockRecs;

namespace {
quint32 NonZero(quint32 v) { return v ? v : 1; }

// The last numeric address of range j.
quint32 RangeLast(const DevRec& d, int j, quint32 less = 0)
{
    return (d.RangeTo[size_t(j)] - d.RangeFrom[size_t(j)] - less) * NonZero(d.RangeMult[size_t(j)]) / d.Step()
           + d.RangeBase[size_t(j)];
}
}

int TFrmPLCAddrMapLogic::TargetDevIndex(int kind, int n) const
{
    if (!FDst)
        return 0;
    if (kind >= 0 && kind <= 2 && FDstKinds.size() == 3) {
        const std::vector<int>& devs = FDstKinds[size_t(kind)];
        return n >= 0 && n < int(devs.size()) ? devs[size_t(n)] : 0;
    }
    int seen = 0;
    for (size_t i = 0; i < FDst->DevList.size(); ++i) {
        const int k = FDst->DevList[i].Kind;
        if (k == kind || k == 2) {
            if (seen == n)
                return int(i);
            ++seen;
        }
    }
    return 0;
}

void TFrmPLCAddrMapLogic::SetTarget(std::unique_ptr<TDeviceInfo> dst)
{
    FDst = std::move(dst);
    // Per kind, the target's devices a map choice counts among.
    FDstKinds.assign(FDst ? 3 : 0, {});
    if (FDst)
        for (size_t i = 0; i < FDst->DevList.size(); ++i)
            for (int kind = 0; kind <= 2; ++kind)
                if (FDst->DevList[i].Kind == kind || FDst->DevList[i].Kind == 2)
                    FDstKinds[size_t(kind)].push_back(int(i));
}

bool TFrmPLCAddrMapLogic::TargetHasKind(int kindByte) const
{
    const int kind = (kindByte >> 4) & 0x0F;
    return FDst && std::any_of(FDst->DevList.begin(), FDst->DevList.end(),
                               [&](const DevRec& d) { return d.Kind == kind || d.Kind == 2; });
}

void TFrmPLCAddrMapLogic::SourceDevByText(qint32 addr, int kind, quint8 bit, quint8 devChk, bool dw, int& kindIndex,
                                          int& index) const
{
    const TDeviceInfo& src = *FSrc;
    QString text = src.AddrToDevTxt(addr, kind, false, devChk != 0, bit, dw ? 1 : 0);
    if (src.FixDigits & 0xF0)
        text = (kind == 0 || text.startsWith(u'0') || text.startsWith(u'1') ? QStringLiteral("*BIT")
                                                                              : QStringLiteral("*VAL"))
               + text;
    kindIndex = src.FindDevKindIndex(text, kind);
    index = src.FindDevIndex(text);
}

bool TFrmPLCAddrMapLogic::ConvertAddr(qint32& addr, int kind, int len, quint8& bit, quint8 devChk, quint8 mem) const
{
    if (mem)
        return true;  // the panel's own devices and constants stay
    if (!FSrc || !FDst || FSrc->DevList.empty() || FDst->DevList.empty())
        return false;
    const TDeviceInfo& src = *FSrc;
    const bool isBit = kind == 0;
    const bool dw = len == 1;

    // The source device and its map row.
    int row = 0, found = 0;
    if (ByText || !FSrcLookup || !FSrcLookup->Find(addr, kind, devChk != 0, bit, dw ? 1 : 0, row, found))
        SourceDevByText(addr, kind, bit, devChk, dw, row, found);
    if (kind == 1)
        row += BitRowCount;
    // On its own driver a reference whose device keeps the place the driver proposes has
    // its place already: it stays as it is, bit and all, named or raw, also where the
    // driver's tables would read it as another kind or past a range's end.
    if (SrcPlcType == DstPlcType) {
        const bool mapped = row >= 0 && row < int(DevMap.size()) && row < int(FDefaultMap.size());
        if (!mapped || !devChk || found < 0 || DevMap[size_t(row)] == FDefaultMap[size_t(row)])
            return true;
    }
    // An address of no source device, or written as a bare number (a "$" address), has no
    // place to carry over: it stays as it is, counted.
    if (found < 0 || found >= int(src.DevList.size()) || !devChk) {
        ++Kept;
        return false;
    }
    const DevRec& s = src.DevList[size_t(found)];

    // Its position: range j and the offset in device numbers (bits for bit references).
    const quint32 a = quint32(addr);
    int j = 0;
    quint32 off = 0;
    // Whether the bit went into the offset; else the reference keeps its own.
    bool bitInOff = false;
    if (src.DrvCode == 96) {
        const quint32 b0 = a & 0xFF, b1 = (a >> 8) & 0xFF, b3 = a >> 24;
        off = b3 && s.StationCount() > 0 && b3 != quint32(s.ImplStation) ? b3 * 256 : 0;
        off += b1;
        if (s.SubCount > 0)
            off *= quint32(s.SubCount);
        off += b0;
        if (isBit && s.BitCount > 0) {
            off = s.BitCount * off + bit;
            bitInOff = true;
        }
    } else {
        const int ranges = s.RangeCount();
        bool inRange = false;
        for (int r = 0; r < ranges; ++r) {
            if (a < s.RangeBase[size_t(r)] || a > RangeLast(s, r))
                continue;
            inRange = true;
            j = r;
            off = (a - s.RangeBase[size_t(r)]) / NonZero(s.RangeMult[size_t(r)]) * s.Step();
            if (isBit) {
                // As the driver names it: bits after a separator are places within the
                // number; any other device counts the bit into the number, whatever the
                // step, so a bit stored at a word address is the number plus the bit.
                if (s.BitCount > 0 && s.Step() <= 1)
                    off = s.BitCount * off + bit;
                else
                    off += bit;
                bitInOff = true;
            }
        }
        if (!inRange) {
            ++Kept;
            return false;
        }
    }
    const quint8 bit0 = bit;
    // Past here a reference that does not fit takes the nearest place of the target.
    const auto moved = [this] {
        ++Nearest;
        return false;
    };

    // The same position in the target device the row maps to.
    const int choice = row >= 0 && row < int(DevMap.size()) ? DevMap[size_t(row)] : 0;
    const DevRec& t = FDst->DevList[size_t(TargetDevIndex(kind, choice))];
    addr = -1;
    if (FDst->DrvCode == 96) {
        bool fit = true;
        if (isBit && t.BitCount > 0) {
            bit = quint8(off % t.BitCount);
            off /= t.BitCount;
        }
        quint32 b0 = 0, b1 = 0, b3 = 0;
        if (t.SubCount > 0) {
            b0 = off % quint32(t.SubCount);
            off /= quint32(t.SubCount);
        }
        const quint32 from = t.RangeCount() ? t.RangeFrom[0] : 0, to = t.RangeCount() ? t.RangeTo[0] : 0;
        if (from <= off % 256 && off % 256 <= to) {
            b1 = off % 256;
            off /= 256;
        } else {
            b1 = to % 256;
            fit = false;
        }
        if (t.StationCount() > 0) {
            int k = -1;
            for (int i = 0; i < t.StationCount() && k < 0; ++i)
                if (t.StationFrom[size_t(i)] <= off && off <= t.StationTo[size_t(i)])
                    k = i;
            if (off == quint32(t.ImplStation)) {
                b3 = quint32(t.ImplStation);
            } else if (k >= 0) {
                b3 = off & 0xFF;
            } else {
                b3 = t.StationTo.back() & 0xFF;
                fit = false;
            }
        } else {
            b3 = quint32(t.ImplStation);
            fit = fit && off == 0;
        }
        const quint32 base = t.RangeCount() ? t.RangeBase[0] : 0;
        addr = qint32(base + b0 + b1 * 256 + (b3 << 24));
        return fit || moved();
    }

    const int R = t.RangeCount();
    const quint32 step = t.Step();
    if (R == 0) {
        addr = isBit ? FDst->DefBitAddr : FDst->DefWordAddr;
        return moved();
    }
    if (dw && j > R - 1 && t.RangeAttr[size_t(R - 1)] == 0) {
        addr = FDst->DefWordAddr;
        return moved();
    }
    if (j >= R) {
        addr = qint32(RangeLast(t, R - 1));
        bit = !isBit ? 0 : step > 1 ? quint8(step - 1) : t.BitCount > 1 ? quint8(t.BitCount - 1) : 0;
        return moved();
    }
    const quint32 q = isBit && t.BitCount > 0 ? off / t.BitCount : off;
    bit = bitInOff ? 0 : bit0;
    if (q <= t.RangeTo[size_t(j)] - t.RangeFrom[size_t(j)]) {
        if (isBit && step > 1)
            bit = quint8(off % step);
        addr = qint32(NonZero(t.RangeMult[size_t(j)]) * q / step + t.RangeBase[size_t(j)]);
        if (isBit && t.BitCount > 0)
            bit = quint8(off % t.BitCount);
        return true;
    }
    if (isBit && step > 1)
        bit = quint8(step - 1);
    // A double word may not end on the last number of a range without the attribute.
    addr = qint32(RangeLast(t, j, dw && t.RangeAttr[size_t(j)] == 0 ? 1 : 0));
    if (isBit && t.BitCount > 0)
        bit = quint8(t.BitCount - 1);
    if (addr == -1)
        addr = kind == 1 ? FDst->DefWordAddr : FDst->DefBitAddr;
    return moved();
}

bool TFrmPLCAddrMapLogic::FunKeyConvert(TFunKeyRec& key) const
{
    if (key.BtnType == TFunKeyRec::NotAssigned)
        return true;
    const TRefKind rk = KeyRefKind(key.BtnType, key.MultiKind, key.StateNum, key.ValLen, [&] {
        return FSrc ? FSrc->AddrToDevTxt(key.WrAddr, 0, key.WrMemFlag, true, key.WrBit, 0).isEmpty() : true;
    });
    if (!rk.Convert)
        return true;
    bool ok = true;
    auto one = [&](qint32& a, quint8& b, quint8 name, quint8 mem, int kind, int len) {
        if (ConvertAddr(a, kind, len, b, name, mem))
            return;
        ok = false;
        if (!TargetHasKind(kind << 4))
            a = -1;
    };
    one(key.WrAddr, key.WrBit, key.WrNameFlag, key.WrMemFlag, rk.Kind, rk.Len);
    if (key.RdAddr != -1)
        one(key.RdAddr, key.RdBit, key.RdNameFlag, key.RdMemFlag, rk.Kind, rk.Len);
    // The notify device is a bit, converted also when the key reads a device.
    if (key.NtAddr != -1)
        one(key.NtAddr, key.NtBit, key.NtNameFlag, key.NtMemFlag, 0, 0);
    return ok;
}

bool TFrmPLCAddrMapLogic::ConvertMacroLine(TMarcoData& line) const
{
    if (line.OpCode < 0x8E || line.OpCode > 0x91)
        return true;
    line.Dw1 = line.Kind1 == 0xF7 || line.Kind1 == 0xF8 ? 1 : 0;
    line.PanelMem1 = TMacLineCodec::IsPlcKind(line.Kind1) ? 0 : 1;
    line.PanelMem2 = TMacLineCodec::IsPlcKind(line.Kind2) ? 0 : 1;
    if (line.OpCode >= 0x90) {
        const bool a = ConvertAddr(line.Value1, 1, line.Dw1, line.Bit1, 1, line.PanelMem1);
        const bool b = ConvertAddr(line.Value2, 1, line.Dw1, line.Bit2, 1, line.PanelMem2);
        return a && b;
    }
    // A stored bit line keeps its bit as the bit code; both follow the conversion.
    quint8 bit = line.BitCode;
    const bool ok = ConvertAddr(line.Value1, 0, line.Dw1, bit, 1, line.PanelMem1);
    if (!line.PanelMem1)
        line.Bit1 = line.BitCode = bit;
    return ok;
}

bool TFrmPLCAddrMapLogic::ConvertBlock(QByteArray& block, bool& damaged) const
{
    bool ok = true;
    damaged = false;
    char* data = block.data();
    // One reference at offset off of the record: converted, written back. pageRec: the
    // record's whole flag byte is its device-name flag.
    auto ref = [&](char* rec, int len, int off, int kind, int dwLen, bool pageRec = false) -> bool {
        if (off + TDevRef::Size > len)
            return true;
        TDevRef r = ReadRef(rec + off);
        if (r.Addr == -1)
            return true;
        const quint8 name = pageRec ? quint8(r.NameFlag || r.MemFlag) : r.NameFlag;
        const bool fit = ConvertAddr(r.Addr, kind, dwLen, r.Bit, name, r.MemFlag);
        if (fit || !KeepUnfit)
            WriteRef(rec + off, r);
        if (fit && !r.MemFlag)
            ++Readdressed;
        return fit;
    };
    const TBlockWalk walk = WalkBlock(block, [&](int at, int code, int len) {
        char* rec = data + at;
        const quint8* u = reinterpret_cast<const quint8*>(rec);
        switch (code) {
        case 2: case 4: case 8: case 9: case 14: case 15: case 16: case 22:
            if (len > 24)
                ok &= ref(rec, len, 14, 1, u[24] & 0x0F);
            break;
        case 6: case 12: case 18:
            if (len > 24)
                ok &= ref(rec, len, 14, std::min(u[24] >> 4, 2), u[24] & 0x0F);
            break;
        case 3:
            ok &= ref(rec, len, 14, 0, 0);
            break;
        case 13:
        case 1001: {
            const TBtnOffsets o = code == 13 ? BtnRec : KeyRec;
            if (len <= o.Kind)
                break;
            const TDevRef first = ReadRef(rec + o.Ref[0]);
            const TRefKind rk = KeyRefKind(u[o.Type], u[o.Kind], u[o.LenByte], len > o.LenNibble ? u[o.LenNibble] : 0,
                                           [&] {
                                               return FSrc ? FSrc->AddrToDevTxt(first.Addr, 0, first.MemFlag, true,
                                                                                first.Bit, 0)
                                                                 .isEmpty()
                                                           : true;
                                           });
            if (!rk.Convert)
                break;
            ok &= ref(rec, len, o.Ref[0], rk.Kind, rk.Len);
            ok &= ref(rec, len, o.Ref[1], rk.Kind, rk.Len);
            ok &= ref(rec, len, o.Ref[2], 0, 0);
            break;
        }
        case 20:
        case 23:
            if (len > 52) {
                const int l = u[52] & 0x0F;
                ok &= ref(rec, len, 14, 1, l);
                ok &= ref(rec, len, 23, 1, l);
                ok &= ref(rec, len, 32, 0, l);
            }
            break;
        case 1000:
        case 1002: {
            const int kb = code == 1000 ? 14 : 15;
            if (len <= kb)
                break;
            const int kind = std::min(u[kb] >> 4, 2);
            const TDevRef before = ReadRef(rec + 4);
            ok &= ref(rec, len, 4, kind, u[kb] & 0x0F, true);
            // A condition or alarm on a kind the target lacks has no device left.
            if (!before.MemFlag && before.Addr != -1 && !TargetHasKind(kind == 0 ? 0x00 : 0x10)) {
                TDevRef r = ReadRef(rec + 4);
                r.Addr = -1;
                WriteRef(rec + 4, r);
            }
            break;
        }
        case 1006:
            ok &= ref(rec, len, 4, 1, 0);
            break;
        case TMacLineCodec::Tag: {
            TMarcoData line;
            TByteReader r(rec, len);
            if (TMacLineCodec::ReadRecord(r, line) != len)
                break;
            const TMarcoData before = line;
            ok &= ConvertMacroLine(line);
            if (line.Value1 == before.Value1 && line.Value2 == before.Value2 && line.Bit1 == before.Bit1
                && line.Bit2 == before.Bit2 && line.BitCode == before.BitCode)
                break;
            QByteArray out;
            TByteWriter w(out);
            // The record keeps its size: only address and bit fields change.
            if (TMacLineCodec::WriteRecord(w, line) == len)
                std::copy(out.cbegin(), out.cend(), rec);
            break;
        }
        default:
            break;
        }
    });
    damaged = walk.Damaged;
    return ok;
}

bool TFrmPLCAddrMapLogic::ConvertProject()
{
    // A damaged page block refuses the change before anything is touched.
    if (FEnv.Pages)
        for (size_t p = 0; p < FEnv.Pages->size(); ++p) {
            const PgDataStr* page = (*FEnv.Pages)[p].get();
            if (page && WalkBlock(page->PgData, [](int, int, int) {}).Damaged) {
                Notices << MsgDamagedPage;
                QString text = M(MsgDamagedPage);
                if (text.contains(QStringLiteral("%1")))
                    text = text.arg(p);
                if (FEnv.Ask)
                    FEnv.Ask(text, false);
                return false;
            }
        }
    if (RemoveBits)
        RemoveBitSettings();
    // The same driver with the map it proposes: every reference stays where it is.
    if (SrcPlcType == DstPlcType && DevMap == FDefaultMap && !RemoveBits)
        return true;

    bool ok = true;
    Kept = Nearest = 0;
    TPrjData* prj = FEnv.Prj;
    // Past the check of the blocks nothing refuses the change: every block is converted where
    // it is (a block shared with another holder gets its own copy), without a second copy of
    // the project's pages; the records are converted aside and taken together.
    if (FEnv.Pages)
        for (const auto& page : *FEnv.Pages)
            if (page) {
                bool damaged = false;
                ok &= ConvertBlock(page->PgData, damaged);
            }
    if (prj) {
        auto keys = prj->SysFunKey;
        const int n = std::min(TPrjData::FunKeyCount(FEnv.PanelModel), TPrjData::MaxFunKeys);
        for (int i = 0; i < n; ++i)
            if (keys[size_t(i)].WrAddr != -1)
                ok &= FunKeyConvert(keys[size_t(i)]);
        auto resp = prj->SysResp;
        for (TSysRespRec& r : resp)
            if (r.Addr != -1)
                ok &= ConvertAddr(r.Addr, std::min(r.CmpByte >> 4, 2), r.CmpByte & 0x0F, r.Bit, r.NameFlag, r.MemFlag);
        TPlcValSetRec clock = prj->ClockValSet;
        if (clock.Addr != -1)
            ok &= ConvertAddr(clock.Addr, 1, 0, clock.Bit, clock.NameFlag, clock.MemFlag);
        std::vector<TPgJumpRec> jumps;
        for (const auto& j : prj->SysPgJump) {
            jumps.push_back(j ? *j : TPgJumpRec{});
            TPgJumpRec& r = jumps.back();
            if (j && r.Addr != -1)
                ok &= ConvertAddr(r.Addr, std::min(r.Kind >> 4, 2), r.ValLen, r.Bit, r.NameFlag, r.MemFlag);
        }
        auto macro = prj->SysMacro;
        const int used = std::clamp(prj->SysMacroUsedLines, 0, TPrjData::MacroLines);
        for (int i = 0; i < used; ++i)
            ok &= ConvertMacroLine(macro[size_t(i)]);

        prj->SysFunKey = keys;
        prj->SysResp = resp;
        prj->ClockValSet = clock;
        for (size_t i = 0; i < jumps.size(); ++i)
            if (prj->SysPgJump[i])
                *prj->SysPgJump[i] = jumps[i];
        prj->SysMacro = macro;
    }
    if (!ok && Nearest > 0)
        Notify(120);
    if (Kept > 0) {
        Notices << MsgKeptAddrs;
        if (FEnv.Ask)
            FEnv.Ask(M(MsgKeptAddrs).arg(Kept), false);
    }
    return true;
}
