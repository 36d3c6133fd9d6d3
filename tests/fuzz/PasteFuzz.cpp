// libFuzzer target: any bytes as a clipboard payload of selected objects, pasted onto a
// page window as the paste command does: the count checked against the payload, then the
// records walked. Every object pasted lies on the page, is selected and is in the list.
#include "FuzzSupport.h"

#include "pages/TClipPayload.h"
#include "pages/THmPage.h"
#include "pages/TPageEnv.h"
#include "platform/ui/UiSeams.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TRecEntries entries = FuzzSupport::Entries();
    static THmPage page(nullptr, nullptr);
    const QByteArray payload = FuzzSupport::Bytes(data, size);
    const std::optional<QByteArrayView> recs = TClipPayload::Unwrap(payload);
    if (!recs)
        return 0;
    // The first byte of the payload picks the panel model, so that model 1's skips and
    // the key counts are reached too.
    TPageEnv env = TPageEnv::FromProject();
    env.PanelModel = size > 0 ? data[0] & 0x0F : 0;
    page.FormCreate(&page);
    const int pasted = page.PasteRecs(entries, *recs, env);
    if (pasted != page.ObjCount() || size_t(pasted) != page.SelList.size())
        __builtin_trap();
    const QSize client = page.ClientSize();
    for (const auto& o : *page.ObjList)
        if (!o->Selected || o->Left > client.width() || o->Top > client.height())
            __builtin_trap();
    page.FreeObjList();
    return 0;
}
