// libFuzzer target: any bytes as a firmware file: the S-record reader checks it whole and
// either refuses it with a reason or holds only well-formed lines ending in its one
// termination record.
#include "FuzzSupport.h"

#include "flash/TSRecFile.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::ScratchFile(FuzzSupport::Bytes(data, size), QStringLiteral("fuzz.mot"));
    QString error;
    const std::optional<TSRecFile> file = TSRecFile::Load(path, error);
    if (file && !error.isEmpty())
        __builtin_trap();
    if (file) {
        for (const QByteArray& line : file->Lines())
            if (line.size() > TSRecFile::MaxLineLen || line.isEmpty() || line[0] != 'S')
                __builtin_trap();
        // One termination record, the last line: the boot loader's end is the file's end.
        const QList<QByteArray>& lines = file->Lines();
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (TSRecFile::IsTermination(lines[i]) != (i == lines.size() - 1))
                __builtin_trap();
    }
    return 0;
}
