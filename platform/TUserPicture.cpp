#include "platform/TUserPicture.h"

#include "platform/TUserFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

QImage TUserPicture::Read(const QString& path, QString* why)
{
    std::optional<QByteArray> bytes = TUserFile::Read(path, MaxBytes);
    if (!bytes) {
        if (why)
            *why = TUserFile::CauseText(TUserFile::LastError(), MaxBytes);
        return {};
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name's extension first, as a reader of the file by its name would; then the bytes.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    QImage image = reader.read();
    if (image.isNull() && why)
        *why = reader.errorString();
    return image;
}
