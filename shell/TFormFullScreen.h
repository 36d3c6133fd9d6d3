#pragma once
#include <QDialog>
#include <QImage>

class QLabel;
class THmPage;

// The full-screen view: the page being edited as the panel shows it, on a borderless
// window as large as the screen; any key or click closes it. Tag 1 asks for the linked
// devices' addresses over the picture.
class TFormFullScreen final : public QDialog {
    Q_OBJECT
public:
    explicit TFormFullScreen(QWidget* owner);

    int Tag = 0;
    QLabel* ImgPage = nullptr;
    QImage Picture;  // what ImgPage shows

    void SetPicture(const QImage& picture);
    // The device addresses of page's objects over the picture (Tag 1, normal pages only).
    void DrawDeviceTexts(int editMode, const THmPage* page);

protected:
    // A click on the window or the picture closes the view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
