/*
 * Works out state counts, selection steps and starting addresses for dialogs whose object has
 * several states, and tests the states' range values. Nothing is kept between calls: a dialog
 * passes its context, mode and texts and gets the answer back. The two value tests stop at the
 * first failure and word it through Failure; GuardOk wraps the dialog's whole OK step.
 */
#include "objdialogs/StateRules.h"

#include "appui/TCtlState.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/AddrEdit.h"
#include "pickers/DlgNames.h"
#include "objdialogs/TDlgContext.h"

#include <algorithm>
#include <exception>

namespace StateRules {

namespace {
QString Failure(const TDlgContext& ctx, int n, int state)
{
    return ctx.Msg(n) + u' ' + QString::number(state) + u' ' + ctx.Msg(5);
}
}

int Typed(int mode, const QString& text)
{
    const QString t = text.trimmed();
    // The text is judged before the mode, so one that is not decimal gives -1 in the bit mode as
    // well.
    if (!IsDecTxt(t))
        return -1;
    if (mode == BitMode)
        return 2;
    if (mode == LsbMode)
        return 16;
    // A long run of digits is simply many states.
    bool ok = false;
    const int n = t.toInt(&ok);
    // "0" becomes 1, "300" becomes 255, and digits too many for an int fail toInt and become 255
    // too.
    return ok ? std::clamp(n, 1, 255) : 255;
}

int Stepped(int mode, int count, int step)
{
    if (mode == BitMode)
        return 2;
    const int hi = mode == LsbMode ? 16 : 255;
    // In the LSB mode 16 + 1 = 17 goes to 1, and 1 - 1 = 0 goes to 16.
    const int n = count + step;
    if (n > hi)
        return 1;
    if (n < 1)
        return hi;
    return n;
}

bool StepKey(int key, int& sel, int count)
{
    if (key != 38 && key != 40)
        return false;
    // At either end, or with nothing selected (-1), sel stays but the key still counts as handled.
    const int next = key == 38 ? sel - 1 : sel + 1;
    if (sel >= 0 && next >= 0 && next < count)
        sel = next;
    return true;
}

QString ModeAddress(const TDlgContext& ctx, const TAddrComp& comp, const QString& text, const TDevFields& f,
                    int devMode, int kind, int len, bool byLen)
{
    const TDeviceInfo& dev = ctx.Dev();
    // devMode 17 is kind 1 with length 1; a kind above 2 counts as 2.
    const int objLen = devMode & 0x0F;
    if (kind == std::min(devMode >> 4, 2) && f.DevAddr != -1)
        return DlgDev::StoredAddrTxt(dev, f.DevAddr, kind, objLen, f.DevBit, f.DevChk, f.MemType);
    TAddrComp c = comp;
    // Set on a copy, so asking for an address leaves the dialog's own component alone.
    UpdateMemFlag(c, text, ctx.PanelModel());
    if (c.MemType && kind != 2) {
        const DevRec& d = TDeviceInfo::InternalDev()[kind == 0 ? 0 : 1];
        return d.Name + QString::number(d.RangeFrom.empty() ? 0 : d.RangeFrom[0]);
    }
    const QString t = DlgDev::AddrToDevTxt(dev, f.DevAddr, kind, objLen, f.DevBit, f.DevChk, f.MemType);
    if (!t.isEmpty())
        return t;
    if (kind == 1) {
        if (byLen && dev.StrictLength)
            return DlgDev::AddrToDevTxt(dev, dev.DefWordAddr, 1, len, f.DevBit, f.DevChk, f.MemType);
        return dev.DefWordText;
    }
    return dev.DefBitText;
}

TDlgMsg RangeTest(const TDlgContext& ctx, const QStringList& vals, int type, int len, bool reverse)
{
    const int n = int(vals.size());
    // With 4 values and reverse, state 0 is entry 3; the message names the state, not the entry.
    for (int k = 0; k < n; ++k)
        if (!ValRangeTest(vals[reverse ? n - 1 - k : k], type, len))
            return {88, Failure(ctx, 88, k)};
    return {};
}

TDlgMsg OrderTest(const TDlgContext& ctx, const QStringList& vals, int type, bool ascending)
{
    for (int k = 0; k + 1 < vals.size(); ++k) {
        const QString& a = vals[k];
        const QString& b = vals[k + 1];
        if (a == b)
            continue;
        const bool notBelow = MaxMinTest(b, a, type, 0);
        if (ascending ? !notBelow : notBelow)
            return {4, Failure(ctx, 4, k)};
    }
    return {};
}

TDlgMsg GuardOk(const TDlgContext& ctx, const std::function<TDlgMsg()>& ok)
{
    // Errors not derived from std::exception pass through.
    try {
        return ok();
    } catch (const std::exception&) {
        return {21, ctx.Msg(21)};
    }
}

}
