/*
 * Holds the state of the port and station dialog and rewrites those two values in device
 * references. FormShow sets up the port list by panel model, the click handlers keep the enabled
 * flags in step, and BtnOKClick turns the controls into a TPortStation and hands it to Apply. The
 * static Patch functions carry such a value into raw page blocks, project records and live page
 * objects, and heed SetPort and SetStation separately.
 */
#include "projsettings/TFrmSelComLogic.h"

#include "pages/TObjRefs.h"
#include "pages/TPageData.h"
#include "project/TPrjData.h"
#include "projsettings/PlcBlockRecs.h"

#include <array>
#include <span>

namespace {
// Where a stored record of a code holds its port and station bytes.
struct TRefBytes {
    std::array<int, 3> Port{};
    std::array<int, 3> Station{};
    int Count = 0;
};

bool OneRefType(int code)
{
    switch (code) {
    case 2: case 3: case 4: case 6: case 8: case 9: case 12: case 14: case 15: case 16: case 18: case 22:
        return true;
    default:
        return false;
    }
}

bool ThreeRefType(int code) { return code == 13 || code == 20 || code == 23; }

// Offsets count from the start of the record. The station byte lies just before its port byte, and
// in codes with three references these are nine bytes apart, as in 20, 29 and 38.
TRefBytes BytesOf(int code)
{
    if (ThreeRefType(code))
        return {{20, 29, 38}, {19, 28, 37}, 3};
    if (OneRefType(code))
        return {{20}, {19}, 1};
    if (code == 1000 || code == 1002 || code == 1006)
        return {{10}, {9}, 1};
    if (code == 1001)
        return {{10, 19, 28}, {9, 18, 27}, 3};
    // A Count of 0 tells PatchBlock that this code has nothing to patch.
    return {};
}

void Set(quint8& port, quint8& station, const TPortStation& c)
{
    if (c.SetPort)
        port = c.Port;
    if (c.SetStation)
        station = c.Station;
}

// A key record carries three references, and all of them take the same port and station.
void Key(TFunKeyRec& k, const TPortStation& c)
{
    Set(k.WrPort, k.WrStation, c);
    Set(k.RdPort, k.RdStation, c);
    Set(k.NtPort, k.NtStation, c);
}

template <class R>
void Rec(R& r, const TPortStation& c)
{
    Set(r.Port, r.Station, c);
}
}

TFrmSelComLogic::TFrmSelComLogic(TEnv env) : FEnv(std::move(env))
{
    RgSelCom.SetItems({QStringLiteral("COM1(RS232)")});
    RgSelCom.Index = 0;
    ChkBox_Port.Checked = true;
    ChkBox_UID.Checked = true;
    UD_UID.Index = 1;
}

TCtlList TFrmSelComLogic::Controls()
{
    return {{"RgSelCom", &RgSelCom}, {"ChkBox_Port", &ChkBox_Port}, {"ChkBox_UID", &ChkBox_UID},
            {"GB_UID", &GB_UID},     {"UD_UID", &UD_UID}};
}

void TFrmSelComLogic::UidEnabled(bool on)
{
    GB_UID.Enabled = on;
    UD_UID.Enabled = on;
}

void TFrmSelComLogic::FormShow()
{
    // The low four bits select the model, so 0x16 is handled as model 6.
    const int model = FEnv.PanelModel & 0x0F;
    const auto msg = [this](int n) { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); };
    QStringList items{QStringLiteral("COM1(RS232)")};
    if (model == 6) {
        // The first port is the panel's own.
        if (FEnv.LangIndex == 0)
            items[0] = QStringLiteral("一體機內部設定");
        else if (FEnv.LangIndex == 1)
            items[0] = msg(499);
        else if (FEnv.LangIndex == 2)
            items[0] = QStringLiteral("Internal ComPort");
        items << msg(498);
        ChkBox_UID.Checked = false;
        ChkBox_UID.Enabled = false;
        GB_UID.Enabled = false;
    } else if (model != 2 && model != 4 && model != 5) {
        items << msg(397);
    }
    RgSelCom.SetItems(items);
    // A stored port beyond the list falls back to the last item: port 1 with one item gives min(1,
    // 0) = 0.
    RgSelCom.Index = std::min<int>(FEnv.DefPlcPort, RgSelCom.Count - 1);
    UD_UID.Index = FEnv.DefPlcStation;
    // This follows the model branch because model 6 has just cleared ChkBox_UID, and the station
    // edit must follow the box's final state.
    UidEnabled(ChkBox_UID.Checked);
    RgSelCom.Enabled = ChkBox_Port.Checked;
}

void TFrmSelComLogic::ChkBox_UIDClick() { UidEnabled(ChkBox_UID.Checked); }

