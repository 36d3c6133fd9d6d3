#pragma once
#include "KivObj/TKivBitmap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QIODevice;
class QObject;
class QPainter;
class QRegion;
class TListBmp;

// Object type code; the declared range is 0-1015.
using TKivObjType = qint16;

// Elements of the shift state that a key handler receives.
// Mouse handlers also get the buttons held and the double-click flag.
enum TShiftElem : quint8 {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
using TShiftState = quint8;

// Tag of the constructors that leave out an object's starting picture: for objects that
// are read from a record or placed on a page, which paint them once they take them.
struct TUnpainted {};

// Base of every panel object: a model that the page shows as a control. It keeps its
// picture, the object bitmap ObjBmp, at zoom 1 with every panel pixel a block of
// DotWidth x DotHeight pixels; the control (Left, Top, Width, Height, screen pixels of the
// page) is ObjSize times larger and Paint stretches the bitmap over it.
class TKivObj {
public:
    TKivObj();
    virtual ~TKivObj();
    TKivObj& operator=(const TKivObj&) = delete;

    // The control.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    bool Transparent = false;
    QObject* Parent = nullptr;  // the page showing the object; not owned

    bool Selected = true;        // written through SetSelected
    float ObjSize = 1.0f;        // the zoom; written through SetObjSize
    TKivObjType ObjType = 0;     // written through SetObjType
    quint8 ObjFrame = 0;         // frame style 0-5; written through SetObjFrame
    qint32 OWidth = 0;           // last width given to SetWidth
    qint32 OHeight = 0;          // last height given to SetHeight
    std::function<void(TKivObj* sender, quint16& key, TShiftState shift)> OnKeyDown;
    qint32 DotHeight = 1;
    qint32 DotWidth = 1;
    QPoint SelRgn[4];            // control corners: top-left, top-right, bottom-right, bottom-left
    bool BmpFollowSize = false;  // SetWidth and SetHeight resize the bitmap too
    qint32 ObjVersion = 0;       // project format version the object was made under
    bool WideForm = false;
    TKivBitmap ObjBmp;
    QFont ObjFont;               // the object font, in which ObjBmp's texts are drawn
    bool PaintMode = false;
    // Set while the object is read from its stored record: repaints the reader's setters
    // ask for draw nothing (what they compute besides the picture is still kept), since the
    // page or host that takes the object paints it once it is read.
    bool PaintHeld = false;
    QString InfoTxt;             // type name for listings, set by the page
    qint32 fontsize = 0;         // panel font of the last FontSet
    quint8 CellWidth = 0;
    quint8 CellHeight = 0;
    quint8 DriveLink = 0;

    // Mouse editing on the page.
    quint8 KeepSquare = 0;       // resizing keeps width and height equal
    QPoint DragOrg;              // snapped pointer inside the object at the press, advanced by the drag
    Qt::CursorShape Cursor = Qt::ArrowCursor;  // the resize zone under the pointer
    bool OutlineOn = false;      // the page shows the object's outline over it

    // The page repaints the control when the object asks for it.
    std::function<void(TKivObj*)> OnInvalidate;
    // The selection changed: the page repaints what of the handles' places (its
    // coordinates) changed; without it the whole control is repainted.
    std::function<void(TKivObj*, const QRegion&)> OnInvalidatePart;

    // Virtual operations, in their designed order.
    virtual void BmpRePaint() {}
    virtual void PaintData(int w, int h, QByteArray& data);
    virtual void SetSelected(bool v);
    virtual void SelRect(QPainter& p);
    virtual void BmpCopyIn(const QImage& picture, int index);
    virtual void BmpDataGet(QByteArray& buf);
    virtual void SetObjFrame(quint8 v);
    virtual void SetWidth(int a);
    virtual void SetHeight(int a);
    virtual int ObjTempChx(QIODevice& file, quint32 offset);
    virtual int ObjDataChx(QByteArray& buf, quint32 offset);
    virtual int DataToObj(QByteArrayView data, quint32 offset);
    virtual int PrePrnObjInf(TListBmp& bmp, int x, int y);
    virtual void FontSet(int n);

    // Draws the control; the painter's origin is the control's top-left corner.
    virtual void Paint(QPainter& p);
    // Where Paint draws, for a page that passes over what lies wholly beneath other objects
    // (the control's coordinates, on a painter that places pictures by whole pixels onto an
    // RGB32 picture): Covers, what it fills whole with opaque pixels whatever lay beneath
    // (empty where it cannot be sure); Within, all it may draw on; Hideable, that a paint
    // passed over changes nothing but those pixels. Every kind that paints its own way says
    // its own.
    struct TPaintReach {
        QRect Covers;
        QRect Within;
        bool Hideable = true;
    };
    virtual TPaintReach PaintReach() const;
    // The place on the page the control takes with its selection marks: the handles, two
    // zoom steps wide, reach beyond the edges of a control narrower or lower than that.
    QRect MarkedPlace() const;
    // The places on the page of the selection handles alone, drawn or not.
    QRegion HandlesPlace() const;
    void Invalidate();
    void InvalidateHandles();

