// The print commands and the full-screen view of the page being edited.
#include "shell/TVhm.h"

#include "pages/PgDataStr.h"
#include "pages/THmPage.h"
#include "pages/TPrntmp.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFormFullScreen.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

void TVhm::MmPrintmmPgClick(QObject*)
{
    if (EditMode == 3) {
        TbPrint->setToolTip(MmPrintmmPg->text().remove(QLatin1Char('&')));
        if (HmPage && Modified)
            HmPage->CompilePage();
    } else if (EditMode == 1) {
        TbPrint->setToolTip(MmPrintStartPg->text().remove(QLatin1Char('&')));
    }
    if (PrnSetMaker)
        PrnSetMaker(*this, EditMode == 1 ? 1 : 3);
}

void TVhm::MmPrintStartPgClick(QObject*)
{
    if (PrnSetMaker)
        PrnSetMaker(*this, 1);
}

void TVhm::MmFullScreenClick(QObject* Sender)
{
    // Only the normal page being edited is shown here; the start-up and user-menu pages
    // have their own windows.
    THmPage* page = EditedPage();
    if (!page || !page->ObjList)
        return;
    if (page->CompilePage() < 0)
        return;
    const PgDataStr* entry = page->PageNo >= 0 && size_t(page->PageNo) < PgDataList.size()
                                 ? PgDataList[size_t(page->PageNo)].get()
                                 : nullptr;
    if (!entry)
        return;
    TFormFullScreen view(this);
    FormFullScreen = &view;
    view.Tag = Tag(Sender);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        view.setGeometry(screen->geometry());
    {
        TPrntmp host;
        host.PageNo = page->PageNo;
        host.Scale = 1.0f;
        host.DataToPage(entry->PgData, 0, int(entry->PgData.size()));
        host.DrawPageBmp();
        view.SetPicture(host.PageBmp.scaled(page->ClientSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    view.DrawDeviceTexts(EditMode, page);
    UiSeams::ExecDialog(view);
    FormFullScreen = nullptr;
}
