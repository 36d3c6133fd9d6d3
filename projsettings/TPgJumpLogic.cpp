/*
 * Keeps a working copy of the page-jump conditions and drives the dialog's control states from it.
 * FormShow copies the list into Work and selects the first row; selecting a row loads its record
 * into Ref and the controls and runs the click handler of its kind, which shows the matching
 * groups and writes the address text. Row n of PgChgList is the text of Work[n], so the two must
 * stay in step. Cur picks the record the kind handlers read, and at -1 they fall back on the
 * device's default address.
 */
#include "projsettings/TPgJumpLogic.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"

namespace {
// The list text's wrapper of the compared value by value type.
const char* const ValWraps[] = {"UnInt(", "Int(", "HEX(", "BCD("};
}

TPgJumpLogic::TPgJumpLogic(TPgJumpEnv env) : FEnv(std::move(env))
{
    // Read from FEnv, because env was moved from in the initializer above.
    Ref.Station = FEnv.DefPlcStation;
    Ref.Port = FEnv.DefPlcPort;
    Bit_Rdo.Checked = true;
    Lsb_Rdo.Visible = false;
    ValCondGp.Visible = false;
    ValLen_Box.Count = 2;
    ValType_Box.Count = 4;
    DevCondGp.Count = 2;
    Cmp_Box.SetItems(CmpTexts());
    Comp_Txt.Text = QStringLiteral("0");
    PgChgList.OwnItems = true;
}

// The pointers lead into this object, so the table must not outlive it. PgChgList is not in the
// table and has to be handled apart from it.
TCtlList TPgJumpLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn},         {"Bit_Rdo", &Bit_Rdo},
            {"Val_Rdo", &Val_Rdo},     {"Lsb_Rdo", &Lsb_Rdo},       {"PgChg_Box", &PgChg_Box},
            {"DevCondGp", &DevCondGp}, {"ValCondGp", &ValCondGp},   {"ValLen_Box", &ValLen_Box},
            {"ValType_Box", &ValType_Box}, {"ValLen_Lab", &ValLen_Lab}, {"ValType_Lab", &ValType_Lab},
            {"Cmp_Box", &Cmp_Box},     {"Comp_Txt", &Comp_Txt},     {"PgRef_Chk", &PgRef_Chk},
            {"PgRef_Box", &PgRef_Box}};
}

// Without a message source the number stands for the text: 12 gives "#12".
QString TPgJumpLogic::M(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); }

void TPgJumpLogic::Notify(int n)
{
    Notices << n;
    if (FEnv.ShowText)
        FEnv.ShowText(M(n));
}

void TPgJumpLogic::Modified()
{
    if (FEnv.MarkModified)
        FEnv.MarkModified();
}

// CmpOp is an index into this list, so a new order would change what stored conditions mean: 3 is
// ">=".
const QStringList& TPgJumpLogic::CmpTexts()
{
    static const QStringList texts{QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),
                                   QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("!=")};
    return texts;
}

QString TPgJumpLogic::StripAccel(const QString& caption)
{
    // The accelerator suffix "(&X)"; a caption whose "&" was taken out already has "(X)".
    QString c = caption;
    const qsizetype p = c.indexOf(u'(');
    if (p >= 0) {
        // "Page(&P)..." has "&" after the bracket, so four characters go and "Page..." is left for
        // the step below; "Page(P)" has its ")" two places after "(" and loses three.
        const bool bare = c.mid(p + 1, 1) != QStringLiteral("&") && c.mid(p + 2, 1) == QStringLiteral(")");
        c.remove(p, bare ? 3 : 4);
    }
    // The menu's "..." says a window follows; the window's own caption does not repeat it.
    if (c.endsWith(QStringLiteral("...")))
        c.chop(3);
    else if (c.endsWith(QChar(0x2026)))
        c.chop(1);
    return c;
}

