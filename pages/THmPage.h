#pragma once
#include <QMdiSubWindow>

// The page window of one normal page: an MDI child of the main window.
class THmPage : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit THmPage(QWidget* owner = nullptr);
    ~THmPage() override;

    // The number of live objects on the page.
    int ObjCount() const { return 0; }
};

// The active page window, none while no page window is active.
extern THmPage* HmPage;
