#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What a dialog's logic holds of one control: its value (text, list index or check mark),
// and whether it is enabled, shown and read-only. A list's items are the view's own (the
// language file names them) unless the logic fills them itself (OwnItems); Count is the
// number of items either way. The view copies these to its widgets and back.
struct TCtlState {
    QString Text;
    int Index = -1;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    bool ReadOnly = false;
    int Count = 0;
    QStringList Items;
    bool OwnItems = false;

    void SetItems(const QStringList& items)
    {
        Items = items;
        OwnItems = true;
        Count = int(items.size());
        if (Index >= Count)
            Index = -1;
    }
    // Selects an index; one outside the list leaves no selection.
    void Select(int i) { Index = i >= 0 && i < Count ? i : -1; }
    void Enable(bool on) { Enabled = on; }

    // The items "from" .. "to" of a number list.
    static QStringList Numbers(int from, int to)
    {
        QStringList l;
        for (int i = from; i <= to; ++i)
            l << QString::number(i);
        return l;
    }
};

// The controls of a dialog by their designed names, for the view's binding.
using TCtlList = std::vector<std::pair<const char*, TCtlState*>>;

// A refusal of a dialog's check: the message number (-1: none, the entries pass) and the
// text the message box shows (the message, with any prefix the check puts before it).
struct TDlgMsg {
    int No = -1;
    QString Text;

    bool Failed() const { return No >= 0; }
};
