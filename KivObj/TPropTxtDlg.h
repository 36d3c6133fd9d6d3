#pragma once
#include "KivObj/TPropBase.h"
#include "KivObj/TnvLine.h"

#include <QList>

// A row of text lines whose button would open a text dialog; the inspector opens none.
class TPropTxtDlg : public TPropBase {
public:
    TPropTxtDlg() : TPropBase(pkTxtDlg) {}
    ~TPropTxtDlg() override;
    QList<TnvLine> Lines;
};
