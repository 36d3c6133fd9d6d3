#pragma once
// The page-change dialog without a main window: a device model of a bundled driver and
// panel model, an edited list, and what the dialog told the main window.
#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "projsettings/TPgJumpLogic.h"

#include <QList>
#include <memory>

struct TPgJumpFake {
    TDeviceInfo Dev;
    TPgJumpEnv::TList List;
    int Model = 7;
    int Modified = 0;
    int Checks = 0;
    QList<int> Shown;

    explicit TPgJumpFake(int panelModel = 7, int drvCode = 3) : Model(panelModel)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), panelModel, 0);
        Dev.LoadDevTable(drvCode);
    }

    TPgJumpEnv Env()
    {
        TPgJumpEnv e;
        e.PanelModel = Model;
        e.PlcType = 3;
        e.SysSetScope = 1;
        e.Dev = &Dev;
        e.DefPlcStation = 7;
        e.DefPlcPort = 1;
        e.PageCount = 5;
        e.MenuCaption = QStringLiteral("System Page Change(&J)...");
        e.List = &List;
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        e.ShowText = [this](const QString& t) { Shown << t.mid(1).toInt(); };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }

    std::unique_ptr<TPgJumpLogic> Open()
    {
        auto d = std::make_unique<TPgJumpLogic>(Env());
        d->FormShow();
        return d;
    }

    // A stored condition of the edited list.
    TPgJumpRec& Stored(const TPgJumpRec& r)
    {
        List.push_back(std::make_unique<TPgJumpRec>(r));
        return *List.back();
    }
};
