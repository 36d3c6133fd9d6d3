#include "platform/ui/UiSeams.h"

#include "platform/ui/TKeptPaint.h"
#include "platform/ui/TNameIcons.h"
#include "platform/ui/WindowPages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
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
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>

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
    SetTitleFitAtShow(true);
    SetSettlesAtShow(true);
}

namespace {
bool& SettlesAtShow()
{
    static bool atShow = true;
    return atShow;
}

// A window's own show handling (its texts in the user's language, its title fitted, its parts
// shown or hidden for what it edits) runs after the toolkit sized it for showing and leaves
// its layouts' requests posted. Handled in the next round of the loop, they would grow a
// window the window system has already mapped: exposed and painted at both sizes, with a
// second picture. Its native window's show comes after that handling and just before the
// map: the requests are handled there. Its place was taken before, at the old size, as it was.
class TSettleAtShow final : public QObject {
public:
    static void Watch(QWidget& window)
    {
        if (!window.findChild<TSettleAtShow*>(QStringLiteral("SettleAtShow"), Qt::FindDirectChildrenOnly))
            new TSettleAtShow(window);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (watched == FWindow && !event->spontaneous()) {
            // Made by now, with the window.
            if (QWindow* handle = FWindow->windowHandle(); handle && handle != FHandle) {
                FHandle = handle;
                handle->installEventFilter(this);
            }
        } else if (watched == FHandle && FWindow->isVisible() && SettlesAtShow()) {
            // All of them, in the order they came, as the loop's next round would take them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        return false;
    }

private:
    explicit TSettleAtShow(QWidget& window) : QObject(&window), FWindow(&window)
    {
        setObjectName(QStringLiteral("SettleAtShow"));
        window.installEventFilter(this);
    }
    QWidget* FWindow;
    QPointer<QWindow> FHandle;
};

// The answer a box gives when it is closed without a button (Escape, its window's close
// button, its window gone): its cancelling button, as the Escape key takes it.
QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                                QMessageBox::Close, QMessageBox::Ignore})
        if (buttons.testFlag(b))
            return b;
    // One button only (OK): it is what the closing says.
    for (int bit = 0; bit < 32; ++bit)
        if (const auto b = QMessageBox::StandardButton(1u << bit); buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

// A box that remembers what it was last sized for: shown again for the same message (an
// object limit met at each page) it lays its wrapped text out no more, which is most of
// what showing it costs. Kept from one question to the next, each showing is a question of
// its own: it is answered only by a button pressed while it is up, else by its escape
// answer; a click begun at an earlier showing (a key's animated click still running when
// the box went) answers nothing.
class TMsgBox final : public QMessageBox {
public:
    TMsgBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, caption, text, buttons, owner), FEscape(EscapeAnswer(buttons))
    {
        if (QAbstractButton* escape = button(FEscape))
            setEscapeButton(escape);
        for (QAbstractButton* b : this->buttons()) {
            b->installEventFilter(this);
            connect(b, &QAbstractButton::pressed, this, [this, b] { FPressedIn[b] = FShowing; });
        }
        connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton* b) {
            if (FShowing && !FAnswer && isVisible() && FPressedIn.value(b) == FShowing)
                FAnswer = standardButton(b);
        });
    }

    bool Lost() const { return FLost; }
    // Shows the box and waits for the answer of this showing.
    static StandardButton Ask(TMsgBox* box)
    {
        const StandardButton escape = box->FEscape;
        const QPointer<TMsgBox> alive = box;
        box->FShowing = ++box->FShowings;
        box->FAnswer.reset();
        // No button shows held from an earlier showing.
        for (QAbstractButton* b : box->buttons())
            if (b->isDown())
                b->setDown(false);
        // The dialog's modal showing, with a loop of its own that ends when the box is hidden,
        // destroyed or loses its window.
        QEventLoop loop;
        box->FLoop = &loop;
        QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
        box->setAttribute(Qt::WA_ShowModal, true);
        box->setResult(0);
        WindowPages::MapPictureAtShow(*box);
        TSettleAtShow::Watch(*box);
        box->show();
        if (!box->isHidden())
            loop.exec(QEventLoop::DialogExec);
        // Destroyed while up (its owner went): closed as its window's close button closes it.
        if (!alive)
            return escape;
        box->FLoop = nullptr;
        box->FShowing = 0;
        return box->FAnswer.value_or(escape);
    }

