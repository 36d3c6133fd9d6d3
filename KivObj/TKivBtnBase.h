#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TnvLine.h"

#include <QList>
#include <QStringList>
#include <array>
#include <optional>

// What the button and the parameter write share: a write, a read and a notify device, a
// button kind, and per state a picture and a text drawn inside a face. The three state
// lists always hold TotalState entries each after SetStateNum; CurPt may lie outside them
// (state -1 after shrinking to none), and then no state is drawn.
class TKivBtnBase : public TKivObj {
public:
    // Write device.
    qint32 WrAddr = 2048;
    QString WrAddrTxt;
    quint8 WrNameFlag = 1;
    quint8 WrMemFlag = 0;
    quint8 WrBit = 0;
    quint8 WrLink = 0;     // 1: the device comes from a drive parameter
    quint8 WrPort = 0;
    quint8 WrStation = 1;
    // Read device.
    qint32 RdAddr = -1;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdMemFlag = 0;
    quint8 RdStation = 1;
    quint8 RdBit = 0;
    quint8 RdLink = 0;
    quint8 RdPort = 0;
    // Notify device.
    qint32 CallAddr = -1;
    QString CallAddrTxt;
    quint8 CallNameFlag = 1;
    quint8 CallMemFlag = 0;
    quint8 CallStation = 1;
    quint8 CallBit = 0;
    quint8 CallLink = 0;
    quint8 CallPort = 0;
    std::array<quint8, 4> FillBytes{0xFF, 0xFF, 0xFF, 0xFF};
    quint8 FunKey = 255;   // 0-based function key, 255 none
    quint8 BtnKind = 255;  // 255 none
    // A page record stores "no kind" as 15; a stored kind byte past the last kind, 15 or
    // the object's own 255 from a record made elsewhere, is a button without a kind. On
    // model 6 the byte 15 is the System menu kind: there only bytes past 15 mean none.
    static constexpr quint8 NoKind = 255, LastKind = 14, StoredNoKind = 15, SystemMenuKind = 15;
    static constexpr bool NoKindStored(quint8 stored, int panelModel)
    {
        return stored > ((panelModel & 0x0F) == 6 ? SystemMenuKind : LastKind);
    }
    // What a stored kind byte means on a panel model: the kind, or NoKind.
    static constexpr quint8 KindFromStored(quint8 stored, int panelModel)
    {
        return NoKindStored(stored, panelModel) ? NoKind : stored;
    }
    // The byte a kind is stored as.
    static constexpr quint8 KindToStored(quint8 kind) { return kind == NoKind ? StoredNoKind : kind; }
    // The message naming a kind on a panel model; 0 for no kind and for a kind the model's
    // list does not hold.
    static int KindMsg(int kind, int panelModel);
    // A kind the model's list does not hold (no kind is none of them).
    static bool KindLacking(quint8 kind, int panelModel) { return kind != NoKind && KindMsg(kind, panelModel) == 0; }
    // The kind a button read here (its byte read as this model reads it) had on the model
    // its record was written for; nothing where that kind means another here or none.
    static std::optional<quint8> KindPastedFrom(quint8 readHere, int sourceModel, int panelModel);
    QList<TKivBitmap> StateBmps;  // panel pixels; 0 x 0 means no picture
    QStringList StateFiles;
    QList<TnvLine> StateTxts;
    quint8 MultiMode = 0;  // multi-state: 0 bit, 16 value, 32 LSB
    quint8 ValType = 0;
    quint8 ValLen = 0;     // 0 16 bits, 1 32 bits
    quint8 RdOn = 0;
    quint8 CallOn = 0;
    quint8 CallOrder = 0;  // low nibble: 0 notify before, 1 after the write; high: CallState
    quint8 CallState = 0;  // notify by reset 0 or set 1
    qint32 UserLevel = 0;
    quint8 MultiDir = 0;   // 0 next state, 1 previous state
    quint8 IntNum = 0;
    quint8 DecNum = 0;
    qint32 Value1 = 0;     // by kind: maximum, constant, step, target page, direction, read/write
    qint32 Value2 = 0;     // by kind: minimum, bound, number of lines
    qint32 CurPt = 0;
    quint8 Surface = 1;    // 0 none, 1 single frame, 2 double bevelled frame, 3 round, 4 hidden
    quint8 TotalState = 2;
    quint8 TxtHPos = 2;    // 0 left/top, 1 right/bottom, 2 centred
    quint8 TxtVPos = 2;
    quint8 BmpHPos = 2;
    quint8 BmpVPos = 2;
    QString ObjFontName;   // the desktop font of the texts

    // They store only; the caller repaints.
    void SetTxtHPos(quint8 v) { TxtHPos = v; }
    void SetTxtVPos(quint8 v) { TxtVPos = v; }
    void SetBmpHPos(quint8 v) { BmpHPos = v; }
    void SetBmpVPos(quint8 v) { BmpVPos = v; }
    void SetSurface(quint8 v);

    void SetBtnPt(qint32 state);
    void SetStateNum(quint8 n);
    // The picture of state CurPt takes the file's picture, cut to maxWidth x maxHeight (the
    // panel screen); false, changing nothing, when the file cannot be read or no state is
    // current.
    bool BmpLoad(const QString& fileName, int maxWidth = TKivBitmap::MaxSide, int maxHeight = TKivBitmap::MaxSide);
    void CurRangeSelect(quint32) {}
    QString ValToStr(quint32 value) const;
    int GetMaxWidth() const;
    int GetMaxHeight() const;

    // Per-state data of the object record.
    static int BtnBmpSizeGet(const TKivBitmap& picture);
    static void BtnBmpDataGet(QByteArray& buf, const TKivBitmap& picture);
    // Unpacks over the picture's current size; nothing for a count below 1.
    static void BtnBmpDataSet(QByteArrayView data, int n, TKivBitmap& picture);
    int TxtWidth(int i) const;
    int TxtHeight(int i) const;
    QSize TxtSize(int i) const;  // both at once
    int TxtBmpSizeGet(int i) const;
    void TxtBmpDataGet(QByteArray& buf, int i) const;
    // The same with the size the caller measured (TxtWidth and TxtHeight of i), through the
    // text pictures of the caller's run.
    void TxtBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const;

    // The text of state i as drawn: at most Length characters; empty outside the list.
    QString StateText(int i) const;

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override;
    void BmpCopyIn(const QImage& picture, int index) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
    void FontSet(int n) override;
    void Paint(QPainter& p) override;
    TPaintReach PaintReach() const override;

protected:
    TKivBtnBase(TKivObjType type, int bmpWidth, int bmpHeight);

private:
    // The face's inset in whole panel pixels, as the text measures use it.
    int TxtInset() const;
    void DrawMask(int w, int h, double b);
    void DrawState(int w, int h, double b);
};
