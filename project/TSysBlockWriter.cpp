/*
 * Turns the project's system-wide settings into the tagged records of the project block.
 * SysToImage starts an empty writer and SysTempChx runs the section writers over it in a fixed
 * order, each appending to the same TByteWriter and returning the bytes it added, so the sums give
 * the block's size. Every record here is opened by Begin, filled field by field and closed by End,
 * except macro lines, which TMacLineCodec writes whole. A section whose device address is -1 adds
 * nothing, but page jumps and macro lines go by their count instead.
 */
#include "project/TSysBlockWriter.h"

#include "devices/TByteWriter.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"
#include "devices/TDevRef.h"

#include <algorithm>

namespace {
// Starts a record; its length is patched in by End once the fields are written.
qsizetype Begin(TByteWriter& w, quint16 tag)
{
    // The start position is the caller's handle on the record: End needs it both to measure the
    // record and to find the length field two bytes further on.
    const qsizetype start = w.Pos();
    w.U16BE(tag);
    w.U16BE(0);
    return start;
}

int End(TByteWriter& w, qsizetype start)
{
    // The count runs from the tag, so the four header bytes are included: a record with a single
    // 9-byte device reference gets length 13. The field holds 16 bits, so a record must stay below
    // 65536 bytes.
    const int len = int(w.Pos() - start);
    w.PatchU16BE(start + 2, quint16(len));
    return len;
}

// Value kind and value length share one byte; a bit condition stores 0.
quint8 KindByte(quint8 kind, quint8 len)
{
    // Kind 16 with length 2 gives 18. For kind 0 the length is dropped, so a leftover length can't
    // make a bit condition look like a value condition.
    return kind == 0 ? 0 : quint8(kind + len);
}
}

QByteArray TSysBlockWriter::SysToImage(const TPrjData& prj)
{
    TByteWriter w;
    SysTempChx(w, prj);
    return w.Data();
}

int TSysBlockWriter::SysTempChx(TByteWriter& w, const TPrjData& prj)
{
    // The call order is the record order in the block; moving a line changes the image even when
    // the data is the same.
    int n = MacPowerOnTempChx(w, prj);
    n += PgFunKeyTempChx(w, prj);
    n += PgSysTempChx(w, prj);
    n += PgJmpTempChx(w, prj);
    n += PLCValSetTempChx(w, prj);
    n += ParaDataTempChx(w, prj);
    n += MacDataTempChx(w, prj);
    n += RcpTempChx(w, prj);
    n += BlkRWTempChx(w, prj);
    return n;
}

int TSysBlockWriter::MacPowerOnTempChx(TByteWriter& w, const TPrjData& prj)
{
    const TPowerOnRec& p = prj.PowerOnMacro;
    if (p.Addr == -1)
        return 0;
    const qsizetype start = Begin(w, TagPowerOn);
    TDevRef::Of(p).Write(w, TDevRef::FlagsAsHeld);
    w.U8(p.ValType);
    w.U8(KindByte(p.ValKind, p.ValLen));
    w.U8(p.Interval);
    // The last field is one byte for a bit and four for a value, so the kind byte before it must
    // be known to tell where the record ends.
    if (p.ValKind == 0)
        w.U8(p.OnOff);
    else
        w.S32BE(p.Value);
    return End(w, start);
}

int TSysBlockWriter::WriteFunKey(TByteWriter& w, const TFunKeyRec& k, int keyIndex, int panelModel)
{
    // Offsets are fixed up to the button type: references at 4, 13 and 22, key index at 33, type
    // at 38. PlcBlockRecs addresses these bytes directly, so a field added or dropped before the
    // type breaks its KeyRec table and KeyPosByte.
    const qsizetype start = Begin(w, TagFunKey);
    TDevRef{k.WrAddr, k.WrNameFlag, k.WrMemFlag, k.WrStation, k.WrPort, k.WrSpare, k.WrBit}.Write(w, TDevRef::FlagsAsHeld);
    TDevRef{k.RdAddr, k.RdNameFlag, k.RdMemFlag, k.RdStation, k.RdPort, k.RdSpare, k.RdBit}.Write(w, TDevRef::FlagsAsHeld);
    TDevRef{k.NtAddr, k.NtNameFlag, k.NtMemFlag, k.NtStation, k.NtPort, k.NtSpare, k.NtBit}.Write(w, TDevRef::FlagsAsHeld);
    // State in the high four bits, order in the low four: state 1 with order 2 is stored as 18. An
    // order above 15 would spill into the state.
    w.U8(quint8(k.NtState * 16 + k.NtOrder));
    w.U8(k.StateNum);
    w.U8(quint8(keyIndex));
    w.U8(quint8(k.UserLevel));
    w.Fill(0, 3);
    w.U8(k.BtnType);
    // What follows depends on the type. A type without a case ends after its type byte, at length
    // 39.
    switch (k.BtnType) {
    case 6:
        w.U8(quint8(k.MultiKind + k.MultiDir));
        break;
    case 7:
        w.U8(k.ValType);
        w.U8(k.ValLen);
        w.U8(k.IntNum);
        w.U8(k.DecNum);
        w.S32BE(k.ValA);
        w.S32BE(k.ValB);
        break;
    case 8:
        w.U8(k.ValType);
        w.U8(k.ValLen);
        w.S32BE(k.ValA);
        break;
    case 9:
    case 10:
        // Here ValA takes two bytes and ValB four, unlike type 7, where both take four; only the
        // low 16 bits of ValA are kept.
        w.U8(k.ValType);
        w.U8(k.ValLen);
        w.U16BE(quint16(k.ValA));
        w.S32BE(k.ValB);
        break;
    case 11:
        w.U16BE(quint16(k.ValA));
        break;
    case 13:
        w.U8(quint8(k.ValA));
        w.U8(quint8(k.ValB));
        break;
    case 14:
        // Panel models below 7 get no extra byte, so the record's length is 39 there and 40 from
        // model 7 on.
        if (panelModel >= 7)
            w.U8(quint8(k.ValA));
        break;
    default:
        break;
    }
    return End(w, start);
}

