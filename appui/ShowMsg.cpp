/*
 * Builds the texts of the editor's messages from numbered entries of the language table. The cause
 * functions turn an error code into a sentence, and WithWriteCause and ReadRefusal add it in
 * brackets on a line of its own. An empty cause means there is nothing to add, and the text then
 * stays without that line.
 */
#include "appui/ShowMsg.h"

#include "appui/TLangHost.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "platform/ui/UiSeams.h"

#include <QDir>

#include <cerrno>

QString MsgText(int n)
{
    return TLangHost::Msg(n);
}

QMessageBox::StandardButton ShowMsg(int n, QMessageBox::StandardButtons buttons)
{
    return UiSeams::MessageBox(MsgText(n), buttons);
}

QString ShownPath(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    QString out;
    out.reserve(native.size());
    for (const QChar c : native) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            out += QLatin1String("\\t");
        else if (u == u'\n')
            out += QLatin1String("\\n");
        else if (u == u'\r')
            out += QLatin1String("\\r");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                 || c.category() == QChar::Separator_Paragraph)
            out += u < 0x100 ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString ShownPaths(const QStringList& paths)
{
    QStringList shown;
    // Escaping comes before the join, so a line end inside a name cannot look like the start of
    // another path.
    for (const QString& p : paths)
        shown << ShownPath(p);
    return shown.join(QLatin1Char('\n'));
}

QString WriteCauseText(int error)
{
    const int n = TSafeFile::CauseMsgNo(error);
    // This message has a place for the system's own description of the error; the others are
    // complete as they stand.
    if (n == TSafeFile::OtherCauseMsgNo)
        return MsgText(n).arg(TSafeFile::CauseText(error));
    return n ? MsgText(n) : QString();
}

QString WithWriteCause(const QString& text, int error)
{
    const QString cause = WriteCauseText(error);
    return cause.isEmpty() ? text : text + QStringLiteral("\n(") + cause + QLatin1Char(')');
}

QString ReadCauseText(int error, qint64 maxBytes)
{
    // The codes mix errno values with TUserFile's own, which must stay distinct from the errno
    // values named here, or the switch would not compile.
    switch (error) {
    case 0:
        return QString();
    case EISDIR:
        return MsgText(1020);
    case TUserFile::NotAFile:
        return MsgText(1021);
    case TUserFile::SystemFile:
        return MsgText(1022);
    case TUserFile::TooLarge:
        return MsgText(1023).arg(maxBytes);
    case ENOENT:
        return MsgText(1024);
    case EACCES:
    case EPERM:
        return MsgText(881);
    default:
        return MsgText(TSafeFile::OtherCauseMsgNo).arg(TUserFile::CauseText(error, maxBytes));
    }
}

QString ReadRefusal(const QString& path, int error, qint64 maxBytes)
{
    const QString cause = ReadCauseText(error, maxBytes);
    // The path is filled in before the cause is appended, so a "%1" in a file name is not replaced
    // by later text.
    const QString text = MsgText(1025).arg(ShownPath(path));
    return cause.isEmpty() ? text : text + QStringLiteral("\n(") + cause + QLatin1Char(')');
}
