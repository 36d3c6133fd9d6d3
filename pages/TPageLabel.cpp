/*
 * Builds and parses page labels made of a number, a colon and the title, checks new titles and
 * renumbers pages after a move. The parsers split at the first colon, so a title may hold colons
 * itself. TakeTitle applies the fixed rules first and asks the user only about a code page
 * problem.
 */
#include "pages/TPageLabel.h"

#include "appui/ShowMsg.h"
#include "platform/CodePage.h"
#include "platform/ui/UiSeams.h"

namespace {
// "A page title cannot hold a line break."
constexpr int MsgTitleLineBreak = 760;
// "A page title holds at most %1 characters; this one has %2."
constexpr int MsgTitleTooLong = 1068;
// "The title ... holds letters the title file's code page ... does not have ... Yes: keep the
// title. No: edit it."
constexpr int MsgTitleLeavesCodePage = 1120;
}

QString TPageLabel::Of(int pageNo, const QString& title)
{
    return QString::number(pageNo) + QLatin1Char(':') + title;
}

bool TPageLabel::Is(QStringView label, int pageNo, QStringView title)
{
    // The digit loops below cannot handle a minus sign, so negative numbers are compared as built
    // text.
    if (pageNo < 0)
        return label == Of(pageNo, title.toString());
    // Starts at 1 because page 0 still takes one digit; 120 gives 3.
    qsizetype digits = 1;
    for (int v = pageNo; v >= 10; v /= 10)
        ++digits;
    // The length is tested first, which keeps the indexing after it inside the label.
    if (label.size() != digits + 1 + title.size() || label[digits] != u':' || label.sliced(digits + 1) != title)
        return false;
    for (int v = pageNo, i = int(digits) - 1; i >= 0; --i, v /= 10)
        if (label[i] != QChar(u'0' + v % 10))
            return false;
    return true;
}

QString TPageLabel::TitlePart(const QString& label)
{
    // "3:Pump:2" gives "Pump:2"; a label without a colon has no title part.
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : label.mid(colon + 1);
}

int TPageLabel::LeadingNo(const QString& label)
{
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    bool ok = false;
    // Without a colon the whole text must be the number: "12" gives 12, "Pump" gives -1.
    const int no = (colon < 0 ? label : label.left(colon)).toInt(&ok);
    return ok && no >= 0 ? no : -1;
}

bool TPageLabel::TitleAllowed(const QString& title)
{
    for (QChar c : title)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            return false;
    return true;
}

QString TPageLabel::TitleRefusal(const QString& title)
{
    if (!TitleAllowed(title))
        return MsgText(MsgTitleLineBreak);
    if (!TPrjFile::TitleFits(title))
        return MsgText(MsgTitleTooLong).arg(TPrjFile::MaxTitleLen).arg(TPrjFile::TitleLength(title));
    return {};
}

bool TPageLabel::TakeTitle(const QString& title, int pageNo, const QStringList& titles,
                           const TPrjFile::TTitleFile& form)
{
    if (const QString refused = TitleRefusal(title); !refused.isEmpty()) {
        UiSeams::MessageBox(refused);
        return false;
    }
    // An unchanged title, or a page number outside the list, is accepted without a question.
    if (pageNo < 0 || pageNo >= titles.size() || titles.at(pageNo) == title)
        return true;
    QStringList after = titles;
    after[pageNo] = title;
    if (!TPrjFile::TitlesLeaveCodePage(titles, after, form))
        return true;
    const QString cp = form.CodePage.isEmpty() ? CodePage::LegacyName() : form.CodePage;
    const auto answer = UiSeams::MessageBox(
        MsgText(MsgTitleLeavesCodePage).arg(title, cp, TPrjFile::AsOlderEditorsShow(title, cp)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501));
    // Any answer but Yes refuses the title.
    return answer == QMessageBox::Yes;
}

// Gives the new number of page c once page s has moved to t. Moving 4 to 1 turns 1, 2, 3 into 2,
// 3, 4; moving 1 to 4 turns 2, 3, 4 into 1, 2, 3. Pages outside that span keep their number.
int TPageLabel::MovedNo(int c, int s, int t)
{
    if (c == s)
        return t;
    if (s > t && c >= t && c < s)
        return c + 1;
    if (s < t && c > s && c <= t)
        return c - 1;
    return c;
}