int TSysBlockWriter::PgFunKeyTempChx(TByteWriter& w, const TPrjData& prj)
{
    int n = 0;
    const int count = prj.FunKeyCount();
    // Unassigned keys leave a gap, not an empty record, which is why each record carries its own
    // key index.
    for (int i = 0; i < count; ++i)
        if (prj.SysFunKey[i].BtnType != TFunKeyRec::NotAssigned)
            n += WriteFunKey(w, prj.SysFunKey[i], i, prj.PanelModel);
    return n;
}

int TSysBlockWriter::WriteSysResp(TByteWriter& w, const TSysRespRec& r, int entry)
{
    const qsizetype start = Begin(w, TagSysResp);
    TDevRef::Of(r).Write(w, TDevRef::FlagsAsHeld);
    w.U8(r.ValType);
    w.U8(quint8(entry));
    w.U8(r.CmpByte);
    w.U8(r.OpByte);
    w.S32BE(r.CmpVal);
    return End(w, start);
}

int TSysBlockWriter::PgSysTempChx(TByteWriter& w, const TPrjData& prj)
{
    int n = 0;
    // The entry number goes into the record, so the second response can be told apart when the
    // first has no device and is skipped.
    for (int j = 0; j < 2; ++j)
        if (prj.SysResp[j].Addr != -1)
            n += WriteSysResp(w, prj.SysResp[j], j);
    return n;
}

int TSysBlockWriter::WritePgJmp(TByteWriter& w, const TPgJumpRec& j)
{
    const qsizetype start = Begin(w, TagPgJmp);
    TDevRef::Of(j).Write(w, TDevRef::FlagsAsHeld);
    w.U8(j.ValType);
    w.U8(quint8(j.Kind + j.ValLen));
    w.U16BE(quint16(j.TargetPg));
    // A bit jump ends with the wanted state, 18 bytes in all; other kinds store an operator and a
    // four-byte value, 22 bytes in all.
    if (j.Kind == 0) {
        w.U8(j.OnOff);
    } else {
        w.U8(j.CmpOp);
        w.S32BE(j.CmpVal);
    }
    return End(w, start);
}

int TSysBlockWriter::PgJmpTempChx(TByteWriter& w, const TPrjData& prj)
{
    int n = 0;
    // No address check here: each jump in the list is written, so the list must hold only jumps
    // that are set.
    for (const auto& j : prj.SysPgJump)
        n += WritePgJmp(w, *j);
    return n;
}

int TSysBlockWriter::WritePlcValSet(TByteWriter& w, quint16 tag, const TPlcValSetRec& d)
{
    const qsizetype start = Begin(w, tag);
    TDevRef::Of(d).Write(w, TDevRef::FlagsAsHeld);
    return End(w, start);
}

int TSysBlockWriter::PLCValSetTempChx(TByteWriter& w, const TPrjData& prj)
{
    return prj.ClockValSet.Addr == -1 ? 0 : WritePlcValSet(w, TagClock, prj.ClockValSet);
}

int TSysBlockWriter::ParaDataTempChx(TByteWriter& w, const TPrjData& prj)
{
    if (prj.ParaData.Addr == -1)
        return 0;
    const qsizetype start = Begin(w, TagParaData);
    TDevRef::Of(prj.ParaData).Write(w, TDevRef::FlagsAsHeld);
    w.S32BE(prj.ParaData.Value);
    return End(w, start);
}

int TSysBlockWriter::MacDataTempChx(TByteWriter& w, const TPrjData& prj)
{
    int n = 0;
    // The clamp keeps the loop inside SysMacro when the stored line count is negative or above
    // MacroLines.
    const int lines = std::clamp(prj.SysMacroUsedLines, 0, TPrjData::MacroLines);
    for (int i = 0; i < lines; ++i)
        n += TMacLineCodec::WriteRecord(w, prj.SysMacro[i]);
    return n;
}

int TSysBlockWriter::RcpTempChx(TByteWriter& w, const TPrjData& prj)
{
    // The recipe record may be absent altogether, so the pointer is tested before its address.
    if (!prj.RcpRec || prj.RcpRec->Addr == -1)
        return 0;
    const qsizetype start = Begin(w, TagRcp);
    TDevRef::Of(*prj.RcpRec).Write(w, TDevRef::FlagsAsHeld);
    return End(w, start);
}

int TSysBlockWriter::BlkRWTempChx(TByteWriter& w, const TPrjData& prj)
{
    int n = 0;
    const std::pair<quint16, const TBlkRWRec*> blocks[] = {{TagBlkRead, &prj.BlkRead},
                                                           {TagBlkWrite, &prj.BlkWrite}};
    // Read and write blocks are independent: either can be skipped without holding back the other,
    // and read comes first when both are set.
    for (const auto& [tag, b] : blocks) {
        if (b->Addr == -1)
            continue;
        const qsizetype start = Begin(w, tag);
        TDevRef::Of(*b).Write(w, TDevRef::FlagsAsHeld);
        w.S32BE(b->PanelAddr);
        w.U8(b->LenCode);
        n += End(w, start);
    }
    return n;
}
