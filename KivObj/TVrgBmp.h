#pragma once
#include "KivObj/TKivObj.h"

#include <array>

// Value-range lamp, type 4: a 16 x 16 stock lamp picture chosen by the range, of five, in
// which the value of one controller word lies.
class TVrgBmp : public TKivObj {
public:
    TVrgBmp();
    // Sized as its starting picture, which is left out.
    explicit TVrgBmp(TUnpainted);

    static constexpr int Ranges = 5;

    qint32 RdAddr = 4096;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 ValType = 0;  // 1 with ValLen 0: the thresholds are signed 16-bit
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    quint8 ValLen = 0;
    quint8 RangeVarFlag = 0;  // 0: the thresholds are constants held here
    std::array<quint8, 8> RangeBmp{};  // picture number of each range; five are used
    std::array<quint32, Ranges> RangeVal{};
    quint8 RdStation = 1;
    // 0: a range matches from its threshold up; otherwise from its threshold up to the
    // next one, and the pictures go in reverse order.
    quint8 RangeOrder = 0;
    qint32 TotalState = 5;  // written through SetStateNum
    qint32 CurPt = -1;      // current range 0-4; written through SetCurPt
    quint32 CurVal = 0;     // written through SetCurrentRange

    void SetStateNum(qint32 n) { TotalState = n; }
    void SetCurPt(qint32 n);
    // Chooses the range of v (the last matching one; range 4 when none matches).
    void SetCurrentRange(quint32 v);
    // The range SetCurrentRange chooses for v.
    int RangeOf(quint32 v) const;

    // A state outside 0-4 shows the placeholder.
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
