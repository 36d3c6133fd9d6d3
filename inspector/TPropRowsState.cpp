/*
 * Copies the settings of objects with several states, types 18, 6 and 12, into property rows and
 * back. One pair of templates serves all three: a TLayout says where each row stands, and
 * compile-time tests leave out what a type lacks. The grid shows the value, picture and text of
 * one state at a time. Reading back therefore settles device, state count and drawn state first,
 * and stores those rows only if they still belong to the entry they were filled from. A change of
 * order is carried out last.
 */
#include "inspector/TPropRowsState.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRowKit.h"

#include <QFileInfo>
#include <type_traits>

namespace StateRows {

namespace {

using namespace PropRowKit;

// Where the rows of a state object stand; -1 for a row the type has not.
struct TLayout {
    // The layouts below are filled by position, so a field added or moved here changes the meaning
    // of all three.
    int Kind, Type, Len, Count, State, Value, Picture, Text, Font, Order;
};
constexpr TLayout LightRows{9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
// Without text and font rows the order row moves up to 16. The -1 entries are never used as an
// index, because the code for those rows is compiled out for this type.
constexpr TLayout ActRows{9, 10, 11, 12, 13, 14, 15, -1, -1, 16};
// Rows 10 to 12 hold the running mode here, which pushes the value type down to 13.
constexpr TLayout MsgRows{9, 13, 14, 15, 16, 17, -1, 18, 19, 20};

template <class T> constexpr bool IsLight = std::is_same_v<T, TLight>;
template <class T> constexpr bool IsAct = std::is_same_v<T, TActBmp>;
template <class T> constexpr bool IsMsg = std::is_same_v<T, TMsgTxt>;

// The message type names its setter differently; callers can stay the same for all three types.
template <class T> void SetState(T& o, qint32 s)
{
    if constexpr (IsMsg<T>)
        o.SetMsgPt(s);
    else
        o.SetBmpPt(s);
}

// The table entry of state s: from the other end in order 1.
template <class T> int Entry(const T& o, int s)
{
    // With five states in order 1, state 1 is entry 3. The result can fall outside the tables, so
    // callers check it before indexing.
    return o.Reverse == 0 ? s : o.TotalState - 1 - s;
}

// Keeps the index in the hidden row while its text is emptied.
void HideChoice(TPropComboTxt& row, int index)
{
    row.ItemIndex = index;
    row.SetText(QString());
    row.SetVisible(false);
}

// Message only: still, flashing or running, and the direction and interval of running.
void MsgModeToGrid(TPropGrid& g, const TMsgTxt& o, const TEnv& env)
{
    // Effect holds the mode in the high four bits and the direction in the low four: 0x23 is mode
    // 2, running, in direction 3.
    const int mode = o.Effect >> 4;
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), mode, 191, 3, env.Msg);
    RowAt<TPropComboTxt>(g, 10).SetVisible(true);
    const bool running = mode == 2;
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 11), running ? o.Effect & 0x0F : 0, 159, 4, env.Msg);
    RowAt<TPropComboTxt>(g, 11).SetVisible(running);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 12), running ? o.Interval : 0, 199, 5, env.Msg);
    RowAt<TPropComboTxt>(g, 12).SetVisible(running);
}

void GridToMsgMode(TPropGrid& g, TMsgTxt& o)
{
    const int index = RowIndex(g, 10);
    // An index other than 1 or 2, including no selection, counts as still.
    const int mode = index == 1 || index == 2 ? index : 0;
    const bool running = mode == 2;
    // Running in direction 3 gives 2 * 16 + 3 = 35. In the other modes direction and interval are
    // stored as 0, just as the fill shows them.
    o.Effect = quint8(mode * 16 + (running ? RowIndex(g, 11) & 0x0F : 0));
    o.Interval = quint8(running ? RowIndex(g, 12) : 0);
}

