/*
 * Keeps a recipe as a grid of strings and moves it between the project and the dialog. FormShow
 * loads the project's record and values, BtnInputClick applies a new register and size to the
 * project at once, and OK or a save checks the grid before writing it back. Row 0 and column 0 of
 * Cells belong to the headings, so group g, word w, both counted from 0, sits at row g + 1, column
 * w + 1. Since the project changes while the dialog is open, the constructor keeps a copy that
 * Cancel restores.
 */
#include "projsettings/TFrmRcpLogic.h"

#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "platform/TSafeFile.h"
#include "platform/TXlsxWriter.h"
#include "project/TPrjData.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {
// A recipe word as the grid shows it: plain decimal digits, written straight (a full table
// is thousands of them).
QString RcpWordText(quint16 value)
{
    // Filled from the back; five places are enough for 65535. For 407 the digits 7, 0, 4 land at
    // 4, 3, 2 and the text starts at 2 with length 3. The do loop makes a 0 come out as "0" and
    // not as empty text.
    char16_t digits[5];
    int at = 5;
    do {
        digits[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return QString(reinterpret_cast<const QChar*>(digits + at), 5 - at);
}
}

TFrmRcpLogic::TFrmRcpLogic(TRcpEnv env) : FEnv(std::move(env))
{
    edtLength.Text = edtGroup.Text = QStringLiteral("0");
    edtCell.Visible = false;
    // The grid has at least one row and one column from here on; SizeGrid keeps it so.
    Cells.assign(1, std::vector<QString>(1));
    if (FEnv.Prj) {
        if (FEnv.Prj->RcpRec)
            FRecBefore = *FEnv.Prj->RcpRec;
        FDataBefore = FEnv.Prj->RcpData;
    }
}

// Builds a new record from the copy, so pointers to the project's earlier record are invalid
// afterwards. A project that had no record ends with none.
void TFrmRcpLogic::BtnCancelClick()
{
    edtCell.Visible = false;
    if (!FEnv.Prj)
        return;
    FEnv.Prj->RcpRec.reset();
    if (FRecBefore)
        FEnv.Prj->RcpRec = std::make_unique<TRcpRec>(*FRecBefore);
    FEnv.Prj->RcpData = FDataBefore;
}

// The list holds addresses of this object's members, so it must not outlive the logic.
TCtlList TFrmRcpLogic::Controls()
{
    return {{"cbEnable", &cbEnable},   {"BtnInput", &BtnInput}, {"gbPoint", &gbPoint},
            {"DevRefTxt", &DevRefTxt}, {"BtnRef", &BtnRef},     {"gbBlock", &gbBlock},
            {"edtLength", &edtLength}, {"edtGroup", &edtGroup}, {"gbRcpContent", &gbRcpContent},
            {"edtCell", &edtCell}};
}

// Without a message source the number itself is shown, such as "#17".
QString TFrmRcpLogic::Msg(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); }

// Adds the cause of the last file error on a second line in brackets, so call it right after the
// failed write. A cause number of 0 leaves the text as it is.
QString TFrmRcpLogic::WithCause(const QString& text) const
{
    const int error = TSafeFile::LastError();
    const int n = TSafeFile::CauseMsgNo(error);
    if (!n)
        return text;
    const QString cause = n == TSafeFile::OtherCauseMsgNo ? Msg(n).arg(TSafeFile::CauseText(error)) : Msg(n);
    return text + QStringLiteral("\n(") + cause + QLatin1Char(')');
}

QString TFrmRcpLogic::HeaderText(int col, int row)
{
    if (row == 0 && col > 0)
        return QStringLiteral("Rcp %1").arg(col);
    if (col == 0 && row > 0)
        return QString::number(row);
    return {};
}

// The length limit comes first so that toUInt cannot overflow: 65535 passes, 65536 fails on value
// and 100000 on length. Signs and blanks are refused, leading zeros are accepted.
bool TFrmRcpLogic::ValidValue(const QString& text)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toUInt() <= 0xFFFF;
}

// Keeps the number and its edit text in step, and clamps: -3 becomes 0.
void TFrmRcpLogic::SetUdLength(int n)
{
    udLength = std::clamp(n, 0, MaxLength);
    edtLength.Text = QString::number(udLength);
}

void TFrmRcpLogic::SetUdGroup(int n)
{
    udGroup = std::clamp(n, 0, MaxGroups);
    edtGroup.Text = QString::number(udGroup);
}

// Cells inside both the old and the new size keep their text; new ones are empty, which ValidValue
// refuses, so the caller has to fill them.
void TFrmRcpLogic::SizeGrid(int cols, int rows)
{
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    Cells.resize(size_t(rows));
    for (auto& row : Cells)
        row.resize(size_t(cols));
}

