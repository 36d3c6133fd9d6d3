#pragma once

#include <QSize>

#include <QHash>
#include <QString>

class QComboBox;
class QFont;
class QFontMetrics;
class QWidget;

// Widths that follow a window's texts. The texts of most lists arrive after the window
// has been laid out (the language file and the dialog logics set them when it shows), and
// a list remembers the width of the texts it first had: these give each list at least the
// width of its longest entry again, so the window's layout makes room for it.
namespace TextFit {
// Texts measured in one font, each once per font: lists show the same entries at every
// opening of a window.
class TMeasure {
public:
    TMeasure(const QFontMetrics& fm, const QFont& font);
    int Advance(const QString& text) const;
    int BoundWidth(const QString& text) const;

private:
    const QFontMetrics& FFm;
    QHash<QString, int>* FAdvances;
    QHash<QString, int>* FBounds;
};
// The width a list needs to show every entry whole.
int ListWidth(const QComboBox* box);
// One list after its entries changed.
void FitList(QComboBox* box);
// Every list of a window.
void FitLists(QWidget* form);
// The layouts of a window's groups put in force, the innermost before their holders, as
// showing the window would: for a window set up before it shows.
void ActivateInnerLayouts(QWidget* form);
// A window after its show-time set-up (texts, the groups its state hides): its designed
// client size, or its content's where that needs more, at most the screen's.
void FitWindow(QWidget* form, QSize designed);
}
