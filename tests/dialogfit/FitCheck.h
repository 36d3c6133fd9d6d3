#pragma once
#include <QRect>
#include <QStringList>

class QWidget;

// What a shown window cuts or hides: the window outside the screen, a control outside the
// widget that holds it, a label, button, group title, list entry, grid heading or cell
// narrower than its text. Each finding names the widget and the text.
namespace FitCheck {
QStringList Findings(QWidget* window, const QRect& screen);
// The window's widgets in a settled layout, as the user sees it after the show event.
void Settle(QWidget* window);
}
