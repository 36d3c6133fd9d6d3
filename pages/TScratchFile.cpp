#include "pages/TScratchFile.h"

#include "pages/TPageSink.h"
#include "platform/AppFolders.h"

#include <QFile>
#include <QFileInfo>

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

std::optional<QByteArray> TScratchRun::Compile(TSinkWrite write)
{
    if (!FFile.isOpen())
        return std::nullopt;
    FFile.unsetError();
    if (!FFile.resize(0) || !FFile.seek(0))
        return std::nullopt;
    TPageSink out(FFile, &FBufs);
    if (!write(out) || !out.Ok() || !FFile.flush() || !FFile.seek(0))
        return std::nullopt;
    QByteArray bytes = FFile.readAll();
    if (FFile.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
