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

QString WriteCauseText(int error)
{
    const int n = TSafeFile::CauseMsgNo(error);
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
    const QString text = MsgText(1025).arg(QDir::toNativeSeparators(path));
    return cause.isEmpty() ? text : text + QStringLiteral("\n(") + cause + QLatin1Char(')');
}
