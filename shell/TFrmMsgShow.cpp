#include "shell/TFrmMsgShow.h"

#include "appui/TLangHost.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QPlainTextEdit>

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
    Docking = true;
    if (FOwner->dockWidgetArea(this) == Qt::NoDockWidgetArea)
        FOwner->addDockWidget(Qt::BottomDockWidgetArea, this);
    if (msgShowFloat) {
        // Over the bottom of the main window, as wide as the window.
        const QRect frame = FOwner->geometry();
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
