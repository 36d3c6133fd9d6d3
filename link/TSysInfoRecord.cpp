/*
 * Lays out and reads back the panel's system record as bytes at fixed offsets, with length and
 * optional parts chosen by model and firmware. FromPrj fills in the project's share before Build;
 * Parse takes an uploaded record, and ToPrj hands on what it carried. FwVersion does not come from
 * the project, so the caller sets it before Build, Parse or ToPrj. A layout change has to be made
 * in Build and Parse alike, since one spells out the offsets and the other the read order.
 */
#include "link/TSysInfoRecord.h"

#include "devices/TByteReader.h"
#include "project/TPrjData.h"

#include <QDate>
#include <QTime>

namespace {
int Model(int panelModel) { return panelModel & 0x0F; }
}

int TSysInfoRecord::Size(int panelModel, int fwVersion)
{
    // 18 bytes end just before the passwords, 90 end after the key bytes, and 108 add the panel
    // settings.
    const int m = Model(panelModel);
    if (m == 0)
        return fwVersion <= 103 ? 18 : 90;
    if (m >= 2 && m <= 6)
        return fwVersion >= 100 ? 108 : 0;
    return 90;
}

bool TSysInfoRecord::HasKeyBytes(int panelModel, int fwVersion)
{
    const int m = Model(panelModel);
    if (m == 0)
        return fwVersion >= 108;
    if (m == 1)
        return fwVersion >= 102;
    return fwVersion >= 100;
}

bool TSysInfoRecord::HasPanelSet(int panelModel, int fwVersion)
{
    const int m = Model(panelModel);
    return m >= 2 && m <= 6 && fwVersion >= 100;
}

QByteArray TSysInfoRecord::Build() const
{
    const int size = Size(PanelModel, FwVersion);
    if (size == 0)
        return {};
    // Built at full length and cut to size at the end, so the writes below stay in bounds even for
    // an 18-byte record. Bytes not written, such as 8 and 9, go out as 0xFF.
    QByteArray b(MaxSize, char(0xFF));
    auto put16 = [&](int at, quint16 v) { b[at] = char(v >> 8); b[at + 1] = char(v); };
    auto put32 = [&](int at, quint32 v) { put16(at, quint16(v >> 16)); put16(at + 2, quint16(v)); };

    b[0] = char(PageTableCount & 0xFF);  // low byte first
    b[1] = char((PageTableCount >> 8) & 0xFF);
    b[2] = char(LineBytes[0]);
    b[3] = char(LineBytes[1]);
    put16(4, PlcType);
    b[6] = char(PagesCurrent ? 1 : 0);
    b[7] = char(LineBytes[2]);
    put32(10, DrvLength);
    put32(14, DrvStamp);
    for (int i = 0; i < PwdCount; ++i) {
        // Seven bytes a slot, six characters and a level: slot 0 starts at 18 and slot 9 ends at
        // 87, just before the key bytes.
        const int at = 18 + i * 7;
        for (int k = 0; k < 6; ++k)
            b[at + k] = PwdFill;
        // Copying ends at the first zero, so "12" with fill '0' goes out as "120000".
        for (int k = 0; k < 6 && UserPwd[i].Password[k] != 0; ++k)
            b[at + k] = UserPwd[i].Password[k];
        b[at + 6] = char(UserPwd[i].Level);
    }
    if (HasKeyBytes(PanelModel, FwVersion)) {
        b[88] = char(EnableUD ? 1 : 0);
        b[89] = char(AddrMode);
    }
    if (HasPanelSet(PanelModel, FwVersion)) {
        b[90] = char(PanelSet.ComAddr);
        b[91] = char(PanelSet.Contrast);
        b[92] = char(PanelSet.Backlight);
        // With PcTime off the seven clock bytes stay 0xFF, which Parse reads back as off.
        if (PanelSet.PcTime) {
            const QDate d = Now.date();
            const QTime t = Now.time();
            b[93] = char(d.year() % 100);
            b[94] = char(d.dayOfWeek() % 7);  // Sunday 0
            b[95] = char(d.month());
            b[96] = char(d.day());
            b[97] = char(t.hour());
            b[98] = char(t.minute());
            b[99] = char(t.second());
        }
        b[100] = char(PanelSet.Buzzer ? 1 : 0);
        b[101] = char(PanelSet.PwdEnabled ? 1 : 0);
        for (int k = 0; k < 4; ++k)
            b[102 + k] = char(PanelSet.Password[k]);
        b[106] = char(PanelSet.StartDisp ? 1 : 0);
        b[107] = char(LangIndex);
    }
    return b.left(size);
}

