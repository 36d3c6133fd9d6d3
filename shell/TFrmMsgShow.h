#pragma once
#include <QDockWidget>
#include <QPointer>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;
class QPlainTextEdit;

// The message window: the findings of the project check, docked in the main window's bottom
// area or floating over it. Whether the user keeps it floating is reported through
// FloatChanged, except while the main window docks it itself (Docking).
class TFrmMsgShow final : public QDockWidget {
    Q_OBJECT
public:
    explicit TFrmMsgShow(QMainWindow* owner);

    QPlainTextEdit* MemoMsg;
    // The lines' pop-up menu: copy what is selected, select every line.
    QMenu* PopupMenu;
    QAction* PopCopy;
    QAction* PopSelAll;
    bool Docking = false;

    // Captions the window, replaces its lines and shows it floating over the bottom of the
    // main window or docked in the bottom area.
    void ShowFindings(const QString& caption, const QStringList& lines, bool msgShowFloat);

signals:
    void FloatChanged(bool floating);  // the user undocked or docked the window
    void Closed();                     // the user closed it

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormUnDock(bool floating);
    QMainWindow* FOwner;
};

// The message window while it exists.
extern QPointer<TFrmMsgShow> FrmMsgShow;
