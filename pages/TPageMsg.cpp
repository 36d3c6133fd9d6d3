#include "pages/TPageMsg.h"

#include "appui/ShowMsg.h"

QString PageMsgText(int n, const QStringList& args)
{
    QString text = MsgText(n);
    if (!text.contains(QLatin1String("%1")))
        return args.isEmpty() ? text : text + QLatin1Char(' ') + args.join(QLatin1String(", "));
    // One pass, so a value holding "%2" is never filled again.
    switch (args.size()) {
    case 1: return text.arg(args[0]);
    case 2: return text.arg(args[0], args[1]);
    case 3: return text.arg(args[0], args[1], args[2]);
    default: return text;
    }
}
