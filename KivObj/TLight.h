#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TnvLine.h"

#include <QList>
#include <QStringList>

// Lamp, type 18: for the state of one device a picture and a text, placed in the whole
// object rectangle (no face, no inset). The per-state lists always hold TotalState entries
// after SetStateNum; a CurPt outside them shows nothing.
class TLight : public TKivObj {
public:
    TLight();

    qint32 RdAddr = 2048;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdMemFlag = 0;
    quint8 RdPort = 0;
    quint8 RdBit = 0;
    quint8 ValKind = 0;     // 16 x mode (0 bit, 1 word by value, 2 word by lowest set bit) + value length
    quint8 ValType = 0;
    quint8 Reverse = 0;     // states in reverse order: state i shows picture and text TotalState - 1 - i
    quint8 RdStation = 1;
    QList<TKivBitmap> StateBmps;  // panel pixels; 0 x 0 means none
    QList<TnvLine> StateTxts;
    QStringList StateFiles;
    QList<qint32> StateVals;
    quint32 CurVal = 0;
    qint32 CurPt = 0;
    quint8 TotalState = 2;
    quint8 Reserved = 0;    // kept in the object record
    quint8 TxtHPos = 0;     // 0 left/top, 1 right/bottom, 2 centred
    quint8 TxtVPos = 0;
    quint8 BmpHPos = 0;
    quint8 BmpVPos = 0;
    qint32 LastTxtW = 0;    // size of the text last measured by TxtBmpSizeGet
    qint32 LastTxtH = 0;

    // They store and repaint.
    void SetTxtHPos(quint8 v);
    void SetTxtVPos(quint8 v);
    void SetBmpHPos(quint8 v);
    void SetBmpVPos(quint8 v);

    void SetBmpPt(qint32 state);
    void SetStateNum(quint8 n);
    // The shown state's picture takes at most maxWidth x maxHeight of the file picture's
    // top-left corner; false, changing nothing, when the file cannot be read or no state
    // is shown.
    bool BmpLoad(const QString& fileName, int maxWidth, int maxHeight);
    void CurRangeSelect(quint32 value);

    static int ActBmpSizeGet(const TKivBitmap& picture);
    static void ActBmpDataGet(QByteArray& buf, const TKivBitmap& picture);
    static void ActBmpDataSet(QByteArrayView data, int n, TKivBitmap& picture);  // over its current size
    int TxtWidth() const;
    int TxtHeight() const;
    int TxtBmpSizeGet(int i);
    void TxtBmpDataGet(QByteArray& buf, int i) const;
    // The same with the size the caller measured (LastTxtW and LastTxtH after
    // TxtBmpSizeGet(i)), through the text pictures of the caller's run.
    void TxtBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const;
    int GetMaxWideWidth() const;
    int GetMaxWideHeight() const;

    QString StateText(int i) const;  // at most Length characters; empty outside the list
    int ShownState() const { return Reverse ? TotalState - 1 - CurPt : CurPt; }

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }
    void BmpCopyIn(const QImage& picture, int index) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
