/*
 * Splits each port's packed line byte into four list indexes and packs them again on OK. FormShow
 * decodes the bytes and remembers the indexes as shown; Ok_BtnClick compares against that memory
 * and encodes only the ports that differ. The bytes belong to the caller and are reached through
 * the pointers in TEnv, where a null pointer stands for a port without one.
 */
#include "projsettings/TFrmHMIProtoLogic.h"

namespace {
// Control names as designed, per port.
const char* const Names[TFrmHMIProtoLogic::Ports][4] = {
    {"BaudRate232_Box", "DataBit232_Box", "Check232_Box", "StopBit232_Box"},
    {"BaudRate485_Box", "DataBit485_Box", "Check485_Box", "StopBit485_Box"},
    {"BaudRateCOM3_Box", "DataBitCOM3_Box", "CheckCOM3_Box", "StopBitCOM3_Box"},
};
}

TFrmHMIProtoLogic::TFrmHMIProtoLogic(TEnv env) : FEnv(std::move(env))
{
    for (TPortCtls& p : Port) {
        p.Baud.Count = 6;
        p.Data.Count = 2;
        p.Parity.Count = 3;
        p.Stop.Count = 2;
    }
}

TCtlList TFrmHMIProtoLogic::Controls()
{
    TCtlList l;
    for (int i = 0; i < Ports; ++i) {
        TPortCtls& p = Port[size_t(i)];
        l.push_back({Names[i][0], &p.Baud});
        l.push_back({Names[i][1], &p.Data});
        l.push_back({Names[i][2], &p.Parity});
        l.push_back({Names[i][3], &p.Stop});
    }
    return l;
}

std::array<int, 4> TFrmHMIProtoLogic::Decode(quint8 line)
{
    // Baud codes 0-4 are 9600-115200 (items 1-5); 5 is 4800 (item 0); any other ends on 4800.
    const int code = line >> 4;
    const int baud = code <= 4 ? code + 1 : 0;
    const int parity = (line >> 1) & 0x03;
    // Line byte 4 gives baud item 1 (9600), data item 0, parity item 2 and stop item 0. Parity
    // bits of 3 have no item and come out as -1.
    return {baud, (line >> 3) & 1, parity < 3 ? parity : -1, line & 1};
}

quint8 TFrmHMIProtoLogic::Encode(const std::array<int, 4>& idx, quint8 old)
{
    // Reverses Decode: indexes 1, 0, 2, 0 give 4 again. Baud codes above 5 don't survive the round
    // trip, as they are shown as item 0 and come back as 5.
    const int code = idx[0] <= 0 ? 5 : idx[0] - 1;
    const int parity = idx[2] >= 0 ? idx[2] : (old >> 1) & 0x03;
    return quint8(code * 16 + std::max(0, idx[1]) * 8 + parity * 2 + std::max(0, idx[3]));
}

std::array<bool, TFrmHMIProtoLogic::Ports> TFrmHMIProtoLogic::PortsOf(int panelModel)
{
    // Only the low four bits choose the ports, so 0x16 counts as model 6.
    const int model = panelModel & 0x0F;
    if (model == 6)
        return {false, false, true};
    if (model == 2 || model == 4 || model == 5)
        return {true, false, false};
    return {true, true, false};
}

std::array<int, 4> TFrmHMIProtoLogic::Shown(int port) const
{
    const TPortCtls& p = Port[size_t(port)];
    return {p.Baud.Index, p.Data.Index, p.Parity.Index, p.Stop.Index};
}

void TFrmHMIProtoLogic::FormShow()
{
    for (int i = 0; i < Ports; ++i) {
        const quint8* line = FEnv.Line[size_t(i)];
        // A port without a byte shows the settings of value 4.
        const std::array<int, 4> idx = Decode(line ? *line : 4);
        TPortCtls& p = Port[size_t(i)];
        p.Baud.Select(idx[0]);
        p.Data.Select(idx[1]);
        p.Parity.Select(idx[2]);
        p.Stop.Select(idx[3]);
        // Taken from the controls after Select, not from idx, so it compares equal on OK to
        // whatever the lists hold if untouched.
        FOpened[size_t(i)] = Shown(i);
    }
    PageShown = PortsOf(FEnv.PanelModel);
    // The last shown port wins: a panel with COM1 and COM2 opens on COM2.
    for (int i = 0; i < Ports; ++i)
        if (PageShown[size_t(i)])
            ActivePage = i;
}

void TFrmHMIProtoLogic::Ok_BtnClick()
{
    const int ports = (FEnv.PanelModel & 0x0F) == 6 ? 3 : 2;
    for (int i = 0; i < ports; ++i) {
        quint8* line = FEnv.Line[size_t(i)];
        // Re-encoding an untouched port could alter a baud code that has no item, so it is left
        // out.
        if (line && Shown(i) != FOpened[size_t(i)])
            *line = Encode(Shown(i), *line);
    }
    // Runs on each OK, also when no byte changed.
    if (FEnv.MarkModified)
        FEnv.MarkModified();
}
