#include "macros/TMacroTextStore.h"

void TMemMacroTextStore::SetPageText(int pageNo, const QStringList& lines)
{
    if (lines.isEmpty())
        FPages.remove(pageNo);
    else
        FPages.insert(pageNo, lines);
}

void TMemMacroTextStore::Clear()
{
    FSys.clear();
    FPages.clear();
    Problems.clear();
}
