#include "platform/ui/TFileDlg.h"

#include "platform/ui/UiSeams.h"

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

bool TFileDlg::Execute(QWidget* parent)
{
    QString start = FileName.isEmpty() ? InitialDir : FileName;
    if (!FileName.isEmpty() && QFileInfo(FileName).isRelative() && !InitialDir.isEmpty())
        start = InitialDir + QLatin1Char('/') + FileName;
    QString path = Kind == Save
        ? UiSeams::GetSaveFileName(parent, Title, start, QtFilter(Filter))
        : UiSeams::GetOpenFileName(parent, Title, start, QtFilter(Filter));
    if (path.isEmpty())
        return false;
    QString ext = DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (Kind == Save && !ext.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + ext;
    FileName = path;
    InitialDir = QFileInfo(path).absolutePath();
    return true;
}
