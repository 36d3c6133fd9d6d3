#pragma once
#include "KivObj/TKivBitmap.h"
#include "support/KivObj/TPicCheck.h"
#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <initializer_list>

// Small builders shared by the object tests.
namespace ObjTestData {

// The bytes of a record written out as numbers.
inline QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

// A w x h bitmap with every dot set.
inline TKivBitmap Solid(int w, int h)
{
    TKivBitmap b(w, h);
    b.Fill(true);
    return b;
}

// The picture's rows as "#" and "." texts.
inline QStringList Rows(const QImage& img)
{
    return TPicCheck::Ascii(img).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace ObjTestData
