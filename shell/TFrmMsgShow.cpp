/*
 * Shows a list of text lines in a dock widget of the main window. ShowFindings replaces the
 * caption and the text, then places the window docked or floating and brings it to the front. Qt
 * reports every change between docked and floating through topLevelChanged; FormUnDock passes it
 * on as FloatChanged unless Docking says that ShowFindings caused it.
 */
#include "shell/TFrmMsgShow.h"

#include "appui/TLangHost.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>

// A QPointer, so it turns null by itself when the window is destroyed.
QPointer<TFrmMsgShow> FrmMsgShow;

TFrmMsgShow::TFrmMsgShow(QMainWindow* owner) : QDockWidget(owner), FOwner(owner)
{
    setObjectName(QStringLiteral("FrmMsgShow"));
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    MemoMsg = new QPlainTextEdit(this);
    MemoMsg->setObjectName(QStringLiteral("MemoMsg"));
    MemoMsg->setReadOnly(true);
    MemoMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(MemoMsg);
    // A menu of the window's own, in the window's language, rather than the toolkit's.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopCopy = PopupMenu->addAction(QStringLiteral("&Copy"), MemoMsg, &QPlainTextEdit::copy);
    PopCopy->setObjectName(QStringLiteral("PopCopy"));
    PopCopy->setShortcut(QKeySequence::Copy);
    PopSelAll = PopupMenu->addAction(QStringLiteral("Select &All"), MemoMsg, &QPlainTextEdit::selectAll);
    PopSelAll->setObjectName(QStringLiteral("PopSelAll"));
    PopSelAll->setShortcut(QKeySequence::SelectAll);
    for (QAction* act : PopupMenu->actions())
        act->setShortcutContext(Qt::WidgetShortcut);  // shown only: the text box has these keys
    // Copy is enabled or greyed at each opening, according to the selection at that moment.
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopCopy->setEnabled(MemoMsg->textCursor().hasSelection()); });
    // With this policy the text box emits a request instead of opening its built-in menu. The
    // point arrives in viewport coordinates, hence the mapping through the viewport.
    MemoMsg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MemoMsg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(MemoMsg->viewport()->mapToGlobal(at)); });
    resize(912, 183);
    connect(this, &QDockWidget::topLevelChanged, this, &TFrmMsgShow::FormUnDock);
}

void TFrmMsgShow::FormUnDock(bool floating)
{
    if (!Docking)
        emit FloatChanged(floating);
}

void TFrmMsgShow::ShowFindings(const QString& caption, const QStringList& lines, bool msgShowFloat)
{
    setWindowTitle(caption);
    MemoMsg->setPlainText(lines.join(QLatin1Char('\n')));
    // Set before the first call that can dock or float the window and cleared after the last, as
    // topLevelChanged arrives during those calls.
    Docking = true;
    // Added only when it is in no dock area yet, so a window already placed keeps its position
    // there.
    if (FOwner->dockWidgetArea(this) == Qt::NoDockWidgetArea)
        FOwner->addDockWidget(Qt::BottomDockWidgetArea, this);
    if (msgShowFloat) {
        // Over the bottom of the main window, as wide as the window.
        const QRect frame = FOwner->geometry();
        // Keeps the height the window has now. With a main window from y 100 to 899 and a height
        // of 183, the top lands at 716.
        const int h = height() > 0 ? height() : 183;
        setFloating(true);
        setGeometry(frame.left(), frame.bottom() - h, frame.width(), h);
    } else {
        setFloating(false);
    }
    Docking = false;
    show();
    raise();
}

void TFrmMsgShow::showEvent(QShowEvent* event)
{
    // Saved because applying the language file can replace the window title.
    const QString caption = windowTitle();
    ApplyLanguageFile(this, TLangHost::LangIndex());
    setWindowTitle(caption);  // the caller's caption, in the current language already
    QDockWidget::showEvent(event);
}

void TFrmMsgShow::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    emit Closed();
}
