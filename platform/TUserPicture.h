#pragma once
#include <QImage>
#include <QString>

// A picture file the user named: read through TUserFile (nothing but a plain file, and no
// larger than a picture file is) and decoded from its bytes.
namespace TUserPicture {
inline constexpr qint64 MaxBytes = qint64(64) * 1024 * 1024;
// A null picture when the file was refused (TUserFile::LastError() then names why) or
// holds no picture; why gets the cause in English words.
QImage Read(const QString& path, QString* why = nullptr);
}
