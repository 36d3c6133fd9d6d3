#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TnvLine.h"

#include <QList>

// Message, type 12: one of several texts, chosen on the panel by a bit device or by a word
// compared with a threshold per state; it stands still, blinks or scrolls. StateTxts and
// StateVals always hold TotalState entries after SetStateNum.
class TMsgTxt : public TKivObj {
public:
    TMsgTxt();

    // A text wider than this does not fit the panel's message buffer.
    static constexpr int MaxTxtWidth = 250;
    static constexpr const char* TooLongTxt = "Message Length > 250!!";

    quint8 BlinkOn = 1;     // blink phase: 1 shown, 0 hidden; toggled by the caller
    qint32 ScrollPos = 0;   // scroll offset in panel pixels; advanced by the caller
    qint32 RdAddr = 2048;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    quint8 ValKind = 0;     // 16 x mode (0 bit, 1 word) + value length
    quint8 ValType = 0;
    quint8 Effect = 0;      // 16 x effect (0 static, 1 blink, 2 scroll) + direction (0 up, 1 down, 2 left, 3 right)
    quint8 Interval = 0;    // 0-4: 500-2500 ms
    quint8 RdStation = 1;
    quint8 Reverse = 0;     // states in reverse order: state i shows text TotalState - 1 - i
    QList<TnvLine> StateTxts;
    QList<quint32> StateVals;  // word mode: the state applies from this value up
    quint32 CurVal = 0;
    qint32 CurPt = 0;
    quint8 TotalState = 2;

    void SetMsgPt(qint32 state);
    void SetStateNum(quint8 n);
    // Stores the text of state i; false when it is wider than MaxTxtWidth, which the caller
    // reports with TooLongTxt (the text is kept, and painting cuts it at the object's edge).
    // False, changing nothing, for a state outside the list.
    bool SetStateTxt(int i, const QString& text);
    bool TxtTooLong(int i) const { return TxtWidth(i) > MaxTxtWidth; }
    void CurRangeSelect(quint32 value);

    int TxtWidth(int i) const;
    int TxtHeight(int i) const;
    QSize TxtSize(int i) const { return GetWideTextSize(StateText(i)); }  // both at once
    void MsgBmpDataGet(QByteArray& buf, int i) const;
    // The same with the size the caller measured (TxtWidth and TxtHeight of i), through the
    // text pictures of the caller's run.
    void MsgBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const;
    // The text of state i as drawn: at most Length characters; empty outside the list.
    QString StateText(int i) const;
    // The state whose text is shown for CurPt.
    int ShownState() const { return Reverse ? TotalState - 1 - CurPt : CurPt; }

    void BmpRePaint() override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;

private:
    void PlaceScrolled();
};
