#include "appui/ShowMsg.h"

#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"

QString MsgText(int n)
{
    return TLangHost::Msg(n);
}

QMessageBox::StandardButton ShowMsg(int n, QMessageBox::StandardButtons buttons)
{
    return UiSeams::MessageBox(MsgText(n), buttons);
}