void TFrmRcpLogic::SetEnable(bool on)
{
    // This early return also ends the recursion between FormShow and cbEnableClick, which call
    // each other.
    if (cbEnable.Checked == on)
        return;
    cbEnable.Checked = on;
    cbEnableClick();
}

void TFrmRcpLogic::FormShow()
{
    TPrjData* prj = FEnv.Prj;
    if (!prj)
        return;
    const TRcpRec* rec = prj->RcpRec.get();
    if (!rec || rec->WordsPerRcp <= 0) {
        SetEnable(false);
    } else {
        // Switching the box on leaves the project's record alone, so rec is still valid in the
        // next two lines.
        SetEnable(true);
        SetUdLength(rec->WordsPerRcp);
        SetUdGroup(rec->RcpCount);
    }
    // Called again because SetEnable does nothing when the box already had this state.
    RcpEnable(cbEnable.Checked);
    // Fetched anew: SetEnable(false) may have run RcpReset, and the pointer from above may no
    // longer be valid.
    rec = prj->RcpRec.get();
    if (!rec)
        return;
    Ref.Station = rec->Station;
    Ref.Port = rec->Port;
    if (FEnv.Dev) {
        const QString t = DlgDev::StoredAddrTxt(*FEnv.Dev, rec->Addr, 1, 0, rec->Bit, rec->NameFlag, rec->MemFlag);
        if (!t.isEmpty())
            DevRefTxt.Text = t;
    }
    Ref.MemType = rec->MemFlag;
    Ref.DevChk = rec->NameFlag;
    Ref.Hold(rec->Addr, rec->Bit, rec->NameFlag, rec->MemFlag);
    RcpToGrid();
}

void TFrmRcpLogic::cbEnableClick()
{
    RcpEnable(cbEnable.Checked);
    if (cbEnable.Checked) {
        if (DevRefTxt.Text.isEmpty() && FEnv.Dev)
            DevRefTxt.Text = FEnv.Dev->DefWordText;
        return;
    }
    edtCell.Visible = false;
    // Unchecking resets the project's recipe at once, not at OK; Cancel still brings it back from
    // the copy.
    if (FEnv.Prj)
        FEnv.Prj->RcpReset();
    FormShow();
}

void TFrmRcpLogic::RcpEnable(bool on)
{
    if (!on) {
        DevRefTxt.Text.clear();
        SetUdLength(0);
        SetUdGroup(0);
    }
    for (TCtlState* c : {&gbPoint, &gbBlock, &BtnInput, &gbRcpContent})
        c->Enable(on);
    // After switching off, both sizes are 0 and the grid shrinks to a single cell.
    SizeGrid(udLength, udGroup);
}

void TFrmRcpLogic::RcpToGrid()
{
    const TRcpRec* rec = FEnv.Prj ? FEnv.Prj->RcpRec.get() : nullptr;
    const int len = rec ? std::clamp(int(rec->WordsPerRcp), 0, MaxLength) : 0;
    const int groups = rec ? std::clamp(int(rec->RcpCount), 0, MaxGroups) : 0;
    SizeGrid(len + 1, groups + 1);
    SetUdGroup(groups);
    SetUdLength(len);
    const std::vector<quint16>& data = FEnv.Prj->RcpData;
    for (int g = 0; g < groups; ++g)
        for (int w = 0; w < len; ++w) {
            // The values lie group after group. With 10 words per recipe, group 1, word 2 is value
            // 12 and goes to row 2, column 3. Places past the end of the data show 0.
            const size_t i = size_t(g * len + w);
            Cells[size_t(g + 1)][size_t(w + 1)] = RcpWordText(i < data.size() ? data[i] : 0);
        }
}

// Also closes the cell editor, whatever the result. Headings are skipped, so a grid of one cell
// passes.
bool TFrmRcpLogic::RcpGridCheck()
{
    edtCell.Visible = false;
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount(); ++c)
            if (!ValidValue(Cells[size_t(r)][size_t(c)]))
                return false;
    return true;
}

void TFrmRcpLogic::RefPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Ref, 2, 0); }

void TFrmRcpLogic::RefTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Ref, FEnv.Dev ? FEnv.Dev->FixDigits : 0);
}

