#pragma once
#include "project/TPanelSetRec.h"
#include "project/TUserPwdRec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <array>

class TPrjData;

// The panel's system-information record (Para region): page-table count, line settings,
// PLC driver code, driver length and stamp, user passwords and, on newer firmware, the
// panel settings. Big-endian except the page-table count, which the panel takes low byte
// first. Build and Parse are pure so the transfer and the tests share one layout.
class TSysInfoRecord final {
public:
    static constexpr int MaxSize = 108;
    static constexpr int PwdCount = 10;

    // Bytes sent and read for a panel model (low four bits count) and firmware; 0 where
    // the panel defines no size (models 2-6 below firmware 100), which refuses the transfer.
    static int Size(int panelModel, int fwVersion);
    // Whether the up/down-key flag and address-mode byte (88-89) and the panel settings
    // (90-107) belong to the record.
    static bool HasKeyBytes(int panelModel, int fwVersion);
    static bool HasPanelSet(int panelModel, int fwVersion);

    int PanelModel = 0;
    int FwVersion = 0;
    int PageTableCount = 0;               // pages + 1
    std::array<quint8, 3> LineBytes{};    // COM1, COM2, COM3
    quint16 PlcType = 0;
    bool PagesCurrent = false;
    quint32 DrvLength = 0;
    quint32 DrvStamp = 0;
    std::array<TUserPwdRec, PwdCount> UserPwd{};
    char PwdFill = '0';                   // fills the password bytes before they are copied
    bool EnableUD = false;
    quint8 AddrMode = 0;
    TPanelSetRec PanelSet{};
    QDateTime Now;                        // sent when PanelSet.PcTime is on
    quint8 LangIndex = 0;

    // The record's Size() bytes; empty when the model and firmware define no size.
    QByteArray Build() const;
    // Takes an uploaded record for PanelModel and FwVersion (set them first). Refuses a
    // record shorter than Size() and a page-table count whose table would not fit in
    // pageTableBytes (the ObjPage region) or whose count is 0; nothing is changed then.
    bool Parse(QByteArrayView rec, qsizetype pageTableBytes);
    QString Error;                        // why Parse refused

    // The project's panel model, passwords and panel settings into the record.
    void FromPrj(const TPrjData& prj);
    // The passwords and panel settings that a record of this model and firmware carries
    // back into the project; what it does not carry stays as the project has it.
    void ToPrj(TPrjData& prj) const;
};
