#pragma once
#include "appui/TCtlState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TAddrDevLookup;
class TDeviceInfo;
class TPrjData;
struct PgDataStr;
struct TFunKeyRec;
struct TMarcoData;

// What the PLC type change reads of the main window and tells it. The opener fills it in;
// tests fill it with their own project.
struct TPlcMapEnv {
    int PanelModel = 0;
    int PlcType = 0;                       // the project's driver code
    TDeviceInfo* Dev = nullptr;            // the project's device model: machine lists; the target after OK
    // A device model holding one driver's table, built aside from Dev (none when the
    // driver's file cannot be read).
    std::function<std::unique_ptr<TDeviceInfo>(int drvCode)> LoadTable;
    TPrjData* Prj = nullptr;
    std::vector<std::unique_ptr<PgDataStr>>* Pages = nullptr;

    std::function<QString(int)> Msg;
    // A message box; yesNo asks a question. True for Yes (or OK).
    std::function<bool(const QString& text, bool yesNo)> Ask;
    std::function<void()> MarkModified;    // Modified set, Compiled cleared
    // The project's driver becomes the code: PlcType, and the project's device model on
    // its table (which also sets the driver's line settings) and on the chosen machine
    // (found by its list entry: a key may name another driver than the code).
    std::function<void(int code, int machine)> Commit;
};

// The PLC type change: a map from every device of the project's driver to a device of the
// chosen target driver, and the conversion of every device reference of the project on
// OK. The two drivers' tables are held in models of their own, so the project's device
// model, its line settings and the project itself change only when OK converts, and then
// whole: the records and page blocks are converted aside and taken together. The page
// being edited is converted through its block: the opener stores it first and shows the
// converted block afterwards.
//
// Device rows: one bit row per source device of kind 0 or 2, then one word row per source
// device of kind 1 or 2, in table order; DevMap[row] is the chosen target device among the
// target's bit names (bit rows) or word names (word rows).
class TFrmPLCAddrMapLogic final {
public:
    explicit TFrmPLCAddrMapLogic(TPlcMapEnv env);
    ~TFrmPLCAddrMapLogic();

    // --- dialog state ---------------------------------------------------------------
    int SrcPlcType = 0;
    int DstPlcType = 0;
    int BitRowCount = 0;
    int WordRowCount = 0;
    QStringList TargetBitNames, TargetWordNames;
    std::vector<int> DevMap;
    QStringList RowNames;          // column 0 of every map row
    bool OkPressed = false;
    bool RemoveBits = false;       // the user agreed to lose the bit settings; done on OK
    QList<int> Notices;            // messages shown, in order

    TCtlState CB_PLCType;          // Items: machine names; Index: the chosen target
    TCtlList Controls();

    // --- handlers -------------------------------------------------------------------
    void FormShow();
    // The target list's selection changed to CB_PLCType.Index.
    void CB_PLCTypeChange();
    // A target device chosen for a map row.
    void SetChoice(int row, int index);
    // Converts the project and makes the target its driver. False when the change was
    // refused (nothing changed then).
    bool BtnOKClick();

    // The grid's rows: without target bit devices only the word rows show.
    int GridRows() const;
    int GridToMapRow(int gridRow) const;
    const QStringList& Choices(int mapRow) const;

    // --- conversion -----------------------------------------------------------------
    // One reference from the source to the target driver: true when it fitted. kind 0
    // bit, 1 word, 2 either; len 1 a double word.
    bool ConvertAddr(qint32& addr, int kind, int len, quint8& bit, quint8 devChk, quint8 mem) const;
    // A reference's source device, FindDevKindIndex and FindDevIndex of its device text. The
    // conversion finds them from the address where that gives the same answer; ByText makes
    // it always take the text (to compare the two).
    void SourceDevByText(qint32 addr, int kind, quint8 bit, quint8 devChk, bool dw, int& kindIndex, int& index) const;
    bool ByText = false;
    int TargetDevIndex(int kind, int n) const;
    bool TargetHasKind(int kindByte) const;
    bool FunKeyConvert(TFunKeyRec& key) const;
    bool ConvertMacroLine(TMarcoData& line) const;
    // A reference that does not fit the target keeps its address as it was, which the target
    // shows as a "$" address, instead of taking the nearest one (a paste from a project of
    // another controller).
    bool KeepUnfit = false;
    // References of the controller that ConvertBlock converted and fitted (counted up).
    mutable int Readdressed = 0;
    // References left as they were, having no place in the source's devices (counted up).
    mutable int Kept = 0;
    // References moved to the nearest place of the target (counted up).
    mutable int Nearest = 0;
    // The default map from the driver src to the driver dst, without the dialog; false when
    // either has no table.
    bool MapDrivers(int src, int dst);
    // Converts a page block in place. damaged: a record length under 4 or past the end.
    bool ConvertBlock(QByteArray& block, bool& damaged) const;
    // Every reference of the project. False (nothing changed, the message shown) when a
    // page block is damaged.
    bool ConvertProject();

    // --- bit-device settings ----------------------------------------------------------
    bool UsesBitDevices() const;
    void RemoveBitSettings();
    // The block without the records that use a bit device; a reference to a notify bit
    // that is the record's only bit use is cleared instead. Records behind a damaged
    // length are kept as they are.
    QByteArray RemoveBitRecs(const QByteArray& block) const;

    // New message numbers.
    static constexpr int MsgNoWordDevs = 740;
    static constexpr int MsgDamagedPage = 741;
    static constexpr int MsgKeptType = 742;
    static constexpr int MsgKeptAddrs = 1000;

private:
    QString M(int n) const;
    void Notify(int n);
    bool AskYes(int text);
    void BuildMap();
    int CodeAt(int pos) const;
    int PosOfMachine(int machine) const;
    bool KeyBitTest(const TFunKeyRec& key) const;
    bool RecUsesBits(const char* rec, int len, bool* onlyNotify) const;

    TPlcMapEnv FEnv;
    std::unique_ptr<TDeviceInfo> FSrc, FDst;
    std::unique_ptr<TAddrDevLookup> FSrcLookup;  // over FSrc's table
    std::vector<std::vector<int>> FDstKinds;     // per kind 0-2: FDst's devices of that kind or 2
    void SetTarget(std::unique_ptr<TDeviceInfo> dst);
    std::vector<int> FDefaultMap;  // the map BuildMap proposed
    std::vector<int> FCodes;       // per list position: the driver code
    std::vector<int> FMachines;    // per list position: the machine list index
    int FSelMachine = 0;           // the machine of the current target
    bool F29 = false;
};
