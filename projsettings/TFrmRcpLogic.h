#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "project/TRcpRec.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TDeviceInfo;
class TDevRefLogic;
class TPrjData;

// What the recipe dialog works on: the project's recipe record and values, and the main
// window's recipe file routines.
struct TRcpEnv {
    int PanelModel = 0;
    int PlcType = 0;
    TDeviceInfo* Dev = nullptr;
    TPrjData* Prj = nullptr;
    QString PrjName;
    QString RecipeDir;   // where recipe files are opened and saved

    std::function<QString(int)> Msg;
    // The recipe file routines; false when the file was refused (they report why).
    std::function<bool(const QString& path)> LoadRcpFile;
    std::function<bool(const QString& path)> SaveRcpFile;
    std::function<void()> MarkModified;     // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck;   // none without an active page
};

// The recipe dialog's logic. The grid holds length + 1 columns and groups + 1 rows of
// texts: row 0 and column 0 are headers, the value cells decimal words 0-65535. Switching
// the recipe off, applying the sizes, Open and Reset act on the project at once; OK
// stores the register and the grid's values, Cancel puts back what the dialog found.
class TFrmRcpLogic final {
public:
    static constexpr int MaxLength = 32, MaxGroups = 125;

    explicit TFrmRcpLogic(TRcpEnv env);

    TCtlState cbEnable, BtnInput, gbPoint, DevRefTxt, BtnRef, gbBlock, edtLength, edtGroup, gbRcpContent, edtCell;
    int udLength = 0, udGroup = 0;
    TCtlList Controls();

    // The grid: Cells[row][column].
    std::vector<std::vector<QString>> Cells;
    int ColCount() const { return Cells.empty() ? 0 : int(Cells[0].size()); }
    int RowCount() const { return int(Cells.size()); }
    int CurCol = 0, CurRow = 0;

    TAddrComp Ref;

    void FormShow();
    void cbEnableClick();
    void SetEnable(bool on);  // a change of the box runs its click handler
    void RcpEnable(bool on);
    void RcpToGrid();
    bool RcpGridCheck();
    void SetUdLength(int n);
    void SetUdGroup(int n);

    void RefPreset(TDevRefLogic& p) const;
    void RefTake(const TDevRefLogic& p);

    TDlgMsg BtnInputClick();
    // The first refusal, or none: the dialog may close.
    TDlgMsg BtnOkClick();
    // A chosen file replaces the recipe only when it is read whole.
    TDlgMsg BtnOpenClick(const QString& path);
    // Before the save dialog: 328 for a bad cell, else the grid goes into the values.
    TDlgMsg SaveCheck();
    TDlgMsg SaveTo(const QString& path);
    void BtnReSetClick();
    void BtnClearClick();
    // Cancel, or the dialog closed without OK: the project's recipe and register go back
    // to what they were when the dialog was made, whatever its buttons did to them.
    void BtnCancelClick();
    TDlgMsg ExportCheck();
    // The grid as the workbook shows it: row 1 the recipe numbers, column A the groups.
    std::vector<std::vector<QString>> ExportCells() const;
    TDlgMsg ExportTo(const QString& path) const;

    // Cell editing.
    bool sgRcpClick(int col, int row);  // true when the editor opens on the cell
    void edtCellChange();
    void sgRcpTopLeftChanged() { edtCell.Visible = false; }
    TDlgMsg edtCellExit();

    // A value cell's text: decimal digits only, 0-65535.
    static bool ValidValue(const QString& text);
    static QString HeaderText(int col, int row);

    const TRcpEnv& Env() const { return FEnv; }

private:
    int Model() const { return FEnv.PanelModel & 0x0F; }
    QString Msg(int n) const;
    // text with the cause of the last failed write as its last line.
    QString WithCause(const QString& text) const;
    TDlgMsg Refuse(int n) const { return {n, Msg(n)}; }
    TDlgMsg CheckRegister(const QString& text);
    void StoreRegister(const QString& text);
    void StoreGrid();
    void SizeGrid(int cols, int rows);
    void Done();

    TRcpEnv FEnv;
    // The project's recipe as the dialog found it.
    std::optional<TRcpRec> FRecBefore;
    std::vector<quint16> FDataBefore;
};