// The kind of device decides most of what is visible: value type, length, count, value and order
// rows appear for a word only.
template <class T> void StatesToGrid(TPropGrid& g, T& o, const TLayout& r, const TEnv& env)
{
    // ValKind packs the kind in the high four bits and the length in the low four, so 0x11 is a
    // word with length 1.
    const int kind = o.ValKind >> 4, len = o.ValKind & 0x0F;
    const bool word = kind != 0;
    PropDevRows::DevToGrid(g, 5, RdFields(o), kind, len, env);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, r.Kind), kind, 242, IsLight<T> && env.Model() == 9 ? 1 : 2, env.Msg);
    if constexpr (IsMsg<T>)
        MsgModeToGrid(g, o, env);
    auto& type = RowAt<TPropComboTxt>(g, r.Type);
    auto& length = RowAt<TPropComboTxt>(g, r.Len);
    SetComboTxtRow(type, word ? o.ValType : 0, 250, 4, env.Msg);
    SetComboTxtRow(length, word ? len : 0, 169, 2, env.Msg);
    type.SetVisible(word);
    length.SetVisible(word);
    auto& count = RowAt<TPropVal>(g, r.Count);
    // A word can have 1 to 255 states. A bit has exactly two, so both bounds are 2.
    if (word)
        SetValRow(count, 255, 1, o.TotalState);
    else
        SetValRow(count, 2, 2, 2);
    count.SetVisible(word);
    // No state drawn yet: the first is chosen before the rows below look up its entry.
    if (o.CurPt < 0)
        SetState(o, 0);
    auto& state = RowAt<TPropComboVal>(g, r.State);
    SetComboValRow(state, o.CurPt, 0, o.TotalState);
    state.SetText(QString::number(o.CurPt));
    const int p = Entry(o, o.CurPt);
    auto& value = RowAt<TPropTextVal>(g, r.Value);
    if (word) {
        SetNeighbourRow(value, o.StateVals, p, o.TotalState, o.ValType, len);
    } else {
        value.Value = 0;
        value.SetText(QString());
    }
    value.SetVisible(word);
    if constexpr (!IsMsg<T>) {
        const QString file = p >= 0 && p < o.StateFiles.size() ? o.StateFiles[p] : QString();
        SetBmpFileRow(RowAt<TPropBmpDlg>(g, r.Picture), RowFileName(file), o.BmpHeight(), o.BmpWidth(), env.Msg);
    }
    if constexpr (!IsAct<T>) {
        auto& text = RowAt<TPropText>(g, r.Text);
        // The message text is always refilled, a light's text only while its row is visible.
        // GridToStates reads it back under the same condition.
        if (IsMsg<T> || text.GetVisible())
            text.SetTextEx(p >= 0 && p < o.StateTxts.size() ? o.StateTxts[p].WideText : QString(), 0);
        SetFontRow(RowAt<TPropFontDlg>(g, r.Font), o.ObjFont);
    }
    auto& order = RowAt<TPropComboTxt>(g, r.Order);
    if (word) {
        SetComboTxtRow(order, o.Reverse, 285, 2, env.Msg);
        order.SetVisible(true);
    } else {
        HideChoice(order, o.Reverse);
    }
}

