#pragma once
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// While it lives, the user's input (buttons, moves with a button held, wheel, keys, shortcuts,
// context menus, drag and drop, touch) reaches only one window and a modal window up meanwhile with what it opens; every
// other window of the program (the main window, its tool windows and page windows, the
// menus) takes none. What the windows show goes on being drawn, and the window system's
// close still reaches them.
class TInputHold final : public QObject {
    Q_OBJECT
public:
    explicit TInputHold(QWidget* open, QObject* parent = nullptr);
    ~TInputHold() override;

    // Whether the hold lets the event to this object through.
    bool Lets(QObject* target, const QEvent& event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> FOpen;
};
