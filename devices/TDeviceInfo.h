#pragma once
#include "devices/DevRec.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// The editor's knowledge of the target hardware: the panel model list and the current
// model (screen, grid, object limit, clock, memory map), the machine (driver) list of
// the model and the device table of the current driver, all read from the definition
// files in the program folder's "HMI" folder; and the address syntax on that table:
// check, convert, format and step device address texts.
//
// Nothing here shows a message: loaders return a TLoadResult and leave the object as it
// was when a file is missing or malformed; address operations return false, -1 or "".
//
// Address numbers are 32-bit, -1 for none; panel bits "@B" n are n and panel words
// "@V" n are 0x30000 + n. Check kinds: 0 bit, 16 word, 32 least significant bit (a word
// from a word device or 16 bits of a bit device); format and step kinds are those
// shifted right by 4 (0 bit, 1 word, 2 either). Value length: 0 16-bit, 1 32-bit.
class TDeviceInfo final {
public:
    enum class TLoadResult { Ok, Missing, OpenFailed, BadFormat };
    // What the shell shows when a machine list exists but cannot be opened.
    static constexpr const char* MachineListOpenFail = "Machine List open fail!!";
    static constexpr int MaxAddrText = 29;  // longer address texts are refused
    static constexpr qint32 PanelWordBase = 0x30000;

    TDeviceInfo();

    // --- loading -----------------------------------------------------------------
    // Reads [HMI_TYPE] Count and HMI0.. into HmiList; a count of 0 or less (or a missing
    // file, or an absurd count) leaves the list as it was.
    TLoadResult LoadHmiList(const QString& fileName);
    // Always empties MachineNames. An existing file empties MachineKeys and reads the
    // count line and then "key=name" lines (up to the count or the end of the file).
    // OpenFailed: the file exists but cannot be read (MachineListOpenFail); BadFormat: a
    // line too long or without "=" (both lists left empty).
    TLoadResult LoadMachineList(const QString& fileName);
    // Sets MachineIndex to the first key "M"<code> of the mapped code; else unchanged.
    void SelMachine(int drvCode);
    // Reads "HMI\M<mapped code>.hmi" of the program folder and replaces the table.
    TLoadResult LoadDevTable(int drvCode);
    // The same from a given file; drvCode is already mapped. Missing, unreadable and
    // malformed files change nothing (the reason of a malformed one in LastLoadError).
    TLoadResult LoadDevFile(const QString& fileName, int drvCode);
    // Reads the model's section of HMI.hmi: model index & 15, memory option byte. Also
    // sets PanelModel. A missing file leaves the model values as they were.
    TLoadResult LoadHmiModel(const QString& fileName, int modelIndex, quint8 memOption);
    void SetAddrMode(quint8 mode);
    void ClearDevList();
    // 1-3 read the table of 3; 4, 5 and 7-10 that of 4; others their own.
    static int MapDrvCode(int drvCode);
    // The panel's own bit device "@B" (index 0) and word device "@V" (index 1).
    static const std::array<DevRec, 2>& InternalDev();

    // --- address syntax ----------------------------------------------------------
    // True when text is a valid address of the check kind; on success with a controller
    // device LastRangeAttr holds the matched range's attribute.
    bool DevAddrCheck(const QString& text, int kind, bool panelMem, bool devName, int valLen);
    // The number of a text, -1 for an empty or unconvertible one. kind: 0 bit, 1 panel
    // word, 16 fixed-digit word, anything else either. The bit is not used.
    qint32 DevTxtToAddr(const QString& text, int kind, bool panelMem, bool devName, int bit = 0) const;
    // The number of a raw text: the hexadecimal digits after its first character ("$").
    static qint32 RawTxtToAddr(const QString& text);
    // The bit a raw text carries after a "." ("$200.3"): 0 without one, -1 when what
    // follows the "." is not a decimal bit number 0-255.
    static int RawTxtBit(const QString& text);
    // The bit (or packed-bit position) a text names; 0 for panel and raw texts.
    quint8 GetDevBit(const QString& text, bool devName, bool panelMem) const;
    // The text of a number; "" for -1 and for a number no device or internal range holds.
    QString AddrToDevTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const;
    // A stored address as the editor shows it: as AddrToDevTxt names it where it can, else
    // in its raw "$" form (which checks and converts back to the same number, and carries a
    // stored bit after a "."); "" for -1.
    QString StoredAddrTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const;
    // While one is alive, StoredAddrTxt keeps the texts it makes and answers the same question
    // again with the kept text: a page's objects are read anew at every visit. The texts are
    // kept against a copy of all they are made from (the device table, the driver, the rules
    // of lengths and digits), compared as the first one opens: a table loaded anew or changed
    // in place in between drops them.
    class TTextMemo {
    public:
        explicit TTextMemo(const TDeviceInfo& info);
        ~TTextMemo();
        TTextMemo(const TTextMemo&) = delete;
        TTextMemo& operator=(const TTextMemo&) = delete;

