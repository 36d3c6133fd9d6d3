/*
 * Derives a file's icon and kind from the MIME type its extension maps to; type() goes through the
 * virtual FileKind, so a subclass can reword kinds.
 */
#include "platform/ui/TNameIcons.h"

#include <QMimeDatabase>

TNameIcons::TNameIcons()
{
    setOptions(DontUseCustomDirectoryIcons);
}

QString TNameIcons::type(const QFileInfo& info) const
{
    return info.isFile() ? FileKind(info) : QFileIconProvider::type(info);
}

QIcon TNameIcons::icon(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::icon(info);
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // The generic file icon stands in when the theme lacks this one.
    return QIcon::fromTheme(mime.iconName(), QFileIconProvider::icon(QFileIconProvider::File));
}

QString TNameIcons::SystemKind(const QFileInfo& info)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A type with no description shows its MIME name instead.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QString TNameIcons::FileKind(const QFileInfo& info) const
{
    return SystemKind(info);
}