// The steps depend on each other: kind and length before the address, the count before the drawn
// state, and the entry rows before the order changes, since Entry uses the old order.
template <class T> void GridToStates(TPropGrid& g, T& o, const TLayout& r, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    const int oldKind = o.ValKind >> 4;
    PropDevRows::GridToDev(g, 5, f, oldKind != 0, env);
    const int kind = RowIndex(g, r.Kind);
    const bool word = kind != 0;
    if constexpr (IsMsg<T>)
        GridToMsgMode(g, o);
    o.ValType = quint8(word ? RowIndex(g, r.Type) : 0);
    const int len = RowIndex(g, r.Len) & 0x0F;
    if (kind != oldKind) {
        // Another kind of device: the device model's default address of that kind.
        PropDevRows::SetDefaultAddr(f, word, env);
    } else {
        PropDevRows::GridToDevAddr(g, 5, f, word ? 16 : 0, word ? len : 0, env, true);
    }
    // Type 6 stores plain 0 for a bit; the others keep the length bits beside the kind. A word
    // with length 1 gives 17.
    o.ValKind = quint8(IsAct<T> && !word ? 0 : kind * 16 + len);
    if constexpr (!IsAct<T>)
        o.ObjFont = RowAt<TPropFontDlg>(g, r.Font).Font;

    // The state drawn, then the number of states.
    const int before = o.CurPt, oldCount = o.TotalState;
    const int index = RowAt<TPropComboVal>(g, r.State).ItemIndex;
    int n = 2, drawn = index == 0 || index == 1 ? index : 0;
    if (word) {
        n = RowAt<TPropVal>(g, r.Count).GetValue();
        // The types differ in what they check: type 6 tests the state drawn before against the new
        // count, the message tests the chosen state against the old count, the light against the
        // new one. A light cut from five states to three with state 4 chosen goes back to 0.
        if constexpr (IsAct<T>)
            drawn = o.CurPt < n ? index : 0;
        else if constexpr (IsMsg<T>)
            drawn = index < o.TotalState ? index : 0;
        else
            drawn = index < n ? index : 0;
    }
    // Counted first, so that fewer states do not leave the drawn one past the last.
    o.SetStateNum(quint8(n));
    // Bounds the choice by the new count for all three types, whatever the test above let through.
    SetState(o, drawn >= 0 && drawn < n ? drawn : 0);

    // The value, picture and text rows belong to the entry they were filled from only
    // when neither the state, the kind nor (in order 1) the count moved.
    const bool same = o.CurPt == before && kind == oldKind && (o.Reverse == 0 || n == oldCount);
    // In order 1 the entry depends on the count: state 1 of five is entry 3, state 1 of four is
    // entry 2. A bit device in order 1 stores none of these rows.
    if (same && (o.Reverse == 0 || word)) {
        const int q = Entry(o, o.CurPt);
        if constexpr (!IsAct<T>) {
            auto& text = RowAt<TPropText>(g, r.Text);
            if ((IsMsg<T> || text.GetVisible()) && q >= 0 && q < o.StateTxts.size()) {
                const QString t = text.GetText();
                o.StateTxts[q].WideText = t;
                // The length is stored beside the text and has to change with it.
                o.StateTxts[q].Length = qint32(t.size());
            }
        }
        // A value the row was not filled with (hidden, or left as it showed) stays as stored.
        if (q >= 0 && q < o.StateVals.size() && RowShown(g, r.Value))
            o.StateVals[q] = decltype(o.StateVals.value(0))(HeldTextValue(g, r.Value, qint32(o.StateVals[q])));
        if constexpr (!IsMsg<T>) {
            const QString file = AnsiToWideNew(RowAt<TPropBmpDlg>(g, r.Picture).FileName);
            if (q >= 0 && q < o.StateFiles.size() && !file.isEmpty() && file != o.StateFiles[q]
                && QFileInfo(file).isFile()) {
                // Cut to the panel's screen.
                const int w = env.Dev ? env.Dev->Width : 128, h = env.Dev ? env.Dev->Height : 64;
                // The name is stored only after a successful load, so a file that cannot be loaded
                // leaves the old name in place.
                if (o.BmpLoad(file, w, h))
                    o.StateFiles[q] = file;
            }
        }
    }

    // Another order mirrors the pictures and texts; values and file names stay.
    auto& order = RowAt<TPropComboTxt>(g, r.Order);
    // The order row is hidden for a bit, so only a word can be mirrored. A text or picture stored
    // just above moves along with its entry.
    if (order.GetVisible() && order.ItemIndex != o.Reverse) {
        // Five states swap 0 with 4 and 1 with 3, and the middle one stays.
        for (int i = 0; i < o.TotalState / 2; ++i) {
            const int j = o.TotalState - 1 - i;
            if constexpr (!IsMsg<T>)
                if (j < o.StateBmps.size())
                    o.StateBmps.swapItemsAt(i, j);
            if constexpr (!IsAct<T>)
                if (j < o.StateTxts.size())
                    o.StateTxts.swapItemsAt(i, j);
        }
        // Set after the swaps, so the new order and the mirrored tables take effect together.
        o.Reverse = quint8(order.ItemIndex);
    }
}

}

// Each case pairs a type with its own layout; the wrong pairing would put values into rows of
// another kind.
bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 18: return As<TLight>(obj, [&](auto& o) { StatesToGrid(grid, o, LightRows, env); });
    case 6: return As<TActBmp>(obj, [&](auto& o) { StatesToGrid(grid, o, ActRows, env); });
    case 12: return As<TMsgTxt>(obj, [&](auto& o) { StatesToGrid(grid, o, MsgRows, env); });
    default: return false;
    }
}

// Has to use the same layouts as Fill, since it reads the rows Fill wrote.
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 18: return As<TLight>(obj, [&](auto& o) { GridToStates(grid, o, LightRows, env); });
    case 6: return As<TActBmp>(obj, [&](auto& o) { GridToStates(grid, o, ActRows, env); });
    case 12: return As<TMsgTxt>(obj, [&](auto& o) { GridToStates(grid, o, MsgRows, env); });
    default: return false;
    }
}

}
