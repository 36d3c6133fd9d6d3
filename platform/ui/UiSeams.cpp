#include "platform/ui/UiSeams.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QTreeView>
#include <QFontDialog>
#include <QFontInfo>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QLayout>
#include <QSpacerItem>
#include <algorithm>

namespace UiSeams {
namespace {
TMsgBoxHook& MsgHook()
{
    static TMsgBoxHook hook;
    return hook;
}
TExecHook& ExecHook()
{
    static TExecHook hook;
    return hook;
}
TFileHook& FileHook()
{
    static TFileHook hook;
    return hook;
}
TFontHook& FontHook()
{
    static TFontHook hook;
    return hook;
}
}

void SetMsgBoxHook(TMsgBoxHook hook) { MsgHook() = std::move(hook); }
void SetExecHook(TExecHook hook) { ExecHook() = std::move(hook); }
void SetFileHook(TFileHook hook) { FileHook() = std::move(hook); }
void SetFontHook(TFontHook hook) { FontHook() = std::move(hook); }

void ResetHooks()
{
    MsgHook() = nullptr;
    ExecHook() = nullptr;
    FileHook() = nullptr;
    FontHook() = nullptr;
}

QMessageBox::StandardButton MessageBox(const QString& text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::Icon icon, const QString& caption)
{
    if (MsgHook())
        return MsgHook()({text, caption, buttons, icon});
    // A window already closed (the progress window, freed once control returns) must not
    // own the box: it would take the box with it. Its owner's window takes the box instead.
    QWidget* owner = QApplication::activeWindow();
    while (owner && !owner->isVisible())
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    QMessageBox box(icon, caption, text, buttons, owner);
    // The texts carry no links: a label that takes no text interaction is measured from its
    // font, not through a text document laid out again at each of the box's size queries
    // (half of what a box costs until it is up).
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A short text makes a box narrower than its caption: a spacer across the box's grid
    // keeps the caption whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return QMessageBox::StandardButton(box.exec());
}

int TitleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The icon and three buttons, each about a line high and square, with their gaps, and
    // the margins a window manager keeps around the text (openbox's default theme takes
    // about 110 px besides the text where a line is 14 px high).
    return fm.horizontalAdvance(title) + 6 * (fm.height() + 6);
}

namespace {
// Fits a window again whenever its title changes (dialogs set theirs after their texts).
class TTitleWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType())
            FitTitle(static_cast<QWidget*>(watched));
        return false;
    }
};
}

