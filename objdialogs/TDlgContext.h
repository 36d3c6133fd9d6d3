#pragma once
#include <QString>
#include <QtGlobal>

class TDeviceInfo;
class TKivObj;

// Everything an object setting dialog reads of the main window and of the page that opened
// it, and the few things it tells them. The main window gives the real one; tests give a
// fake, so a dialog's logic runs without the main window or a page.
class TDlgContext {
public:
    virtual ~TDlgContext() = default;

    virtual int PanelModel() const = 0;            // whole; some rules read the low four bits
    virtual int PlcType() const = 0;
    virtual bool MmEnableUD() const = 0;           // up and down keys may serve objects
    virtual QString Msg(int n) const = 0;          // message n of the current language
    virtual TDeviceInfo& Dev() const = 0;          // the project's device model
    virtual void MarkModified() = 0;               // Modified set, Compiled cleared
    virtual void SetObjTypeName(TKivObj* obj) = 0; // the object's kind text
    virtual void FontBoxSet(TKivObj* obj) = 0;     // the main tool bar's font box

    // The page's function-key tables: keys that objects of the page hold (the dialog books
    // and releases them) and keys the page's own function-key settings use.
    virtual bool PgBtnKeyUsed(int key) const = 0;
    virtual void SetPgBtnKeyUsed(int key, bool used) = 0;
    virtual bool PgFunKeyUsed(int key) const = 0;

    // The project's default controller station and port, which a device reference takes
    // when it is given up.
    virtual quint8 DefPlcStation() const { return 1; }
    virtual quint8 DefPlcPort() const { return 0; }
    // The page window's tool state (text and position bars) after an object changed.
    virtual void ObjToolSet(TKivObj*) {}
    // The main window's state box after an object's states changed.
    virtual void StateBoxSet(TKivObj*) {}
    // The folder of the main window's picture chooser, shared with the dialogs' choosers.
    virtual QString PicFolder() const { return {}; }
    virtual void SetPicFolder(const QString&) {}
    // The controller has bit devices.
    virtual bool BitDevAllowed() const
    {
        const int p = PlcType();
        return p != 4 && p != 6 && p != 41 && p != 42;
    }
    // One of the project's user passwords grants this level.
    virtual bool UserLevelHeld(int) const { return true; }
    // The project's recipe pointer address, -1 without one.
    virtual qint32 RcpAddr() const { return -1; }
    // The number of pages of the project.
    virtual int PageCount() const { return 0; }
    // The hint of a tool button of the main window ("TbBtn" ...).
    virtual QString ToolHint(const QString&) const { return {}; }
};
