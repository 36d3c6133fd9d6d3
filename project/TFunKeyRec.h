#pragma once
#include <QtGlobal>
#include <array>

// One function key with its write, read and notify devices. Kept for the project and for
// every page; the stored record carries the key's position, never its password.
struct TFunKeyRec {
    // Write device.
    qint32 WrAddr = 0;
    quint8 WrNameFlag = 0;
    quint8 WrMemFlag = 0;
    quint8 WrStation = 0;
    quint8 WrBit = 0;
    quint8 WrPort = 0;
    quint8 WrSpare = 0;
    // Read device.
    qint32 RdAddr = 0;
    quint8 RdNameFlag = 0;
    quint8 RdStation = 0;
    quint8 RdBit = 0;
    quint8 RdSpare = 0;
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    // Notify device.
    qint32 NtAddr = 0;
    quint8 NtNameFlag = 0;
    quint8 NtStation = 0;
    quint8 NtBit = 0;
    quint8 NtSpare = 0;
    quint8 NtPort = 0;
    quint8 NtMemFlag = 0;

    quint8 KeyIndex = 0;                 // position in its key table
    std::array<quint8, 4> Password{};    // 0xFF each: none
    quint8 BtnType = 0;                  // 0-14; 0xFF: key not assigned
    quint8 MultiKind = 0;                // 0 bit, 16 value, 32 least significant bit
    quint8 ValType = 0;
    quint8 ValLen = 0;
    quint8 RdUsed = 0;
    quint8 NtUsed = 0;
    quint8 NtOrder = 0;                  // 0 notify before the write, 1 after it
    quint8 NtState = 0;                  // 0 reset, 1 set
    quint8 MultiDir = 0;                 // 0 next state, 1 previous state
    qint32 UserLevel = 0;                // 0-4
    quint8 IntNum = 0;
    quint8 DecNum = 0;
    qint32 ValA = 0;                     // input maximum, constant, step, page, direction, recipe mode
    qint32 ValB = 0;                     // input minimum, bound, line count
    quint8 RdCheck = 0;                  // recipe key's read check; never stored
    quint8 StateNum = 0;

    static constexpr quint8 NotAssigned = 0xFF;

    bool operator==(const TFunKeyRec&) const = default;
};
