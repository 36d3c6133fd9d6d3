// libFuzzer target: any bytes as each of the device model's files: a device definition
// file (both forms), a machine list, the panel model list and a panel model's section. A
// refused file leaves the loaded tables as they were.
#include "FuzzSupport.h"

#include "devices/TDevFile.h"
#include "devices/TDeviceInfo.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    for (bool drv96 : {false, true}) {
        TDevFile file;
        file.Parse(bytes, drv96);
    }
    const QString path = FuzzSupport::ScratchFile(bytes, QStringLiteral("fuzz.hmi"));
    TDeviceInfo dev;
    dev.LoadHmiList(path);
    dev.LoadMachineList(path);
    dev.SelMachine(3);
    dev.LoadDevFile(path, 3);
    dev.LoadDevFile(path, 96);
    for (int model : {0, 7, 9})
        for (quint8 mem : {0, 1})
            dev.LoadHmiModel(path, model, mem);
    return 0;
}