// The results are the values a record's Kind holds; divided by 16 they give the 0, 1 or 2 that
// AddrText takes. With no button checked the kind is bit.
int TPgJumpLogic::Kind() const
{
    if (Val_Rdo.Checked)
        return 16;
    if (Lsb_Rdo.Checked)
        return 32;
    return 0;
}

QString TPgJumpLogic::DefText(int kind) const
{
    if (!FEnv.Dev)
        return {};
    return kind == 16 ? FEnv.Dev->DefWordText : FEnv.Dev->DefBitText;
}

// Here kind counts 0, 1, 2, while DefText takes 0 or 16. Without a device the text is empty, and
// KindClick and Lsb_RdoClick then put the default address in its place.
QString TPgJumpLogic::AddrText(const TPgJumpRec& r, int kind) const
{
    if (!FEnv.Dev)
        return {};
    // In the kind the condition stores, its address shows whatever the driver calls it.
    if (kind == r.Kind / 16)
        return DlgDev::StoredAddrTxt(*FEnv.Dev, r.Addr, kind, r.ValLen & 0x0F, r.Bit, r.NameFlag, r.MemFlag);
    return DlgDev::AddrToDevTxt(*FEnv.Dev, r.Addr, kind, r.ValLen & 0x0F, r.Bit, r.NameFlag, r.MemFlag);
}

QString TPgJumpLogic::CondText(const TPgJumpRec& r)
{
    if (r.Kind == 0)
        return r.OnOff ? QStringLiteral(" == ON") : QStringLiteral(" == OFF");
    // value() gives an empty string for a CmpOp outside the list, where operator[] would be out of
    // range.
    QString t = u' ' + CmpTexts().value(r.CmpOp) + u' ';
    const int type = r.ValType & 0x0F;
    // Keeps the index inside the four wrappers; a higher type adds no value to the text. CmpOp 1,
    // type 0 and a value shown as 5 give " > UnInt(5)".
    if (type < 4)
        t += QLatin1String(ValWraps[type]) + ValToTxt(quint32(r.CmpVal), type, r.ValLen & 0x0F) + u')';
    return t;
}

// A bit condition shown as M0, with OnOff set and page 3 as target, reads "M0 == ON Jump To Pg.3".
QString TPgJumpLogic::PgJmpToText(const TPgJumpRec& r) const
{
    return AddrText(r, r.Kind / 16) + CondText(r) + QStringLiteral(" Jump To Pg.") + QString::number(r.TargetPg);
}

void TPgJumpLogic::RowText(int row)
{
    if (row < 0 || row >= int(Work.size()))
        return;
    // Blank entries fill the gap up to the row, so a text can be set before the rows above it have
    // theirs.
    while (PgChgList.Items.size() <= row)
        PgChgList.Items << QString();
    PgChgList.Items[row] = PgJmpToText(Work[size_t(row)]);
    PgChgList.Count = int(PgChgList.Items.size());
}

void TPgJumpLogic::NewPgJmp()
{
    // A full list returns without a sign to the caller and leaves Cur alone, so check the size
    // before writing to Work.back(), as FormShow does.
    if (int(Work.size()) >= MaxConds)
        return;
    TPgJumpRec r{};
    r.NameFlag = 1;
    r.Station = FEnv.DefPlcStation;
    r.Port = FEnv.DefPlcPort;
    r.MemFlag = FEnv.Dev && FEnv.Dev->AddrMode != 0 ? 1 : 0;
    Work.push_back(r);
    Cur = int(Work.size()) - 1;
}

// ---- show and selection -----------------------------------------------------------------

