#pragma once
#include "KivObj/TPropBase.h"

#include <QImage>
#include <QList>

// A row choosing one of a set of 16 x 16 pictures, taken from an image list or, without
// one, from the library's pictures named ResStem + (index + 1).
class TPropComboBmp : public TPropBase {
public:
    TPropComboBmp() : TPropBase(pkComboBmp) {}
    ~TPropComboBmp() override;
    qint32 BmpCount = 0;
    const QList<QImage>* Images = nullptr;  // not owned
    qint32 BmpIndex = -1;
    QString ResStem;
};
