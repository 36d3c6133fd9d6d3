#pragma once
#include "KivObj/TPropBase.h"

#include <QFont>

// A font row; its value opens a font dialog.
class TPropFontDlg : public TPropBase {
public:
    TPropFontDlg() : TPropBase(pkFontDlg) {}
    ~TPropFontDlg() override;
    QFont Font;
};
