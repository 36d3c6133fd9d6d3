/*
 * Keeps the four operator and operand rows of a chain, and turns stored codes and addresses into
 * texts and back. OpCode and OpEntry hold the data, and FormShow derives the row texts from them
 * after an edit; 0xFF and 0xFFFFFFFF mark a missing operator and operand. Down carries the pending
 * row from the button press to the menu choice. BtnOkClick must pass before Complete is used,
 * because Complete silently drops half-filled rows.
 */
#include "objdialogs/TDlgOperLogic.h"

#include "appui/TEditState.h"
#include "devices/NumTxt.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TValStaSetLogic.h"

// The index is the menu tag, and Code is what a row stores. The last entry lets a stored code of 0
// match and show an empty symbol, so such a row counts as having no operator.
const std::array<TDlgOperLogic::TOperator, 10>& TDlgOperLogic::Operators()
{
    static const std::array<TOperator, 10> table = {{
        {0xFF, "", ""},
        {0x01, "+", "MmoAdd"},
        {0x03, "-", "MmoDec"},
        {0x05, "X", "MmoMul"},
        {0x07, "/", "MmoDiv"},
        {0x0B, "&&", "MmoAnd"},
        {0x0D, "|", "MmoOR"},
        {0x11, ">>", "MmoSHR"},
        {0x13, "<<", "MmoSHL"},
        {0x00, "", ""},
    }};
    return table;
}

bool TDlgOperLogic::IsLogic(quint8 code) { return code == 0x0B || code == 0x0D || code == 0x11 || code == 0x13; }

TDlgOperLogic::TDlgOperLogic(TDlgContext& ctx) : FCtx(ctx)
{
    stList.OwnItems = true;
    for (int i = 0; i < Rows; ++i) {
        stOpr[size_t(i)].OwnItems = true;
        stOP[size_t(i)].OwnItems = true;
    }
}

// A row with the 0xFF or 0xFFFFFFFF mark is skipped, not blanked: its old text stays. Code that
// sets a mark must therefore clear the matching text itself, as ClearEntry and mmClrClick do.
void TDlgOperLogic::FormShow()
{
    for (int i = 0; i < Rows; ++i) {
        const quint8 code = OpCode[size_t(i)];
        if (code != 0xFF)
            for (const TOperator& op : Operators())
                if (op.Code == code) {
                    stOpr[size_t(i)].Text = QString::fromLatin1(op.Symbol);
                    break;
                }
        const OPStruct& e = OpEntry[size_t(i)];
        if (e.OpValue == 0xFFFFFFFF)
            continue;
        QString& t = stOP[size_t(i)].Text;
        // Kinds 0 and 1 are device addresses, kind 2 a constant. A constant of value 31 shows as
        // 31 in form 0 and as 0x0000001F in form 2; form 0 is signed, so 0xFFFFFFFE shows as -2.
        if (e.OpKind == 0 || e.OpKind == 1)
            t = DlgDev::AddrToDevTxt(FCtx.Dev(), qint32(e.OpValue), 1, ValLen, 0, DevNameMode, e.OpKind == 1);
        else if (e.OpKind == 2 && e.OpForm == 0)
            t = QString::number(qint32(e.OpValue));
        else if (e.OpKind == 2 && e.OpForm == 2)
            t = QStringLiteral("0x") + QString::number(e.OpValue, 16).toUpper().rightJustified(8, u'0');
        else
            t.clear();
    }
    // This must follow the loop above: ClearEntry ignores a row whose two texts are both empty, so
    // before the texts are filled it would leave the logic operator in place.
    if (IsFloat && FloatConfirmed)
        for (int i = 0; i < Rows; ++i)
            if (IsLogic(OpCode[size_t(i)]))
                ClearEntry(i);
    stList.Text = ShowChain();
}

// Each complete row wraps all that came before it, so the chain reads strictly from left to right,
// without operator precedence. With destination D0, source D1 and the rows + 5 and X D2 it gives
// D0 = ( ( D1 + 5 ) X D2 ). Incomplete rows are left out.
QString TDlgOperLogic::ShowChain() const
{
    QString t = SrcText;
    for (int i = 0; i < Rows; ++i) {
        const QString& sym = stOpr[size_t(i)].Text;
        const QString& opd = stOP[size_t(i)].Text;
        if (!sym.isEmpty() && !opd.isEmpty())
            t = QStringLiteral("( ") + t + u' ' + sym + u' ' + opd + QStringLiteral(" )");
    }
    return DestText + QStringLiteral(" = ") + t;
}

void TDlgOperLogic::tbopMouseDown(int row)
{
    if (row < 0 || row >= Rows)
        return;
    LogicMenuEnabled = !IsFloat;
    Down[size_t(row)] = true;
}

void TDlgOperLogic::MmoAddClick(int tag)
{
    if (tag < 1 || tag > 8)
        return;
    // The lowest pending row takes the operator and is released, so a second choice without a new
    // press changes no row.
    for (int i = 0; i < Rows; ++i)
        if (Down[size_t(i)]) {
            OpCode[size_t(i)] = Operators()[size_t(tag)].Code;
            Down[size_t(i)] = false;
            break;
        }
    FormShow();
}

