/*
 * Decodes page and project records such as jumps, function keys, system responses and start-up
 * values. Most readers copy the destination, decode over the copy and let Commit store it if no
 * read ran out, so fields that a record's variant does not carry keep their earlier values. The
 * answer is normally the length stored in the record. The function key and system readers also
 * answer 0, for a sound record that belongs to another key or entry.
 */
#include "recread/TPrjRecRead.h"

#include "devices/TByteReader.h"
#include "project/TBlkRWRec.h"
#include "project/TFunKeyRec.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TParaDataRec.h"
#include "project/TPgJumpRec.h"
#include "project/TPlcValSetRec.h"
#include "project/TPowerOnRec.h"
#include "project/TPrjData.h"
#include "project/TRcpRec.h"
#include "devices/TDevRef.h"
#include "project/TSysRespRec.h"

namespace {
// Skips tag and length; answers the stored length.
int Head(TByteReader& r)
{
    // The tag is not compared, so the caller must already have picked the reader that suits the
    // record.
    r.Skip(2);
    return r.U16BE();
}

// Commits a decoded copy when every read stayed inside the record.
template <class R>
int Commit(TByteReader& r, R& dst, const R& copy, int answer)
{
    // One test after all the reads is enough only because a reader that has run out stays failed.
    if (!r.Ok())
        return -1;
    dst = copy;
    return answer;
}
}

int TPrjRecRead::DataToPgJmp(TPgJumpRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    TPgJumpRec j = dst;
    Head(r);
    TDevRef::Read(r).To(j);
    j.ValType = r.U8();
    const quint8 kindLen = r.U8();
    const quint8 kind = kindLen & 0xF0;
    // Kinds other than 0x10 and 0x20 count as 0 and take the on/off form. So 0x24 gives kind 0x20
    // with length 4 and a 22-byte record, while 0x34 gives kind 0 and 18 bytes.
    j.Kind = (kind == 0x10 || kind == 0x20) ? kind : 0;
    j.ValLen = kindLen & 0x0F;
    j.TargetPg = r.U16BE();
    if (j.Kind != 0) {
        j.CmpOp = r.U8();
        j.CmpVal = r.S32BE();
        return Commit(r, dst, j, 22);
    }
    j.OnOff = r.U8() == 1 ? 1 : 0;
    return Commit(r, dst, j, 18);
}

int TPrjRecRead::DataToPgFunKey(TFunKeyRec& dst, QByteArrayView rec, int panelModel)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    if (!r.Seek(33))
        return -1;
    // The key index at 33 is checked before anything is decoded, so a caller can offer one record
    // to several keys. 0 means another key's record, -1 one too short to tell.
    if (r.U8() != dst.KeyIndex)
        return r.Ok() ? 0 : -1;

    TFunKeyRec k = dst;
    // Back to the first device block, behind tag and length.
    r.Seek(4);
    const TDevRef wr = TDevRef::Read(r);
    const TDevRef rd = TDevRef::Read(r);
    const TDevRef nt = TDevRef::Read(r);
    k.WrAddr = wr.Addr; k.WrNameFlag = wr.NameFlag; k.WrMemFlag = wr.MemFlag;
    k.WrStation = wr.Station; k.WrPort = wr.Port; k.WrSpare = wr.Link; k.WrBit = wr.Bit;
    k.RdAddr = rd.Addr; k.RdNameFlag = rd.NameFlag; k.RdMemFlag = rd.MemFlag;
    k.RdStation = rd.Station; k.RdPort = rd.Port; k.RdSpare = rd.Link; k.RdBit = rd.Bit;
    k.NtAddr = nt.Addr; k.NtNameFlag = nt.NameFlag; k.NtMemFlag = nt.MemFlag;
    k.NtStation = nt.Station; k.NtPort = nt.Port; k.NtSpare = nt.Link; k.NtBit = nt.Bit;
    k.RdUsed = k.RdAddr != -1 ? 1 : 0;
    k.NtUsed = k.NtAddr != -1 ? 1 : 0;
    const quint8 notify = r.U8();
    // The two nibbles are separate flags: 0x10 gives order 0 and state 1.
    k.NtOrder = (notify & 0x0F) != 0 ? 1 : 0;
    k.NtState = (notify >> 4) != 0 ? 1 : 0;
    k.StateNum = r.U8();
    r.Skip(1);                       // the key index, compared above
    k.UserLevel = r.U8();
    r.Skip(3);
    k.BtnType = r.U8();
    k.Password.fill(0xFF);
    // A default by button type; type 6 replaces it below with the nibble from its record.
    k.MultiKind = k.BtnType <= 5 ? 0 : 0x10;

    // What follows the button type at 38 depends on that type. Types without a case, such as 0 to
    // 5, read nothing more.
    switch (k.BtnType) {
    case 6: {
        const quint8 b = r.U8();
        k.MultiKind = b & 0xF0;
        k.MultiDir = (b & 0x0F) != 0 ? 1 : 0;
        break;
    }
    case 7:
        k.ValType = r.U8();
        k.ValLen = r.U8();
        k.IntNum = r.U8();
        k.DecNum = r.U8();
        k.ValA = r.S32BE();
        k.ValB = r.S32BE();
        break;
    case 8:
        k.ValType = r.U8();
        k.ValLen = r.U8();
        k.ValA = r.S32BE();
        break;
    case 9:
    case 10:
        k.ValType = r.U8();
        k.ValLen = r.U8();
        // Unsigned 16 bits here, unlike the signed 32 bits of types 7 and 8, so ValB starts two
        // bytes earlier.
        k.ValA = r.U16BE();
        k.ValB = r.S32BE();
        break;
    case 11:
        k.WrAddr = k.RdAddr = k.NtAddr = -1;
        k.ValA = r.U16BE();
        break;
    case 12:
        k.WrAddr = k.RdAddr = k.NtAddr = -1;
        break;
    case 13:
        k.WrAddr = k.RdAddr = k.NtAddr = -1;
        k.ValA = r.U8();
        k.ValB = r.U8();
        break;
    case 14:
        // The extra byte is read only for panel models from 7 up; for lower ones ValA stays as it
        // was.
        if (panelModel >= 7)
            k.ValA = r.U8();
        break;
    default:
        break;
    }
    return Commit(r, dst, k, len);
}

