#include "quickkey/TQuickKeySet.h"

TQuickKeySet* QuickKeySet = nullptr;
quint8 QuickKeyFromTool = 0;
quint8 QuickKeyFromDlg = 0;

TQuickKeySet::TQuickKeySet(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("QuickKeySet"));
}
