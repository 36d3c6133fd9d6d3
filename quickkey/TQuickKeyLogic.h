#pragma once
#include "appui/TCtlState.h"
#include "quickkey/TDriveFiles.h"
#include "quickkey/TQuickKeyConv.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

// What the picker needs of the editor: the program folder with the drive files, the
// language, the message texts and the status bar's second panel (shown at once, before
// the files are read).
struct TQuickKeyEnv {
    QString AppDir;
    int LangIndex = 2;
    std::function<QString(int)> Msg;
    std::function<void(const QString&)> Status;
};

// What a new link's OK hands to the editor, which makes the object and opens its dialog
// filled with these fields (the dialogs' QK... fields).
struct TQuickKeyResult {
    int ObjType = 0;          // 3 device lamp (bit read), 22 numeric display (word read), 13 button
    QString ToolName;         // the tool button whose hint captions the dialog: TbBit, TbVal, TbBtn
    QString ProdName;         // QKProdName: the product's name by its position
    int ProdIndex = 0;        // QKProdIndex: Conn_Prod's item
    int GroupIndex = 0;       // QKGroupIndex
    QString ParamNo;          // Addr_Txt as shown: "05-16", "P2-48", "102C"
    QString ParamText;        // QKParamText: lamp and button "0516", display "P248"
    // The detail-file key ("0810" for a controller's 08-10, "P2-48", "0516"): what the
    // page's factory compares with a controller's registers 0810-0818, since a
    // controller's ParamText keeps the dash the tree shows.
    QString ParamKey;
    QString AddrText;         // the address edit: DevRefTxt, or DevWritTxt of a button
    QString Kind, SubKind;    // "Bit"/"Word", "constant"/"input"/...
    quint8 ReadMode = 1;      // QKReadMode: 1 read, 0 write
    int Bit = -1;             // QKBit: read bit of a lamp, write bit of a button (-1 none)
    int ParamBit = -1;        // QKParamBit of a lamp
    int BtnKind = 0;          // QKBtnKind: 0 set ON, 1 set OFF, 4 alternate, 7 input, 8 constant
    quint32 Const = 0;        // QKConst of a set-constant button
    // Stored value choices of a button.
    int Choice1 = 0, Choice2 = 0, Choice3 = 0, Choice4 = 0;
    int BitBtnType = 0, WriteBit = 0;
    qint64 ConstCode = 0;
    QString HexValueText;
    quint8 Port = 0, Station = 1;  // the project's new default port and station
};

// A refusal of the picker's OK: a numbered message (caption "Vornix KivEditor", question
// icon), or a fixed text with its own caption (Plain: OK button, no icon).
struct TQuickKeyRefusal {
    int MsgNo = -1;
    QString Text;
    QString Caption;
    bool Plain = false;
    bool Failed() const { return MsgNo >= 0 || !Text.isEmpty(); }
};

// The drive parameter picker without its widgets: product, port, station, group, the
// parameter tree and the value-kind panels, each control by its designed name. New-link
// mode (opened from the tool button) makes a new object from OK's result; edit-link mode
// (opened from a linked object's dialog, which sets the fields below first) restores the
// stored choice and OK writes the new choice back into the fields.
class TQuickKeyLogic final {
public:
    explicit TQuickKeyLogic(TQuickKeyEnv env);

    // The mode, fixed by the opener: true for the tool button (QKFromToolBtn 1).
    bool NewLink = true;

    // Fields: the stored link (edit-link input and OK's output).
    QString LangCode;
    int HmiPort = 0;
    quint8 Station = 0;
    quint8 ReadMode = 0;
    int ProdIndex = 0;
    int GroupIndex = 0;
    QString ObjAddrText;   // the object's address "$" + hexadecimal digits
    QString ParamText;     // the stored parameter number ("0516", "P2-48", "102C")
    int ParamNodeNo = 0;
    int Choice1 = 0, Choice2 = 0, Choice3 = 0, Choice4 = 0;
    int BtnKindIndex = 0, WriteBitIndex = 0, ReadBitIndex = 0;
    qint64 OptionIndex = 0;
    QString HexValueText;
    int KeptIndexX = -1, KeptIndexY = -1, KeptIndexZ = -1, KeptIndexW = -1;
    quint8 KeepXY = 0, KeepXYZ = 0, KeepXYZW = 0;

