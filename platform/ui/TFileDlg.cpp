#include "platform/ui/TFileDlg.h"

#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/ui/UiSeams.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

QString TFileDlg::QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the last parentheses of the text.
        static const QRegularExpression hasPattern(QStringLiteral("\\([^()]*\\)\\s*$"));
        if (!hasPattern.match(text).hasMatch())
            text += QStringLiteral(" (") + pattern + QLatin1Char(')');
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
QString FoldersFile()
{
    return AppFolders::UserFile(QStringLiteral("Folders.ini"));
}
}

QString TFileDlg::StartFolder(const QString& kind, const QString& otherwise)
{
    const QString fallback = otherwise.isEmpty() ? AppFolders::DocumentsDir() : otherwise;
    if (kind.isEmpty())
        return fallback;
    const IniFile ini(FoldersFile());
    const QString last = ini.ReadString(QStringLiteral("Folders"), kind, QString());
    if (!last.isEmpty() && QFileInfo(last).isDir() && !InProgramFolder(last))
        return last;
    return fallback;
}

void TFileDlg::RememberFolder(const QString& kind, const QString& path)
{
    if (kind.isEmpty() || path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    IniFile ini(FoldersFile());
    if (ini.ReadString(QStringLiteral("Folders"), kind, QString()) == folder)
        return;
    ini.WriteString(QStringLiteral("Folders"), kind, folder);
    ini.UpdateFile();
}

bool TFileDlg::InProgramFolder(const QString& folder)
{
    const QString app = QDir::cleanPath(QDir(AppFolders::AppDir()).absolutePath());
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    return dir == app || dir.startsWith(app + QLatin1Char('/'));
}

bool TFileDlg::Execute(QWidget* parent)
{
    // A dialog with a folder of its own keeps it, unless that is the program folder.
    const bool named = !FileName.isEmpty() && !QFileInfo(FileName).isRelative();
    if (!named && (InitialDir.isEmpty() || (Kind == Save && InProgramFolder(InitialDir))))
        InitialDir = StartFolder(Remembers);
    QString start = FileName.isEmpty() ? InitialDir : FileName;
    if (!FileName.isEmpty() && QFileInfo(FileName).isRelative() && !InitialDir.isEmpty())
        start = InitialDir + QLatin1Char('/') + FileName;
    QString ext = DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    QString path = Kind == Save
        ? UiSeams::GetSaveFileName(parent, Title, start, QtFilter(Filter))
        : UiSeams::GetOpenFileName(parent, Title, start, QtFilter(Filter), ext);
    if (path.isEmpty())
        return false;
    // An open takes what is there by the name as typed; its reader says what it is not.
    const bool taken = Kind == Open && QFileInfo::exists(path);
    if (!taken && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ext;
    FileName = path;
    InitialDir = QFileInfo(path).absolutePath();
    // A file chosen to open is there, and so is its folder; a folder chosen to save in is
    // kept once the file was written there.
    if (Kind == Open)
        Remember();
    return true;
}

void TFileDlg::Remember() const
{
    RememberFolder(Remembers, FileName);
}
