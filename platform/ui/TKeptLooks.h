#pragma once
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

class QPainter;

// Pictures of drawings that come again and again the same, each kept by everything its
// pixels depend on (its look): drawn once on a clear picture, then copied. A copy gives the
// pixels of the drawing itself where the drawing covers its pixels or lays one translucent
// layer on what is beneath, which is what the drawings kept here do.
class TKeptLooks {
public:
    // What a look depends on, put together. A key is put together at every drawing and
    // mostly only looked up: its bytes stay in the key (most keys fit its own room) and are
    // copied out only for one that is kept.
    class TKey {
    public:
        TKey& operator<<(qint64 v)
        {
            Add(reinterpret_cast<const char*>(&v), sizeof v);
            return *this;
        }
        TKey& operator<<(const QString& s);
        TKey& operator<<(const QRect& r);
        TKey& operator<<(const QFont& font);
        // The bytes to look a key up with: they are this key's own, valid while it lives
        // unchanged. Never to be kept.
        QByteArray View() const { return QByteArray::fromRawData(Data(), FSize); }
        // A copy of the bytes, to keep.
        QByteArray Bytes() const { return QByteArray(Data(), FSize); }
        qsizetype Size() const { return FSize; }

    private:
        static constexpr qsizetype Room = 512;
        const char* Data() const { return FSize <= Room ? FRoom.data() : FMore.constData(); }
        void Add(const char* data, qsizetype n)
        {
            if (FSize + n <= Room) {
                std::memcpy(FRoom.data() + FSize, data, size_t(n));
                FSize += n;
            } else {
                AddPast(data, n);
            }
        }
        // Past the key's own room all its bytes are in FMore.
        void AddPast(const char* data, qsizetype n);

        std::array<char, Room> FRoom;
        qsizetype FSize = 0;
        QByteArray FMore;
    };

    // Whether painter's drawing can be a copy: onto a premultiplied picture, moved by whole
    // pixels only, at one device pixel a pixel, without opacity or another composition.
    // Drawings of pictures and lines alone (no text, whose edges are worked out otherwise on
    // an opaque picture) may go onto an opaque picture too.
    static bool Keepable(const QPainter& painter, bool opaqueToo = false);
    // Copies the picture kept for key (with rect, its place on the device and what the
    // drawing takes from painter: font, pen, brush, hints) at rect. A look without one is
    // drawn by draw (the drawing of rect) on a clear picture and kept. With whole, only a
    // drawing that covers all of rect whatever lies beneath is kept (found out from its second
    // time on, the drawing on a clear picture compared with what it gave the first time where
    // it lay, or with a drawing on white); another is drawn each time. With anyColumn,
    // the drawing gives the same pixels whatever column of the device it lands at (shades
    // that change from row to row only, lines, text and pictures at whole pixels): one
    // picture serves every column of a row. With plain, a look kept in pieces that lands
    // where every pixel the paint reaches beneath it is of one colour (a group box's frame
    // on a dialog's ground) is copied as it lies on that colour, row by row, from a picture
    // made once for the colour: its rows repeat, and only those that differ are kept.
    void Draw(QPainter& painter, const QRect& rect, const TKey& key, const std::function<void(QPainter&)>& draw,
              bool whole = false, bool anyColumn = false, bool plain = false);

    qsizetype Count() const { return FKept.size(); }

    // What a drawing takes from painter (font, pen, brush, hints, direction), added to key.
    static void AddPainter(TKey& key, const QPainter& painter);

private:
    struct TPiece {
        QPoint At;
        QImage Image;  // null: a piece of one colour
        QSize Size;
        QRgb Colour = 0;
    };
    // A look as its pieces lie on a ground of one colour, in the device's format, where they lie.
    struct TOnPlain {
        QRgb Ground = 0;
        QImage::Format Format = QImage::Format_Invalid;
        QImage Rows;             // the rows that differ from the one above
        std::vector<int> RowOf;  // each row's in Rows
    };
    struct TKept {
        std::vector<TPiece> Pieces;
        std::vector<TOnPlain> OnPlain;  // the last grounds it lay on
        qsizetype Bytes = 0;
        bool Direct = false;  // drawn each time
    };
    TKept Make(const QPainter& painter, const QRect& rect, bool whole, const std::function<void(QPainter&)>& draw,
               const QImage& seen = QImage());
    // Where kept's pieces lie, within its place.
    static QRect Drawn(const TKept& kept);
    // What was kept of kept laid on ground in format; none yet.
    static const TOnPlain* FoundOnPlain(const TKept& kept, QRgb ground, QImage::Format format);
    // kept's pieces laid on ground in format, over part of its place (where they lie), kept.
    const TOnPlain& OnPlain(TKept& kept, QRgb ground, QImage::Format format, const QRect& part);
    // The rows of laid at at (kept's pieces laid on ground there), kept.
    const TOnPlain& KeepOnPlain(TKept& kept, QRgb ground, const QImage& laid, const QRect& at);
    // What painter's drawing gave at place, where it drew all of it on an opaque ground.
    static QImage Given(const QPainter& painter, const QRect& rect, const QRect& place);
    // FScratch made at least spans large, clear.
    void Scratch(QSize spans, QSize device);

    QHash<QByteArray, TKept> FKept;
    // Looks to be kept whole drawn once, not kept yet, with what they gave where they lay.
    QHash<QByteArray, QImage> FSeen;
    qsizetype FSeenBytes = 0;
    qsizetype FBytes = 0;
    QImage FScratch;  // what looks are drawn on to be kept: clear between drawings
};
