#pragma once
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class TDlgMarcoLogic;

// What the instruction dialog asks of the address picker for one operand, and what a
// confirmed pick hands back.
struct TInstPick {
    enum TOption { None, ConstAllowed, PanelNoStation, NoPlc, PanelOnly, ConstOnly };
    int Slot = 0;            // the operand 0-2
    int AddrKind = 2;        // 1 bit, 2 word
    TOption Option = None;
    int MemChoice = 0;       // 0 PLC, 1 panel memory, 2 constant
    int Station = 0;
    int PortIndex = 0;
    QString AddrText;
    bool DevChk = false;
    QString DevNum;
    bool ConstChosen = false;
    bool PlcChosen = false;
    bool Hex = false;        // back from a confirmed pick: the constant was given in hexadecimal
    // Back from a confirmed pick: the port's and the station's texts as shown.
    QString PortText;
    QString StationText;
};

// The macro instruction dialog: composes one macro line from an instruction type, an
// instruction, up to three operands and the signed and double-word options, and puts it
// into the macro editor's rows.
class TDlgInst final : public QDialog {
    Q_OBJECT
public:
    explicit TDlgInst(TDlgMarcoLogic* editor = nullptr, QWidget* owner = nullptr);

    // The address picker: shows it for one operand, true when it was confirmed. The
    // editor's own runs the address picker dialog; tests put a fake in its place.
    using TPicker = std::function<bool(QWidget* owner, TInstPick& pick)>;
    static void SetPicker(TPicker picker);

    // Handlers run one inside another as the controls' change events nest; a test
    // collects their names in the order they run.
    static QStringList* Trace;

    void FormShow(QObject* Sender);
    void cbTypeChange(QObject* Sender);
    void cbInstChange(QObject* Sender);
    void chbSignDWClick(QObject* Sender);
    void BtnDev0Click(QObject* Sender);
    void tbInsertClick(QObject* Sender);
    void tbUpdataClick(QObject* Sender);
    void tbDelClick(QObject* Sender);
    void tbUpClick(QObject* Sender);
    void tbDownClick(QObject* Sender);
    void BtnInsertClick(QObject* Sender);
    void BtnReplaceClick(QObject* Sender);
    void BtnDelClick(QObject* Sender);
    void BtnUpClick(QObject* Sender);
    void BtnDownClick(QObject* Sender);
    void BtnCloseClick(QObject* Sender);
    // An instruction item of the menu: type and instruction in one step.
    void InstItemClick(int type, int inst);

    void FillInstList(int type);
    void UpdateEditCommands();
    void UpdateButtons();
    void BuildInstLine(int count);
    // The operand count of the chosen instruction.
    int OperandCount() const;

    QToolBar* ToolBar1 = nullptr;
    QAction *tbUp = nullptr, *tbDown = nullptr, *tbInsert = nullptr, *tbUpdata = nullptr, *tbDel = nullptr;
    QMenuBar* MmMarcoInst = nullptr;
    QMenu *MmEdit = nullptr, *MmComd = nullptr;
    QAction *MmUp = nullptr, *MmDown = nullptr, *Mminsert = nullptr, *MmUpdata = nullptr, *MmDel = nullptr;
    QLabel *LabCommand = nullptr, *LabType = nullptr, *LabInst = nullptr;
    QLineEdit* edtMarcoList = nullptr;
    QComboBox *cbType = nullptr, *cbInst = nullptr;
    QGroupBox *gbSource = nullptr, *gbSource2 = nullptr, *gbTarget = nullptr, *gbOperationSet = nullptr,
              *gbValSet = nullptr;
    std::array<QPushButton*, 3> BtnDev{};
    std::array<QPushButton*, 3> BtnClr{};
    std::array<QLineEdit*, 3> edtVal{};
    QCheckBox *chbDB = nullptr, *chbSign = nullptr;
    QPushButton *BtnUp = nullptr, *BtnDown = nullptr, *BtnInsert = nullptr, *BtnDel = nullptr,
                *BtnReplace = nullptr, *BtnClose = nullptr;

    // Dialog state of the operands' last picks.
    std::array<int, 3> OpStation{};
    std::array<int, 3> OpPort{};
    std::array<int, 3> OpMemChoice{};
    std::array<bool, 3> OpPlcChosen{};
    std::array<bool, 3> OpConstChosen{};
    bool DevChkState = false;
    QString LastDevNum;
    bool PickDone = false;

signals:
    // The editor's rows or current row changed.
    void GridChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The line checks of insert and replace; false after their message.
    bool LineAccepted();
    void PutLine(bool insert);
    void EditorChanged();
    void OpenRow(int i);
    void CloseRow(int i);
    void DefaultRow(int i);
    void SetupPick(int op, TInstPick& pick) const;
    QMenu* AddComdMenu(QMenu* parent, const char* name, const char* title);

    TDlgMarcoLogic* FEditor;
};

extern TDlgInst* DlgInst;
