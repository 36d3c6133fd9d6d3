#include "appui/ShowMsg.h"

#include "appui/TLangHost.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"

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
