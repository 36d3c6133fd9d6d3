#include "inspector/TPropGridView.h"

#include "inspector/TDlgProp.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

TPropGridView::TPropGridView(TDlgProp& dlg, QWidget* parent)
    : QWidget(parent), FDlg(dlg)
{
    setObjectName(QStringLiteral("PropStrGrid"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    // The grid paints every pixel of itself: the inspector's frames under it need no paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPropGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    FDlg.Grid().Font = font();
    FDlg.Grid().Paint(p, size());
}

void TPropGridView::mousePressEvent(QMouseEvent* e)
{
    FDlg.GridMouseDown(e->button(), e->position().toPoint());
}

void TPropGridView::mouseReleaseEvent(QMouseEvent* e)
{
    FDlg.GridMouseUp(e->position().toPoint());
}

void TPropGridView::mouseMoveEvent(QMouseEvent* e)
{
    FDlg.GridMouseMove(e->position().toPoint());
}

void TPropGridView::keyPressEvent(QKeyEvent* e)
{
    // A key pressed in the inspector acts here or nowhere: none goes on to the page.
    FDlg.GridKeyDown(e->key());
    e->accept();
}

void TPropGridView::wheelEvent(QWheelEvent* e)
{
    if (auto* bar = parentWidget()->findChild<QScrollBar*>())
        bar->setValue(bar->value() - e->angleDelta().y() / 40);
}

void TPropGridView::resizeEvent(QResizeEvent*)
{
    FDlg.FormResize();
}

bool TPropGridView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FDlg.EdtTxt()) {
        if (e->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                FDlg.EdtTxtEnter();
        } else if (e->type() == QEvent::FocusOut) {
            FDlg.EdtTxtExit();
        }
    }
    return QWidget::eventFilter(watched, e);
}
