#pragma once
// The PLC type change without a main window: a project of records and page blocks, the
// bundled machine list and driver tables (or tables of the test's own), and what the
// dialog told the main window.
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "platform/AppFolders.h"
#include "project/TPrjData.h"
#include "projsettings/PlcBlockRecs.h"
#include "projsettings/TFrmPLCAddrMapLogic.h"

#include <QDir>
#include <QList>
#include <map>
#include <memory>

struct TPlcMapFake {
    TDeviceInfo Dev;
    TPrjData Prj;
    std::vector<std::unique_ptr<PgDataStr>> Pages;
    int Model = 7;
    int Modified = 0;
    QList<int> Committed;
    int CommittedMachine = -1;
    QList<QString> Boxes;
    bool Answer = true;
    // Tables of the test's own by driver code; others are read from the program folder.
    std::map<int, std::vector<DevRec>> OwnTables;

    explicit TPlcMapFake(int panelModel = 7, const QString& machineList = QStringLiteral("HMI/MachineList.hmi"))
        : Model(panelModel)
    {
        Dev.LoadMachineList(QDir::isAbsolutePath(machineList) ? machineList
                                                              : AppFolders::FindNoCase(AppFolders::AppDir(), machineList));
        Prj.PanelModel = panelModel;
        Prj.ResetRecords();
    }

    TPlcMapEnv Env(int plcType)
    {
        TPlcMapEnv e;
        e.PanelModel = Model;
        e.PlcType = plcType;
        e.Dev = &Dev;
        e.LoadTable = [this](int code) -> std::unique_ptr<TDeviceInfo> {
            auto d = std::make_unique<TDeviceInfo>();
            d->PanelModel = Model;
            if (auto own = OwnTables.find(code); own != OwnTables.end()) {
                d->DrvCode = code;
                d->DevList = own->second;
                return d;
            }
            if (d->LoadDevTable(code) != TDeviceInfo::TLoadResult::Ok)
                return nullptr;
            return d;
        };
        e.Prj = &Prj;
        e.Pages = &Pages;
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        e.Ask = [this](const QString& t, bool) {
            Boxes << t;
            return Answer;
        };
        e.MarkModified = [this] { ++Modified; };
        e.Commit = [this](int code, int machine) {
            Committed << code;
            CommittedMachine = machine;
        };
        return e;
    }

    std::unique_ptr<TFrmPLCAddrMapLogic> Open(int plcType)
    {
        auto d = std::make_unique<TFrmPLCAddrMapLogic>(Env(plcType));
        d->FormShow();
        return d;
    }

    // Chooses the list entry of a driver code as the user does; false when the list has none.
    static bool Choose(TFrmPLCAddrMapLogic& d, const TDeviceInfo& dev, int code)
    {
        for (int p = 0; p < d.CB_PLCType.Count; ++p)
            if (d.CB_PLCType.Items[p] == dev.MachineNames.value(dev.MachineKeys.indexOf(QStringLiteral("M%1").arg(code)))) {
                d.CB_PLCType.Select(p);
                d.CB_PLCTypeChange();
                return true;
            }
        return false;
    }

    void AddPage(const QByteArray& block)
    {
        auto p = std::make_unique<PgDataStr>();
        p->PgData = block;
        Pages.push_back(std::move(p));
    }
};

// Builds page block records: a record of a code and length, zero-filled, with references
// and bytes placed at their offsets.
struct TRecBuild {
    QByteArray Rec;
    TRecBuild(int code, int len) : Rec(len, '\0')
    {
        Rec[0] = char(code >> 8);
        Rec[1] = char(code);
        Rec[2] = char(len >> 8);
        Rec[3] = char(len);
    }
    TRecBuild& Ref(int off, qint32 addr, quint8 flags = 0x01, quint8 bit = 0)
    {
        const auto a = quint32(addr);
        for (int i = 0; i < 4; ++i)
            Rec[off + i] = char(a >> (24 - 8 * i));
        Rec[off + 4] = char(flags);
        Rec[off + 5] = 1;  // station
        Rec[off + 8] = char(bit);
        return *this;
    }
    TRecBuild& Byte(int off, int v)
    {
        Rec[off] = char(v);
        return *this;
    }
    operator QByteArray() const { return Rec; }
};
