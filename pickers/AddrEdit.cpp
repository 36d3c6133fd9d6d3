/*
 * Carries a device reference between an object, its address edit and the address picker. TAddrComp
 * takes the flags, port, station and stored address in Of, passes through PresetPicker and
 * TakePicker, and returns its four companions in To. StoreAddrBit supplies address and bit
 * separately, keeping the stored pair while the text is untouched.
 */
#include "pickers/AddrEdit.h"

#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"

QString LimitAddressText(const QString& text, quint8 fixDigits)
{
    // With fixDigits 0x14 the count is 4: "12345" becomes "1234", while "$12345" passes whole.
    if ((fixDigits & 0xF0) == 0)
        return text;
    const int count = fixDigits & 0x0F;
    if (text.size() <= count || text.startsWith(u'$'))
        return text;
    return text.left(count);
}

TAddrComp TAddrComp::Of(const TDevFields& f)
{
    TAddrComp c{f.DevChk, f.MemType, f.HmiComPort, f.StationNo, f.DevTxt};
    c.Hold(f.DevAddr, f.DevBit, f.DevChk, f.MemType);
    return c;
}

void TAddrComp::Hold(qint32 addr, quint8 bit, quint8 chk, quint8 mem)
{
    HeldAddr = addr;
    HeldBit = bit;
    HeldChk = chk;
    HeldMem = mem;
}

bool TAddrComp::Unedited(const TDeviceInfo& dev, const QString& text, int kind, int valLen) const
{
    // Flags compare as on or off, so 1 and 2 are alike. Under a changed flag the same text may
    // name another place.
    if (HeldAddr < 0 || (DevChk != 0) != (HeldChk != 0) || (MemType != 0) != (HeldMem != 0))
        return false;
    // Check kinds 0, 16 and 32 become naming kinds 0, 1 and 2.
    const int showKind = kind == 0 ? 0 : kind == 32 ? 2 : 1;
    const QString shown = DlgDev::StoredAddrTxt(dev, HeldAddr, showKind, valLen, HeldBit, HeldChk, HeldMem);
    return !shown.isEmpty() && text.trimmed().compare(shown.trimmed(), Qt::CaseInsensitive) == 0;
}

void StoreAddrBit(const TDeviceInfo& dev, const QString& text, int kind, const TAddrComp& c, qint32& addr,
                  quint8& bit, int valLen)
{
    if (c.Unedited(dev, text, kind, valLen)) {
        addr = c.HeldAddr;
        bit = c.HeldBit;
        return;
    }
    // The bit comes first because the address conversion takes it as an argument.
    bit = DlgDev::GetDevBit(dev, text, c.DevChk, c.MemType);
    addr = DlgDev::DevTxtToAddr(dev, text, kind, bit, c.DevChk, c.MemType);
}

void TAddrComp::To(TDevFields& f) const
{
    f.DevChk = DevChk;
    f.MemType = MemType;
    f.HmiComPort = Port;
    f.StationNo = Station;
}

quint8 MemFlagOf(const QString& text, quint8 held, const QString& shown)
{
    if (text.contains(u'@'))
        return 1;
    const QString t = text.trimmed();
    return t.startsWith(u'$') && t.compare(shown.trimmed(), Qt::CaseInsensitive) == 0 ? held : 0;
}

void UpdateMemFlag(TAddrComp& c, const QString& text, int panelModel)
{
    if (panelModel != 9)
        c.MemType = MemFlagOf(text, c.MemType, c.Shown);
}

void PresetPicker(TDevRefLogic& p, const QString& text, const TAddrComp& c, int kind, int valLen)
{
    p.DevText = text;
    p.DevChk.Checked = c.DevChk != 0;
    p.KindSel = quint8(kind);
    p.LenSel = quint8(valLen);
    p.Station = c.Station;
    p.PortIndex = c.Port;
    p.PlcMem = c.MemType == 0;
}

void TakePicker(const TDevRefLogic& p, QString& text, TAddrComp& c, quint8 fixDigits)
{
    c.Port = quint8(p.PortIndex);
    c.MemType = p.PlcMem ? 0 : 1;
    text = LimitAddressText(p.DevText, fixDigits);
    c.Station = p.Station;
    c.DevChk = p.DevChk.Checked ? 1 : 0;
    // Taken after the cut, so that MemFlagOf later compares with the text the edit really holds.
    c.Shown = text;
}
