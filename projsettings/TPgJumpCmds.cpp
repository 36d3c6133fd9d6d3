// The page-change dialog's check and its list commands.
#include "projsettings/TPgJumpLogic.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"

// Tests the controls as a condition and stops at the first failure with its notice. The trimmed,
// upper-case text is written back to the state, so the next push shows it. skip is the row left
// out of the duplicate search.
bool TPgJumpLogic::CheckPgJmp(int skip)
{
    DevRefTxt.Text = DevRefTxt.Text.trimmed();
    DevRefTxt.Text = DevRefTxt.Text.toUpper();
    auto refuse = [this](int n) {
        Notify(n);
        return false;
    };
    if (PgChg_Box.Index < 0)
        return refuse(18);
    const int kind = Kind();
    // Only kind 16 has a length of its own. The other kinds go back to entry 0, so a length left
    // from an earlier value condition does not enter the address check.
    if (kind != 16)
        ValLen_Box.Select(0);
    // The memory type has to be settled before DevAddrCheck, which is given Ref.MemType.
    UpdateMemFlag(Ref, DevRefTxt.Text, FEnv.PanelModel);
    const int len = std::max(0, ValLen_Box.Index);
    if (!FEnv.Dev || !DlgDev::DevAddrCheck(*FEnv.Dev, DevRefTxt.Text, kind, len, Ref.DevChk, Ref.MemType))
        return refuse(24);
    if (kind == 16 && !DlgDev::LenFitsRange(*FEnv.Dev, len))
        return refuse(104);
    // An empty comparison value is let through here, and Dup then finds no match for it, because
    // both of its value comparisons ask for a text.
    if (kind == 16 && !Comp_Txt.Text.isEmpty()
        && !ValTxtTest(Comp_Txt.Text, std::max(0, ValType_Box.Index), len, 0, false))
        return refuse(22);
    if (Cur < 0)
        return true;
    if (Dup(skip))
        return refuse(kind == 32 ? 5 : 450);
    return true;
}

// An entry of the same station and port that the controls describe already.
bool TPgJumpLogic::Dup(int skip)
{
    const TDeviceInfo& dev = *FEnv.Dev;
    const QString& text = DevRefTxt.Text;
    const int kind = Kind();
    quint8 bit = 0;
    qint32 addr = -1;
    // The text is converted the same way Update stores it, so the search compares addresses and
    // bits and not spellings.
    StoreAddrBit(dev, text, kind, Ref, addr, bit, std::max(0, ValLen_Box.Index));
    const int target = PgChg_Box.Index;
    const bool hasVal = !Comp_Txt.Text.isEmpty();
    for (int i = 0; i < int(Work.size()); ++i) {
        const TPgJumpRec& e = Work[size_t(i)];
        if (i == skip || e.Station != Ref.Station || e.Port != Ref.Port)
            continue;
        if (e.Kind != kind || e.Bit != bit || e.Addr != addr || e.TargetPg != target)
            continue;
        // Address, bit, kind and target page agree at this point; what is left is the condition
        // itself. Values are compared after conversion, so two texts that give the same number
        // count as equal.
        bool same = false;
        if (kind == 0)
            same = e.OnOff == (DevCondGp.Index != 0 ? 1 : 0);
        else if (kind == 16)
            same = hasVal && qint32(TxtToVal(Comp_Txt.Text, ValType_Box.Index)) == e.CmpVal
                   && e.CmpOp == Cmp_Box.Index && (e.ValType & 0x0F) == ValType_Box.Index
                   && (e.ValLen & 0x0F) == ValLen_Box.Index;
        else
            same = e.ValLen == 0 && hasVal && qint32(TxtToVal(Comp_Txt.Text, 0)) == e.CmpVal
                   && e.CmpOp == Cmp_Box.Index;
        if (same)
            return true;
    }
    return false;
}

// No row has index -1, so none is skipped: the current row is compared too, and an update that
// changes nothing about a bit condition is refused as a duplicate.
void TPgJumpLogic::UpdateBtnClick() { Update(-1); }

