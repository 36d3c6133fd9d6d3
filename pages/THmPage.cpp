#include "pages/THmPage.h"

THmPage* HmPage = nullptr;

THmPage::THmPage(QWidget* owner)
    : QMdiSubWindow(owner)
{
    setObjectName(QStringLiteral("HmPage"));
}

THmPage::~THmPage()
{
    if (HmPage == this)
        HmPage = nullptr;
}
