/*
 * Works out what the editor's controls should show or allow, from arguments alone, keeping no
 * state between calls. The results are plain values: zoom limits, tool bar settings, state counts,
 * font numbers and page marks, which the caller applies. Object kinds are told apart by type
 * number, and StateBoxOf also checks the class before it reads any state fields.
 */
#include "shell/TEditRules.h"

#include "KivObj/KivObj.h"
#include "pages/TPageData.h"
#include "pages/TPageEnv.h"

#include <algorithm>

namespace TEditRules {

int ScreenZoomLimit(int screenWidth, int panelWidth)
{
    // The lower bound of 1 keeps a zero or negative panel width from dividing by zero.
    const int fits = screenWidth / std::max(panelWidth, 1);
    // Finds the first power of two that no longer fits and returns the one before it. Screen 1920
    // and panel 800 give fits 2: 1 and 2 pass, 4 does not, so the result is 2. With fits 0 the
    // first step already fails and 1 / 2 gives 0.
    for (int i = 0; i <= 4; ++i)
        if ((1 << i) > fits)
            return (1 << i) / 2;
    return 16;
}

TZoomButtons ZoomButtons(int zoom, int limit, int modelIndex)
{
    // Tested before the limit, so zooming in stays possible at zoom 1 even when the limit is 0 or
    // 1.
    if (zoom == 1)
        return {true, false};
    // Model index 8 can't go beyond zoom 2, whatever the limit. At or above the limit, only
    // zooming out is left.
    if (zoom > 1 && zoom < limit)
        return {!(modelIndex == 8 && zoom == 2), true};
    return {false, true};
}

int ZoomOfTag(int tag)
{
    switch (tag) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 8;
    case 4: return 16;
    default: return 4;
    }
}

TPosBar PosToolBarState(std::optional<int> type, bool textDown, bool bmpDown, bool readsDevice7, int editMode)
{
    TPosBar b;
    if (!type) {
        b.ClearMemo = true;
        b.LineChooser = TPosBar::Hide;
        return b;
    }
    int t = *type;
    // No case matches -1, so the type falls to the default branch and the bar is switched off.
    if (editMode == 1 && t != 1 && t != 5)
        t = -1;  // the start-up page knows static texts and pictures only
    b.On = true;
    auto allOff = [&] {
        b.On = false;
        b.ClearMemo = true;
        b.LineChooser = TPosBar::Hide;
    };
    switch (t) {
    case 1:
        b.TextDown = true;
        b.Bmp = b.BmpRead = false;
        b.LineChooser = TPosBar::Show;
        break;
    case 12:
        b.TextDown = true;
        b.Bmp = b.BmpRead = b.HPos = b.VPos = false;
        break;
    case 18:
    case 13: {
        // Picture mode needs the picture button down and the text button up; both down or both up
        // count as text.
        const bool picture = bmpDown && !textDown;
        b.TextDown = !picture;
        b.BmpDown = picture;
        const bool button = t == 13;
        if (button)
            b.FontType = false;
        if (!picture) {
            b.BmpRead = false;
            // Only type 13 is affected here; type 18 keeps its memo in text mode whatever
            // readsDevice7 says.
            if (button && readsDevice7) {
                b.Memo = false;
                b.ClearMemo = true;
            }
        } else {
            b.Memo = false;
            b.ClearMemo = true;
            b.FontType = false;
            b.LabelMsg = 93;
            if (button && readsDevice7)
                b.BmpRead = false;
        }
        break;
    }
    case 5:
    case 6:
        b.BmpDown = true;
        b.Text = b.Memo = b.FontType = b.HPos = b.VPos = false;
        b.LabelMsg = 93;
        b.ClearMemo = true;
        break;
    case 2:
    case 22:
    case 20:
    case 23:
        // The alignment of the value stays reachable: horizontal for displays, both ways
        // for inputs; everything else of the bar is off.
        b.Text = b.Memo = b.Bmp = b.BmpRead = b.FontType = false;
        b.VPos = t == 20 || t == 23;
        b.ClearMemo = true;
        b.LineChooser = TPosBar::Hide;
        break;
    default:
        allOff();
        break;
    }
    return b;
}

std::optional<TStateBox> StateBoxOf(const TKivObj& obj)
{
    switch (obj.ObjType) {
    case 4:
        // The pointer cast yields null when the object's class does not match its type number; the
        // function then returns no state box instead of reading foreign fields.
        if (auto* v = dynamic_cast<const TVrgBmp*>(&obj))
            return TStateBox{v->TotalState, v->CurPt};
        break;
    case 6:
        if (auto* a = dynamic_cast<const TActBmp*>(&obj))
            return TStateBox{a->TotalState, a->CurPt};
        break;
    case 12:
        if (auto* m = dynamic_cast<const TMsgTxt*>(&obj))
            return TStateBox{m->TotalState, m->CurPt};
        break;
    case 13:
        if (auto* b = dynamic_cast<const TKivBtnBase*>(&obj))
            return TStateBox{b->TotalState, b->CurPt};
        break;
    case 18:
        if (auto* l = dynamic_cast<const TLight*>(&obj))
            return TStateBox{l->TotalState, l->CurPt};
        break;
    case 3:
        // This type has a fixed count of two states; only the current one is read from the object.
        if (auto* d = dynamic_cast<const TKivDevBmp*>(&obj))
            return TStateBox{2, d->CurPt};
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool TakesPanelFont(int type)
{
    switch (type) {
    case 2: case 7: case 9: case 10: case 13: case 16: case 20: case 22: case 23:
        return true;
    default:
        return false;
    }
}

std::optional<int> PanelFontOf(const TKivObj& obj)
{
    if (!TakesPanelFont(obj.ObjType))
        return std::nullopt;
    // A stored size outside 0 to 3 is pulled to the nearest end, so 7 gives 3.
    return std::clamp(int(obj.fontsize), 0, 3);
}

TPageSetMarks PageSetMarks(const TPageData& page, int panelModel, int macroLinesRead, bool macroCompiled)
{
    TPageSetMarks m;
    // The model's key count is capped at MaxFunKeys, which keeps the index within PgFunKey.
    const int keys = std::min(TPageEnv::FunKeyCount(panelModel), TPageData::MaxFunKeys);
    for (int i = 0; i < keys; ++i)
        m.FunKeys = m.FunKeys || page.PgFunKey[size_t(i)].BtnType != TFunKeyRec::NotAssigned;
    m.PgJump = !page.PgJmpList.empty();
    // An address of -1 means not assigned; alarm entry 0 stands for the buzzer and entry 1 for the
    // LED.
    m.Buzzer = page.PgAlarm[0].Addr != -1;
    m.Led = page.PgAlarm[1].Addr != -1;
    m.PageWrite = page.PgWriteDev.Addr != -1;
    bool opcode = false;
    for (const TMarcoData& line : page.PgMacro)
        opcode = opcode || line.OpCode != 0;
    // Lines read by the decode are enough on their own. Without them, non-zero op codes count only
    // while the page is not flagged compiled: 0 lines, flag set and a non-zero op code still give
    // false.
    m.Macro = macroLinesRead > 0 || (!macroCompiled && opcode);
    return m;
}

}
