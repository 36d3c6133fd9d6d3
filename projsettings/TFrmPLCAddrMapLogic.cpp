/*
 * Keeps the state of a PLC type change: the list of machines, the source and target device tables,
 * and DevMap, which holds one target choice per source device, bit rows before word rows. FormShow
 * comes first and starts with the source driver on both sides. CB_PLCTypeChange checks a new
 * target fully before replacing the old one and rebuilding the map, and SetChoice alters single
 * rows. Until BtnOKClick the project is only read; then ConvertProject rewrites its references,
 * and Commit and MarkModified follow only if that succeeds.
 */
#include "projsettings/TFrmPLCAddrMapLogic.h"

#include "devices/TAddrDevLookup.h"
#include "devices/TDeviceInfo.h"
#include "projsettings/MachineKey.h"
#include "pages/PgDataStr.h"
#include "project/TPrjData.h"

#include <algorithm>

namespace {
// Machine list entries that the smaller panels do not offer.
constexpr int HiddenFrom = 27, HiddenTo = 28;
// A list of exactly this many entries names drivers 55 and 100 by the keys 97 and 98.
constexpr int AliasListSize = 29;
}

TFrmPLCAddrMapLogic::TFrmPLCAddrMapLogic(TPlcMapEnv env) : FEnv(std::move(env))
{
    SrcPlcType = DstPlcType = FEnv.PlcType;
    CB_PLCType.OwnItems = true;
}

// Defined here because unique_ptr needs the complete types of the device table and the lookup to
// delete them.
TFrmPLCAddrMapLogic::~TFrmPLCAddrMapLogic() = default;

TCtlList TFrmPLCAddrMapLogic::Controls() { return {{"CB_PLCType", &CB_PLCType}}; }

QString TFrmPLCAddrMapLogic::M(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); }

void TFrmPLCAddrMapLogic::Notify(int n)
{
    Notices << n;
    if (FEnv.Ask)
        FEnv.Ask(M(n), false);
}

// Without an Ask callback the answer is no, so nothing is removed without consent.
bool TFrmPLCAddrMapLogic::AskYes(int text)
{
    Notices << text;
    return FEnv.Ask && FEnv.Ask(M(text) + QStringLiteral("\n\n") + M(299), true);
}

int TFrmPLCAddrMapLogic::CodeAt(int pos) const
{
    return pos >= 0 && pos < int(FCodes.size()) ? FCodes[size_t(pos)] : -1;
}

// The list position of a machine; one the list leaves out selects the entry before it.
int TFrmPLCAddrMapLogic::PosOfMachine(int machine) const
{
    // FMachines ascends, so the last entry not above the machine wins. With 27 and 28 left out,
    // machine 28 selects position 26 and machine 29 position 27.
    int pos = FMachines.empty() ? -1 : 0;
    for (int p = 0; p < int(FMachines.size()); ++p)
        if (FMachines[size_t(p)] <= machine)
            pos = p;
    return pos;
}

void TFrmPLCAddrMapLogic::FormShow()
{
    OkPressed = false;
    RemoveBits = false;
    FCodes.clear();
    FMachines.clear();
    QStringList names;
    const TDeviceInfo* dev = FEnv.Dev;
    const int count = dev ? int(std::min(dev->MachineKeys.size(), dev->MachineNames.size())) : 0;
    for (int i = 0; i < count; ++i) {
        if ((FEnv.PanelModel & 0x0F) < 7 && i >= HiddenFrom && i <= HiddenTo)
            continue;
        names << dev->MachineNames[i];
        // FMachines and FCodes grow together with the names, so one list position serves all
        // three.
        FMachines.push_back(i);
        FCodes.push_back(MachineKeyCode(dev->MachineKeys[i]));
    }
    F29 = names.size() == AliasListSize;
    if (F29)
        for (int& c : FCodes)
            c = c == 97 ? 55 : c == 98 ? 100 : c;
    CB_PLCType.SetItems(names);

    // The source driver's entry, found as the device model finds it, without moving the
    // project's own model.
    int machine = dev ? dev->MachineIndex : 0;
    // The first machine with the source's driver code wins; if none matches, the model's own
    // MachineIndex stands.
    if (dev)
        for (int i = 0; i < count; ++i)
            if (MachineKeyCode(dev->MachineKeys[i]) == TDeviceInfo::MapDrvCode(SrcPlcType)) {
                machine = i;
                break;
            }
    CB_PLCType.Select(PosOfMachine(machine));
    // Holds the real machine even when the list leaves it out and shows a neighbour, so OK without
    // a type change commits the right one.
    FSelMachine = machine;

    MapDrivers(SrcPlcType, SrcPlcType);
}