    private:
        const TDeviceInfo& FInfo;
    };
    // The next address for multiple copies; a bit step updates bit in place.
    qint32 NextDevAddr(qint32 addr, int kind, bool panelMem, bool devName, int& bit, int valLen) const;
    // The device whose name is the longest leading part of text (case-sensitive); 0 when
    // none. The Kind variant counts only devices of that kind or kind 2.
    int FindDevIndex(const QString& text) const;
    int FindDevKindIndex(const QString& text, int kind) const;

    // --- state -------------------------------------------------------------------
    std::vector<DevRec> DevList;  // the current driver's devices in file order
    QStringList MachineKeys;      // "M" + driver code
    QStringList MachineNames;
    QStringList HmiList;          // model section names by model index
    qint32 MachineCount = 0;
    quint8 DrvByte = 0;
    qint32 DefWordAddr = 0;
    qint32 DefBitAddr = 0;
    QString DefWordText;
    QString DefBitText;
    qint32 Width = 128;           // panel screen in panel pixels
    qint32 Height = 64;
    quint8 DefStation = 1;
    // Line settings of the panel's COM1-COM3: baud code x 16 + data bits x 8 + parity
    // x 2 + stop bits (4: 9600 baud, 7 data bits, even parity, 1 stop bit).
    quint8 ComLine1 = 4, ComLine2 = 4, ComLine3 = 4;
    quint32 ComLine4 = 0;
    bool StrictLength = false;    // separate ranges for 16- and 32-bit values
    bool AddrFlag1 = false, AddrFlag2 = false;
    quint8 AddrMode = 0;          // non-zero: new references default to panel memory
    quint8 LastRangeAttr = 0;     // attribute of the range the last good check matched
    float Default_PageSize = 0;   // default page zoom
    qint32 GridWidth = 0, GridHeight = 0;  // screen pixels per panel pixel at zoom 1
    qint32 ObjNumber = 96;        // object limit of a page
    bool RTC = false;
    // High nibble set: device numbers are bare numbers of (low nibble) digits behind the
    // device names "*BIT" and "*VAL".
    quint8 FixDigits = 0;
    // Memory map: each region runs from its start up to, not including, its end.
    quint32 ObjDataAddr = 0, ObjDataAddrEnd = 0;
    quint32 CommCodeAddr = 0, CommCodeAddrEnd = 0;
    quint32 ObjPageAddr = 0, ObjPageEnd = 0;
    quint32 StartCanvas = 0, EndCanvas = 0;
    quint32 MainMenuAddr = 0, MainMenuEnd = 0;
    quint32 ParaAddr = 0, ParaEnd = 0;
    quint32 RcpAddr = 0, RcpEnd = 0;
    quint32 RcpInfoAddr = 0, RcpInfoEnd = 0;
    qint32 MachineIndex = 0;
    qint32 DrvCode = 0;           // mapped code of the loaded table
    quint32 DrvExt1 = 0, DrvExt2 = 0;
    // The panel model the address limits follow ("@B"/"@V" 0-255 on models 2-6, raw
    // panel addresses on model 9). LoadHmiModel sets it; instances that load no model
    // (the macro compiler's) set it themselves.
    int PanelModel = 0;
    QString LastLoadError;        // why the last file was refused

private:
    // What the kept texts were made from, the texts by question, and the memos open. A copy
    // of the device model starts without.
    struct TTextKeep {
        std::vector<DevRec> Devs;
        qint32 Drv = 0;
        bool Strict = false;
        quint8 Fix = 0;
        int Model = 0;
        QHash<quint64, QString> Texts;
        int Open = 0;
        TTextKeep() = default;
        TTextKeep(const TTextKeep&) {}
        TTextKeep& operator=(const TTextKeep&) { return *this; }
    };
    mutable TTextKeep FTexts;
    QString MakeStoredAddrTxt(qint32 addr, int kind, bool panelMem, bool devName, int bit, int valLen) const;
    bool Fixed() const { return (FixDigits & 0xF0) != 0; }
    bool Is96() const { return DrvCode == 96; }
    QString FixedText(const QString& text, int kind, bool* tooLong) const;
    bool CheckPanel(const QString& text, int kind, bool devName) const;
    bool Check96(const QString& text, int kind, int valLen);
    bool CheckDevice(const DevRec& d, const QString& text, int kind, int valLen, quint8& attr) const;
    qint32 TxtToAddr96(const QString& text) const;
    quint8 Bit96(const QString& text) const;
    QString AddrToTxt96(quint32 addr, int kind, int bit) const;
    qint32 Next96(quint32 addr, int kind, int& bit) const;
    const DevRec* Dev96(quint32 addr) const;
    bool FindRange(quint32 addr, int& dev, int& range) const;
    qint32 NextPanel(quint32 addr, int kind, int& bit) const;
};

// The device model of the open project: created by the main window for the project's
// panel model and driver and replaced when they change; empty while no project is open.
extern std::unique_ptr<TDeviceInfo> DevInfo;