    // Key messages (256, key down) go to KeyDown; returns whether the message was taken.
    static constexpr unsigned KeyDownMsg = 256;
    bool Dispatch(unsigned msg, quint16& key);
    void KeyDown(quint16& key);

    void SetObjType(TKivObjType t);
    void SetObjSize(float z);
    void RecordSelRgn();
    void ObjFramePaint();
    void SelDashFrame(QPainter& p);
    void ShadowPaint(QPainter& p);
    void GridRePaint();
    void GridRePaint(int) {}

    int GetWideTextWidth(const QString& text) const;
    // The same width in another font (a setting dialog measures in the font it will apply).
    static int WideTextWidth(const QFont& font, const QString& text);
    int GetWideTextHeight(const QString& text) const;
    // Both at once.
    QSize GetWideTextSize(const QString& text) const;
    // One character at a time on the panel font's cell grid.
    void TextOutBmp(QImage& bmp, float x, float y, const QString& text) const;

    QString GetObjLocate() const;
    QString GetObjSize() const;
    QString GetObjLocateSize() const;
    int PrePrnObjBasicInf(TListBmp& bmp, int x, int y);

    // The common 14-byte record head and the packed picture format.
    static void ByteSwap(void* dst, const void* src, int n);
    static bool TempRecord(QIODevice& file, qint64 offset, const void* src, int n, bool swap);
    int BaseObjTempChx(QIODevice& file, quint32 offset);
    int BaseObjDataChx(QByteArray& buf, quint32 offset);
    // Applies the head of the record at data[offset]; -1 (nothing changed) when the
    // buffer holds fewer than 14 bytes there.
    int DataToBaseObj(QByteArrayView data, quint32 offset);

    int BmpSizeGet() const;
    // Unpacks at most n bytes of data over the bitmap, whose size the caller has set.
    void BmpDataSet(QByteArrayView data, int n);
    static void BmpToData(const TKivBitmap& bmp, QByteArray& buf);
    static void DataToBmp(TKivBitmap& bmp, QByteArrayView data);
    static void BmpModify(QImage& bmp);
    void BmpClear();
    int BmpWidth() const { return ObjBmp.Width(); }
    int BmpHeight() const { return ObjBmp.Height(); }
    void BmpWidthSet(int w) { ObjBmp.SetWidth(w); }
    void BmpHeightSet(int h) { ObjBmp.SetHeight(h); }
    void BmpGet(TKivBitmap& bmp) const { bmp = ObjBmp; }
    void BmpMappin(TKivBitmap& bmp) const;
    static void BmpLeftToRight(TKivBitmap& bmp);
    static void BmpTopToBottom(TKivBitmap& bmp);

    // Draws the bitmap stretched over r, from a screen-ready copy kept until the bitmap or
    // r changes, as long as the painter only moves the picture by whole pixels. On a painter
    // of an RGB32 picture whole factors go straight into its rows, and the copy is made
    // only when the same picture is drawn a second time. keep false: a drawing for once (the
    // object goes soon) makes and forgets no copy, and uses one only where it is kept already.
    void DrawShown(QPainter& p, const QRect& r, bool keep = true) const;

protected:
    // A copy of an object just made, as the factory makes further objects of its type; an
    // object is not copied once a page holds it.
    TKivObj(const TKivObj&) = default;

    // A reach of the given parts, Within widened by the selection marks where they show.
    TPaintReach ReachOf(const QRect& covers, const QRect& within, bool hideable = true) const;
    // The common PaintData body of the picture-like types: the object's picture replaces
    // its rectangle of a packed page image of w x h panel pixels.
    void StdPaintData(int w, int h, QByteArray& data);
    // The same without repainting first: the bitmap as it stands goes into the page image.
    void PaintPicture(int w, int h, QByteArray& data) const;
    // Panel-pixel rectangle of the inner area of a frame and the reserve it takes,
    // given the panel size of the bitmap and the least size for a single frame.
    struct TInner {
        int Left, Top, Right, Bottom, Reserve;
    };
    TInner FrameInner(int w, int h, int singleMin) const;

private:
    struct THead {
        quint16 Left, Top, Right, Bottom;
    };
    THead HeadEdges() const;
    quint8 HeadFontSize() const;
    // The selection handles in the control's coordinates, right and bottom edges outside;
    // one that comes out empty is not drawn.
    struct THandle {
        int l, t, r, b;
    };
    std::array<THandle, 8> Handles() const;

    // The bitmap as the page shows it, and what it was made from (null while the picture
    // made from FShownKey has been drawn straight once only).
    mutable QImage FShown;
    mutable qint64 FShownKey = 0;
    mutable QRect FShownRect;
};
