// The full-screen view of the page being edited.
#include "shell/TVhm.h"

#include "pages/PgDataStr.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPrntmp.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFormFullScreen.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

// Compiles the page being edited into its stored data, redraws that data off screen as a bitmap
// and shows it in a modal full-screen window with the device texts added. The compile comes first
// because the picture is drawn from the stored bytes, not from the live page. A missing page, a
// failed compile or a missing data entry ends the command before any window is made.
void TVhm::MmFullScreenClick(QObject* Sender)
{
    // The page being edited, stored first: a normal page or the start-up page.
    THmPage* page = EditedPage();
    if (!page || !page->ObjList)
        return;
    const bool start = EditMode == 1 && page == FirstPage;
    // The two compilers report failure differently: false for the start-up page, a negative number
    // for a normal one.
    if (start ? !CompileStartPage() : page->CompilePage() < 0)
        return;
    // With three pages stored, PageNo 0 to 2 finds an entry; -1 or 3 gives null.
    const PgDataStr* entry = start ? StartPgData.get()
                             : page->PageNo >= 0 && size_t(page->PageNo) < PgDataList.size()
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
    // The view is a local of this method, so the shared pointer must not outlive it.
    FormFullScreen = nullptr;
}
