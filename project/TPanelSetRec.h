#pragma once
#include <QtGlobal>
#include <array>

// The panel default settings, kept in the project file header.
struct TPanelSetRec {
    quint8 Backlight = 0;               // minutes
    quint8 Contrast = 5;
    quint8 PcTime = 1;                  // download the PC's time
    quint8 Buzzer = 0;
    quint8 PwdEnabled = 0;
    std::array<quint8, 4> Password{0xFF, 0xFF, 0xFF, 0xFF};   // 0xFF each: none
    quint8 StartDisp = 0;
    quint8 Spare = 0;
    quint8 ComAddr = 0;

    bool operator==(const TPanelSetRec&) const = default;
};
