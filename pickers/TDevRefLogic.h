#pragma once
#include "appui/TCtlState.h"

#include <QString>
#include <array>
#include <functional>

class TDeviceInfo;

// The address picker's logic: the memory (controller, panel, or a constant), a device of
// the current driver, the device number, the station and the panel port. The caller
// presets the public fields, shows the picker and reads them back only after OK.
//
// Callers name the fields differently; the same fields under their other names:
//   address text = DevText, device-name check box = DevChk, access kind = KindSel,
//   value length = LenSel, port list index = PortIndex, controller-memory flag = PlcMem,
//   OperandMode = AddThird, MemTypeShown = MemSwitch, ConstMark[i] = ThirdType[i],
//   OperandMemType[i] = MemTypeOf[i], ConstFormat = HexFlag, number text = ConstText;
//   AddrText = DevText, AddrKind = KindSel, PlcChosen = PlcMem, ConstChosen[i] = ThirdType[i],
//   MemChoice[i] = MemTypeOf[i], PanelNoStation = PanelNoPort, PanelOnly = ForcePanel1,
//   NoPlc = ForcePanel2, ConstAllowed = AddThird2, ConstOnly = ForceThird;
//   memory-type choice flag = MemSwitch, panel-side flag = PortLock, read-block and
//   write-block second-address flags = PlcFixed1, PlcFixed2.
// The slot (operand index 0-3; the main window's OperandIndex, also called DevRefOpIndex)
// is TEditState::OperandIndex at the time the picker is made.
class TDevRefLogic final {
public:
    static constexpr int Slots = 4;
    static constexpr int MsgBadStation = 800;

    struct TEnv {
        TDeviceInfo* Dev = nullptr;
        int PanelModel = 0;
        int PlcType = 0;
        std::function<QString(int)> Msg;  // message n of the current language
    };
    explicit TDevRefLogic(TEnv env);

    // --- preset by the caller and read back after OK -----------------------------------
    QString DevText;
    quint8 Station = 1;
    quint8 KindSel = 2;      // 0 any, 1 bit, 2 word, 3 least significant bit
    quint8 LenSel = 0;       // 0 16-bit, 1 32-bit
    int PortIndex = 0;
    bool PlcMem = true;      // the address is in the controller
    bool MemSwitch = true;   // the memory choice may be changed
    std::array<bool, Slots> ThirdType{};  // the constant choice is selected for the slot
    int HexFlag = 0;         // 2: the constant is hexadecimal
    bool AddThird = false;   // offer the constant choice
    QString ConstText;       // out: the number when the text is a constant
    bool PanelNoPort = false;
    bool ForcePanel1 = false;
    bool ForcePanel2 = false;
    bool AddThird2 = false;
    bool ForceThird = false;
    std::array<int, Slots> MemTypeOf{};   // out: 0 controller, 1 panel, 2 constant
    bool ShowZero = false;
    bool PortLock = false;
    bool PlcFixed1 = false, PlcFixed2 = false;
    int Slot = 0;
    // The names of the controller and panel memory choices; the view gives the language
    // file's names before it shows the picker.
    QStringList MemNames{QStringLiteral("PLC"), QStringLiteral("Panel")};

    // Name aliases of the operation chain.
    bool& OperandMode() { return AddThird; }
    bool& MemTypeShown() { return MemSwitch; }
    bool& ConstMark(int i) { return ThirdType[size_t(i)]; }
    int& OperandMemType(int i) { return MemTypeOf[size_t(i)]; }
    int& ConstFormat() { return HexFlag; }
    QString& AddrText() { return DevText; }
    quint8& AddrKind() { return KindSel; }
    bool& PlcChosen() { return PlcMem; }
    bool& ConstChosen(int i) { return ThirdType[size_t(i)]; }
    int& MemChoice(int i) { return MemTypeOf[size_t(i)]; }
    bool& PanelNoStation() { return PanelNoPort; }
    bool& PanelOnly() { return ForcePanel1; }
    bool& NoPlc() { return ForcePanel2; }
    bool& ConstAllowed() { return AddThird2; }
    bool& ConstOnly() { return ForceThird; }

    // --- controls --------------------------------------------------------------------
    TCtlState Dev_Box, DevChk, DevNum_Txt, DevNum_Lab, GPMemType, ComAddr_Txt, ComboBoxHMICom;
    TCtlState RadioButton1, RadioButton2, chkBoxHex, Num_Pt, Num_Slash, GpStation;
    int ComAddr_UD = 1;  // the station up-down's position (-1 .. 256 so a step can wrap)
    TCtlList Controls();

    // --- handlers --------------------------------------------------------------------
    // False when the slot is not 0-3: the picker does not open.
    bool SlotValid() const { return Slot >= 0 && Slot < Slots; }
    // Also after every memory switch; Notice then holds a message to show (399 when the
    // caller's context forced panel memory over a controller choice), else none.
    void FormShow();
    TDlgMsg Notice;
    void DevChkClick();
    void GPMemTypeClick(int item);
    void ComboBoxHMIComChange();
    // Panel model 6: the port list's empty second item is not offered while the list is open.
    void ComboBoxHMIComDropDown();
    void ComboBoxHMIComCloseUp();
    void ComAddr_UDClick();
    void ComAddr_TxtKeyUp();
    void DevNum_TxtChange();
    void NumClick(const QString& caption, bool wholeSelected);
    void DelBtnClick() { DevNum_Txt.Text.clear(); }
    // The refusal, or none: the picker then closes with OK.
    TDlgMsg OkBtnClick();

    // The text OK builds from the device list and the number.
    QString BuiltText() const;

private:
    bool Fixed() const;
    int Digits() const;
    bool Third() const { return ThirdType[size_t(SlotValid() ? Slot : 0)]; }
    void SetThird(bool on) { if (SlotValid()) ThirdType[size_t(Slot)] = on; }
    void SetMemTypeOf(int v) { if (SlotValid()) MemTypeOf[size_t(Slot)] = v; }
    TDlgMsg Refuse(int n) const;
    void StationControls(bool on);

    TEnv FEnv;
    bool FHadThird = false;
};

// Set after the first OK of the picker in this run of the editor: the panel memory keeps
// the station and port last chosen from then on.
extern bool DevRefConfirmed;