protected:
    // Closed by its window (the title bar's close button, a close asked of its window):
    // answered as the Escape key answers.
    void closeEvent(QCloseEvent* event) override
    {
        if (FShowing && !FAnswer && isVisible())
            FAnswer = FEscape;
        QMessageBox::closeEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Answered or closed by its window, the box is hidden rather than closed: a closed
        // window lets its native window go, and the next showing of a kept box would ask the
        // window system for a new one.
        if (watched == windowHandle() && event->type() == QEvent::Close && FShowing) {
            if (!FAnswer && isVisible())
                FAnswer = FEscape;
            hide();
            return true;
        }
        // Its window destroyed under it while it is up: closed with its escape answer (the
        // modal loop would wait for a box no one sees), and not shown again. A box closed
        // the toolkit's way is hidden first, then its window goes.
        if (watched == windowHandle() && event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                   == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed
            && FShowing && !testAttribute(Qt::WA_WState_Hidden)) {
            FLost = true;
            if (!FAnswer)
                FAnswer = FEscape;
            // The window's going leaves the box neither shown nor hidden: nothing else ends
            // the showing.
            if (FLoop)
                FLoop->quit();
            return false;
        }
        auto* b = qobject_cast<QAbstractButton*>(watched);
        // Return and Enter are the focused button's own keys: the box has no shortcut on them
        // and, modal, lets none of the windows under it take them. The key goes straight to
        // the button, past the application's shortcut map and its lookup of every key.
        if (b && event->type() == QEvent::ShortcutOverride && OwnKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        // The timer of a click animated at an earlier showing (a button's key pressed just as
        // the box went) ends that click without a word to the box.
        if (b && event->type() == QEvent::Timer && FPressedIn.value(b, FShowing) != FShowing) {
            const QSignalBlocker quiet(b);
            static_cast<QObject*>(b)->event(event);
            return true;
        }
        return QMessageBox::eventFilter(watched, event);
    }
    void hideEvent(QHideEvent* event) override
    {
        QMessageBox::hideEvent(event);
        // Minimised with its owner it is still up.
        if (FLoop && !event->spontaneous())
            FLoop->quit();
    }
    void showEvent(QShowEvent* event) override
    {
        if (QWindow* window = windowHandle(); window && window != FWatched) {
            window->installEventFilter(this);
            FWatched = window;
        }
        const TSizedFor now{text(), windowTitle(), icon(), standardButtons(), font(), style(),
                            screen() ? screen()->availableGeometry() : QRect()};
        if (FSized && *FSized == now && !layout()->geometry().isEmpty()) {
            // What the box's own showing does besides sizing itself: it tells assistive
            // tools that an alert came.
            QAccessibleEvent alert(this, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
            QDialog::showEvent(event);
            return;
        }
        QMessageBox::showEvent(event);
        FSized = now;
    }

private:
    static bool OwnKey(const QKeyEvent& key)
    {
        return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
               && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }
    struct TSizedFor {
        QString Text, Caption;
        Icon Shown;
        StandardButtons Buttons;
        QFont Font;
        const QStyle* Style;
        QRect Screen;
        bool operator==(const TSizedFor&) const = default;
    };
    std::optional<TSizedFor> FSized;
    QPointer<QWindow> FWatched;
    bool FLost = false;  // its window was destroyed
    QEventLoop* FLoop = nullptr;  // of the showing up now
    const StandardButton FEscape;
    int FShowings = 0;  // the showings so far
    int FShowing = 0;   // the one up now; 0 while hidden
    std::optional<StandardButton> FAnswer;  // of the showing up now
    QHash<const QAbstractButton*, int> FPressedIn;  // the showing each button was last pressed in
};

// The box of the last message, kept hidden for the next one with the same owner and
// buttons: a new top-level window costs the window system far more than the box's texts
// (its native window, its backing store, its icon), and a user meets the same box again
// and again (an object limit, a refused edit).
struct TKeptBox {
    QPointer<TMsgBox> Box;
    QSpacerItem* TitleRoom = nullptr;  // in the box's layout; null once the layout is made anew
    bool InUse = false;
};
TKeptBox& Kept()
{
    static TKeptBox kept;
    return kept;
}

// A change of style makes the box set its layout and label up again, without the caption's
// spacer and the label's settings, and a change of font changes the room its caption needs:
// a box changed so is not used again.
class TKeptBoxWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
            if (watched == Kept().Box)
                Kept().TitleRoom = nullptr;
            break;
        default:
            break;
        }
        return false;
    }
};

// The window asked to take the activation back from a modal window that went, until a window
// of ours has it.
QPointer<QWidget>& Returning()
{
    static QPointer<QWidget> window;
    static const bool watched = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](const QWindow* now) {
            if (now)
                window = nullptr;
        });
        return true;
    }();
    (void)watched;
    return window;
}

