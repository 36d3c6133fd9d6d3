#pragma once
#include "appui/TCtlState.h"

#include <array>
#include <functional>

// The panel protocol dialog's logic: the line byte of each of the panel's three serial
// ports (baud code x 16 + data bits x 8 + parity x 2 + stop bits) as four lists. OK
// writes COM1 and COM2, and COM3 on model 6 only; a port whose lists were left as shown
// keeps its byte, also one whose baud code or parity has no item.
class TFrmHMIProtoLogic final {
public:
    static constexpr int Ports = 3;

    struct TEnv {
        int PanelModel = 0;
        std::array<quint8*, Ports> Line{};  // COM1, COM2, COM3
        std::function<void()> MarkModified; // Modified set; the line bytes are no image data
    };
    explicit TFrmHMIProtoLogic(TEnv env);

    // Per port: baud (4800, 9600 .. 115200), data bits, parity, stop bits.
    struct TPortCtls {
        TCtlState Baud, Data, Parity, Stop;
    };
    std::array<TPortCtls, Ports> Port;
    std::array<bool, Ports> PageShown{};
    int ActivePage = 0;
    TCtlList Controls();

    void FormShow();
    void Ok_BtnClick();

    // The serial ports a panel model has: COM1, COM2, COM3.
    static std::array<bool, Ports> PortsOf(int panelModel);

    // The four list indexes of a line byte, and back; a parity index of -1 keeps old's bits.
    static std::array<int, 4> Decode(quint8 line);
    static quint8 Encode(const std::array<int, 4>& idx, quint8 old);

private:
    std::array<int, 4> Shown(int port) const;
    std::array<std::array<int, 4>, Ports> FOpened{};
    TEnv FEnv;
};
