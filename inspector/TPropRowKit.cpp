/*
 * Turns file names into the bytes picture rows hold and keeps the lamp pictures, fetched at first
 * use, as one shared list.
 */
#include "inspector/TPropRowKit.h"

#include "KivObj/KivObj.h"
#include "KivObj/TLampRes.h"

namespace PropRowKit {

QByteArray RowFileName(const QString& file)
{
    return file.isEmpty() ? QByteArray() : WideToAnsiNew(file);
}

const QList<QImage>& LampImages()
{
    static const QList<QImage> images = [] {
        QList<QImage> list;
        for (int i = 0; i < 18; ++i)
            list << TLampRes::Picture(i);
        return list;
    }();
    return images;
}

}