// The active window; while none is, the one getting the activation back from a modal
// window that went (a question asked right after an answer).
QWidget* ActiveOrReturning()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* returning = Returning();
    return returning && returning->isVisible() ? returning : nullptr;
}

// The window that had the focus when a modal window came gets it back when that one goes.
// The window manager gives the activation to the modal window's owner, but to no window at
// all when the owner goes at the same moment (a dialog that closes after its box).
class TFocusReturn final {
public:
    TFocusReturn()
        : FWindow(ActiveOrReturning()),
          FFocus(QApplication::activeWindow() || !FWindow ? QApplication::focusWidget() : FWindow->focusWidget())
    {
    }
    ~TFocusReturn()
    {
        // A window closed meanwhile: the nearest shown one it belongs to.
        QWidget* window = FWindow;
        while (window && !window->isVisible())
            window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (!window)
            return;
        if (QApplication::activeWindow() != window) {
            Returning() = window;
            window->activateWindow();
        }
        // What the modal window's answer did may have put the focus elsewhere in the window
        // (a page window opened by a dialog): it stays there.
        QWidget* now = window->focusWidget();
        if (FFocus && FFocus->window() == window && FFocus->isVisible() && FFocus->isEnabled()
            && (!now || now == FFocus) && QApplication::focusWidget() != FFocus)
            FFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> FWindow, FFocus;
};

// A short text makes a box narrower than its caption: a spacer across the box's grid keeps
// the caption whole. The box makes its grid anew whenever its icon is set.
QSpacerItem* AddTitleRoom(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return nullptr;
    auto* room = new QSpacerItem(TitleWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    return room;
}

TMsgBox* NewBox(const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon,
                const QString& caption, QWidget* owner, QSpacerItem*& titleRoom)
{
    auto* box = new TMsgBox(icon, caption, text, buttons, owner);
    // The texts carry no links: a label that takes no text interaction is measured from its
    // font, not through a text document laid out again at each of the box's size queries
    // (half of what a box costs until it is up).
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    titleRoom = AddTitleRoom(*box, caption);
    return box;
}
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
    TKeptBox& kept = Kept();
    // A message asked while the kept box is up, or with no window to own the box (nothing
    // would free a kept one), gets a box of its own.
    const TFocusReturn focusBack;
    if (kept.InUse || !owner) {
        QSpacerItem* room = nullptr;
        std::unique_ptr<TMsgBox> box(NewBox(text, buttons, icon, caption, owner, room));
        const QPointer<TMsgBox> alive = box.get();
        const auto answer = TMsgBox::Ask(box.get());
        // The owner may have gone while the box was up, and the box with it.
        if (!alive)
            (void)box.release();
        return answer;
    }
    if (kept.Box
        && (kept.Box->Lost() || kept.Box->parentWidget() != owner || kept.Box->standardButtons() != buttons
            || !kept.TitleRoom))
        delete kept.Box.data();
    if (!kept.Box) {
        kept.Box = NewBox(text, buttons, icon, caption, owner, kept.TitleRoom);
        kept.Box->installEventFilter(new TKeptBoxWatch(kept.Box));
        // Its wrapped text is laid out and shaped again at every paint, most of what a
        // showing costs, and its buttons styled and their texts shaped: each look of them is
        // painted once and put back.
        if (auto* label = kept.Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            KeptPaint::KeepLabelPaints(*label);
        for (QAbstractButton* b : kept.Box->buttons())
            KeptPaint::KeepPaints(*b);
    } else {
        // What the message shares with the last one is left as it is: the box sized for it
        // stays so.
        QMessageBox& box = *kept.Box;
        const bool newCaption = box.windowTitle() != caption;
        if (newCaption)
            box.setWindowTitle(caption);
        if (box.text() != text)
            box.setText(text);
        if (box.icon() != icon) {
            // A new grid, without the caption's spacer.
            box.setIcon(icon);
            kept.TitleRoom = AddTitleRoom(box, caption);
        } else if (newCaption) {
            kept.TitleRoom->changeSize(TitleWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            box.layout()->invalidate();
        }
        // Shown where a new box shows, over its owner.
        box.setAttribute(Qt::WA_Moved, false);
        // It starts as a new box does: no button keeps the focus the user gave it at the
        // last showing, so the default one takes it again. Let go here, not as the last
        // showing ended: then the box's window still had the application's focus, and the
        // change went through the input method and every watcher of that window's focus.
        if (QWidget* focus = box.focusWidget())
            focus->clearFocus();
    }
    kept.InUse = true;
    const auto answer = TMsgBox::Ask(kept.Box);
    kept.InUse = false;
    return answer;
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
bool& TitleFitAtShow()
{
    static bool atShow = true;
    return atShow;
}

// A row of widgets: the window's minimum takes the title's width where its contents need
// less.
void FitRow(QWidget& window, int need)
{
    if (window.minimumWidth() < need && window.layout()->totalMinimumSize().width() < need)
        window.setMinimumWidth(need);
}

// Fits a window again whenever its title changes (dialogs set theirs after their texts),
// and a row of widgets when it shows.
class TTitleWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowTitleChange) {
            FitTitle(window);
        } else if (event->type() == QEvent::Show && !event->spontaneous()) {
            // Before the dialog places itself over its owner, so that it does so at its
            // final width.
            const int need = window->property("TitleNeed").toInt();
            if (need > 0 && window->layout()) {
                window->setProperty("TitleNeed", QVariant());
                FitRow(*window, need);
            }
        }
        return false;
    }
};
}

