#pragma once
#include "KivObj/TPropBase.h"

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// The property grid of the object inspector: two columns, the property names with group
// rows that open and close, and the values drawn by kind, with the edit-style look of the
// current row. The grid owns its rows and only shows them; the inspector edits them. This
// is the grid's model and drawing: a view widget paints it with Paint and passes clicks to
// SetCurrent.
class TPropGrid final {
public:
    TPropGrid();
    ~TPropGrid();
    TPropGrid(const TPropGrid&) = delete;
    TPropGrid& operator=(const TPropGrid&) = delete;

    // Colours of the desktop's three-dimensional controls.
    static const QColor BtnFace;
    static const QColor BtnShadow;
    static const QColor BtnHighlight;

    // The grid.
    static constexpr int ColCount = 2;
    int RowCount = 0;
    int Row = 0;              // the current row
    int Col = 1;              // the current column
    int TopRow = 0;           // the first row shown
    int DefaultRowHeight = 18;
    int ColWidths[ColCount] = {64, 64};
    int GridLineWidth = 1;
    bool EditingOption = false;  // the grid's own cell editor; never switched on here
    QColor FixedColor = BtnFace;
    QFont Font;
    std::function<void()> OnInvalidate;

    bool BtnDown = false;     // the mouse is held on the current row's button
    qint32 TotalVisiblePropType = 0;
    qint32 TotalPropType = 0;
    std::vector<std::unique_ptr<TPropBase>> Items;  // every row, in order
    std::vector<TPropBase*> VisItems;               // the rows shown: row i shows VisItems[i]

    void SetDefaultColWidth(int w);
    // Frees the rows from n on; a larger n only stores the count.
    void SetPropType(int n);
    void SetVisiblePropType(int n);
    void GetRowCount();
    void SetTreeToGrid();
    void GridInitial();
    // The nearest group row at or above the item; none above the first group row or for an
    // item not in the grid.
    TPropBase* FindParent(const TPropBase* item) const;
    void UpdateDataToGrid();
    bool SelectCell(int col, int row);
    // Moves the current cell when SelectCell allows it.
    bool SetCurrent(int col, int row);

    // Cell rectangles in grid pixels, rows counted from TopRow; right and bottom exclusive.
    QRect CellRect(int col, int row) const;
    void DrawCell(QPainter& p, int col, int row, const QRect& rect) const;
    // Draws the cells and grid lines that fit in a view of the given size; with a part
    // given, only the rows that reach into it.
    void Paint(QPainter& p, const QSize& view, const QRect& part = {}) const;
    void Paint(QPainter& p, const QSize& view, const QRegion& part) const;

