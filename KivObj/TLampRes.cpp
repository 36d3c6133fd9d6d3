/*
 * Draws the stock lamp pictures from character art and keeps every result for reuse. Bitmap
 * resolves a name, draws its art once and holds the colour image; Picture adds the black-and-white
 * threshold on top. The object bitmaps sit in a second table, filled through Made, under a 64-bit
 * key that packs the picture and the dot size. Picture numbers use keys up to 0xFFFF and names
 * start at 0x10000, so the two kinds never meet. The tables are plain statics without locks, so
 * calls must not run at the same time on several threads.
 */
#include "KivObj/TLampRes.h"

#include "KivObj/TKivObj.h"

#include <QHash>
#include <algorithm>

namespace {

// One character per pixel.
QRgb Colour(char c)
{
    // The art writes white as '.', but any character not listed here also comes out white, so a
    // mistyped one shows as a hole and not as an error.
    switch (c) {
    case '#': return 0xFF000000;  // black
    case 'r': return 0xFFFF0000;  // red
    case 'g': return 0xFF008000;  // green
    case 'd': return 0xFF808080;  // grey
    case 's': return 0xFFC0C0C0;  // silver
    default: return 0xFFFFFFFF;   // white
    }
}

using TArt = const char* [TLampRes::Size];

// Grey field with a small silver mark and two black rows at the bottom. As in every art here,
// there must be 16 rows of 16 characters, since Draw reads that many without looking at the string
// length.
const TArt Placeholder = {
    "dddddddddddddddd", "dddddddddddddddd", "dddddddssddddddd", "ddddddssssdddddd",
    "dddddddssddddddd", "dddddddddddddddd", "dddddddddddddddd", "dddddddddddddddd",
    "dddddddddddddddd", "dddddddddddddddd", "dddddddddddddddd", "dddddddddddddddd",
    "dddddddddddddddd", "dddddddddddddddd", "################", "################",
};

// The entry at index i is "BIT-" followed by i + 1, so the order is part of the naming: inserting
// a picture in the middle would rename all those after it. A new one goes at the end, together
// with a higher Count.
const TArt Lamps[TLampRes::Count - 1] = {
    {// 1 circle outline
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#............#.", "#..............#", "#..............#", "#..............#",
     "#..............#", "#..............#", "#..............#", ".#............#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 2 filled circle
     ".....######.....", "...##rrrrrr##...", "..#rrrrrrrrrr#..", ".#rrrrrrrrrrrr#.",
     ".#rrrrrrrrrrrr#.", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#",
     "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", ".#rrrrrrrrrrrr#.",
     ".#rrrrrrrrrrrr#.", "..#rrrrrrrrrr#..", "...##rrrrrr##...", ".....######....."},
    {// 3 square outline, two pixels thick, corners cut
     "..############..", ".##############.", "##............##", "##............##",
     "##............##", "##............##", "##............##", "##............##",
     "##............##", "##............##", "##............##", "##............##",
     "##............##", "##............##", ".##############.", "..############.."},
    {// 4 filled square, corners cut
     "..############..", ".##############.", "##gggggggggggg##", "##gggggggggggg##",
     "##gggggggggggg##", "##gggggggggggg##", "##gggggggggggg##", "##gggggggggggg##",
     "##gggggggggggg##", "##gggggggggggg##", "##gggggggggggg##", "##gggggggggggg##",
     "##gggggggggggg##", "##gggggggggggg##", ".##############.", "..############.."},
    {// 5 smiling face
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#............#.", "#...##....##...#", "#...##....##...#", "#..............#",
     "#..............#", "#...#......#...#", "#....#....#....#", ".#....####....#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 6 frowning face
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#............#.", "#...##....##...#", "#...##....##...#", "#..............#",
     "#..............#", "#.....####.....#", "#....#....#....#", ".#..#......#..#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 7 circle with a filled disc
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#....rrrr....#.", "#....rrrrrr....#", "#...rrrrrrrr...#", "#...rrrrrrrr...#",
     "#...rrrrrrrr...#", "#...rrrrrrrr...#", "#....rrrrrr....#", ".#....rrrr....#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 8 circle with a ring
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#....####....#.", "#....#....#....#", "#...#......#...#", "#...#......#...#",
     "#...#......#...#", "#...#......#...#", "#....#....#....#", ".#....####....#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 9 circle with a vertical bar
     ".....######.....", "...##......##...", "..#..........#..", ".#.....##.....#.",
     ".#.....##.....#.", "#......##......#", "#......##......#", "#......##......#",
     "#......##......#", "#......##......#", "#......##......#", ".#.....##.....#.",
     ".#.....##.....#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 10 circle with the letters OK
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#............#.", "#...##..#..#...#", "#..#..#.#.#....#", "#..#..#.##.....#",
     "#..#..#.#.#....#", "#...##..#..#...#", "#..............#", ".#............#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 11 circle with a cross
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#.....##.....#.", "#......##......#", "#......##......#", "#...########...#",
     "#...########...#", "#......##......#", "#......##......#", ".#.....##.....#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
    {// 12 warning triangle with a filled mark
     "................", ".......##.......", "......#..#......", "......#..#......",
     ".....#....#.....", ".....#.##.#.....", "....#..##..#....", "....#..##..#....",
     "...#...##...#...", "...#...##...#...", "..#..........#..", "..#....##....#..",
     ".#.....##.....#.", ".#............#.", "################", "................"},
    {// 13 five-pointed star outline
     ".......##.......", ".......##.......", "......#..#......", "......#..#......",
     ".....#....#.....", "######....######", "#..............#", ".#............#.",
     "..#..........#..", "...#........#...", "...#........#...", "..#....##....#..",
     "..#...#..#...#..", ".#...#....#...#.", ".#.##......##.#.", ".##..........##."},
    {// 14 filled five-pointed star
     ".......##.......", ".......##.......", "......#rr#......", "......#rr#......",
     ".....#rrrr#.....", "######rrrr######", "#rrrrrrrrrrrrrr#", ".#rrrrrrrrrrrr#.",
     "..#rrrrrrrrrr#..", "...#rrrrrrrr#...", "...#rrrrrrrr#...", "..#rrrr##rrrr#..",
     "..#rrr#..#rrr#..", ".#rrr#....#rrr#.", ".#r##......##r#.", ".##..........##."},
    {// 15 bell with a scalloped lower edge
     ".......##.......", "......####......", ".....#....#.....", "....#......#....",
     "....#......#....", "...#........#...", "...#........#...", "...#........#...",
     "..#..........#..", "..#..........#..", ".#............#.", "#..............#",
     ".#..#..##..#..#.", "..##.##..##.##..", "......#..#......", ".......##......."},
    {// 16 triangle with a zigzag arrow
     "................", ".......##.......", "......#..#......", "......#..#......",
     ".....#..#.#.....", ".....#.#..#.....", "....#.#....#....", "....#.####.#....",
     "...#.....#..#...", "...#....#...#...", "..#....#.....#..", "..#...###....#..",
     ".#....##......#.", ".#....#.......#.", "################", "................"},
    {// 17 filled circle with a light mark
     ".....######.....", "...##rrrrrr##...", "..#rrrrrrrrrr#..", ".#rrsssrrrrrrr#.",
     ".#rssssrrrrrrr#.", "#rrsssrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#",
     "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", "#rrrrrrrrrrrrrr#", ".#rrrrrrrrrrrr#.",
     ".#rrrrrrrrrrrr#.", "..#rrrrrrrrrr#..", "...##rrrrrr##...", ".....######....."},
    {// 18 circle outline with a small mark in its upper left
     ".....######.....", "...##......##...", "..#..........#..", ".#............#.",
     ".#..##........#.", "#...##.........#", "#..............#", "#..............#",
     "#..............#", "#..............#", "#..............#", ".#............#.",
     ".#............#.", "..#..........#..", "...##......##...", ".....######....."},
};

QImage Draw(const TArt& art)
{
    QImage img(TLampRes::Size, TLampRes::Size, QImage::Format_RGB32);
    for (int y = 0; y < TLampRes::Size; ++y) {
        // RGB32 holds each pixel as one 32-bit QRgb, which is what makes this cast valid; another
        // image format would need other code here.
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < TLampRes::Size; ++x)
            line[x] = Colour(art[y][x]);
    }
    return img;
}

// Finds the art for a name in any letter case. The result points into the static tables, so it
// stays valid and must not be freed; null means there is no such picture.
const TArt* FindLampArt(const QString& name)
{
    // This name does not begin with "BIT-", so it needs its own test. Only number 0 has such a
    // twin: "VBIT-1" finds nothing.
    if (name.compare(QLatin1String("VBIT-0"), Qt::CaseInsensitive) == 0)
        return &Placeholder;
    if (!name.startsWith(QLatin1String("BIT-"), Qt::CaseInsensitive))
        return nullptr;
    bool ok = false;
    const int n = name.mid(4).toInt(&ok);
    // toInt also accepts forms such as "03" or "+3". Comparing with the number written back
    // refuses them, so "BIT-3" is the one spelling of its picture. "BIT-18" passes and takes index
    // 17, while "BIT-19" is out of range.
    if (!ok || n < 0 || n >= TLampRes::Count || name.mid(4) != QString::number(n))
        return nullptr;
    return n == 0 ? &Placeholder : &Lamps[n - 1];
}

} // namespace

