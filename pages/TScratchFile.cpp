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

std::optional<QByteArray> TScratchFile::Compile(const QString& path, const std::function<bool(TPageSink&)>& write)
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
