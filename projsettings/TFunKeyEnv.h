#pragma once
#include "project/TFunKeyRec.h"

#include <QString>
#include <array>
#include <functional>
#include <span>

class TDeviceInfo;

// Everything the function key dialog reads of the main window and of the active page, and
// what it tells them. The main window fills it in; tests fill it with their own tables.
struct TFunKeyEnv {
    static constexpr int MaxKeys = 46;
    using TKeys = std::array<TFunKeyRec, MaxKeys>;
    using TUsed = std::array<quint8, MaxKeys>;

    int PanelModel = 0;       // whole; the key table follows the low four bits
    int PlcType = 0;
    int SysSetScope = 0;      // 1 the project's keys, 0 the active page's
    bool EnableUD = false;    // the up/down keys may take a type
    TDeviceInfo* Dev = nullptr;
    quint8 DefPlcStation = 1;
    quint8 DefPlcPort = 0;
    bool BitDevAllowed = true;
    bool RcpAddrSet = false;  // the recipe pointer register has an address
    int PageCount = 0;

    // The two key sets; a scope whose tables are missing is shown empty and not written.
    // (The page keeps fewer records than the project; a set copies what it holds.)
    std::span<TFunKeyRec> SysKeys, PgKeys;
    std::span<quint8> SysUsed, PgUsed;
    const std::array<quint8, 256>* KeyObjUsed = nullptr;  // keys the page's objects hold

    std::function<bool(int level)> LevelHasPwd;  // a user password grants the level
    std::function<QString(int)> Msg;
    std::function<void(const QString&)> ShowText;  // a handler's message box
    std::function<void()> MarkModified;          // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck;        // the active page's object limit
};
