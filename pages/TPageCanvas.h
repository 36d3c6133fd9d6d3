#pragma once
#include <QWidget>

class THmPage;

// The client area of a page window: paints the page's live objects in z-order over a
// white page (with the grid dots when they are shown), or the page's thumbnail while the
// page holds no objects.
class TPageCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit TPageCanvas(THmPage* page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    THmPage* FPage;
};
