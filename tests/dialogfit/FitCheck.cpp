/*
 * Measures whether the texts of a window fit the room their widgets have, and returns one line of
 * text for each misfit. Sizes are read as they stand, so a caller runs Settle first to let pending
 * layouts finish. Findings tests the window against the screen and its title, then has
 * TChecker::Run visit the visible child widgets and send each to the test for its class. The tests
 * share the list Out and append to it, mostly through Add.
 */
#include "FitCheck.h"

#include "platform/ui/UiSeams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

namespace FitCheck {
namespace {

// Gives a finding an address a reader can look up: the object name, or the class name if there is
// none, after the nearest named ancestor, as in "GroupBox1/Label3".
QString Name(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    // Stops below the window, whose own name would tell nothing apart. Names starting with qt_ are
    // Qt's internal ones and are passed over.
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(u"qt_")) {
            n = p->objectName() + u'/' + n;
            break;
        }
    return n;
}

// The text as drawn: mnemonic marks gone, "&&" shown as one "&".
QString Shown(QString text, bool mnemonics)
{
    // Without mnemonics an ampersand is drawn as it is and counts towards the width.
    if (!mnemonics)
        return text;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the character after it: "&File" gives "File", "A && B" gives
        // "A & B". An ampersand at the very end has nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// The width of the longest line.
int Advance(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(u'\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// Findings fills this as an aggregate, so the order of the first two fields matters. Window is
// borrowed, not owned.
struct TChecker {
    QWidget* Window;
    QStringList Out;

    // Both numbers are pixels, the room there is and the room the text needs, as in: Panel/BtnOk:
    // button "Apply" 38 < 45 px.
    void Add(const QWidget* w, const QString& what, const QString& text, int have, int need)
    {
        Out << QStringLiteral("%1: %2 \"%3\" %4 < %5 px").arg(Name(w), what, text).arg(have).arg(need);
    }

    // A control lies wholly inside every widget that holds it, up to the window; what a
    // scroll area holds may scroll.
    void Clipping(QWidget* w)
    {
        // All rectangles are brought into the window's coordinates, so a control can be compared
        // with ancestors at any depth. That requires Window to be an ancestor of w, as it is for
        // the widgets Run finds.
        const QRect r(w->mapTo(Window, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
                return;
            const QRect pr(p->mapTo(Window, QPoint(0, 0)), p->size());
            if (!pr.contains(r)) {
                Out << QStringLiteral("%1: outside %2 (%3,%4 %5x%6 in %7,%8 %9x%10)")
                           .arg(Name(w), Name(p))
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(pr.x())
                           .arg(pr.y())
                           .arg(pr.width())
                           .arg(pr.height());
                // Only the innermost ancestor that cuts the control is reported, since the outer
                // ones would mostly repeat the same fault.
                return;
            }
            if (p == Window)
                return;
        }
    }

    void Label(QLabel* l)
    {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return;
        QString text = l->text();
        // Markup is not drawn, so rich text is reduced to its plain words before measuring. They
        // are measured in the label's own font, whatever bold or size the markup sets.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        // QLabel treats an ampersand as a mnemonic only when it has a buddy.
        text = Shown(text, l->buddy() != nullptr);
        // A wrapped label breaks its lines to suit its width, so what can run out is the height.
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height())
                Add(l, QStringLiteral("wrapped label, height"), text, l->height(), l->heightForWidth(l->width()));
            return;
        }
        // The margin counts on both sides, the indent on one. A negative indent means Qt's
        // default, half the width of an "x", and applies only to a label with a frame. Contents of
        // 80 px with margin 2 and indent 4 leave 72 px.
        int avail = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            avail -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0)
            avail -= l->fontMetrics().horizontalAdvance(u'x') / 2;
        const int need = Advance(l->fontMetrics(), text);
        if (avail < need)
            Add(l, QStringLiteral("label"), text, avail, need);
        const int lines = int(text.count(u'\n')) + 1;
        if (l->contentsRect().height() < lines * l->fontMetrics().height())
            Add(l, QStringLiteral("label, height"), text, l->contentsRect().height(),
                lines * l->fontMetrics().height());
    }

    void Button(QAbstractButton* b)
    {
        if (b->text().isEmpty())
            return;
        const QString text = Shown(b->text(), true);
        const int need = Advance(b->fontMetrics(), text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        // Asking the style for the contents rectangle takes out the indicator, its gap and the
        // bevel as the current style draws them, so the room follows the style in use.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        int avail = 0;
        if (qobject_cast<QCheckBox*>(b))
            avail = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
        else if (qobject_cast<QRadioButton*>(b))
            avail = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
        else if (auto* pb = qobject_cast<QPushButton*>(b)) {
            // Flat push buttons are exempt from the width test.
            if (pb->isFlat())
                return;
            avail = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() - 2;
        } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
            // A tool button showing an arrow, or only its icon, draws no text. One set to icon
            // only but without an icon falls back to its text and is still measured.
            if (tb->arrowType() != Qt::NoArrow || (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull()))
                return;
            avail = b->width() - 6;
        } else {
            return;
        }
        if (avail < need)
            Add(b, QStringLiteral("button"), text, avail, need);
    }

    void Group(QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        // The option is filled by hand because QGroupBox keeps its own initStyleOption protected;
        // the combo box below needs the same.
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The check box stands before the title and moves it along, so it has to be in the option
        // for the label's rectangle to be right.
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QString text = Shown(g->title(), true);
        const int need = Advance(g->fontMetrics(), text);
        // QRect::right() is one less than the true edge, hence the 1. The title is also cut at the
        // box's own edge: a label from 9 to 128 in a box 100 px wide has 91 px, not 120.
        const int avail = qMin(label.right() + 1, g->width()) - label.left();
        if (avail < need)
            Add(g, QStringLiteral("group title"), text, avail, need);
    }

    void Combo(QComboBox* c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        opt.iconSize = c->iconSize();
        opt.currentText = c->currentText();
        // The edit field is what remains of the box without frame and arrow.
        const int field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        // Every entry is measured, not just the current one, as the user may choose any of them.
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            if (text.isEmpty())
                continue;
            const int need = Advance(c->fontMetrics(), text) + 2
                             + (c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4);
            if (field < need) {
                Add(c, QStringLiteral("list entry"), text, field, need);
                Out.last() += QStringLiteral(" (list %1 px wide, wants %2)").arg(c->width()).arg(c->sizeHint().width());
                return;  // one finding per list
            }
        }
    }

    void Edit(QLineEdit* e)
    {
        const QString text = e->text();
        // Empty edits, masked ones and texts over 40 characters are passed over; a line edit
        // scrolls, so long content need not fit.
        if (text.isEmpty() || text.size() > 40 || e->echoMode() != QLineEdit::Normal)
            return;
        const QMargins m = e->textMargins();
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        // Frame and text margins go off, and 4 px more for the gap inside. An edit 100 px wide
        // with a 2 px frame and no text margins keeps 92 px.
        const int avail = e->width() - 2 * frame - 4 - m.left() - m.right();
        const int need = e->fontMetrics().horizontalAdvance(text);
        if (avail < need)
            Add(e, QStringLiteral("edit"), text, avail, need);
    }

    void Spin(QAbstractSpinBox* s)
    {
        // An up-down beside an edit shows only its arrows.
        if (s->maximumWidth() <= 24)
            return;
        // Qt's minimum hint allows for the ends of the range, so this also catches a box that is
        // wide enough only for its present value.
        if (s->width() < s->minimumSizeHint().width())
            Add(s, QStringLiteral("spin box"), s->text(), s->width(), s->minimumSizeHint().width());
    }

    void Header(QHeaderView* h)
    {
        if (!h->isVisible() || !h->model())
            return;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QFont f = h->font();
        const QFontMetrics fm(f);
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s))
                continue;
            const QString text = h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int need = Advance(fm, text) + margin;
            // Column headings each have their section's width; row headings all share the width of
            // the header itself.
            const int have = h->orientation() == Qt::Horizontal ? h->sectionSize(s) : h->width();
            if (have < need)
                Add(h, QStringLiteral("heading %1").arg(s), text, have, need);
        }
    }

    void Table(QTableView* t)
    {
        Header(t->horizontalHeader());
        Header(t->verticalHeader());
        QAbstractItemModel* m = t->model();
        if (!m)
            return;
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        // Only the first 300 rows are measured, which bounds the time spent on long tables.
        for (int r = 0; r < qMin(m->rowCount(), 300); ++r) {
            if (t->isRowHidden(r))
                continue;
            for (int c = 0; c < m->columnCount(); ++c) {
                // A widget set on a cell covers it, so the text of the model beneath is not what
                // the user sees.
                if (t->isColumnHidden(c) || t->indexWidget(m->index(r, c)))
                    continue;
                const QModelIndex ix = m->index(r, c);
                const QString text = ix.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                QFont f = t->font();
                // A model may give a cell its own font, such as bold, which needs more room than
                // the table's.
                if (const QVariant v = ix.data(Qt::FontRole); v.isValid())
                    f = v.value<QFont>();
                int need = Advance(QFontMetrics(f), text) + margin;
                // Icon and check mark stand beside the text and add to the width needed. Without a
                // set icon size 20 px are assumed.
                if (!ix.data(Qt::DecorationRole).isNull())
                    need += t->iconSize().isValid() ? t->iconSize().width() + 4 : 20;
                if (ix.data(Qt::CheckStateRole).isValid())
                    need += t->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, t) + 4;
                const QRect cell = t->visualRect(ix);
                // The text is laid out in the cell's width with practically unlimited height. A
                // word too long for the cell makes the result wider than allowed, too many lines
                // make it higher than the cell. A cell that fails here can still pass below, if
                // its text fits on one line.
                if (t->wordWrap() && cell.width() > margin) {
                    // A wrapping cell needs the height of its lines and its longest word.
                    const QRect wrapped = QFontMetrics(f).boundingRect(QRect(0, 0, cell.width() - margin, 100000),
                                                                       Qt::TextWordWrap, text);
                    if (wrapped.width() <= cell.width() - margin && wrapped.height() <= cell.height())
                        continue;
                }
                if (cell.width() < need)
                    Add(t, QStringLiteral("cell %1,%2").arg(r).arg(c), text, cell.width(), need);
            }
        }
    }

    void Tabs(QTabBar* b)
    {
        for (int i = 0; i < b->count(); ++i) {
            if (!b->isTabVisible(i))
                continue;
            const QString text = Shown(b->tabText(i), true);
            // 8 px are allowed for the space around a tab's text.
            const int need = Advance(b->fontMetrics(), text) + 8;
            if (b->tabRect(i).width() < need)
                Add(b, QStringLiteral("tab"), text, b->tabRect(i).width(), need);
        }
    }

    // Part of a compound control (a combo's edit, a spin box's edit, a scroll area's bars,
    // an item view's inline editor): checked with its owner.
    static bool Inner(QWidget* w)
    {
        // Starts at the parent, so a combo box standing by itself is not inner but the edit inside
        // it is. The class tests come before the window test, so an owner that is itself a window
        // still counts.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p))
                return true;
            if (auto* view = qobject_cast<QAbstractItemView*>(p->parentWidget()); view && view->viewport() == p)
                return true;
            if (p->isWindow())
                return false;
        }
        return false;
    }

    void Run()
    {
        for (QWidget* w : Window->findChildren<QWidget*>()) {
            // Hidden widgets have no settled size. A dialog that is a child of this window is a
            // window of its own, and its contents are left out here.
            if (!w->isVisible() || w->window() != Window || Inner(w))
                continue;
            const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)
                                 || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)
                                 || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w)
                                 || qobject_cast<QAbstractItemView*>(w);
            if (!control || w->objectName().startsWith(u"qt_"))
                continue;
            // Table measures its headers itself; this keeps them from being examined twice.
            if (qobject_cast<QHeaderView*>(w))
                continue;
            // Every control gets the position test and then at most one text test. Item views
            // other than QTableView, such as lists and trees, get the position test only.
            Clipping(w);
            if (auto* l = qobject_cast<QLabel*>(w))
                Label(l);
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                Button(b);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                Group(g);
            else if (auto* c = qobject_cast<QComboBox*>(w))
                Combo(c);
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                Edit(e);
            else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
                Spin(s);
            else if (auto* t = qobject_cast<QTableView*>(w))
                Table(t);
        }
        // Tab bars are not among the controls above, so they get a pass of their own, without the
        // position test.
        for (QTabBar* b : Window->findChildren<QTabBar*>())
            if (b->isVisible())
                Tabs(b);
    }
};

}

