#pragma once
#include "project/TBlkRWRec.h"
#include "project/TFunKeyRec.h"
#include "project/TMarcoData.h"
#include "project/TPanelSetRec.h"
#include "project/TParaDataRec.h"
#include "project/TPgJumpRec.h"
#include "project/TPlcValSetRec.h"
#include "project/TPowerOnRec.h"
#include "project/TRcpRec.h"
#include "project/TSysRespRec.h"
#include "project/TUserPwdRec.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// The project-wide records of the open project with their defaults: function keys,
// page-change conditions, responses, write devices, parameters, fast blocks, recipe,
// power-on setting, user passwords, panel settings and the system macro. Headless; the
// main window owns one and its record operations delegate here.
//
// New device references take DefPlcPort, DefPlcStation and a panel-memory flag that
// follows the address mode of the project's device model (DevInfo); without a device
// model the resets leave that flag as it was.
class TPrjData final {
public:
    static constexpr int MaxFunKeys = 46;
    static constexpr int MaxPgJumps = 20;
    static constexpr int MacroLines = 50;
    static constexpr int UserPwdCount = 10;
    static constexpr int RcpValues = 4000;      // 16-bit values, 8000 bytes
    static constexpr int CurVersion = 150;

    TPrjData();
    TPrjData(const TPrjData&) = delete;
    TPrjData& operator=(const TPrjData&) = delete;

    int PanelModel = 0;
    quint8 DefPlcPort = 0;
    quint8 DefPlcStation = 1;

    std::array<TFunKeyRec, MaxFunKeys> SysFunKey{};
    std::array<quint8, MaxFunKeys> SysFunKeyUsed{};
    std::vector<std::unique_ptr<TPgJumpRec>> SysPgJump;
    std::array<TSysRespRec, 2> SysResp{};           // [0] buzzer, [1] lamp
    TPlcValSetRec ClockValSet{};
    std::array<TPlcValSetRec, 2> HdrDevRef{};       // only for the project file header
    TParaDataRec ParaData{};
    TBlkRWRec BlkRead{};
    TBlkRWRec BlkWrite{};
    std::unique_ptr<TRcpRec> RcpRec;
    std::vector<quint16> RcpData;                   // empty until a recipe area exists
    TPowerOnRec PowerOnMacro{};
    std::array<TUserPwdRec, UserPwdCount> UserPwd{};
    TPanelSetRec PanelSet{};
    std::array<TMarcoData, MacroLines> SysMacro{};

    // Macro line counters: records 1010 decoded from the project-level block and from the
    // page block being decoded, and the lines the writers store.
    int SysMacroLineCount = 0;
    int PgMacroLineCount = 0;
    int SysMacroUsedLines = 0;
    int PgMacroUsedLines = 0;

    // System keys of a panel model: only the low four bits of the model count.
    static int FunKeyCount(int panelModel);
    int FunKeyCount() const { return FunKeyCount(PanelModel); }

    void FunKeyReset(TFunKeyRec& key) const;
    void FunKeyTableReset();
    // Appends a condition with the defaults; nothing (null) when the list is full.
    TPgJumpRec* PgJmpAdd();
    void PgJmpClear();
    // A condition as a new list entry starts, before a dialog or a reader fills it.
    TPgJumpRec NewPgJump() const;
    void InitSysResp();
    void PLCValSetReset(TPlcValSetRec& rec) const;
    void ClockValSetReset();
    void HdrDevRefReset();
    void ParaDataReset();
    void BlkRWReset(TBlkRWRec& rec) const;
    void BlkRWAllReset();
    void RcpCreate();
    void RcpFree();
    void RcpReset();
    void InitPowerOnMacro();
    void PasswordReset();
    static void MarcoDataReset(TMarcoData& line);
    // Resets the system macro and the counters, and empties the macro exchange files
    // when all three are there.
    void MarcoReset();
    // Every reset in the order the main window runs them when it is created.
    void ResetAll();
    // ResetAll without touching the exchange files: every record at its default for the
    // panel model, device model and default station now set.
    void ResetRecords();

    // The password every user level starts with: six digits from the program's settings
    // file, section [UserLevel], key DefaultPassword.
    static QByteArray DefaultUserPassword();
    static constexpr const char* BuiltInUserPassword = "000000";

private:
    void MarcoLinesReset();
    // The panel-memory flag of a reset record; keeps the old one without a device table.
    quint8 MemDefault(quint8 old) const;
};