void TPgJumpLogic::Update(int skip)
{
    // The check comes before the first write, so a refusal leaves the stored condition as it was.
    if (Work.empty() || Cur < 0 || !CheckPgJmp(skip))
        return;
    const TDeviceInfo& dev = *FEnv.Dev;
    TPgJumpRec& r = Work[size_t(Cur)];
    const int kind = Kind();
    const QString& text = DevRefTxt.Text;
    r.Kind = quint8(kind);
    StoreAddrBit(dev, text, kind, Ref, r.Addr, r.Bit, std::max(0, ValLen_Box.Index));
    r.TargetPg = PgChg_Box.Index;
    if (kind == 0) {
        r.OnOff = DevCondGp.Index != 0 ? 1 : 0;
        r.ValLen = 0;
    } else {
        // A hidden LSB condition keeps type 0 when the type box has no selection.
        const int type = std::max(0, ValType_Box.Index);
        r.ValLen = kind == 16 ? quint8(std::max(0, ValLen_Box.Index)) : 0;
        // An LSB value is converted as type 0 whatever the type box shows, which matches how Dup
        // compares it.
        r.CmpVal = qint32(TxtToVal(Comp_Txt.Text, kind == 16 ? type : 0));
        r.ValType = quint8(type);
        r.CmpOp = quint8(std::max(0, Cmp_Box.Index));
    }
    r.Station = Ref.Station;
    r.NameFlag = Ref.DevChk;
    r.Port = Ref.Port;
    r.MemFlag = Ref.MemType;
    RowText(Cur);
    // The row now holds this text with this memory.
    Ref.Shown = text;
    Ref.Hold(r.Addr, r.Bit, r.NameFlag, r.MemFlag);
    Modified();
}

void TPgJumpLogic::AddInBtnClick()
{
    if (int(Work.size()) >= MaxConds) {
        Notify(25);
        return;
    }
    // A new condition takes no other row's memory: the text says it, or on the keypad
    // model the picker's answer, else the new condition's own.
    Ref.Shown.clear();
    Ref.Hold(-1, 0, 0, 0);
    if (FEnv.PanelModel == 9 && !RefPicked)
        Ref.MemType = FEnv.Dev && FEnv.Dev->AddrMode != 0 ? 1 : 0;
    // A refusal here happens before NewPgJmp, so no half-filled row gets into the list.
    if (!CheckPgJmp())
        return;
    NewPgJmp();
    RowText(Cur);
    PgChgList.Select(Cur);
    Update(Cur);  // the new entry is no duplicate of itself
    Modified();
}

void TPgJumpLogic::DelBtnClick()
{
    const int row = PgChgList.Index;
    if (row < 0 || row >= int(Work.size()))
        return;
    Work.erase(Work.begin() + row);
    PgChgList.Items.removeAt(row);
    PgChgList.Count = int(PgChgList.Items.size());
    if (Work.empty()) {
        PgChgList.Index = -1;
        Cur = -1;
    } else {
        // The row that moved up is selected, or the new last one. Deleting row 2 of 3 leaves 2
        // rows, and min(2, 1) selects row 1; deleting row 0 selects the new row 0.
        SelectRow(std::min(row, int(Work.size()) - 1));
    }
    Modified();
}

void TPgJumpLogic::DelAllBtnClick()
{
    // Remembered before the clear, so that emptying a list that was already empty does not count
    // as a modification.
    const bool had = !Work.empty();
    Work.clear();
    PgChgList.Items.clear();
    PgChgList.Count = 0;
    PgChgList.Index = -1;
    Cur = -1;
    if (had)
        Modified();
}

void TPgJumpLogic::CloseBtnClick()
{
    // The caller's list is replaced as a whole by newly allocated copies, so it shares no record
    // with Work, and FormClose can clear Work afterwards. Pointers into the old list must not be
    // kept across this call.
    if (FEnv.List) {
        FEnv.List->clear();
        for (const TPgJumpRec& r : Work)
            FEnv.List->push_back(std::make_unique<TPgJumpRec>(r));
    }
    // Runs after the list is replaced, so the callback finds the new conditions in place.
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
}

void TPgJumpLogic::FormClose()
{
    Work.clear();
    Cur = -1;
}
