/*
 * Shows progress while keeping a list of actions and widgets disabled. Showing the window runs
 * FormShow, which saves each control's state, disables it and hooks its changes; closing runs
 * FormClose, which undoes this through RestoreMainMenu. FHolding marks the time between and keeps
 * the hooks quiet outside it. When a stop handler is set, a close becomes a stop request, and goes
 * through only once Finish has set FEnding. The window deletes itself on closing, so callers must
 * not use it after that.
 */
#include "link/ui/TComProgBar.h"

#include "appui/TLangHost.h"
#include "link/ui/TInputHold.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

QPointer<TComProgBar> ComProgBar;

namespace {
bool IsEnabled(const QObject* obj)
{
    if (auto* a = qobject_cast<const QAction*>(obj))
        return a->isEnabled();
    // Anything that is not an action is taken for a widget unchecked, so the held list may contain
    // nothing else.
    return static_cast<const QWidget*>(obj)->isEnabled();
}

void SetEnabled(QObject* obj, bool enabled)
{
    if (auto* a = qobject_cast<QAction*>(obj))
        a->setEnabled(enabled);
    else
        static_cast<QWidget*>(obj)->setEnabled(enabled);
}
}

TComProgBar::TComProgBar(QWidget* owner, QList<QObject*> held)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    // Kept as guarded pointers: a control destroyed while the window is up turns null and is
    // passed over.
    for (QObject* obj : held)
        FHeld << obj;
    setObjectName(QStringLiteral("ComProgBar"));
    setWindowTitle(QStringLiteral("Progress"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(300);
    auto* box = new QVBoxLayout(this);
    Ratio_Lab = new QLabel(QStringLiteral("0%"), this);
    Ratio_Lab->setObjectName(QStringLiteral("Ratio_Lab"));
    Ratio_Lab->setAlignment(Qt::AlignCenter);
    // The wait for the panel names the port, which may be a long device path.
    Ratio_Lab->setWordWrap(true);
    QFont bold = Ratio_Lab->font();
    bold.setBold(true);
    Ratio_Lab->setFont(bold);
    ComBar = new QProgressBar(this);
    ComBar->setObjectName(QStringLiteral("ComBar"));
    ComBar->setRange(0, 100);
    ComBar->setValue(0);
    ComBar->setTextVisible(false);
    box->addWidget(Ratio_Lab);
    box->addStretch(1);
    box->addWidget(ComBar);
}

// Defined here because unique_ptr needs the complete TInputHold to delete it.
TComProgBar::~TComProgBar() = default;

void TComProgBar::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TComProgBar::closeEvent(QCloseEvent* event)
{
    if (FStopAsked && !FEnding) {
        // The work goes on unseen otherwise: it is asked to stop, and ends the window then.
        event->ignore();
        if (!FStopQueued) {
            FStopQueued = true;
            // The stop ends this window, and may show a box meanwhile: it runs on a copy of
            // the handler, from the owner's side.
            QObject* context = parentWidget() ? static_cast<QObject*>(parentWidget()) : this;
            // With a parent as its context, the timer can fire after this window is gone; self is
            // null then.
            QTimer::singleShot(0, context, [self = QPointer<TComProgBar>(this)] {
                if (!self)
                    return;
                // Cleared before the stop runs, so a further close during it can queue another
                // request.
                self->FStopQueued = false;
                if (!self->FStopAsked || self->FEnding)
                    return;
                const std::function<void()> stop = self->FStopAsked;
                stop();
            });
        }
        return;
    }
    FormClose(this);
    QDialog::closeEvent(event);
}

void TComProgBar::Finish()
{
    // Set before close(), or closeEvent would turn this close into another stop request.
    FEnding = true;
    close();
}

void TComProgBar::HoldInput()
{
    if (!FInputHold)
        FInputHold = std::make_unique<TInputHold>(this);
}

void TComProgBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TComProgBar::FormShow(QObject*)
{
    // The label's font is bold by design; the language file sets the form's font.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    QFont bold = Ratio_Lab->font();
    bold.setBold(true);
    Ratio_Lab->setFont(bold);
    setFocus();
    // A second showing must not take the disabled states for the user's.
    if (FHolding)
        return;
    FSaved.clear();
    for (QObject* obj : FHeld) {
        // A null entry still adds a state, keeping FSaved's indices in step with FHeld's.
        FSaved << (obj && IsEnabled(obj));
        if (!obj)
            continue;
        SetEnabled(obj, false);
        if (auto* a = qobject_cast<QAction*>(obj)) {
            connect(a, &QAction::changed, this, [this, a] {
                // Disabling emits changed again; that call finds the action disabled and stops
                // there.
                if (FHolding && a->isEnabled())
                    a->setEnabled(false);
            });
        } else {
            obj->installEventFilter(this);
        }
    }
    FHolding = true;
}

bool TComProgBar::eventFilter(QObject* watched, QEvent* event)
{
    if (FHolding && event->type() == QEvent::EnabledChange) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isEnabled())
            w->setEnabled(false);
    }
    return QDialog::eventFilter(watched, event);
}

void TComProgBar::FormClose(QObject*)
{
    RestoreMainMenu();
}

void TComProgBar::RestoreMainMenu()
{
    // Released before the FHolding check, so input is freed even if the controls were never held.
    FInputHold.reset();
    if (!FHolding)
        return;
    // Cleared before the loop, so that no hook still attached reacts while the states return.
    FHolding = false;
    for (qsizetype i = 0; i < FHeld.size() && i < FSaved.size(); ++i)
        if (FHeld[i]) {
            if (auto* a = qobject_cast<QAction*>(FHeld[i].data()))
                disconnect(a, &QAction::changed, this, nullptr);
            else
                FHeld[i]->removeEventFilter(this);
            SetEnabled(FHeld[i], FSaved[i]);
        }
}