// Laying out one widget can post layout requests for others, so one pass may not be enough; ten
// rounds let nested layouts come to rest. Events of the whole application are handled, so due
// timers and queued calls may run in here too.
void Settle(QWidget* window)
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    (void)window;
}

QStringList Findings(QWidget* window, const QRect& screen)
{
    TChecker c{window, {}};
    // The frame geometry includes title bar and borders, which must be on the screen as well.
    // Touching the edge is allowed: a frame 1366 px wide fits a 1366 px screen at x 0 but not at x
    // 1.
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame))
        c.Out << QStringLiteral("window %1x%2 at %3,%4 leaves the %5x%6 screen")
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(screen.width())
                     .arg(screen.height());
    // The title bar elides a title wider than the window: the window is as wide as a window
    // manager needs for its title (WmTitleTest checks that width under one).
    if (window->isWindow() && !window->windowTitle().isEmpty()
        && window->width() < UiSeams::TitleWidth(window->windowTitle()))
        c.Out << QStringLiteral("window %1 wide cuts its title \"%2\" (%3 needed)")
                     .arg(window->width())
                     .arg(window->windowTitle())
                     .arg(UiSeams::TitleWidth(window->windowTitle()));
    // Runs last, so findings about the window as a whole come before those about its controls.
    c.Run();
    return c.Out;
}

}
