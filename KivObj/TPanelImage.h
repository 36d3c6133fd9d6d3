#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <vector>

// The packed panel image, the panel's own picture format: bands of eight pixel rows from
// the top, one byte per column from the left, bit k of a byte the pixel in row k of its
// band, 1 black. ceil(height / 8) x width bytes, nothing else; the missing rows of a last
// partial band are 0.
class TPanelImage final {
public:
    TPanelImage() = delete;

    static qsizetype PackedSize(int w, int h);
    // Packs a picture, one pixel per dot cell of dotW x dotH (its top-left pixel); a pixel
    // is black only when it is exactly black.
    static QByteArray Pack(const QImage& img, int dotW = 1, int dotH = 1);
    // The same appended to out, packed in place (a record writer's buffer grows no copy).
    static void PackTo(QByteArray& out, const QImage& img, int dotW = 1, int dotH = 1);
    // The top-left w x h pixels of a one-bit picture at least that large, packed onto out
    // as a w x h picture would be.
    static void PackAreaTo(QByteArray& out, const QImage& img, int w, int h);
    // A line of text drawn at the top left of a white w x h picture, packed onto out (the
    // stored picture of a text). scratch is drawn in and kept by the caller for the next
    // call (see TMonoBmp::Scratch).
    static void PackTextTo(QByteArray& out, const QFont& font, const QString& text, int w, int h, QImage& scratch);
    // Unpacks over the whole of a one-bit picture of panel size. Only the bytes given are
    // used: pixels beyond them turn white. Returns the number of bytes used.
    static qsizetype Unpack(QImage& img, QByteArrayView data);

    // The first bands bands of a one-bit picture into out (bands x width bytes); rows below
    // the picture are 0.
    static void PackBands(const QImage& panel, char* out, int bands);
    // The first bands bands of data over a one-bit picture; bytes beyond size are 0.
    static void UnpackBands(QImage& img, const char* data, qsizetype size, int bands);
};

// The packed pictures of a run of records (a page, or every page of a Compile All), so
// that what repeats over states, objects and pages is drawn and packed once:
// - texts ("ON", "OFF"), by text, font and size, kept for every run until the desktop's
//   fonts change (their bytes depend on nothing else), drawn in the run's scratch picture;
// - pictures that objects share (a run of compiles shares the pictures of objects read
//   from the same record), by the picture's cache key and dot size; the key changes
//   whenever the picture is drawn on, so a changed picture is packed anew. Only while
//   KeepPictures is set (a run of pages): within one page they seldom repeat. The run
//   keeps no more than 4096 of them.
class TRunPacks final {
public:
    // The same bytes as TPanelImage::PackTextTo, onto out.
    void PackText(QByteArray& out, const QFont& font, const QString& text, int w, int h);
    // The same bytes as TPanelImage::PackTo, onto out.
    void PackPicture(QByteArray& out, const QImage& img, int dotW = 1, int dotH = 1);
    void KeepPictures() { FKeepPictures = true; }

private:
    // The bytes of every picture lie in one array, so that a run takes no allocation per
    // entry.
    struct TSpan {
        qsizetype At = 0, Size = 0;
    };
    static constexpr int MaxEntries = 4096;
    // Keeps out's bytes from at on in the store; false when the store is full.
    bool Keep(const QByteArray& out, qsizetype at, TSpan& span);

    QImage FPic;
    QByteArray FBytes;
    bool FKeepPictures = false;
    QHash<std::pair<qint64, int>, TSpan> FPictures;  // by cache key, then dot size
};
