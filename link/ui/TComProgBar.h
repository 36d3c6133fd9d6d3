#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class TInputHold;
class QProgressBar;

// The progress of a transfer or of compiling all pages. While it is shown the held
// controls (the main menu's command menus and the tool bars: actions or widgets) are
// disabled, and stay so whatever enables them meanwhile (the main window's activation, a
// page rebuilt by an upload); closing it puts each back to the state it had before and
// frees the window. While work that can be stopped runs, the window system's close (its
// close button, Alt+F4) does not take the window away: it asks the work to stop, and the
// work ends the window through Finish.
class TComProgBar final : public QDialog {
    Q_OBJECT
public:
    TComProgBar(QWidget* owner, QList<QObject*> held);
    ~TComProgBar() override;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void RestoreMainMenu();

    // What a close from the window system asks for; run from the event loop, not inside
    // the close. Without it the window closes as any other.
    void SetStopAsked(std::function<void()> stop) { FStopAsked = std::move(stop); }
    // The work has ended: the window closes.
    void Finish();
    // From now until the window closes, the user's input reaches it alone (and a modal
    // window up meanwhile): nothing else of the program can be changed while it is shown.
    void HoldInput();
    bool HoldsInput() const { return FInputHold != nullptr; }

    QLabel* Ratio_Lab = nullptr;
    QProgressBar* ComBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape does not dismiss it: the window closes when its work ends.
    void keyPressEvent(QKeyEvent* event) override;
    // A held tool bar that something enables while the window is shown goes off again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QObject>> FHeld;
    QList<bool> FSaved;
    bool FHolding = false;  // the controls are disabled and FSaved holds their states
    std::function<void()> FStopAsked;
    bool FEnding = false;   // Finish was called: a close is the work's own
    bool FStopQueued = false;
    std::unique_ptr<TInputHold> FInputHold;
};

// The progress window while it lives; whoever closes it clears this.
extern QPointer<TComProgBar> ComProgBar;