void SetTitleFitAtShow(bool atShow)
{
    TitleFitAtShow() = atShow;
}

void SetSettlesAtShow(bool atShow)
{
    SettlesAtShow() = atShow;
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
    // A title wider than the screen is elided by the title bar: the window stays on it.
    int need = TitleWidth(window->windowTitle());
    const QScreen* screen = window->screen() ? window->screen() : QApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    // The frame the window manager draws counts in what the screen holds.
    if (screen)
        need = std::min(need, avail.width() - std::max(0, window->frameGeometry().width() - window->width()));
    // A shown window widened for its title moves left where it would reach past the screen.
    const auto onScreen = qScopeGuard([&] {
        if (!screen || !window->isVisible() || window->isMaximized() || window->isFullScreen())
            return;
        const QRect frame = window->frameGeometry();
        const int width = std::max(frame.width(), window->minimumWidth() + frame.width() - window->width());
        if (frame.left() + width - 1 > avail.right())
            window->move(std::max(avail.left(), avail.right() + 1 - width), frame.top());
    });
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
        // A row of widgets: a spacer would add to them. Their minimum costs laying out every
        // text of the window; one not shown yet is laid out when it shows, and is fitted
        // then for the widest title it was given till then.
        if (!window->isVisible() && TitleFitAtShow()) {
            window->setProperty("TitleNeed", std::max(need, window->property("TitleNeed").toInt()));
            return;
        }
        FitRow(*window, need);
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
    WindowPages::MapPictureAtShow(dialog);
    TSettleAtShow::Watch(dialog);
    if (ExecHook()) {
        // Ends hidden, as exec() leaves it: a dialog destroyed while shown lays itself out
        // again half torn down.
        const int result = ExecHook()(dialog);
        dialog.hide();
        return result;
    }
    const TFocusReturn focusBack;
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

QString FileKindName(const QFileInfo& info)
{
    const QString ext = info.suffix().toLower();
    if (FilterNames()) {
        const QString named = FilterNames()(ext);
        if (!named.isEmpty())
            return named;
    }
    return TNameIcons::SystemKind(info);
}

namespace {
// The type column of Qt's own file dialog names the editor's kinds of file as the filter
// does; the system knows them only as "unknown".
class TKindNames final : public TNameIcons {
protected:
    QString FileKind(const QFileInfo& info) const override { return FileKindName(info); }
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
                      const QString& filter, const QString& defaultSuffix)
{
    // A dialog of the desktop where it offers one; the fitting touches only Qt's own. The
    // names outlive the dialog that asks them.
    QFileDialog dlg(parent, caption, dir, filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setIconProvider(NameIcons());
    // A name typed without its extension names the file of the dialog's kind, for opening too.
    dlg.setDefaultSuffix(defaultSuffix);
    new TColumnFit(dlg);
    const TFocusReturn focusBack;
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}
}

QAbstractFileIconProvider* NameIcons()
{
    static TKindNames names;
    return &names;
}

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& given, const QString& defaultSuffix)
{
    const QString filter = NamedFilter(given);
    if (FileHook())
        return FileHook()({false, caption, dir, filter, defaultSuffix});
    return RunFileDialog(parent, false, caption, dir, filter, defaultSuffix);
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& given, const QString& defaultSuffix)
{
    const QString filter = NamedFilter(given);
    if (FileHook())
        return FileHook()({true, caption, dir, filter, defaultSuffix});
    return RunFileDialog(parent, true, caption, dir, filter, defaultSuffix);
}

std::optional<QFont> GetFont(QWidget* parent, const QFont& initial)
{
    if (FontHook())
        return FontHook()(initial);
    bool ok = false;
    const TFocusReturn focusBack;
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
