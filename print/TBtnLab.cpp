#include "print/TBtnLab.h"

TBtnLab* BtnLab = nullptr;

TBtnLab::TBtnLab(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("BtnLab"));
}
