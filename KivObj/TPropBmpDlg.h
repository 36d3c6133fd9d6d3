#pragma once
#include "KivObj/TPropBase.h"

#include <QByteArray>

// A picture-file row; its button opens the picture chooser.
class TPropBmpDlg : public TPropBase {
public:
    TPropBmpDlg() : TPropBase(pkBmpDlg) {}
    ~TPropBmpDlg() override;
    QByteArray FileName;  // in the legacy code page, as the object keeps it
};
