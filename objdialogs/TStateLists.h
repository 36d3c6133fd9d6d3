#pragma once
#include "KivObj/TKivBitmap.h"
#include "KivObj/TnvLine.h"

#include <QList>
#include <QStringList>

// The per-state working copies of a multi-state dialog (button, lamp, animated picture,
// message): a range value text, a text line and a picture per state, in the dialog's
// display order. The dialog edits these and writes them to the object only on OK, so
// Cancel leaves the object as it was.
//
// Objects may keep their states the other way round from the dialog (a range order of
// "small to large" shows the object's entry n-1-k as state k); the copies to and from the
// object take a reverse flag for that.
class TStateLists final {
public:
    QStringList Vals;       // range value texts
    QList<TnvLine> Txts;
    QList<TKivBitmap> Bmps;
    int Order = 0;          // the display order the range values were last arranged for

    int Count() const { return int(Txts.size()); }
    // All three lists to n entries: surplus ones dropped from the end, new ones empty.
    void Resize(int n);
    void Clear() { Resize(0); }

    // Working entry (reverse ? n-1-j : j) takes the object's entry j, n the object's count;
    // entries beyond the working count are left out.
    void LoadBmps(const QList<TKivBitmap>& obj, bool reverse);
    void LoadTxts(const QList<TnvLine>& obj, bool reverse);
    // The object's entry j takes working entry (reverse ? n-1-j : j), n the working count;
    // the object's lists must already hold n entries.
    void StoreBmps(QList<TKivBitmap>& obj, bool reverse) const;
    void StoreTxts(QList<TnvLine>& obj, bool reverse) const;

    // A change of display order reverses the range values only: every state keeps its
    // text and picture, the values change ends. False when the order is the one shown.
    bool SetOrder(int order);

    // A state's text; the length follows the text.
    void SetText(int k, const QString& text);
    QString Text(int k) const { return k >= 0 && k < Count() ? Txts[k].WideText : QString(); }
};