void TFrmPLCAddrMapLogic::BuildMap()
{
    RowNames.clear();
    TargetBitNames.clear();
    TargetWordNames.clear();
    BitRowCount = WordRowCount = 0;
    if (FSrc) {
        QStringList bits, words;
        // A device of kind 2 is both bit and word and gets a row in each part. Kinds 0, 2, 1 give
        // two bit rows and two word rows, the words starting at map row 2.
        for (const DevRec& d : FSrc->DevList) {
            if (d.Kind == 0 || d.Kind == 2)
                bits << M(289) + d.Name;
            if (d.Kind == 1 || d.Kind == 2)
                words << M(290) + d.Name;
        }
        BitRowCount = int(bits.size());
        WordRowCount = int(words.size());
        RowNames = bits + words;
    }
    if (FDst)
        for (const DevRec& d : FDst->DevList) {
            if (d.Kind == 0 || d.Kind == 2)
                TargetBitNames << d.Name;
            if (d.Kind == 1 || d.Kind == 2)
                TargetWordNames << d.Name;
        }
    // By default the k-th source device of a kind takes the k-th target device of that
    // kind; the surplus takes the target's last one.
    DevMap.assign(size_t(BitRowCount + WordRowCount), 0);
    // Five source devices and three choices give 0, 1, 2, 2, 2. With no choices the rows stay 0.
    auto fill = [&](int from, int n, qsizetype choices) {
        for (int k = 0; k < n && choices > 0; ++k)
            DevMap[size_t(from + k)] = k < choices ? k : int(choices) - 1;
    };
    fill(0, BitRowCount, TargetBitNames.size());
    fill(BitRowCount, WordRowCount, TargetWordNames.size());
    // The conversion compares against this copy to see which rows the user changed when the driver
    // stays the same.
    FDefaultMap = DevMap;
}

bool TFrmPLCAddrMapLogic::MapDrivers(int src, int dst)
{
    SrcPlcType = src;
    DstPlcType = dst;
    FSrc = FEnv.LoadTable ? FEnv.LoadTable(src) : nullptr;
    FSrcLookup = FSrc ? std::make_unique<TAddrDevLookup>(*FSrc) : nullptr;
    // The target has to be in place before BuildMap, which takes the choice names from it.
    SetTarget(FEnv.LoadTable ? FEnv.LoadTable(dst) : nullptr);
    BuildMap();
    return FSrc && FDst && !FSrc->DevList.empty() && !FDst->DevList.empty();
}

int TFrmPLCAddrMapLogic::GridRows() const
{
    return TargetBitNames.isEmpty() ? WordRowCount : BitRowCount + WordRowCount;
}

// Without target bit devices the bit rows are hidden: with 3 bit rows, grid row 0 is map row 3.
int TFrmPLCAddrMapLogic::GridToMapRow(int gridRow) const
{
    return TargetBitNames.isEmpty() ? BitRowCount + gridRow : gridRow;
}

const QStringList& TFrmPLCAddrMapLogic::Choices(int mapRow) const
{
    return mapRow < BitRowCount ? TargetBitNames : TargetWordNames;
}

void TFrmPLCAddrMapLogic::SetChoice(int row, int index)
{
    if (row < 0 || row >= int(DevMap.size()) || index < 0 || index >= Choices(row).size())
        return;
    DevMap[size_t(row)] = index;
}

// Each refusal returns before DstPlcType, FDst or the map change, and puts the box back on the old
// machine. Picking the current driver again returns early too, so the choices made so far survive.
void TFrmPLCAddrMapLogic::CB_PLCTypeChange()
{
    const int old = DstPlcType;
    const int code = CodeAt(CB_PLCType.Index);
    auto keep = [&] { CB_PLCType.Select(PosOfMachine(FSelMachine)); };
    if (code == old || code < 0) {
        if (code < 0)
            keep();
        return;
    }
    // Stand-alone panels and host links have no devices to convert to.
    if (!F29 && (code == 97 || code == 98)) {
        keep();
        return;
    }
    // Loaded aside, so that a refused type leaves the present target table in use.
    std::unique_ptr<TDeviceInfo> dst = FEnv.LoadTable ? FEnv.LoadTable(code) : nullptr;
    const bool words = dst && std::any_of(dst->DevList.begin(), dst->DevList.end(),
                                          [](const DevRec& d) { return d.Kind == 1 || d.Kind == 2; });
    if (!words) {
        keep();
        Notify(MsgNoWordDevs);
        return;
    }
    const bool noBits = code == 4 || code == 6;
    // Once agreed, the question is not repeated when going from 4 to 6. The consent only sets a
    // flag; the removal waits for OK, and a later type with bit devices withdraws it.
    if (noBits && !RemoveBits && UsesBitDevices()) {
        if (!AskYes(298)) {
            keep();
            Notify(MsgKeptType);
            return;
        }
        RemoveBits = true;
    } else if (!noBits) {
        RemoveBits = false;
    }
    DstPlcType = code;
    SetTarget(std::move(dst));
    FSelMachine = CB_PLCType.Index >= 0 && CB_PLCType.Index < int(FMachines.size())
                      ? FMachines[size_t(CB_PLCType.Index)]
                      : FSelMachine;
    BuildMap();
}

bool TFrmPLCAddrMapLogic::BtnOKClick()
{
    OkPressed = true;
    // Commit gets the new type only after the conversion, which still needs both tables and the
    // map. A missing table or a damaged page ends here with neither callback run.
    if (!FSrc || !FDst || !ConvertProject()) {
        OkPressed = false;
        return false;
    }
    if (FEnv.Commit)
        FEnv.Commit(DstPlcType, FSelMachine);
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    return true;
}
