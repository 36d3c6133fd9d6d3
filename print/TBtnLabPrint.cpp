#include "print/TBtnLabPrint.h"

TBtnLabPrint* BtnLabPrint = nullptr;

TBtnLabPrint::TBtnLabPrint(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("BtnLabPrint"));
}
