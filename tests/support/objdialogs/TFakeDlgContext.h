/*
 * Lets object dialogs run against a controller and panel model chosen by driver code and model
 * number, with no main window. Load fills the device model that Dev hands out, while the other
 * answers come from public fields a test may change at any time. Notifications from a dialog only
 * raise counters, so a test can check both that they came and how often.
 */
#pragma once
#include "devices/TDeviceInfo.h"
#include "objdialogs/TDlgContext.h"
#include "platform/AppFolders.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <stdexcept>

class TKivObj;

// A dialog context without a main window: a device model of a bundled driver and panel
// model, messages shown as "#n", key tables in arrays, and counters of what the dialog
// told the main window.
class TFakeDlgContext final : public TDlgContext {
public:
    // The field defaults are set before this body runs, so Load's values replace them.
    explicit TFakeDlgContext(int drvCode = 3, int panelModel = 7) { Load(drvCode, panelModel); }

    void Load(int drvCode, int panelModel)
    {
        Model = panelModel;
        Plc = drvCode;
        // A fresh device model drops what an earlier Load left; counters and key tables are kept
        // across loads.
        DevModel = TDeviceInfo();
        DevModel.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), panelModel, 0);
        DevModel.LoadDevTable(drvCode);
    }

    int PanelModel() const override { return Model; }
    int PlcType() const override { return Plc; }
    bool MmEnableUD() const override { return EnableUD; }
    QString Msg(int n) const override { return MsgFn ? MsgFn(n) : QStringLiteral("#%1").arg(n); }
    // DevModel is mutable so that this const method can hand out a reference the dialog may write
    // through.
    TDeviceInfo& Dev() const override { return DevModel; }
    void MarkModified() override { ++Modified; }
    void SetObjTypeName(TKivObj*) override { ++TypeNames; }
    void FontBoxSet(TKivObj*) override { ++FontBoxes; }
    // Keys outside 0 to 31 read as unused, which keeps the index inside the array.
    bool PgBtnKeyUsed(int key) const override { return key >= 0 && key < 32 && ObjKeys[size_t(key)]; }
    void SetPgBtnKeyUsed(int key, bool used) override
    {
        // Key 31 is stored; 32 or -1 is dropped silently.
        if (key >= 0 && key < 32)
            ObjKeys[size_t(key)] = used;
    }
    bool PgFunKeyUsed(int key) const override { return key >= 0 && key < 32 && PageKeys[size_t(key)]; }
    quint8 DefPlcStation() const override { return 7; }
    quint8 DefPlcPort() const override { return 1; }
    void ObjToolSet(TKivObj*) override { ++ToolSets; }
    void StateBoxSet(TKivObj*) override { ++StateBoxes; }
    QString PicFolder() const override { return PicDir; }
    void SetPicFolder(const QString& dir) override { PicDir = dir; }
    bool BitDevAllowed() const override { return BitDevs; }
    bool UserLevelHeld(int level) const override { return Levels.contains(level); }
    qint32 RcpAddr() const override { return Rcp; }
    int PageCount() const override { return Pages; }
    QString ToolHint(const QString& b) const override { return QStringLiteral("[") + b + QStringLiteral("]"); }

    // Message n raises an error, as a failure in the middle of an OK would.
    void ThrowOnMsg(int n)
    {
        // This replaces any MsgFn set before. n is captured by value because the function outlives
        // this call: after ThrowOnMsg(5), Msg(5) throws and Msg(6) gives "#6".
        MsgFn = [n](int m) -> QString {
            if (m == n)
                throw std::runtime_error("message unavailable");
            return QStringLiteral("#%1").arg(m);
        };
    }

    int Model = 7;
    int Plc = 3;
    bool EnableUD = false;
    std::function<QString(int)> MsgFn;  // "#n" without one
    mutable TDeviceInfo DevModel;
    int Modified = 0;
    int TypeNames = 0;
    int FontBoxes = 0;
    int ToolSets = 0;
    int StateBoxes = 0;
    std::array<bool, 32> ObjKeys{};
    // No override writes this table, so a test marks used page keys here directly.
    std::array<bool, 32> PageKeys{};
    QString PicDir;
    bool BitDevs = true;
    QList<int> Levels{0, 1};
    qint32 Rcp = 100;
    int Pages = 3;
};