QImage TLampRes::Bitmap(const QString& name)
{
    static QHash<QString, QImage> cache;
    const TArt* art = FindLampArt(name);
    // Unknown names leave before the cache is touched, so they never take up an entry.
    if (!art)
        return {};
    // The upper-case key lets "bit-3" and "BIT-3" share one image.
    const QString key = name.toUpper();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Draw(*art));
    // QImage shares its data until written to, so a caller may change the copy it gets without
    // spoiling the cached picture.
    return *it;
}

QString TLampRes::NameOf(int n)
{
    // 255 gives index -1 and so "BIT-0". Other numbers are held to 0 to 17: 0 gives "BIT-1", 40
    // gives "BIT-18", and a negative number gives "BIT-1".
    const int index = n == 255 ? -1 : std::clamp(n, 0, Count - 2);
    return QStringLiteral("BIT-") + QString::number(index + 1);
}

QImage TLampRes::Picture(int n)
{
    QImage img = Bitmap(NameOf(n));
    // The threshold would turn the placeholder's greys into plain black or white. Testing n is
    // enough, as 255 is the only number NameOf maps to the placeholder.
    if (n != 255)
        TKivObj::BmpModify(img);
    return img;
}

namespace {
// Finished lamp bitmaps by picture (a number, or a name's own number above 0xFFFF) and
// dot size; the pictures are built in, so a made bitmap never goes stale.
QHash<quint64, TKivBitmap>& MadeBitmaps()
{
    // Entries are never removed, so the table grows by one for each picture and dot size asked
    // for.
    static QHash<quint64, TKivBitmap> made;
    return made;
}

// Packs the picture into the low 32 bits, the dot width into the 16 bits above and the dot height
// over that: picture 3 at 2 x 2 gives 0x0002000200000003. The upper limit of 0x7FFF keeps the
// width clear of the height's bits and of the 0xFFFF mark.
quint64 MadeKey(quint64 picture, int dotW, int dotH)
{
    // Dot sizes below 1 draw as 1; 0xFFFF marks a picture as it stands.
    return picture | quint64(std::clamp(dotW, 1, 0x7FFF)) << 32 | quint64(std::clamp(dotH, 1, 0x7FFF)) << 48;
}

// Returns the bitmap stored under the key and calls make only when there is none yet. The key must
// therefore cover everything make depends on, or a later caller would get a bitmap made for other
// settings.
template <class F>
TKivBitmap Made(quint64 key, F&& make)
{
    auto it = MadeBitmaps().find(key);
    if (it == MadeBitmaps().end())
        it = MadeBitmaps().insert(key, make());
    return *it;
}

// Gives each name, letter case aside, a lasting number: the first one asked for gets 0x10000, the
// next 0x10001. The number comes from the table's size, so removing a name would let two names
// share one. A name without a picture gets a number too.
quint64 NameKey(const QString& name)
{
    static QHash<QString, quint64> names;
    const QString key = name.toUpper();
    auto it = names.find(key);
    if (it == names.end())
        it = names.insert(key, 0x10000 + quint64(names.size()));
    return *it;
}
}

