#pragma once
#include "objdialogs/TDlgContext.h"

class THmPage;
class TPageHost;

// The dialog context of an object on a page window: the project through the page's host,
// the key tables of the page, the device model of the open project.
class TPageDlgContext final : public TDlgContext {
public:
    explicit TPageDlgContext(THmPage& page, TPageHost* host);

    int PanelModel() const override;
    int PlcType() const override;
    bool MmEnableUD() const override;
    QString Msg(int n) const override;
    TDeviceInfo& Dev() const override;
    void MarkModified() override;
    void SetObjTypeName(TKivObj* obj) override;
    void FontBoxSet(TKivObj* obj) override;
    bool PgBtnKeyUsed(int key) const override;
    void SetPgBtnKeyUsed(int key, bool used) override;
    bool PgFunKeyUsed(int key) const override;
    quint8 DefPlcStation() const override;
    quint8 DefPlcPort() const override;
    void ObjToolSet(TKivObj* obj) override;
    void StateBoxSet(TKivObj* obj) override;
    QString PicFolder() const override;
    void SetPicFolder(const QString& dir) override;
    bool UserLevelHeld(int level) const override;
    qint32 RcpAddr() const override;
    int PageCount() const override;
    QString ToolHint(const QString& button) const override;

private:
    THmPage& FPage;
    TPageHost* FHost;
};

// Registers the numeric display and input dialogs with the page's dialog makers.
void RegisterNumericDlgMakers();
// Registers the dialogs of the texts, clocks, units, gauges and curves.
void RegisterFormDlgMakers();
// Registers the button dialog.
void RegisterBtnDlgMakers();