TDlgMsg TFrmRcpLogic::CheckRegister(const QString& text)
{
    // An empty register is allowed; StoreRegister then writes address -1.
    if (text.isEmpty())
        return {};
    TDeviceInfo* dev = FEnv.Dev;
    if (!dev || !DlgDev::DevAddrCheck(*dev, text, 16, 0, Ref.DevChk, Ref.MemType))
        return Refuse(17);
    if (!DlgDev::LenFitsRange(*dev, 0))
        return Refuse(104);
    return {};
}

void TFrmRcpLogic::StoreRegister(const QString& text)
{
    TRcpRec* rec = FEnv.Prj->RcpRec.get();
    if (!rec)
        return;
    rec->Station = Ref.Station;
    rec->Port = Ref.Port;
    rec->MemFlag = Ref.MemType;
    rec->NameFlag = Ref.DevChk;
    // Station, port and flags above are stored even when there is no address.
    if (text.isEmpty() || !FEnv.Dev) {
        rec->Bit = 0;
        rec->Addr = -1;
        return;
    }
    StoreAddrBit(*FEnv.Dev, text, 16, Ref, rec->Addr, rec->Bit);
}

// Writes in the order RcpToGrid reads: with 3 words, row 2, column 1 goes to value 3. Run
// RcpGridCheck first, as toUInt turns unreadable text into 0. Values beyond the grid's cells keep
// what they held.
void TFrmRcpLogic::StoreGrid()
{
    std::vector<quint16>& data = FEnv.Prj->RcpData;
    if (data.size() < size_t(TPrjData::RcpValues))
        data.resize(size_t(TPrjData::RcpValues), 0);
    size_t i = 0;
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount() && i < data.size(); ++c)
            data[i++] = quint16(Cells[size_t(r)][size_t(c)].toUInt());
}

void TFrmRcpLogic::Done()
{
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
}

// Sizes typed into the edits take effect only here; BtnOkClick does not read them.
TDlgMsg TFrmRcpLogic::BtnInputClick()
{
    if (!FEnv.Prj)
        return {};
    UpdateMemFlag(Ref, DevRefTxt.Text, Model());
    const QString text = DevRefTxt.Text.trimmed();
    if (TDlgMsg m = CheckRegister(text); m.Failed())
        return m;
    // The typed sizes are checked before anything of the recipe changes.
    bool lenOk = false, groupsOk = false;
    const int len = edtLength.Text.trimmed().toInt(&lenOk);
    const int groups = edtGroup.Text.trimmed().toInt(&groupsOk);
    if (!lenOk || !groupsOk || len <= 0 || groups <= 0)
        return Refuse(327);
    // A size that is too large is replaced by the maximum and still refused, so the user confirms
    // the new number with another click.
    if (len > MaxLength) {
        SetUdLength(MaxLength);
        return Refuse(388);
    }
    if (groups > MaxGroups) {
        SetUdGroup(MaxGroups);
        return Refuse(389);
    }
    SetUdLength(len);
    SetUdGroup(groups);

    // Each (group, word) value that stays inside the new size keeps its value.
    TPrjData& prj = *FEnv.Prj;
    const int oldLen = prj.RcpRec ? std::clamp(int(prj.RcpRec->WordsPerRcp), 0, MaxLength) : 0;
    const int oldGroups = prj.RcpRec ? std::clamp(int(prj.RcpRec->RcpCount), 0, MaxGroups) : 0;
    // Copied before RcpReset, since the reset acts on the project's recipe and the loop below
    // needs the old values.
    const std::vector<quint16> old = prj.RcpData;
    prj.RcpReset();
    StoreRegister(text);
    prj.RcpRec->WordsPerRcp = len;
    prj.RcpRec->RcpCount = groups;
    for (int g = 0; g < std::min(groups, oldGroups); ++g)
        for (int w = 0; w < std::min(len, oldLen); ++w) {
            // Source and target differ when the length changes. Going from 3 to 5 words, group 1,
            // word 2 moves from value 5 to value 7.
            const size_t from = size_t(g * oldLen + w), to = size_t(g * len + w);
            if (from < old.size() && to < prj.RcpData.size())
                prj.RcpData[to] = old[from];
        }

    // Text already typed into surviving cells is kept, even if the project does not hold it yet;
    // the loop fills the new, empty cells.
    SizeGrid(len + 1, groups + 1);
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount(); ++c)
            if (Cells[size_t(r)][size_t(c)].isEmpty())
                Cells[size_t(r)][size_t(c)] = QStringLiteral("0");
    return {};
}

