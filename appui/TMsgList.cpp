/*
 * Stores messages by number, filling skipped numbers with placeholders marked as missing until
 * they are set.
 */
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
    // With two texts held, Set(5) grows FMissing to 5, marks 2 to 4 and appends the text as 5,
    // which lies past FMissing and so counts as present.
    if (FTexts.size() < n)
        FMissing.resize(size_t(n), false);
    while (FTexts.size() < n) {
        FMissing[size_t(FTexts.size())] = true;
        FTexts.append(Placeholder(int(FTexts.size())));
    }
    if (n == FTexts.size())
        FTexts.append(text);
    else {
        FTexts[n] = text;
        if (size_t(n) < FMissing.size())
            FMissing[size_t(n)] = false;
    }
}
