#include "pages/TScratchFile.h"

#include "pages/TPageSink.h"
#include "platform/AppFolders.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

QString TScratchFile::PathFor(const QString& prjName)
{
    QString name = QFileInfo(QString(prjName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("KivEdit");
    return AppFolders::UserFile(name + QStringLiteral(".tmp"));
}

std::optional<QByteArray> TScratchFile::Compile(const QString& path, TSinkWrite write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    TPageSink out(file);
    const bool written = write(out) && out.Ok() && file.flush();
    file.close();
    std::optional<QByteArray> block;
    if (written && file.error() == QFileDevice::NoError && file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            block = std::move(bytes);
        file.close();
    }
    QFile::remove(path);
    return block;
}

TScratchRun::TScratchRun(const QString& path) : FFile(path)
{
    FBufs.Packs.KeepPictures();
    FFile.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

TScratchRun::~TScratchRun()
{
    FFile.close();
    QFile::remove(FFile.fileName());
}

bool TScratchRun::Serves(const QString& prjName) const
{
    if (!FHasAsked || prjName != FAsked) {
        FAsked = prjName;
        FServes = TScratchFile::PathFor(prjName) == Path();
        FHasAsked = true;
    }
    return FServes;
}

std::optional<QByteArray> TScratchRun::Compile(TSinkWrite write)
{
    if (!FFile.isOpen())
        return std::nullopt;
    FFile.unsetError();
    // The block is written over the last one and the file cut to its end: emptying the
    // file first would give back its pages only for the write to take them again. A
    // write that leaves a gap is made again into the emptied file, so that no byte of the
    // last block stays in it. The file's length stays unknown (-1) until a compile ends.
    qint64 size = std::exchange(FSize, -1);
    if (!FFile.seek(0))
        return std::nullopt;
    TPageSink out(FFile, &FBufs);
    if (!write(out) || !out.Ok() || !FFile.flush())
        return std::nullopt;
    qint64 end = out.End();
    if (!out.Whole()) {
        if (!FFile.resize(0) || !FFile.seek(0))
            return std::nullopt;
        size = 0;
        TPageSink again(FFile, &FBufs);
        if (!write(again) || !again.Ok() || !FFile.flush())
            return std::nullopt;
        end = again.End();
    }
    // A block from 0 to end leaves the file as long as the longer of it and the last one.
    if ((size < 0 || size > end) && !FFile.resize(end))
        return std::nullopt;
    if (!FFile.seek(0))
        return std::nullopt;
    QByteArray bytes = FFile.read(end);
    if (FFile.error() != QFileDevice::NoError || bytes.size() != end)
        return std::nullopt;
    FSize = end;
    return bytes;
}
