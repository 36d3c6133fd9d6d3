#include "macros/TDlgInst.h"

TDlgInst* DlgInst = nullptr;

TDlgInst::TDlgInst(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DlgInst"));
}