void TPgJumpLogic::FormShow()
{
    Ref.Station = FEnv.DefPlcStation;
    Ref.DevChk = 1;
    Work.clear();
    Cur = -1;
    PgChg_Box.SetItems(TCtlState::Numbers(0, FEnv.PageCount - 1));
    PgChg_Box.Select(0);
    PgChgList.Items.clear();
    PgChgList.Count = 0;
    PgChgList.Index = -1;
    if (FEnv.List)
        for (const auto& r : *FEnv.List) {
            // Null entries are skipped, so a row number can be lower than the entry's index in the
            // source list.
            if (!r || int(Work.size()) >= MaxConds)
                continue;
            NewPgJmp();
            // Replaces the defaults NewPgJmp has just set; the call serves to grow Work and move
            // Cur to the row that RowText writes.
            Work.back() = *r;
            RowText(Cur);
        }
    // Loading left Cur on the last record; nothing is current until SelectRow names a row.
    Cur = -1;
    Caption = StripAccel(FEnv.MenuCaption);
    PgRef_Chk.Checked = false;
    PgRef_Chk.Visible = false;
    PgRef_Box.Enabled = false;
    PgRef_Box.Visible = false;
    DevRefTxt.Text.clear();
    if (Work.empty()) {
        Check(Bit_Rdo);
        // With Cur at -1 this shows the default bit address and returns before it looks at Ref, so
        // MemType can be set afterwards.
        Bit_RdoClick();
        Ref.MemType = FEnv.Dev && FEnv.Dev->AddrMode != 0 ? 1 : 0;
    } else {
        // The first condition keeps its own memory: a raw panel address or one on the
        // keypad model would otherwise move to the default memory on its next Update.
        SelectRow(0);
    }
}

void TPgJumpLogic::SelectRow(int row)
{
    // The selection comes first because PgChgListClick finds its row through Index.
    PgChgList.Select(row);
    PgChgListClick();
}

void TPgJumpLogic::Check(TCtlState& rdo)
{
    Bit_Rdo.Checked = &rdo == &Bit_Rdo;
    Val_Rdo.Checked = &rdo == &Val_Rdo;
    Lsb_Rdo.Checked = &rdo == &Lsb_Rdo;
}

void TPgJumpLogic::PgChgListClick()
{
    const int row = PgChgList.Index;
    if (row < 0 || row >= int(Work.size()))
        return;
    Cur = row;
    const TPgJumpRec r = Work[size_t(row)];
    // Ref and the address text are loaded before the kind handler runs, since KindClick decides
    // from them whether the record's own address may be shown.
    Ref.Station = r.Station;
    Ref.DevChk = r.NameFlag;
    Ref.MemType = r.MemFlag;
    Ref.Port = r.Port;
    DevRefTxt.Text = AddrText(r, r.Kind / 16);
    Ref.Shown = DevRefTxt.Text;
    Ref.Hold(r.Addr, r.Bit, r.NameFlag, r.MemFlag);
    RefPicked = false;
    // The kind handler resets the length and type boxes, and KindClick the comparison as well, so
    // the record's own choices are selected after it. The other way round, a value condition with
    // CmpOp 2 would show operator 0.
    if (r.Kind == 0) {
        Check(Bit_Rdo);
        Bit_RdoClick();
    } else if (r.Kind == 16) {
        Check(Val_Rdo);
        Val_RdoClick();
    } else {
        Check(Lsb_Rdo);
        Lsb_RdoClick();
    }
    PgChg_Box.Select(r.TargetPg);
    if (r.Kind == 0) {
        DevCondGp.Index = r.OnOff ? 1 : 0;
    } else {
        ValLen_Box.Select(r.ValLen);
        ValType_Box.Select(r.ValType);
        Comp_Txt.Text = ValToTxt(quint32(r.CmpVal), r.ValType, r.ValLen);
        Cmp_Box.Select(r.CmpOp);
    }
}

// ---- kind ---------------------------------------------------------------------------------

void TPgJumpLogic::Bit_RdoClick() { KindClick(0); }
void TPgJumpLogic::Val_RdoClick() { KindClick(16); }

