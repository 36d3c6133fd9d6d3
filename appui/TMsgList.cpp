#include "appui/TMsgList.h"

QString TMsgList::Placeholder(int n)
{
    return QStringLiteral("[Message %1]").arg(n);
}

QString TMsgList::Text(int n) const
{
    return Has(n) ? FTexts[n] : Placeholder(n);
}

void TMsgList::clear()
{
    FTexts.clear();
    FMissing.clear();
}

void TMsgList::Set(int n, const QString& text)
{
    if (n < 0)
        return;
    while (FTexts.size() < n) {
        FMissing.append(int(FTexts.size()));
        FTexts.append(Placeholder(int(FTexts.size())));
    }
    if (n == FTexts.size())
        FTexts.append(text);
    else {
        FTexts[n] = text;
        FMissing.removeAll(n);
    }
}
