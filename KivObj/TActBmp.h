#pragma once
#include "KivObj/TKivObj.h"

#include <QList>
#include <QStringList>

// Animated picture, type 6: one picture per state of a device, no text and no frame; the
// object takes the size of the picture it shows. The per-state lists always hold
// TotalState entries after SetStateNum; a CurPt outside them shows nothing.
class TActBmp : public TKivObj {
public:
    TActBmp();

    qint32 RdAddr = 2048;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 ValKind = 0;     // 16 x mode (0 bit, 1 word by value, 2 word by lowest set bit) + value length
    quint8 ValType = 0;
    quint8 RdStation = 1;
    quint8 Reverse = 0;     // states in reverse order: state i shows picture TotalState - 1 - i
    quint8 RdMemFlag = 0;
    QList<TKivBitmap> StateBmps;  // panel pixels
    QList<quint32> StateVals;
    QStringList StateFiles;
    quint32 CurVal = 0;
    qint32 CurPt = 0;
    quint8 TotalState = 2;

    // Size of the picture every new state starts with.
    static constexpr int NewSide = 16;

    void SetBmpPt(qint32 state);
    void SetStateNum(quint8 n);
    // The shown state's picture becomes the file's picture, cut to the two limits (the
    // panel screen); false, changing nothing, when the file cannot be read or no state is
    // shown.
    bool BmpLoad(const QString& fileName, int maxWidth, int maxHeight);
    void CurRangeSelect(quint32 value);

    static int ActBmpSizeGet(const TKivBitmap& picture);
    static void ActBmpDataGet(QByteArray& buf, const TKivBitmap& picture);
    static void ActBmpDataSet(QByteArrayView data, int n, TKivBitmap& picture);  // over its current size

    int ShownState() const { return Reverse ? TotalState - 1 - CurPt : CurPt; }

    void BmpRePaint() override;
    // The object takes the size of the shown state's picture as painted, as the paint leaves it.
    void FitPicture();
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }
    void BmpCopyIn(const QImage& picture, int index) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