// Takes 0 or 16. The address comes from one of three places: the device default when no condition
// is current, the panel's first address, or the current record.
void TPgJumpLogic::KindClick(int kind)
{
    const bool val = kind == 16;
    DevCondGp.Visible = !val;
    ValCondGp.Visible = val;
    if (val) {
        for (TCtlState* c : {&ValLen_Box, &ValType_Box, &ValLen_Lab, &ValType_Lab})
            c->Enabled = true;
        ValLen_Box.Select(0);
        ValType_Box.Select(0);
    }
    Cmp_Box.Select(0);
    if (Cur < 0) {
        DevRefTxt.Text = DefText(kind);
        return;
    }
    // Must run while the edit still holds the user's text and before MemType is tested below.
    UpdateMemFlag(Ref, DevRefTxt.Text, FEnv.PanelModel);
    const TPgJumpRec& r = Work[size_t(Cur)];
    // The kind and memory the condition stores show its own address; a panel address of
    // another kind, or one typed over a controller address, starts at the panel's first.
    if (Ref.MemType && !(r.MemFlag && r.Kind == kind)) {
        // Entry 0 serves bits and entry 1 words. If a panel-memory record of Kind 16 is switched
        // to bit, the kinds differ, so the text becomes entry 0's name followed by its first range
        // start, or by 0 if it has no range.
        const DevRec& d = TDeviceInfo::InternalDev()[val ? 1 : 0];
        DevRefTxt.Text = d.Name + QString::number(d.RangeFrom.empty() ? 0 : d.RangeFrom[0]);
    } else {
        DevRefTxt.Text = AddrText(r, val ? 1 : 0);
    }
    if (DevRefTxt.Text.isEmpty())
        DevRefTxt.Text = DefText(kind);
}

void TPgJumpLogic::Lsb_RdoClick()
{
    DevCondGp.Visible = false;
    ValCondGp.Visible = true;
    for (TCtlState* c : {&ValLen_Box, &ValType_Box, &ValLen_Lab, &ValType_Lab})
        c->Enabled = false;
    // Nothing is selected for LSB, which is why readers of these boxes wrap Index in std::max(0,
    // ...).
    ValLen_Box.Index = -1;
    ValType_Box.Index = -1;
    DevRefTxt.Text = Cur >= 0 ? AddrText(Work[size_t(Cur)], 2) : QString();
    if (DevRefTxt.Text.isEmpty())
        DevRefTxt.Text = DefText(0);
}

void TPgJumpLogic::ValLen_BoxChange()
{
    // Only a device with StrictLength ties the address to the length. The text then becomes the
    // default word address for the new length, replacing what was typed; with no current condition
    // a fresh record supplies the flags.
    if (!FEnv.Dev || !FEnv.Dev->StrictLength)
        return;
    TPgJumpRec r{};
    r.NameFlag = 1;
    if (Cur >= 0)
        r = Work[size_t(Cur)];
    DevRefTxt.Text = DlgDev::AddrToDevTxt(*FEnv.Dev, FEnv.Dev->DefWordAddr, 1, std::max(0, ValLen_Box.Index), r.Bit,
                                          r.NameFlag, r.MemFlag);
}

void TPgJumpLogic::DevRefTxtChange()
{
    if (FEnv.Dev)
        DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FEnv.Dev->FixDigits);
}

void TPgJumpLogic::RefPreset(TDevRefLogic& p) const
{
    const int kind = Kind();
    // The picker's own numbering differs from Kind(): bit is 1, value 2 and LSB 0. A bit passes
    // length 0 whatever the box holds.
    PresetPicker(p, DevRefTxt.Text, Ref, kind == 0 ? 1 : kind == 16 ? 2 : 0,
                 kind == 0 ? 0 : std::max(0, ValLen_Box.Index));
}

void TPgJumpLogic::RefTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Ref, FEnv.Dev ? FEnv.Dev->FixDigits : 0);
    // Stays set until PgChgListClick loads a row into Ref again.
    RefPicked = true;
}
