#pragma once
#include "appui/TCtlState.h"

#include <QString>
#include <functional>

class TDeviceInfo;

// What the new-project dialog does to the main window, step by step in the order OK
// commits them. The shell implements it over the main window; tests record the calls.
class TKivTypeHost {
public:
    virtual ~TKivTypeHost() = default;
    // The device model of the panel model now chosen (its machine and model lists).
    virtual TDeviceInfo* Dev() = 0;
    // The device model is built again for another panel model (machine list and model list).
    virtual void CreateDevInfo(int panelModel) = 0;
    virtual QString PrjName() const = 0;
    virtual int PanelModel() const = 0;
    virtual void SetPanelModel(int model) = 0;
    virtual void ClearPgOffsets() = 0;
    virtual void SetPlcType(int code) = 0;
    virtual void SetDefPlcStation(quint8 station) = 0;
    virtual void FunKeyTableReset() = 0;
    virtual void LoadHmiModel(int model) = 0;
    virtual void SetEditMode(int mode) = 0;
    virtual void AddFirstPage() = 0;
    virtual void SetPrjName(const QString& name) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual QString TitleText() const = 0;
    virtual void LoadModelBmp() = 0;
    virtual QString Msg(int n) const = 0;
    virtual void ShowText(const QString& text) = 0;
};

// The new project's machine (PLC driver), panel model and file name. Cancel commits
// nothing; a model change has already rebuilt the device model for that model.
class TKivTypeLogic final {
public:
    explicit TKivTypeLogic(TKivTypeHost& host) : FHost(host) {}

    QString SelPlcName;  // the machine chosen before the latest model change
    TCtlState PLCType_Box, MMIType_Box, FileName_Txt;
    QList<int> Notices;
    TCtlList Controls();

    void FormShow();
    void MMIType_BoxChange();
    // Checks and commits; false (the dialog stays open) after a refusal.
    bool OkBtnClick();

    static constexpr int MsgNoName = 75;
    static constexpr int MsgBadName = 743;     // a folder or a character no file name takes
    static constexpr int MsgNoMachine = 744;   // the machine list is empty

private:
    void Refuse(int n);
    TKivTypeHost& FHost;
};