bool TSysInfoRecord::Parse(QByteArrayView rec, qsizetype pageTableBytes)
{
    Error.clear();
    const int size = Size(PanelModel, FwVersion);
    if (size == 0) {
        Error = QStringLiteral("The panel's system record has no defined size for this model and firmware.");
        return false;
    }
    if (rec.size() < size) {
        Error = QStringLiteral("The panel's system record is %1 bytes; %2 expected.").arg(rec.size()).arg(size);
        return false;
    }
    TByteReader r(rec.data(), size);
    const int count = r.U16LE();
    // One entry more than the count must fit, at 4 bytes each: a 400-byte table takes a count of
    // up to 99.
    if (count < 1 || qsizetype(count + 1) * 4 > pageTableBytes) {
        Error = QStringLiteral("The panel reports %1 page-table entries; its page table holds %2 bytes.")
                    .arg(count).arg(pageTableBytes);
        return false;
    }
    PageTableCount = count;
    LineBytes[0] = r.U8();
    LineBytes[1] = r.U8();
    PlcType = r.U16BE();
    PagesCurrent = r.U8() != 0;
    LineBytes[2] = r.U8();
    // Skips the driver length and stamp, so DrvLength and DrvStamp keep their earlier values.
    r.Seek(18);
    // An 18-byte record carries no passwords or settings: the project keeps its own.
    if (size >= 90) {
        for (auto& pwd : UserPwd) {
            r.Bytes(pwd.Password.data(), 6);
            pwd.Level = r.U8();
        }
        EnableUD = r.U8() != 0;
        AddrMode = r.U8();
    }
    if (HasPanelSet(PanelModel, FwVersion)) {
        PanelSet.ComAddr = r.U8();
        PanelSet.Contrast = r.U8();
        PanelSet.Backlight = r.U8();
        bool pcTime = false;
        // All seven bytes are read even once one differs from 0xFF, because the fields after them
        // depend on the read position.
        for (int k = 0; k < 7; ++k)
            pcTime |= r.U8() != 0xFF;
        PanelSet.PcTime = pcTime ? 1 : 0;
        PanelSet.Buzzer = r.U8() != 0 ? 1 : 0;
        PanelSet.PwdEnabled = r.U8() != 0 ? 1 : 0;
        for (auto& p : PanelSet.Password)
            p = r.U8();
        PanelSet.StartDisp = r.U8() != 0 ? 1 : 0;
    }
    return r.Ok();
}

void TSysInfoRecord::FromPrj(const TPrjData& prj)
{
    PanelModel = prj.PanelModel;
    UserPwd = prj.UserPwd;
    PanelSet = prj.PanelSet;
}

void TSysInfoRecord::ToPrj(TPrjData& prj) const
{
    // Same limit as in Parse: a shorter record left UserPwd unread, so it must not replace the
    // project's.
    if (Size(PanelModel, FwVersion) >= 90)
        prj.UserPwd = UserPwd;
    if (HasPanelSet(PanelModel, FwVersion)) {
        TPanelSetRec& p = prj.PanelSet;
        p.ComAddr = PanelSet.ComAddr;
        p.Contrast = PanelSet.Contrast;
        p.Backlight = PanelSet.Backlight;
        p.PcTime = PanelSet.PcTime;
        p.Buzzer = PanelSet.Buzzer;
        p.PwdEnabled = PanelSet.PwdEnabled;
        p.Password = PanelSet.Password;
        p.StartDisp = PanelSet.StartDisp;
    }
}