void TFrmSelComLogic::ChkBox_PortClick() { RgSelCom.Enabled = ChkBox_Port.Checked; }

void TFrmSelComLogic::RgSelComClick()
{
    if ((FEnv.PanelModel & 0x0F) != 6)
        return;
    // The panel's own port never takes a station.
    const bool external = RgSelCom.Index == 1;
    // With the box cleared, BtnOKClick returns SetStation false, and the Patch functions leave
    // existing stations alone.
    ChkBox_UID.Checked = external;
    ChkBox_UID.Enabled = external;
    UidEnabled(external);
}

TPortStation TFrmSelComLogic::BtnOKClick()
{
    TPortStation c;
    // No selection is index -1, which the cast alone would turn into port 255; max makes it port
    // 0.
    c.Port = quint8(std::max(0, RgSelCom.Index));
    c.Station = quint8(std::clamp(UD_UID.Index, 0, MaxStation));
    c.SetPort = ChkBox_Port.Checked;
    c.SetStation = ChkBox_UID.Checked;
    if (FEnv.Apply)
        FEnv.Apply(c);
    return c;
}

// ---- the references ---------------------------------------------------------------------

void TFrmSelComLogic::PatchBlock(QByteArray& block, const TPortStation& c)
{
    // Calling data() detaches the array from any copies sharing its buffer, so the writes through
    // b stay in this block. They replace bytes in place and never change its size.
    auto* b = reinterpret_cast<quint8*>(block.data());
    PlcBlockRecs::WalkBlock(block, [&](int pos, int code, int len) {
        const TRefBytes at = BytesOf(code);
        // Offsets rise and each port follows its station, so testing the last port covers them
        // all. Code 13 needs a length of at least 39 for offset 38; a shorter record is left whole
        // rather than half patched.
        if (at.Count == 0 || at.Port[size_t(at.Count - 1)] >= len)
            return;
        for (int i = 0; i < at.Count; ++i) {
            if (c.SetPort)
                b[pos + at.Port[size_t(i)]] = c.Port;
            if (c.SetStation)
                b[pos + at.Station[size_t(i)]] = c.Station;
        }
    });
}

void TFrmSelComLogic::PatchPrj(TPrjData& prj, bool hasRecipe, bool hasClock, const TPortStation& c)
{
    // The smaller of the model's key count and the array size keeps first() within the array.
    const int keys = std::min<int>(prj.FunKeyCount(), int(prj.SysFunKey.size()));
    for (TFunKeyRec& k : std::span(prj.SysFunKey).first(size_t(keys)))
        Key(k, c);
    // One loop serves three pairs: index 0 takes BlkRead and index 1 BlkWrite, next to the
    // response and header reference of the same index.
    for (size_t i = 0; i < 2; ++i) {
        Rec(prj.SysResp[i], c);
        Rec(prj.HdrDevRef[i], c);
        Rec(i == 0 ? prj.BlkRead : prj.BlkWrite, c);
    }
    // Slots in this list may be empty, so each is tested before it is dereferenced.
    for (auto& j : prj.SysPgJump)
        if (j)
            Rec(*j, c);
    if (hasRecipe && prj.RcpRec)
        Rec(*prj.RcpRec, c);
    if (hasClock)
        Rec(prj.ClockValSet, c);
    Rec(prj.PowerOnMacro, c);
    Rec(prj.ParaData, c);
}

void TFrmSelComLogic::PatchPage(TPageData& page, int keyCount, const TPortStation& c)
{
    if (page.ObjList)
        for (const auto& o : *page.ObjList) {
            // These are the same two code lists that BytesOf uses, so live objects and stored
            // blocks agree on which object types are rewritten.
            if (!o || !(OneRefType(o->ObjType) || ThreeRefType(o->ObjType)))
                continue;
            for (const TObjRefs::TRef& r : TObjRefs::Of(*o)) {
                if (!r.Exists())
                    continue;
                // The reference points into the object itself, so the assignment changes the
                // object. Port and station pointers are tested apart because either may be null.
                if (c.SetPort && r.Port)
                    *r.Port = c.Port;
                if (c.SetStation && r.Station)
                    *r.Station = c.Station;
            }
        }
    // A negative count becomes 0, and one above the page's own key array is cut to its size.
    const int keys = std::clamp(keyCount, 0, int(page.PgFunKey.size()));
    for (TFunKeyRec& k : std::span(page.PgFunKey).first(size_t(keys)))
        Key(k, c);
    for (TSysRespRec& a : page.PgAlarm)
        Rec(a, c);
    for (auto& j : page.PgJmpList)
        if (j)
            Rec(*j, c);
    // Address -1 marks the device as not set, and its port and station are then left alone.
    if (page.PgWriteDev.Addr != -1)
        Rec(page.PgWriteDev, c);
}
