// The button dialog's layout table (tests/data/objdialogs/btn.cases): a model, the
// button's kind when the dialog opens, handler steps, then what the dialog shows.
#include "BtnCases.h"

#include "CaseCells.h"
#include "KivObj/TKivBtn.h"
#include "objdialogs/TBtnSetLogic.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QMap>
#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

using L = TBtnSetLogic;

// A missing name records a failure but does not stop the test. The caller gets a blank stand-by
// state instead of null, so it can read a field without a check.
TCtlState* Ctl(L& d, const QString& name)
{
    for (auto& [n, c] : d.Controls())
        if (name == QLatin1String(n))
            return c;
    ADD_FAILURE() << "no control " << W(name);
    // Static, so the returned pointer stays valid after the call.
    static TCtlState none;
    return &none;
}

// Everything after the first '=': "sta=a=b" gives "a=b", and a token without '=' gives an empty
// string.
QString Arg(const QString& tok) { return tok.section(u'=', 1); }

// Plays one user action: the control's new value is stored first, then its handler is called by
// hand, so that the handler runs with the value already in place.
void Step(L& d, TFakeDlgContext& ctx, const QString& tok)
{
    const QString a = Arg(tok);
    if (tok.startsWith("kind=")) {
        d.BtnType_Box.Index = a.toInt();
        d.BtnType_BoxChange();
    } else if (tok == "bit") {
        d.CheckRadio(0);
    } else if (tok == "val") {
        d.CheckRadio(1);
    } else if (tok == "lsb") {
        d.CheckRadio(2);
    } else if (tok.startsWith("ud=")) {
        d.StaNum_UD.Index = a.toInt();
        d.StaNum_UDClick();
    } else if (tok.startsWith("sta=")) {
        d.StaNum_Txt.Text = Cell(a);
        d.StaNumApply();
    } else if (tok.startsWith("type=")) {
        d.ValType_Box.Index = a.toInt();
        d.ValType_BoxChange();
    } else if (tok.startsWith("len=")) {
        d.ValLen_Box.Index = a.toInt();
        d.ValLen_BoxChange();
    } else if (tok.startsWith("rcp=")) {
        d.rgRcp.Index = a.toInt();
        d.rgRcpClick();
    } else if (tok.startsWith("rd=")) {
        d.DevRd_Chk.Checked = a == "1";
        d.DevRd_ChkClick();
    } else if (tok.startsWith("call=")) {
        d.Call_Chk.Checked = a == "1";
        d.Call_ChkClick();
    } else if (tok.startsWith("wrt=")) {
        // Only the text is set; no handler is called for this field.
        d.DevWritTxt.Text = Cell(a);
    } else {
        ADD_FAILURE() << "unknown step " << W(tok);
    }
    (void)ctx;
}

// Checks one "key=value" token against the dialog's present state. Mismatches are non-fatal, so
// one run reports every token that fails.
void Expect(L& d, const QString& tok, int lastMsg, const QString& where)
{
    const QString key = tok.section(u'=', 0, 0);
    const QString a = Cell(Arg(tok));
    // "-" stands for an empty list, so "shown=-" expects no group visible. Splitting an empty
    // string would instead give a list holding one empty name.
    const QStringList list = a == "-" ? QStringList() : a.split(u',');
    if (key == "kinds") {
        EXPECT_EQ(d.BtnType_Box.Count, a.toInt()) << W(where);
    } else if (key == "shown") {
        QStringList shown;
        // The lists are compared in order, so a case must name its groups in this order:
        // "shown=NormalGp,ComplexGp" fails even when just those two are visible.
        for (const char* g : {"ComplexGp", "ValInGp", "NormalGp", "AddGp", "PgChgGp", "gbScroll", "rgRcp"})
            if (Ctl(d, g)->Visible)
                shown << g;
        EXPECT_EQ(shown, list) << W(where);
    } else if (key == "cnt") {
        // The logic's own count, its working states and the list box's entries must all agree.
        EXPECT_EQ(d.StateCnt, a.toInt()) << W(where);
        EXPECT_EQ(d.Work.Count(), a.toInt()) << W(where);
        EXPECT_EQ(d.State_Box.Count, a.toInt()) << W(where);
    } else if (key == "dev") {
        EXPECT_EQ(d.DevKind, a.toInt()) << W(where);
    } else if (key == "type") {
        EXPECT_EQ(d.ValType_Box.Index, a.toInt()) << W(where);
    } else if (key == "len") {
        EXPECT_EQ(d.ValLen_Box.Index, a.toInt()) << W(where);
    } else if (key == "ud") {
        EXPECT_EQ(d.StaNum_UD.Index, a.toInt()) << W(where);
    } else if (key == "off" || key == "on") {
        for (const QString& n : list)
            EXPECT_EQ(Ctl(d, n.toLatin1().constData())->Enabled, key == "on") << W(where) << " " << W(n);
    } else if (key == "hid" || key == "vis") {
        for (const QString& n : list)
            EXPECT_EQ(Ctl(d, n.toLatin1().constData())->Visible, key == "vis") << W(where) << " " << W(n);
    } else if (key == "msg") {
        // Stays -1 when no notice came, so "msg=-1" expects silence.
        EXPECT_EQ(lastMsg, a.toInt()) << W(where);
    } else if (key == "pages") {
        EXPECT_EQ(d.PgChg_Box.Count, a.toInt()) << W(where);
    } else if (key == "udmax") {
        EXPECT_EQ(d.udLineCnt.Count, a.toInt()) << W(where);
    } else {
        // Any other key names a control whose text is expected.
        EXPECT_EQ(Ctl(d, key.toLatin1().constData())->Text, a) << W(where) << " " << W(key);
    }
}

void RunBtn(const QStringList& c, const QString& where)
{
    // Leaves this function before a short row could be indexed out of range.
    ASSERT_EQ(c.size(), 6) << W(where);
    TFakeDlgContext ctx(3, CellInt(c[1]));
    // The options go into the context before the dialog logic is built on it.
    for (const QString& opt : Cell(c[2]).split(u' ', Qt::SkipEmptyParts)) {
        if (opt == "nobits")
            ctx.BitDevs = false;
        else if (opt == "norcp")
            ctx.Rcp = -1;
        else if (opt.startsWith("pages="))
            ctx.Pages = Arg(opt).toInt();
    }
    TKivBtn obj;
    obj.WrAddr = -1;
    TBtnSetLogic d(ctx, obj);
    int lastMsg = -1;
    // Set before FormShow, so notices raised while opening count too; a later one replaces an
    // earlier one.
    d.Notice = [&lastMsg](const TDlgMsg& m) { lastMsg = m.No; };
    d.FormShow();
    for (const QString& tok : Cell(c[3]).split(u' ', Qt::SkipEmptyParts))
        Step(d, ctx, tok);
    // Runs after the last step, so only the final state is checked.
    for (const QString& tok : Cell(c[4]).split(u' ', Qt::SkipEmptyParts))
        Expect(d, tok, lastMsg, where);
    Q_UNUSED(c[5]);
}

}

bool RunBtnCase(const QString& kind, const QStringList& cols, const QString& where)
{
    if (kind != QLatin1String("btn"))
        return false;
    RunBtn(cols, where);
    // True means the table was recognised, not that its checks passed.
    return true;
}
