#include "objdialogs/TFormShowDlg.h"

#include "appui/TextFit.h"

#include <QLayout>
#include <QShowEvent>

void TFormShowDlg::setVisible(bool visible)
{
    // A showing again, or at a size or place the caller gave, is filled as it shows.
    if (!visible || isVisible() || FShown || testAttribute(Qt::WA_Resized) || testAttribute(Qt::WA_Moved)) {
        QDialog::setVisible(visible);
        return;
    }
    ensurePolished();
    adjustSize();
    // Placed with its native window made, as in its show event: the place is that of the
    // window, not of the frame the window manager puts around it.
    create();
    adjustPosition(parentWidget());
    FormShow(this);
    TextFit::ActivateInnerLayouts(this);
    if (QLayout* l = layout())
        l->activate();
    FFilled = true;
    QDialog::setVisible(true);
    FFilled = false;
    // The size and place were the toolkit's, not the caller's.
    setAttribute(Qt::WA_Resized, false);
    setAttribute(Qt::WA_Moved, false);
}

void TFormShowDlg::showEvent(QShowEvent* event)
{
    // A window restored from its icon keeps what the user entered.
    if (!FFilled && !event->spontaneous())
        FormShow(this);
    FShown = true;
    QDialog::showEvent(event);
}
