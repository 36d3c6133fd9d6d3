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

// The text pictures of a run of records (a page, or every page of a Compile All): the
// picture texts are drawn in, and the packed bytes of each text drawn so far by font, text
// and size, so that a text repeated over states, objects and pages ("ON", "OFF") is drawn
// and packed once. Those bytes depend on nothing else; the store lives only as long as
// the run, too short for the fonts to change under it, and is emptied at 4096 texts.
class TTextPacks final {
public:
    // The same bytes as TPanelImage::PackTextTo, onto out.
    void PackTo(QByteArray& out, const QFont& font, const QString& text, int w, int h);

private:
    // Found by text first: hashing a font costs more than comparing copies of one font.
    struct TDone {
        QFont Font;
        int W = 0, H = 0;
        QByteArray Bytes;
    };

    QImage FPic;
    QHash<QString, std::vector<TDone>> FDone;
    int FCount = 0;
};