    // What a row's two cells show, compared to know the rows to paint again: its name, its
    // value, their kind and indent, the current row's edit look and a picture.
    struct TRowLook {
        QString Name, Text;
        int Kind = -1;  // none: a white row below the last
        int Level = 0;
        bool Child = false, Open = false, Current = false, Held = false, Up = false, Listed = false;
        qint64 Picture = 0;
        bool operator==(const TRowLook&) const = default;
    };
    TRowLook RowLook(int row) const;
    // With the looks of the rows shown (RowLook of TopRow on, as the view takes them to
    // know what it shows), the cells are found by them, not looked up again. With put, a
    // kept cell is handed to it to be drawn at its place on the painter, as drawImage draws it.
    using TPutCell = std::function<void(const QPoint& at, const QImage& cell)>;
    void Paint(QPainter& p, const QSize& view, const QRegion& part, const std::vector<TRowLook>* looks,
               const TPutCell& put = {}) const;
    // What every row's look depends on besides its own: the columns, the first row shown,
    // the row height, the colours and the font.
    struct TGridLook {
        int Names = 0, Values = 0, TopRow = 0, RowHeight = 0, Line = 0;
        QRgb Fixed = 0;
        QFont Font;
        bool operator==(const TGridLook&) const = default;
    };
    TGridLook GridLook() const;
    // The view's rectangle of the row shown in the given place from the top (both columns
    // and the grid lines below and beside them).
    QRect RowRect(int place, int width) const;
    // How many places from the top a view of that height shows, the last one cut or not.
    int Places(int height) const;
    void Invalidate();
    // What the cell of a row shows of its text: the whole text, or where it is wider than
    // its place the text cut with an ellipsis (cut then true). Empty for a cell without text.
    QString CellText(int col, int row, bool* cut = nullptr) const;
    // A text's width in the grid's font, measured once while the font stays: the inspector
    // sizes its columns by the same names and values whose cells are then fitted.
    int TextWidth(const QString& s) const;

private:
    // A cell's text laid out once, drawn again at later paints while the font stays.
    struct TShaped {
        QStaticText Text;
        std::optional<QRect> Bounds;  // its extent from the cell's top-left corner, once measured
    };
    mutable QHash<QString, TShaped> FShaped;
    mutable QFont FShapedFont;
    // Texts as they fit a width: the ellipsis measured once per text and width.
    struct TFitKey {
        QString Text;
        int Width = 0;
        bool operator==(const TFitKey&) const = default;
        friend size_t qHash(const TFitKey& k, size_t seed = 0) { return qHashMulti(seed, k.Text, k.Width); }
    };
    mutable QHash<TFitKey, QString> FFitted;
    mutable QHash<QString, int> FNeeds;  // the width each text needs, with its shortcut mark
    mutable QHash<QString, int> FWidths;
    // The kept shapes, fits and widths go when the font changes.
    void KeepFont() const;
    QString Fitted(const QString& s, int width) const;
    // Where a cell's text is drawn within the cell less its edge; empty where none is.
    QRect TextRect(const TPropBase& item, int col, const QRect& rect, bool current) const;
    // A cell as drawn (with its grid lines right and below), kept while the grid's colour,
    // lines and font stay: the rows of one object after another repeat most names and many
    // values, and a kept cell is copied rather than drawn and its text blended again.
    struct TCellKey {
        int Col = 0, Width = 0, Height = 0;
        TRowLook Look;
        bool operator==(const TCellKey&) const = default;
        friend size_t qHash(const TCellKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.Col, k.Width, k.Height, k.Look.Name, k.Look.Text, k.Look.Kind, k.Look.Level,
                              k.Look.Picture)
                ^ size_t(k.Look.Child | k.Look.Open << 1 | k.Look.Current << 2 | k.Look.Held << 3 | k.Look.Up << 4
                         | k.Look.Listed << 5);
        }
    };
    struct TCellsOf {
        QRgb Fixed = 0;
        int Line = 0;
        QFont Font;
        QImage::Format Format = QImage::Format_Invalid;
        bool operator==(const TCellsOf&) const = default;
    };
    mutable QCache<TCellKey, QImage> FCells;
    mutable TCellsOf FCellsOf;
    // The kept cells, grounds and strips go unless they are of the grid's colour, lines, font
    // and that format.
    void KeepCellsOf(QImage::Format format) const;
    // A cell's ground before its name or value is drawn on it, kept with the cells.
    struct TGroundKey {
        int Width = 0, Height = 0;
        bool Current = false;
        bool operator==(const TGroundKey&) const = default;
        friend size_t qHash(const TGroundKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.Width, k.Height, k.Current);
        }
    };
    mutable QHash<TGroundKey, QImage> FGrounds;
    // The ground with the grid lines right and below it: a cell that shows a text alone.
    mutable QHash<TGroundKey, QImage> FLinedGrounds;
    // Whether a text's place on a ground is all of one colour, and which.
    struct TFaceKey {
        TGroundKey Ground;
        QRect Place;
        bool operator==(const TFaceKey&) const = default;
        friend size_t qHash(const TFaceKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, qHash(k.Ground), k.Place.left(), k.Place.top(), k.Place.width(),
                              k.Place.height());
        }
    };
    mutable QHash<TFaceKey, std::optional<QRgb>> FFaces;
    // A text drawn uncut from the top-left corner on a face of one colour, kept with the cells:
    // the columns change with the object's kind, and the same names and values come again in
    // cells of other widths. Null where the text may reach past the strip (drawn in place).
    struct TStripKey {
        QString Text;
        int Height = 0;
        QRgb Face = 0;
        bool operator==(const TStripKey&) const = default;
        friend size_t qHash(const TStripKey& k, size_t seed = 0) { return qHashMulti(seed, k.Text, k.Height, k.Face); }
    };
    mutable QCache<TStripKey, QImage> FStrips;
    const QImage* Cell(QImage::Format format, int col, int row, const QRect& cell, const TRowLook& look) const;
    // What DrawContent draws where the cell shows one text on the button face and nothing
    // else: the text's place and its whole text.
    struct TFaceText {
        QRect Place;
        QString Text;
    };
    std::optional<TFaceText> FaceText(const TPropBase& item, int col, const QRect& rect, bool current) const;
    // Makes a face text cell of the lined ground (the cell's size and format) with the text
    // put in its place as Text would draw it; false where it cannot be told to be the same
    // (then drawn in place).
    bool PutText(QImage& cell, const QImage& lined, const TGroundKey& ground, const TFaceText& face) const;
    const QStaticText& Shaped(const QString& s) const;
    // The row's item as DrawCell draws it; none where it draws nothing.
    const TPropBase* Drawn(int row) const;
    // A cell's face, its edge (sunken on the current row) and the dotted line along its foot.
    void DrawGround(QPainter& p, const QRect& rect, bool current) const;
    // The name or value drawn over the ground, within the edge.
    void DrawContent(QPainter& p, const TPropBase& item, int col, const QRect& rect, bool current) const;

    void Text(QPainter& p, const QRect& r, const QString& s, const QColor* ground) const;
    void DrawName(QPainter& p, const TPropBase& item, const QRect& r) const;
    void DrawValue(QPainter& p, const TPropBase& item, const QRect& r, const QRect& cell, bool current) const;
};
