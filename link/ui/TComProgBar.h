#pragma once
#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QProgressBar;
class TVhm;

// The progress of a transfer or of compiling all pages. While it is shown the main menu's
// command menus and the five tool bars are disabled; closing it puts each back to the state
// it had before and frees the window.
class TComProgBar final : public QDialog {
    Q_OBJECT
public:
    explicit TComProgBar(TVhm* owner);

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void RestoreMainMenu();

    QLabel* Ratio_Lab = nullptr;
    QProgressBar* ComBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape does not dismiss it: the window closes when its work ends.
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int SavedCount = 14;
    // The nine command menus, then the five tool bars.
    std::array<QObject*, SavedCount> Controls() const;

    TVhm* FOwner;
    std::array<bool, SavedCount> FSaved{};
    bool FHolding = false;  // the controls are disabled and FSaved holds their states
};

// The progress window while it lives; whoever closes it clears this.
extern QPointer<TComProgBar> ComProgBar;
