#pragma once
#include "project/TPrjFile.h"

#include <QString>
#include <QStringList>

// A page's label, "number:title", is its window's caption, its line in the page manager
// and its node in the page tree. The title is everything after the first ':', so a title
// may hold ':' itself.
class TPageLabel final {
public:
    TPageLabel() = delete;

    static QString Of(int pageNo, const QString& title);
    // Whether label is Of(pageNo, title), without making it (the page tree checks every
    // node's label at each page choice).
    static bool Is(QStringView label, int pageNo, QStringView title);
    static QString TitlePart(const QString& label);
    // The digits before the first ':'; -1 when there are none.
    static int LeadingNo(const QString& label);
    // The titles file keeps one title a line: a line break or NUL would shift every page after it.
    static bool TitleAllowed(const QString& title);
    // Why a typed title is refused, as the message to show; empty when it is taken. One rule
    // for every route that takes a title: one line, and no longer than the title file keeps.
    static QString TitleRefusal(const QString& title);
    // Whether a title typed or pasted for page pageNo is taken, on every route: refused with
    // its message; and the first time the project's titles (titles, as they stand) would leave
    // the code page of their file (form), taken only when the user keeps it, told what older
    // editors will show.
    static bool TakeTitle(const QString& title, int pageNo, const QStringList& titles,
                          const TPrjFile::TTitleFile& form);
    // The number page c takes when page s moves to position t.
    static int MovedNo(int c, int s, int t);
    // The number page c takes when a page is inserted before p (-1: removed, for delete).
    static int InsertedNo(int c, int p) { return c >= p ? c + 1 : c; }
};
