#pragma once
#include "KivObj/TPropBase.h"
#include "KivObj/TnvLine.h"

#include <QList>

// A row showing one line of the object's text lines at a time, shown with two arrow
// buttons that step through them. It shows by its own flag even inside a group.
class TPropTxtMultiLine : public TPropBase {
public:
    TPropTxtMultiLine() : TPropBase(pkTxtMultiLine) {}
    ~TPropTxtMultiLine() override;
    qint32 LineIndex = 0;
    qint32 LineCount = 0;  // the number of lines at the last step
    quint8 UpPressed = 1;  // the arrow pressed last: 1 up, 0 down
    QList<TnvLine>* Lines = nullptr;  // the object's, not owned
    bool GetVisible() const override { return VisibleFlag != 0; }
};