    // Controls.
    TCtlState Conn_Prod, ComAddr_Txt, ComboBoxHMICom, CBParamGup, GroupBox1, QKRead, QKWrite;
    TCtlState Addr_Txt, Address_Txt;
    TCtlState GroupBox5, Label9, ComboBox3;                     // read bit
    TCtlState GroupBox4, ComboBox1, ComboBox2;                  // bit pairs
    TCtlState Bit_BtnType, CB_QKBit_BtnType, Label11, ComboBox4; // button kind, write bit
    TCtlState gbValueSet, Bin_Value, Hex_Value;                 // bit toggles
    std::array<TCtlState, 16> TntShape;                         // bit k's cell; Checked = red
    static constexpr const char* CellNames[16] = {"TntShape0",  "TntShape1",  "TntShape2",  "TntShape3",
                                                  "TntShape4",  "TntShape5",  "TntShape6",  "TntShape7",
                                                  "TntShape8",  "TntShape9",  "TntShape10", "TntShape11",
                                                  "TntShape12", "TntShape13", "TntShape14", "TntShape15"};
    TCtlState cxGroupBox3, cxComboBox1;
    TCtlState gb_Input, gb_Valset;
    TCtlState cxGroupBox1, cxComboBox2, cxComboBox3, cxComboBox4, cxComboBox5;
    TCtlState cxGroupBox6, cxComboBox6, cxComboBox7, cxComboBox8;
    TCtlState cxGroupBox9, cxComboBox9, cxComboBox10;
    TCtlState cxGroupBox10, cxTextEdit1, cxComboBox11;
    TCtlState TreeView1;         // enabled state only; the nodes are Tree
    TDriveFiles::TTree Tree;
    int TreeSel = -1;            // the chosen node, -1 none
    int TreeVersion = 0;         // bumped whenever Tree is rebuilt
    QString StatusText;          // the status bar's second panel

    TCtlList Controls();

    // Handlers.
    void FormShow();
    void Conn_ProdChange();
    void CBParamGupChange();
    void FillParamTree();
    void TreeView1Change(int node);
    void QKReadClick();
    void QKWriteClick();
    // The up-down moved to position: the station wraps at 0 and 255.
    void ComAddr_UDClick(int position);
    void TntShape0MouseUp(int bit);
    TQuickKeyRefusal CheckChoice();

    // OK: every check runs first, and a refusal keeps the picker open with nothing stored.
    // On success: new-link mode gives the new object's result (the product's default port
    // and station included); edit-link mode writes the fields above.
    struct TOkOutcome {
        TQuickKeyRefusal Refusal;
        std::optional<TQuickKeyResult> NewObj;
        quint8 Port = 0, Station = 0;
        bool Accepted() const { return !Refusal.Failed(); }
    };
    TOkOutcome OkBtnClick();

    // Lookups and conversions.
    QString AddrToParamKind();
    QString GetProdName(int pos) const;
    std::optional<QString> ParamNoToAddr(const QString& paramNo) const;
    // The constant a linked write sends for the current choices (0 when the number panel
    // holds no number).
    qint64 GetConstValue() const;
    TQuickKeyConv::TValueChoices Choices() const;
    // The stored value choices of OK for an element kind: into a new link's result, or
    // (result null) into the fields of an edited link.
    void StoreChoices(TQuickKeyResult* r, const QString& kind);

    // Panels and the edit-link tree.
    // The parameter's detail may be passed when the caller has just read it.
    void ShowKindPanels(const TDriveFiles::TDetail* detail = nullptr);
    void PickRangeLine(int node);
    void ShowBitCells();
    void SetAccessChoice(const TDriveFiles::TDetail& detail);
    void FillLinkedParamTree();
    // Selects the stored choice's node; detail is the stored parameter's.
    void RestoreLinkChoice(const TDriveFiles::TDetail& detail);

    const TQuickKeyEnv& Env() const { return FEnv; }
    // The language may change between showings of one picker.
    void SetLangIndex(int langIndex);
    // The drive files of the language, each read and indexed once while a product stays
    // chosen: a product change reads them again.
    const TDriveFiles& Files() const { return FFiles; }

private:
    void SetLangCode();
    void Status(const QString& text);
    QString Prod() const;
    QString GroupText() const;
    void SelectNode(int node);
    void RecomputeBits();
    TQuickKeyEnv FEnv;
    TDriveFiles FFiles;
};
