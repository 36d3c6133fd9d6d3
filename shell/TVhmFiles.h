#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

class TDeviceInfo;

// Helpers the main window's project, file, model and compile commands share.
namespace TVhmFiles {
// Files above this size are not project files of any panel.
constexpr qint64 MaxPrjFileSize = 64 * 1024 * 1024;

QString WithoutTrailingSlash(QString dir);
// A whole side file, or nothing when it is missing, unreadable or absurdly large; failure
// then names why a file that is there cannot be read, and is empty for a missing one.
std::optional<QByteArray> ReadSmallFile(const QString& path, QString* failure = nullptr);
qint64 Capacity(const TDeviceInfo* dev);
// Message 502 (not a project file) unless another message names the kind of file.
void ShowRefused(const QString& path, const QString& why, int msg = 502);
}
