#pragma once
#include "KivObj/TKivObj.h"

// Device lamp, type 3: a 16 x 16 stock lamp picture, the On picture while its bit device is
// set and the Off picture otherwise.
class TKivDevBmp : public TKivObj {
public:
    TKivDevBmp();
    // Sized as its starting picture, which is left out.
    explicit TKivDevBmp(TUnpainted);

    quint8 OnBmp = 0;   // picture number 0-17, 255 none; written through SetOnBmp
    quint8 OffBmp = 0;  // written through SetOffBmp
    qint32 RdAddr = 2048;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    qint32 CurPt = 0;  // 1 on, any other value off; written through SetCurPt
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    quint8 RdStation = 1;
    qint32 QKParamNo = 0;  // drive parameter the address came from; not stored
    qint32 QKProd = 0;     // drive product of a linked parameter

    // Show picture n (a number from 18 to 254 shows the last picture, 255 the placeholder)
    // and remember n as it was given.
    virtual void SetOnBmp(quint8 n);
    virtual void SetOffBmp(quint8 n);
    void SetCurPt(qint32 v);

    // Any state but 0 shows the On picture here, where SetCurPt shows it for 1 only.
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;

protected:
    void ShowPicture(quint8 n);
    void ShowPlaceholder();
};
