/*
 * Finds message texts by number, with a placeholder while Vhm is null, and shows them.
 */
#include "shell/ShowMsg.h"

#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

QString MsgText(int n)
{
    return Vhm ? Vhm->MsgList.Text(n) : TMsgList::Placeholder(n);
}

QMessageBox::StandardButton ShowMsg(int n, QMessageBox::StandardButtons buttons)
{
    return UiSeams::MessageBox(MsgText(n), buttons);
}
