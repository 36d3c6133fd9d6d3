#pragma once
// The function key dialog without a main window: a device model of a bundled driver and
// panel model, the project's and a page's key tables, and what the dialog told the
// main window.
#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "project/TPrjData.h"
#include "pages/TPageData.h"
#include "pickers/TDevRefLogic.h"
#include "projsettings/TFunKeySetLogic.h"

#include <QList>
#include <array>
#include <memory>

struct TFunKeyFake {
    TDeviceInfo Dev;
    TPrjData Prj;
    std::array<TFunKeyRec, TPageData::MaxFunKeys> Pg{};
    std::array<quint8, TPageData::MaxFunKeys> PgUsed{};
    std::array<quint8, 256> ObjKeys{};
    std::array<bool, 5> Levels{};  // levels some user password grants
    bool EnableUD = false;
    bool BitDev = true;
    bool RcpSet = true;
    bool NoDev = false;
    int Modified = 0;
    int Checks = 0;
    QList<int> Shown;

    explicit TFunKeyFake(int panelModel = 7, int drvCode = 3)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), panelModel, 0);
        Dev.LoadDevTable(drvCode);
        Prj.PanelModel = panelModel;
        Prj.DefPlcStation = 7;
        Prj.DefPlcPort = 1;
        Prj.FunKeyTableReset();
        for (TFunKeyRec& k : Pg)
            Prj.FunKeyReset(k);
    }

    TFunKeyEnv Env(int scope = 1)
    {
        TFunKeyEnv e;
        e.PanelModel = Prj.PanelModel;
        e.PlcType = 3;
        e.SysSetScope = scope;
        e.EnableUD = EnableUD;
        e.Dev = NoDev ? nullptr : &Dev;
        e.DefPlcStation = Prj.DefPlcStation;
        e.DefPlcPort = Prj.DefPlcPort;
        e.BitDevAllowed = BitDev;
        e.RcpAddrSet = RcpSet;
        e.PageCount = 5;
        e.SysKeys = Prj.SysFunKey;
        e.SysUsed = Prj.SysFunKeyUsed;
        e.PgKeys = Pg;
        e.PgUsed = PgUsed;
        e.KeyObjUsed = &ObjKeys;
        e.LevelHasPwd = [this](int l) { return l >= 0 && l < 5 && Levels[size_t(l)]; };
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        e.ShowText = [this](const QString& t) { Shown << t.mid(1).toInt(); };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }

    // A shown dialog's logic.
    std::unique_ptr<TFunKeySetLogic> Open(int scope = 1)
    {
        auto d = std::make_unique<TFunKeySetLogic>(Env(scope));
        d->FormShow();
        return d;
    }
};

// Chooses a type in the box as the user does.
inline void ChooseType(TFunKeySetLogic& d, int t)
{
    d.BtnType_Box.Select(t);
    d.BtnType_BoxChange();
}