void FitTitle(QWidget* window)
{
    // A tool window draws its own narrow title, docked or floating.
    if (!window || !window->isWindow() || window->inherits("QDockWidget"))
        return;
    if (!window->property("TitleWatched").toBool()) {
        static TTitleWatch* watch = new TTitleWatch;
        window->installEventFilter(watch);
        window->setProperty("TitleWatched", true);
    }
    if (window->windowTitle().isEmpty())
        return;
    const int need = TitleWidth(window->windowTitle());
    QLayout* layout = window->layout();
    if (!layout) {
        if (window->maximumWidth() < need)
            window->setMaximumWidth(need);
        if (window->minimumWidth() < need)
            window->setMinimumWidth(need);
        return;
    }
    // A spacer in the window's layout as wide as the title, so the layout's own minimum
    // (its texts) still counts; one spacer a window, sized anew for a new title.
    const QMargins m = layout->contentsMargins();
    const int inner = std::max(0, need - m.left() - m.right());
    auto* spacer = reinterpret_cast<QSpacerItem*>(window->property("TitleSpacer").value<qulonglong>());
    bool held = false;
    for (int i = 0; spacer && i < layout->count(); ++i)
        held = held || layout->itemAt(i) == spacer;
    auto* box = qobject_cast<QBoxLayout*>(layout);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    const bool across = grid || (box && (box->direction() == QBoxLayout::TopToBottom
                                         || box->direction() == QBoxLayout::BottomToTop));
    if (!held && !across) {
        // A row of widgets: a spacer would add to them; the window's minimum takes the
        // title's width where its contents need less.
        layout->activate();
        if (layout->totalMinimumSize().width() < need && window->minimumWidth() < need)
            window->setMinimumWidth(need);
        return;
    }
    if (!held) {
        spacer = new QSpacerItem(inner, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        if (grid)
            grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
        else
            box->addSpacerItem(spacer);
        window->setProperty("TitleSpacer", qulonglong(reinterpret_cast<quintptr>(spacer)));
    } else {
        spacer->changeSize(inner, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    layout->invalidate();
    // A window of fixed size keeps it, wider where the title needs it.
    if (window->maximumWidth() < need && window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(need);
}

int ExecDialog(QDialog& dialog)
{
    if (ExecHook()) {
        // Ends hidden, as exec() leaves it: a dialog destroyed while shown lays itself out
        // again half torn down.
        const int result = ExecHook()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

TFilterNames& FilterNames()
{
    static TFilterNames names;
    return names;
}

void SetFilterNames(TFilterNames names)
{
    FilterNames() = std::move(names);
}

QString NamedFilter(const QString& filter)
{
    static const QRegularExpression entry(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    static const QRegularExpression single(QStringLiteral("^\\*\\.([A-Za-z0-9]+)$"));
    QStringList out;
    for (const QString& part : filter.split(QStringLiteral(";;"))) {
        const QRegularExpressionMatch m = entry.match(part);
        if (!m.hasMatch()) {
            out << part;
            continue;
        }
        QString name = m.captured(1).trimmed();
        const QString patterns = m.captured(2).trimmed();
        const QRegularExpressionMatch ext = single.match(patterns);
        if (ext.hasMatch() && FilterNames()) {
            const QString named = FilterNames()(ext.captured(1).toLower());
            if (!named.isEmpty())
                name = named;
        }
        out << name + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
// The type column of Qt's own file dialog names the editor's kinds of file as the filter
// does; the system knows them only as "unknown".
class TKindNames final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile() && FilterNames()) {
            const QString named = FilterNames()(info.suffix().toLower());
            if (!named.isEmpty())
                return named;
        }
        return QFileIconProvider::type(info);
    }
};

// Qt's own dialog sizes its list's columns for English texts. Once a folder is listed the
// size, type and date columns take the width of their texts and headings in the language
// shown, and the dialog grows by what they gained, within the screen.
class TColumnFit final : public QObject {
public:
    explicit TColumnFit(QFileDialog& dlg) : QObject(&dlg), FDlg(dlg) { dlg.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &FDlg && event->type() == QEvent::Show && !FHooked) {
            FHooked = true;
            if (auto* model = FDlg.findChild<QFileSystemModel*>())
                connect(model, &QFileSystemModel::directoryLoaded, this, [this] { Fit(); });
            Fit();
        }
        return false;
    }

    void Fit()
    {
        auto* tree = FDlg.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree)
            return;
        int gained = 0;
        for (int c = 1; c < tree->header()->count(); ++c) {
            const int was = tree->columnWidth(c);
            tree->resizeColumnToContents(c);
            gained += std::max(0, tree->columnWidth(c) - was);
        }
        if (auto* side = FDlg.findChild<QListView*>(QStringLiteral("sidebar"))) {
            const int want = side->sizeHintForColumn(0) + 2 * side->frameWidth() + 4;
            if (side->width() < want) {
                gained += want - side->width();
                side->setMinimumWidth(want);
            }
        }
        if (gained <= 0)
            return;
        int width = FDlg.width() + gained;
        if (const QScreen* screen = FDlg.screen())
            width = std::min(width, screen->availableGeometry().width() - 40);
        if (width > FDlg.width())
            FDlg.resize(width, FDlg.height());
    }

private:
    QFileDialog& FDlg;
    bool FHooked = false;
};

QString RunFileDialog(QWidget* parent, bool save, const QString& caption, const QString& dir,
                      const QString& filter)
{
    // A dialog of the desktop where it offers one; the fitting touches only Qt's own. The
    // names outlive the dialog that asks them.
    TKindNames names;
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setIconProvider(&names);
    new TColumnFit(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& given)
{
    const QString filter = NamedFilter(given);
    if (FileHook())
        return FileHook()({false, caption, dir, filter});
    return RunFileDialog(parent, false, caption, dir, filter);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& given)
{
    const QString filter = NamedFilter(given);
    if (FileHook())
        return FileHook()({true, caption, dir, filter});
    return RunFileDialog(parent, true, caption, dir, filter);
}

std::optional<QFont> GetFont(QWidget* parent, const QFont& initial)
{
    if (FontHook())
        return FontHook()(initial);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QFont> PickObjFont(QWidget* parent, const QFont& own, const QString& name)
{
    QFontDialog dlg(parent);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (!name.isEmpty())
        dlg.setObjectName(name);
    // The dialog finds its style by name, and a font that names none is looked up as
    // "Normal" or "Bold Italic": a family whose upright face is "Book" (DejaVu) has no such
    // entry and the dialog takes the first of its list, an oblique. The face the font draws
    // with names its style as the family lists it.
    QFont start = own;
    if (start.styleName().isEmpty()) {
        const QString style = QFontInfo(own).styleName();
        if (!style.isEmpty())
            start.setStyleName(style);
    }
    dlg.setCurrentFont(start);
    // Connected after the dialog has set itself up: only the user's changes count.
    bool changed = false;
    QObject::connect(&dlg, &QFontDialog::currentFontChanged, &dlg, [&changed] { changed = true; });
    if (ExecDialog(dlg) != QDialog::Accepted)
        return std::nullopt;
    // A face the dialog cannot list (a panel font's design name) would come back as the
    // face it was shown with.
    if (!changed)
        return own;
    QFont chosen = dlg.currentFont();
    // Weight and slant carry the choice; a kept style name would outrank them when the
    // object is made bold or upright later.
    chosen.setStyleName(QString());
    return chosen;
}

}
