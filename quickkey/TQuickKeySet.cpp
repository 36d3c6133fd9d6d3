#include "quickkey/TQuickKeySet.h"

TQuickKeySet* QuickKeySet = nullptr;

TQuickKeySet::TQuickKeySet(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("QuickKeySet"));
}