TDlgMsg TFrmRcpLogic::BtnOkClick()
{
    if (!FEnv.Prj)
        return {};
    // A recipe that was never given a size counts as switched off, so its register text is dropped
    // as well.
    if (!FEnv.Prj->RcpRec || FEnv.Prj->RcpRec->WordsPerRcp <= 0) {
        SetEnable(false);
        DevRefTxt.Text.clear();
    }
    const QString text = DevRefTxt.Text.trimmed();
    if (TDlgMsg m = CheckRegister(text); m.Failed())
        return m;
    // Both checks come before the two stores, so a refused grid or register is not written.
    if (!RcpGridCheck())
        return Refuse(328);
    StoreGrid();
    StoreRegister(text);
    Done();
    return {};
}

TDlgMsg TFrmRcpLogic::BtnOpenClick(const QString& path)
{
    edtCell.Visible = false;
    if (!FEnv.Prj || path.isEmpty())
        return {};
    TPrjData& prj = *FEnv.Prj;
    // Held by value, because RcpReset and the loader may change or replace the record.
    std::optional<TRcpRec> oldRec;
    if (prj.RcpRec)
        oldRec = *prj.RcpRec;
    std::vector<quint16> oldData = prj.RcpData;
    prj.RcpReset();
    if (!FEnv.LoadRcpFile || !FEnv.LoadRcpFile(path)) {
        // A refused file leaves the recipe as it was.
        prj.RcpRec.reset();
        if (oldRec)
            prj.RcpRec = std::make_unique<TRcpRec>(*oldRec);
        prj.RcpData = std::move(oldData);
        return {};
    }
    RcpToGrid();
    return {};
}

TDlgMsg TFrmRcpLogic::SaveCheck()
{
    edtCell.Visible = false;
    if (!RcpGridCheck())
        return Refuse(328);
    // SaveRcpFile is given just a path, so the grid has to be in the project before it runs.
    if (FEnv.Prj)
        StoreGrid();
    return {};
}

TDlgMsg TFrmRcpLogic::SaveTo(const QString& path)
{
    if (path.isEmpty() || !FEnv.SaveRcpFile || FEnv.SaveRcpFile(path))
        return {};
    return {451, WithCause(QFileInfo(path).fileName() + u' ' + Msg(451))};
}

// Resets the recipe in the project and loads the form from it, whereas BtnClearClick changes the
// grid alone.
void TFrmRcpLogic::BtnReSetClick()
{
    if (!RcpGridCheck() || !FEnv.Prj)
        return;
    edtCell.Visible = false;
    FEnv.Prj->RcpReset();
    FormShow();
}

// The project's values stay as they are until OK or a save stores the grid.
void TFrmRcpLogic::BtnClearClick()
{
    edtCell.Visible = false;
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount(); ++c)
            Cells[size_t(r)][size_t(c)] = QStringLiteral("0");
}

TDlgMsg TFrmRcpLogic::ExportCheck()
{
    edtCell.Visible = false;
    return RcpGridCheck() ? TDlgMsg{} : Refuse(328);
}

// Cells does not hold the heading texts, so a copy gets them: column 2 of row 0 becomes "Rcp 2",
// row 2 of column 0 becomes "2".
std::vector<std::vector<QString>> TFrmRcpLogic::ExportCells() const
{
    std::vector<std::vector<QString>> out = Cells;
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (r == 0 || c == 0)
                out[size_t(r)][size_t(c)] = HeaderText(c, r);
    return out;
}

TDlgMsg TFrmRcpLogic::ExportTo(const QString& path) const
{
    if (path.isEmpty() || TXlsxWriter::WriteStrings(path, ExportCells()))
        return {};
    return {451, WithCause(QFileInfo(path).fileName() + u' ' + Msg(451))};
}

// Refuses the headings, places outside the grid and the -1 of a missing current cell, leaving the
// current position unchanged.
bool TFrmRcpLogic::sgRcpClick(int col, int row)
{
    if (col < 1 || row < 1 || col >= ColCount() || row >= RowCount())
        return false;
    CurCol = col;
    CurRow = row;
    edtCell.Visible = true;
    edtCell.Text = Cells[size_t(row)][size_t(col)];
    return true;
}

void TFrmRcpLogic::edtCellChange()
{
    // The range is tested again because the grid may have shrunk since the cell was opened. The
    // text is stored unchecked at each change; the check comes when the edit ends.
    if (CurCol >= 1 && CurRow >= 1 && CurCol < ColCount() && CurRow < RowCount())
        Cells[size_t(CurRow)][size_t(CurCol)] = edtCell.Text;
}

// Tests the whole grid, not just the edited cell. A refused text stays in Cells, so it can be
// opened again and corrected.
TDlgMsg TFrmRcpLogic::edtCellExit()
{
    return RcpGridCheck() ? TDlgMsg{} : Refuse(328);
}
