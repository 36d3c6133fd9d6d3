#pragma once
#include <QFileIconProvider>

// Kinds and icons of files from their names alone: the toolkit's own provider reads a file's
// first bytes, which never come from some (a system's message log). Folders are left to it.
class TNameIcons : public QFileIconProvider {
public:
    TNameIcons();
    QString type(const QFileInfo& info) const override;
    QIcon icon(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

    // The system's name of the file's extension.
    static QString SystemKind(const QFileInfo& info);

protected:
    // The kind a list shows for a file; the system's by default.
    virtual QString FileKind(const QFileInfo& info) const;
};
