/*
 * Keeps macro texts and file names attached to their pages when the page list changes, and
 * implements the store in memory. Removing, inserting and moving a page each supply only a mapping
 * from old to new number, which Renumber applies through the virtual getters and setters. In the
 * memory store an empty text or name removes the entry, and Renumber clears the old numbers that
 * way.
 */
#include "macros/TMacroTextStore.h"

#include <algorithm>
#include <map>

QStringList MacroTextTrimmed(QStringList lines)
{
    if (lines.size() > TMacroTextStore::MacroLines)
        lines.resize(TMacroTextStore::MacroLines);
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

void TMacroTextStore::Renumber(const std::function<int(int)>& newNo)
{
    // Read every page first: the new numbers overlap the old ones.
    struct TPage {
        QStringList Text;
        QString Name;
    };
    std::map<int, TPage> pages;
    for (int no : PagesWithText())
        pages[no] = {PageText(no), PageFileName(no)};
    // Clearing needs its own pass: when page 0 becomes 1, clearing page 1 afterwards would erase
    // the text just written there.
    for (const auto& [no, p] : pages) {
        SetPageText(no, {});
        SetPageFileName(no, {});
    }
    for (const auto& [no, p] : pages) {
        const int to = newNo(no);
        if (to < 0)
            continue;
        SetPageText(to, p.Text);
        SetPageFileName(to, p.Name);
    }
}

void TMacroTextStore::PageRemoved(int pageNo)
{
    Renumber([pageNo](int no) { return no == pageNo ? -1 : no > pageNo ? no - 1 : no; });
}

void TMacroTextStore::PageInserted(int pageNo)
{
    Renumber([pageNo](int no) { return no >= pageNo ? no + 1 : no; });
}

void TMacroTextStore::PageMoved(int from, int to)
{
    if (from == to)
        return;
    // Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; other pages keep their numbers.
    Renumber([from, to](int no) {
        if (no == from)
            return to;
        if (from < to && no > from && no <= to)
            return no - 1;
        if (to < from && no >= to && no < from)
            return no + 1;
        return no;
    });
}

bool TMemMacroTextStore::SetSysText(const QStringList& lines)
{
    FSys = lines;
    return true;
}

bool TMemMacroTextStore::SetPageText(int pageNo, const QStringList& lines)
{
    const QStringList kept = MacroTextTrimmed(lines);
    if (kept.isEmpty())
        FPages.remove(pageNo);
    else
        FPages.insert(pageNo, kept);
    return true;
}

bool TMemMacroTextStore::SetPageFileName(int pageNo, const QString& title)
{
    if (title.trimmed().isEmpty())
        FNames.remove(pageNo);
    else
        FNames.insert(pageNo, title.trimmed());
    return true;
}

void TMemMacroTextStore::Clear()
{
    FSys.clear();
    FPages.clear();
    FNames.clear();
    Problems.clear();
}

QList<int> TMemMacroTextStore::PagesWithText() const
{
    QList<int> pages = FPages.keys();
    // A page may have a file name but no text; left out here, its name would stay behind in
    // Renumber.
    for (int no : FNames.keys())
        if (!pages.contains(no))
            pages.append(no);
    return pages;
}
