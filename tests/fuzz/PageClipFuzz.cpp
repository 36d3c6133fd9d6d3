// libFuzzer target: any bytes as a clipboard payload of a whole page ("CF_ALLPAGEFORMAT"),
// read as the paste-all command reads it: the count checked against the payload, then the
// page block decoded into a page window. The decode never reads past the block, and every
// object it makes is in the page's list.
#include "FuzzSupport.h"

#include "pages/TClipPayload.h"
#include "pages/THmPage.h"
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
    // Kept to the end of the process: the record reader it holds must not be unloaded
    // after the application is gone.
    static THmPage& page = *new THmPage(nullptr, nullptr);
    const QByteArray payload = FuzzSupport::Bytes(data, size);
    const std::optional<QByteArrayView> block = TClipPayload::Unwrap(payload);
    if (!block)
        return 0;
    if (block->size() + 4 > payload.size())
        __builtin_trap();
    page.FreeObjList();
    page.DataToPage(block->toByteArray(), 0, int(block->size()));
    if (!page.ObjList)
        __builtin_trap();
    for (const auto& o : *page.ObjList)
        if (!o)
            __builtin_trap();
    page.FreeObjList();
    return 0;
}
