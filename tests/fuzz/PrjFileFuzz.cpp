// libFuzzer target: any bytes as a project file with its side files, read as opening a
// project reads them: the header, the blocks against the model's memory, the titles, the
// recipe file and the start-up screen file; then the project-level block and every page
// block through the record readers, as the hidden page host decodes them. Side files
// follow the project file, each behind a line "--side--".
#include "FuzzSupport.h"

#include "devices/TDeviceInfo.h"
#include "pages/TPrntmp.h"
#include "platform/AppFolders.h"
#include "project/TPrjData.h"
#include "project/TPrjFile.h"
#include "project/TSysBlockReader.h"

#include <QApplication>
#include <array>
#include <memory>

namespace {
// The panel models' device data, loaded once each.
const TDeviceInfo& Model(int index)
{
    static std::array<std::unique_ptr<TDeviceInfo>, 16> models;
    auto& dev = models[size_t(index & 0x0F)];
    if (!dev) {
        dev = std::make_unique<TDeviceInfo>();
        dev->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), index & 0x0F, 0);
    }
    return *dev;
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TRecEntries entries = FuzzSupport::Entries();
    const QList<QByteArray> files = FuzzSupport::Bytes(data, size).split('\x1e');
    const QByteArray& kve = files[0];
    const std::optional<TPrjHeader> header = TPrjFile::DecodeHeader(kve);
    if (!header)
        return 0;
    const TDeviceInfo& dev = Model(header->PanelModel);
    const qint64 capacity = dev.ObjDataAddrEnd > dev.ObjDataAddr
                                ? qint64(dev.ObjDataAddrEnd) - qint64(dev.ObjDataAddr) : 0x30000;
    const std::optional<TPrjBlocks> blocks = TPrjFile::DecodeBlocks(kve, header->Version, capacity);
    if (!blocks)
        return 0;
    if (blocks->ImageLen > capacity)
        __builtin_trap();
    if (files.size() > 1) {
        const std::optional<QStringList> titles = TPrjFile::DecodeTitles(files[1], int(blocks->Pages.size()));
        if (titles && (titles->size() > TPrjFile::TitleCount(files[1]) || titles->size() > qsizetype(blocks->Pages.size())))
            __builtin_trap();
        for (const QString& t : titles.value_or(QStringList()))
            if (t.size() > TPrjFile::MaxTitleLen)
                __builtin_trap();
    }
    if (files.size() > 2)
        TPrjFile::DecodeRcp(files[2]);
    std::optional<QByteArray> start;
    if (files.size() > 3)
        start = TPrjFile::DecodeStartFile(files[3], capacity);

    TPrjData prj;
    prj.PanelModel = header->PanelModel;
    const auto sys = TSysBlockReader::DataToSysBlk(prj, entries, blocks->SysBlock);
    if (sys.Pos < 0 || sys.Pos > blocks->SysBlock.size())
        __builtin_trap();

    TPageEnv env;
    env.PrjVersion = header->Version;
    env.PanelModel = header->PanelModel;
    env.PlcType = header->PlcType;
    env.PagesCurrent = header->PagesCurrent;
    env.Dev = &dev;
    static TPrntmp host;
    auto decode = [&](const QByteArray& block) {
        host.DataToPage(entries, block, env);
        if (host.Result().Pos > block.size())
            __builtin_trap();
        // What the host holds writes back; records it holds no object for go back as read.
        const QByteArray back = host.PageBlock(host);
        for (const auto& kept : host.StoredRecs)
            if (!back.contains(kept.Rec))
                __builtin_trap();
    };
    for (const QByteArray& page : blocks->Pages)
        decode(page);
    if (start)
        decode(*start);
    return 0;
}
