// The settings that use a bit device, found and removed for a target without bit devices.
#include "projsettings/TFrmPLCAddrMapLogic.h"

#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "project/TPrjData.h"
#include "projsettings/PlcBlockRecs.h"

#include <algorithm>

using namespace PlcBlockRecs;

// Tells whether the key's own device, not its notify device, is a bit. The type decides, except
// for type 6 with 0x20, where the source driver has to be asked.
bool TFrmPLCAddrMapLogic::KeyBitTest(const TFunKeyRec& k) const
{
    if (k.WrAddr == -1)
        return false;
    if (k.BtnType <= 5 || (k.BtnType == 6 && k.MultiKind == 0x00))
        return true;
    // The address counts as a bit when the driver has no text for it as kind 1, a word. Without a
    // source table the answer is no.
    return k.BtnType == 6 && k.MultiKind == 0x20 && FSrc
           && FSrc->AddrToDevTxt(k.WrAddr, 1, k.WrMemFlag, k.WrNameFlag, k.WrBit, 0).isEmpty();
}

// onlyNotify: the record's one bit use is its notify reference, which can go alone.
bool TFrmPLCAddrMapLogic::RecUsesBits(const char* rec, int len, bool* onlyNotify) const
{
    const auto* u = reinterpret_cast<const quint8*>(rec);
    // The record code is stored high byte first: 0x03 0xE9 gives 3 * 256 + 233 = 1001. The record
    // must hold at least these two bytes.
    const int code = u[0] << 8 | u[1];
    *onlyNotify = false;
    // These helpers check the length first, so a short record reads as 0 or as having no reference
    // instead of running past its end.
    auto at = [&](int off) { return off < len ? u[off] : 0; };
    auto set = [&](int off) { return off + TDevRef::Size <= len && ReadRef(rec + off).Addr != -1; };
    auto noWordText = [&](int off) {
        if (off + TDevRef::Size > len || !FSrc)
            return false;
        const TDevRef r = ReadRef(rec + off);
        return FSrc->AddrToDevTxt(r.Addr, 1, r.MemFlag, r.NameFlag, r.Bit, 0).isEmpty();
    };
    switch (code) {
    case 3:
        return true;
    // The high half of this byte is the device kind, the low half a length, so a value below 16
    // means kind 0, a bit: 0x02 is one, 0x12 is a word.
    case 6: case 12: case 18:
        return len > 24 && at(24) < 16;
    case 13:
    case 1001: {
        const TBtnOffsets o = code == 13 ? BtnRec : KeyRec;
        if (len <= o.Kind)
            return false;
        // Same test as KeyBitTest, on the stored form: the shift turns kind byte 0x20 into 2.
        // Codes 13 and 1001 differ only in their offsets.
        const int t = at(o.Type), k = at(o.Kind) >> 4;
        if (t <= 5 || (t == 6 && k == 0) || (t == 6 && k == 2 && noWordText(o.Ref[0])))
            return true;
        *onlyNotify = set(o.Ref[2]);
        return *onlyNotify;
    }
    // The references at 14 and 23 are converted as words; only the notify reference at 32 is a
    // bit.
    case 20:
    case 23:
        *onlyNotify = set(32);
        return *onlyNotify;
    case 1000:
        return len > 14 && at(14) < 16;
    case 1002:
        return len > 15 && at(15) < 16;
    default:
        return false;
    }
}

// Only looks and changes nothing, so the user can be asked before RemoveBitSettings does the work.
// It stops at the first hit.
bool TFrmPLCAddrMapLogic::UsesBitDevices() const
{
    const TPrjData* prj = FEnv.Prj;
    if (prj) {
        const int n = std::min(TPrjData::FunKeyCount(FEnv.PanelModel), TPrjData::MaxFunKeys);
        for (int i = 0; i < n; ++i) {
            const TFunKeyRec& k = prj->SysFunKey[size_t(i)];
            if (KeyBitTest(k) || k.NtAddr != -1)
                return true;
        }
        for (const auto& j : prj->SysPgJump)
            if (j && j->Kind == 0x00)
                return true;
        for (const TSysRespRec& r : prj->SysResp)
            if (r.Addr != -1 && r.CmpByte == 0)
                return true;
        if (prj->PowerOnMacro.Addr != -1 && prj->PowerOnMacro.ValKind == 0)
            return true;
    }
    if (FEnv.Pages)
        for (const auto& page : *FEnv.Pages) {
            if (!page)
                continue;
            bool found = false;
            const char* data = page->PgData.constData();
            WalkBlock(page->PgData, [&](int at, int, int len) {
                bool onlyNotify = false;
                // The walk goes on after a hit; found then skips the remaining tests and keeps the
                // result.
                found = found || RecUsesBits(data + at, len, &onlyNotify);
            });
            if (found)
                return true;
        }
    return false;
}

// For RewriteBlock, true keeps the record and false drops it. A record whose only bit is the
// notify reference stays, with that address set to -1.
QByteArray TFrmPLCAddrMapLogic::RemoveBitRecs(const QByteArray& block) const
{
    return RewriteBlock(block, [&](QByteArray& rec) {
        bool onlyNotify = false;
        if (!RecUsesBits(rec.constData(), int(rec.size()), &onlyNotify))
            return true;
        if (!onlyNotify)
            return false;
        const int off = RecCode(rec) == KeyRecCode ? KeyRec.Ref[2] : BtnRec.Ref[2];  // 13, 20 and 23 alike
        // Read, changed and written back whole, so the reference's other fields keep their values.
        TDevRef r = ReadRef(rec.constData() + off);
        r.Addr = -1;
        WriteRef(rec.data() + off, r);
        return true;
    });
}

// Runs from ConvertProject after the page blocks passed their damage check and before any address
// is converted, so the conversion finds -1 and passes over what was removed here.
void TFrmPLCAddrMapLogic::RemoveBitSettings()
{
    if (TPrjData* prj = FEnv.Prj) {
        auto& jumps = prj->SysPgJump;
        // Bit jumps are taken out and the later ones move up; null entries stay.
        jumps.erase(std::remove_if(jumps.begin(), jumps.end(), [](const auto& j) { return j && j->Kind == 0x00; }),
                    jumps.end());
        const int n = std::min(TPrjData::FunKeyCount(FEnv.PanelModel), TPrjData::MaxFunKeys);
        for (int i = 0; i < n; ++i) {
            TFunKeyRec& k = prj->SysFunKey[size_t(i)];
            if (!prj->SysFunKeyUsed[size_t(i)])
                continue;
            // The test reads WrAddr, so it has to come before the address is cleared.
            if (KeyBitTest(k)) {
                prj->SysFunKeyUsed[size_t(i)] = 0;
                k.WrAddr = -1;
                k.RdAddr = -1;
            }
            // A word key loses just its notify device and goes on working with its own.
            if (k.NtAddr != -1) {
                k.NtAddr = -1;
                k.NtUsed = 0;
            }
        }
        // Responses sit at fixed places, so one is emptied by address -1 rather than erased.
        for (TSysRespRec& r : prj->SysResp)
            if (r.Addr != -1 && r.CmpByte == 0)
                r.Addr = -1;
        if (prj->PowerOnMacro.ValKind == 0)
            prj->PowerOnMacro.Addr = -1;
    }
    if (FEnv.Pages)
        for (auto& page : *FEnv.Pages)
            if (page)
                page->PgData = RemoveBitRecs(page->PgData);
}