void TDlgOperLogic::mmClrClick()
{
    for (int i = 0; i < Rows; ++i)
        if (Down[size_t(i)]) {
            // The symbol is cleared by hand because FormShow would skip the 0xFF row. The operand
            // stays, so OK refuses the row until it gets an operator again or is cleared.
            stOpr[size_t(i)].Text.clear();
            OpCode[size_t(i)] = 0xFF;
            Down[size_t(i)] = false;
            break;
        }
    stList.Text = ShowChain();
}

void TDlgOperLogic::MenuClosed(int row)
{
    if (row >= 0 && row < Rows)
        Down[size_t(row)] = false;
}

void TDlgOperLogic::BtnDevPreset(int row, TDevRefLogic& p) const
{
    // The shared operand index is set even for a row out of range, for which the picker otherwise
    // gets only its Slot.
    TEditState::OperandIndex = row;
    p.Slot = row;
    if (row < 0 || row >= Rows)
        return;
    const OPStruct& e = OpEntry[size_t(row)];
    p.OperandMode() = true;
    p.MemTypeShown() = true;
    p.ConstMark(row) = e.OpKind == 2;
    p.Station = quint8(e.OpStation & 0xFF);
    p.PortIndex = e.OpPort;
    p.ConstFormat() = e.OpForm;
    p.OperandMemType(row) = e.OpKind;
    p.DevChk.Checked = DevNameMode != 0;
    p.KindSel = 2;
    p.LenSel = ValLen;
    // A constant lives on the panel's side: the picker then opens on its constant choice.
    p.PlcMem = e.OpKind == 0;
    // The picker gets hexadecimal digits without the 0x prefix, the form being passed separately
    // in ConstFormat. An empty row 0 starts from the destination, the others from the default word
    // device.
    const QString& opd = stOP[size_t(row)].Text;
    if (!opd.isEmpty())
        p.DevText = opd.startsWith(QLatin1String("0x")) ? opd.mid(2) : opd;
    else
        p.DevText = row == 0 ? DestText : FCtx.Dev().DefWordText;
}

void TDlgOperLogic::BtnDevTake(int row, const TDevRefLogic& p, bool ok)
{
    if (ok && row >= 0 && row < Rows) {
        OPStruct& e = OpEntry[size_t(row)];
        e.OpStation = p.Station;
        e.OpPort = quint8(p.PortIndex);
        stOP[size_t(row)].Text = p.DevText;
        e.OpForm = quint8(p.HexFlag);
        if (p.ThirdType[size_t(row)]) {
            e.OpKind = 2;
            // The cast wraps a negative number: -5 is stored as 0xFFFFFFFB, and FormShow prints it
            // as -5 again through its signed cast.
            if (e.OpForm == 2)
                e.OpValue = HexToInt(p.DevText);
            else if (e.OpForm == 0)
                e.OpValue = quint32(p.DevText.toLongLong());
        } else {
            e.OpKind = p.PlcMem ? 0 : 1;
            e.OpValue = quint32(DlgDev::DevTxtToAddr(FCtx.Dev(), p.DevText, 16, 0, p.DevChk.Checked, e.OpKind == 1));
        }
    }
    FormShow();
}

// Kind, form, station and port survive, so the picker next opens on the row with the same
// settings.
void TDlgOperLogic::ClearEntry(int row)
{
    if (stOP[size_t(row)].Text.isEmpty() && stOpr[size_t(row)].Text.isEmpty())
        return;
    stOP[size_t(row)].Text.clear();
    stOpr[size_t(row)].Text.clear();
    Down[size_t(row)] = false;
    OpCode[size_t(row)] = 0xFF;
    OpEntry[size_t(row)].OpValue = 0xFFFFFFFF;
}

void TDlgOperLogic::BtnClr0Click(int row)
{
    if (row >= 0 && row < Rows)
        ClearEntry(row);
    FormShow();
}

TDlgMsg TDlgOperLogic::BtnOkClick() const
{
    // A wholly empty row is allowed anywhere, even between filled ones; only a row with one half
    // missing is refused.
    for (int i = 0; i < Rows; ++i)
        if (stOP[size_t(i)].Text.isEmpty() != stOpr[size_t(i)].Text.isEmpty())
            return {204, FCtx.Msg(204)};
    return {};
}

// Closes the gaps: with rows 0 and 2 filled, they become entries 0 and 1 and Count is 2.
TOpChain TDlgOperLogic::Complete() const
{
    TOpChain c;
    for (int i = 0; i < Rows; ++i) {
        if (OpCode[size_t(i)] == 0xFF || OpEntry[size_t(i)].OpValue == 0xFFFFFFFF
            || stOpr[size_t(i)].Text.isEmpty() || stOP[size_t(i)].Text.isEmpty())
            continue;
        c.Code[size_t(c.Count)] = OpCode[size_t(i)];
        c.Entry[size_t(c.Count)] = OpEntry[size_t(i)];
        ++c.Count;
    }
    return c;
}