int TPrjRecRead::DataToPgSys(TSysRespRec& dst, int entry, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    if (!r.Seek(14))
        return -1;
    // The entry index sits at 14, behind the device block and value type. As with the function
    // keys, a mismatch answers 0 and leaves dst alone.
    if (r.U8() != entry)
        return r.Ok() ? 0 : -1;
    TSysRespRec s = dst;
    r.Seek(4);
    TDevRef::Read(r).To(s);
    s.ValType = r.U8();
    r.Skip(1);                       // the entry index
    s.CmpByte = r.U8();
    s.OpByte = r.U8();
    s.CmpVal = r.S32BE();
    return Commit(r, dst, s, len);
}

// hide must have room for two bytes. Both are written only after both were read, and any nonzero
// value is stored as 1.
int TPrjRecRead::DataToPgHide(unsigned char* hide, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    const quint8 a = r.U8();
    const quint8 b = r.U8();
    if (!r.Ok())
        return -1;
    hide[0] = a != 0 ? 1 : 0;
    hide[1] = b != 0 ? 1 : 0;
    return len;
}

int TPrjRecRead::DataToPLCValSet(TPlcValSetRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    TPlcValSetRec d = dst;
    TDevRef::Read(r).To(d);
    return Commit(r, dst, d, len);
}

int TPrjRecRead::DataToParaDataSet(TParaDataRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    TParaDataRec d = dst;
    TDevRef::Read(r).To(d);
    d.Value = r.S32BE();
    return Commit(r, dst, d, len);
}

int TPrjRecRead::DataToMacPowerOn(TPowerOnRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    TPowerOnRec p = dst;
    TDevRef::Read(r).To(p);
    p.ValType = r.U8();
    const quint8 kindLen = r.U8();
    p.ValKind = kindLen & 0xF0;
    p.ValLen = kindLen & 0x0F;
    p.Interval = r.U8();
    // The kind decides the size of the last field at 16: kindLen 0x12 gives kind 0x10, length 2
    // and a four-byte value, while 0x02 gives a single on/off byte.
    if (p.ValKind != 0)
        p.Value = r.S32BE();
    else
        p.OnOff = r.U8() != 0 ? 1 : 0;
    return Commit(r, dst, p, len);
}

int TPrjRecRead::DataToKivRcp(TRcpRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    TRcpRec d = dst;
    TDevRef::Read(r).To(d);
    return Commit(r, dst, d, len);
}

int TPrjRecRead::DataToBlkRW(TBlkRWRec& dst, QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    const int len = Head(r);
    TBlkRWRec d = dst;
    TDevRef::Read(r).To(d);
    d.PanelAddr = r.S32BE();
    d.LenCode = r.U8();
    return Commit(r, dst, d, len);
}

int TPrjRecRead::DataToMacData(QByteArrayView rec)
{
    TByteReader r(rec.data(), rec.size());
    TMarcoData scratch;
    // The scratch record is reset before decoding and dropped on return; ReadRecord gets the
    // reader at the tag, as Head is not called here.
    TPrjData::MarcoDataReset(scratch);
    return TMacLineCodec::ReadRecord(r, scratch);
}
