#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"

#include <QString>
#include <functional>

class TDeviceInfo;
class TDevRefLogic;
class TPrjData;
struct TBlkRWRec;

// What the system parameter dialog works on: the project's page-change and backlight
// register and its fast read and write blocks.
struct TParaSetEnv {
    int PanelModel = 0;
    int PlcType = 0;
    TDeviceInfo* Dev = nullptr;
    TPrjData* Prj = nullptr;

    std::function<QString(int)> Msg;
    std::function<bool(int)> Ask;                    // a Yes/No question: true for Yes
    std::function<void()> RemovePageJmpSetting;      // every page-change condition of the project
    std::function<void()> MarkModified;              // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck;            // none without an active page
};

// The system parameter dialog's logic. The register and each block keep a working copy of
// their station, port and flags, replaced by the picker; nothing reaches the project
// before every check of OK has passed. Picker tags: 0 register, 1/2 read block PLC and
// second address, 3/4 the same of the write block.
class TFrmParaSetLogic final {
public:
    static constexpr int MinLen = 8, MaxLen = 32;

    explicit TFrmParaSetLogic(TParaSetEnv env);

    TCtlState gbRW, chkBoxPgChg, DevRefTxt, RefBtn;
    TCtlState chkBoxRead, LabAddr, edtRAddr, BtnRdAddr, LabEnd, edtEndAddr, BtnRdEndAddr, LabReadLen, cbLeng1;
    TCtlState chkBoxWrite, Label1, edtWAddr, BtnWStartAddr, Label3, edtWEndAddr, BtnWEndAddr, LabWriteLen, cbLeng2;
    TCtlList Controls();

    TAddrComp PgRef, RdRef, WrRef;
    // Panel model 6: the picker's preset for each block's second address.
    quint8 RdEndPort = 0, RdEndStation = 0, WrEndPort = 0, WrEndStation = 0;

    void FormShow();
    void chkBoxPgChgClick();
    void chkBoxReadClick();
    void chkBoxWriteClick();
    // Checking a box runs its click handler, as the controls do when their state changes.
    void SetPgChg(bool on);
    void SetRead(bool on);
    void SetWrite(bool on);

    void RefPreset(int tag, TDevRefLogic& p) const;
    void RefTake(int tag, const TDevRefLogic& p);

    // The first refusal (17, or MsgPastEnd for a block that runs past its range's end, under
    // the field's caption for a block), or none. A
    // declined question refuses without a message: Stored tells whether OK wrote back.
    TDlgMsg BtnOKClick();
    bool Stored = false;
    static constexpr int MsgPastEnd = 822;

    // Whether a block of words from the address text stays in the device range (or panel
    // memory) where it starts, each word a valid word address of the check.
    static bool BlockFits(TDeviceInfo& dev, const QString& text, int words, bool devChk, bool memType);

    const TParaSetEnv& Env() const { return FEnv; }
    int Model() const { return FEnv.PanelModel & 0x0F; }

private:
    struct TBlockView;
    TBlockView Block(bool read);
    void ShowBlock(bool read);
    void BlockClick(bool read);
    TDlgMsg CheckBlock(bool read);
    void StoreBlock(bool read, TBlkRWRec& rec);
    QString Text(qint32 addr, int bit, const TAddrComp& c) const;
    QString Msg(int n) const;

    TParaSetEnv FEnv;
    QString FPgText, FRdText, FRdEndText, FWrText, FWrEndText;
};
