/*
 * Answers requests for a fixed set of standard icons from a map filled at first asking, and passes
 * the others on to the base style. Install makes this proxy the application's style, so requests
 * made to that style reach standardIcon. Entries stay as long as the style object.
 */
#include "platform/ui/TKeptIconStyle.h"

#include <QApplication>

namespace {
// The icons a dialog's buttons and a message box show: the same pictures whatever asks.
bool Kept(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_MessageBoxInformation:
    case QStyle::SP_MessageBoxWarning:
    case QStyle::SP_MessageBoxCritical:
    case QStyle::SP_MessageBoxQuestion:
    case QStyle::SP_DialogOkButton:
    case QStyle::SP_DialogCancelButton:
    case QStyle::SP_DialogHelpButton:
    case QStyle::SP_DialogOpenButton:
    case QStyle::SP_DialogSaveButton:
    case QStyle::SP_DialogCloseButton:
    case QStyle::SP_DialogApplyButton:
    case QStyle::SP_DialogResetButton:
    case QStyle::SP_DialogDiscardButton:
    case QStyle::SP_DialogYesButton:
    case QStyle::SP_DialogNoButton:
    case QStyle::SP_DialogYesToAllButton:
    case QStyle::SP_DialogNoToAllButton:
    case QStyle::SP_DialogSaveAllButton:
    case QStyle::SP_DialogAbortButton:
    case QStyle::SP_DialogRetryButton:
    case QStyle::SP_DialogIgnoreButton:
    case QStyle::SP_RestoreDefaultsButton:
        return true;
    default:
        return false;
    }
}
}

QIcon TKeptIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An option may alter the answer and is not part of the key, so such a request goes past the
    // map.
    if (option || !Kept(icon))
        return QProxyStyle::standardIcon(icon, option, widget);
    const auto key = std::make_pair(int(icon), QGuiApplication::isRightToLeft());
    auto it = FKept.find(key);
    // Made with the first asker's widget; later askers get that icon whatever their widget.
    if (it == FKept.end())
        it = FKept.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
    return it->second;
}

void TKeptIconStyle::Install()
{
    QStyle* style = QApplication::style();
    // Built from the name, the proxy gets a base style of its own: setStyle deletes the style it
    // replaces.
    if (style && !dynamic_cast<TKeptIconStyle*>(style))
        QApplication::setStyle(new TKeptIconStyle(style->name()));
}
