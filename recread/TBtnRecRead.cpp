/*
 * Decodes a button record into a button object: the state count and common head, three device
 * references, single-byte settings, the kind's own data and last the state entries with picture
 * and text. The stored kind has to be converted before the kind data is read, because it decides
 * both the layout and where the states begin. A record below 63 bytes gives only the head. Damaged
 * state entries end the loop, but the record still counts as read.
 */
#include "recread/TBtnRecRead.h"

#include "KivObj/TKivBtn.h"
#include "KivObj/TPanelImage.h"
#include "devices/TByteReader.h"
#include "devices/TDevRef.h"
#include "recread/TObjRecRead.h"
#include "recread/TRecText.h"
#include "recread/TRecPics.h"

#include <algorithm>

// Each value is 63 plus the size of the kind's data, so it must change together with the switch in
// ReadBtn. Kind 7 reads four single bytes and two 32-bit numbers: 63 + 4 + 8 = 75.
int TBtnRecRead::StatesAt(int kind, int panelModel)
{
    switch (kind) {
    case 6: return 64;
    case 7: return 75;
    case 8: return 69;
    case 9:
    case 10: return 71;
    case 11:
    case 13: return 65;
    // Only the low four bits of the model count: 0x17 gives 64 and 0x26 gives 63.
    case 14: return (panelModel & 0x0F) >= 7 ? 64 : 63;
    default: return 63;
    }
}

int TBtnRecRead::ReadBtn(TKivBtn& o, QByteArrayView rec, int panelModel)
{
    const int len = int(rec.size());
    if (len < 63)
        return TObjRecRead::ReadBaseObj(o, rec) < 0 ? -1 : len;
    auto byte = [&rec](int at) { return quint8(rec[at]); };

    // 255 means that no count is stored. The fallback goes by the kind the object had before this
    // call, since the record's kind is read further down.
    const quint8 stored = byte(42);
    if (stored != 255)
        o.SetStateNum(stored);
    else
        o.SetStateNum(o.BtnKind >= 7 ? 1 : 2);
    TObjRecRead::ReadBaseObj(o, rec);

    TByteReader r(rec.data(), rec.size());
    r.Seek(14);
    // The three references lie one after another and share one reader, so the order of these lines
    // is the order in the record.
    const TDevRef wr = TDevRef::Read(r);
    const TDevRef rd = TDevRef::Read(r);
    const TDevRef nt = TDevRef::Read(r);
    o.WrAddr = wr.Addr;
    o.WrNameFlag = wr.NameFlag;
    o.WrMemFlag = wr.MemFlag;
    o.WrStation = wr.Station;
    o.WrPort = wr.Port;
    o.WrLink = wr.Link;
    o.WrBit = wr.Bit;
    o.BtnKind = byte(62);
    o.RdAddr = rd.Addr;
    o.RdNameFlag = rd.NameFlag;
    o.RdMemFlag = rd.MemFlag;
    o.RdStation = rd.Station;
    o.RdPort = rd.Port;
    o.RdBit = rd.Bit;
    // An address of -1 means no device, so the on flag follows from the address.
    o.RdOn = rd.Addr != -1;
    o.CallAddr = nt.Addr;
    o.CallNameFlag = nt.NameFlag;
    o.CallMemFlag = nt.MemFlag;
    o.CallStation = nt.Station;
    o.CallPort = nt.Port;
    o.CallBit = nt.Bit;
    o.CallOn = nt.Addr != -1;
    o.CallState = (byte(41) >> 4) != 0;
    // The order keeps the state in its high bits as the dialog and the inspector set it.
    o.CallOrder = byte(41);

    o.FunKey = byte(43);
    o.FillBytes = {0xFF, 0xFF, 0xFF, 0xFF};
    o.UserLevel = byte(54);
    o.SetSurface(byte(48));
    o.SetTxtHPos(byte(49));
    o.SetTxtVPos(byte(50));
    o.SetBmpHPos(byte(51));
    o.SetBmpVPos(byte(52));
    o.Transparent = byte(53) != 0;
    o.QKProd = byte(57);

    // Sizes below 8 are moved up by 2 before 8 is taken off, so a stored 6 and a stored 8 both
    // give 0, and 7 and 9 both give 1.
    int size = byte(13);
    if (size < 8)
        size += 2;
    o.FontSet(size - 8);

    o.BtnKind = TKivBtnBase::KindFromStored(o.BtnKind, panelModel);
    o.MultiMode = o.BtnKind <= 5 ? 0 : 16;

    // Kind data at 63; every field lies before the state entries, inside the 63 bytes
    // plus what StatesAt adds, so a record shorter than that leaves the kind data alone.
    const int kind = o.BtnKind;
    const int states = StatesAt(kind, panelModel);
    r.Seek(63);
    if (len >= states) {
        switch (kind) {
        case 6: {
            o.SetStateNum(stored);
            // One byte holds two settings: 0x31 sets MultiDir and gives MultiMode 0x30, replacing
            // the 16 set above.
            const quint8 b = r.U8();
            o.MultiDir = (b & 0x0F) != 0;
            o.MultiMode = b & 0xF0;
            break;
        }
        case 7:
            o.ValType = r.U8();
            o.ValLen = r.U8();
            o.IntNum = r.U8();
            o.DecNum = r.U8();
            o.Value1 = r.S32BE();
            o.Value2 = r.S32BE();
            break;
        case 8:
            o.ValType = r.U8();
            o.ValLen = r.U8();
            o.Value1 = r.S32BE();
            break;
        case 9:
        case 10:
            o.ValType = r.U8();
            o.ValLen = r.U8();
            o.Value1 = r.U16BE();
            o.Value2 = r.S32BE();
            break;
        case 11:
            o.Value1 = r.U16BE();
            break;
        case 13:
            o.Value1 = r.U8();
            o.Value2 = r.U8();
            break;
        case 14:
            if ((panelModel & 0x0F) >= 7)
                o.Value1 = r.U8();
            break;
        default:
            break;
        }
    }

    // Taken before the loop, because each entry overwrites WideForm and all of them are to be read
    // with the value the object came in with.
    const bool wideKnown = o.WideForm;
    qsizetype pos = states;
    for (int i = 0; i < o.TotalState && i < o.StateBmps.size(); ++i) {
        TByteReader e(rec.data(), rec.size());
        e.Seek(std::min<qsizetype>(pos, len));
        const int w = e.U16BE(), h = e.U16BE(), S = e.U16BE();
        // The 6 bytes are width, height and picture size; the 8 are the text length, four bytes
        // after the text and a second length. Checking the packed size keeps the picture decoder
        // inside the S bytes it is given.
        if (!e.Ok() || pos + 6 + S + 8 > len || TPanelImage::PackedSize(w, h) > S)
            break;
        TRecPics::State(o.StateBmps[i], std::min(w, o.Width), std::min(h, o.Height), rec.sliced(pos + 6, S),
                        &TKivBtnBase::BtnBmpDataSet);
        const qsizetype txt = pos + 6 + S;
        const int n = TRecText::U16(rec, txt);
        if (txt + 8 + n > len)
            break;
        bool wide = true;
        o.StateTxts[i] = TRecText::Entry(rec, txt + 2, n, TRecText::StateChars, wideKnown, wide);
        o.WideForm = wide;
        const int T = TRecText::U16(rec, txt + 6 + n);
        // With pos 63, S 100, n 10 and T 4, txt is 169 and the next entry starts at 169 + 8 + 10 +
        // 4 = 191.
        pos = txt + 8 + n + T;
    }
    return len;
}
