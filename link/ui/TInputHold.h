#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the user's input (buttons, wheel, keys, shortcuts, context menus, drag and
// drop) reaches only one window and a modal window up meanwhile with what it opens; every
// other window of the program (the main window, its tool windows and page windows, the
// menus) takes none. What the windows show goes on being drawn, and the window system's
// close still reaches them.
class TInputHold final : public QObject {
    Q_OBJECT
public:
    explicit TInputHold(QWidget* open, QObject* parent = nullptr);
    ~TInputHold() override;

    // Whether the hold lets an event of this type to this object through.
    bool Lets(QObject* target, int eventType) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FOpen;
};