TKivBitmap TLampRes::PictureDots(int n, int dotW, int dotH)
{
    // Clamping the key is harmless because the numbers it merges show the same picture: negatives
    // share "BIT-1" with 0, and everything above 0xFFFF is "BIT-18" already.
    return Made(MadeKey(quint64(std::clamp(n, 0, 0xFFFF)), dotW, dotH), [&] {
        TKivBitmap bmp(Picture(n));
        // The picture starts with one pixel for each panel pixel; at dots of 3 x 3 it ends up 48 x
        // 48.
        bmp.ToDots(Size, Size, dotW, dotH);
        return bmp;
    });
}

// Works like PictureDots but by name, and without the threshold, since Bitmap returns the plain
// colour picture.
TKivBitmap TLampRes::BitmapDots(const QString& name, int dotW, int dotH)
{
    return Made(MadeKey(NameKey(name), dotW, dotH), [&] {
        TKivBitmap bmp(Bitmap(name));
        bmp.ToDots(Size, Size, dotW, dotH);
        return bmp;
    });
}

TKivBitmap TLampRes::Placeholder(const QString& name)
{
    // The mark in the width bits, with height bits of zero, cannot equal a key from MadeKey, whose
    // height is at least 1. The unscaled bitmap thus stays apart from the scaled ones of the same
    // name.
    return Made(NameKey(name) | quint64(0xFFFF) << 32, [&] { return TKivBitmap(Bitmap(name)); });
}
