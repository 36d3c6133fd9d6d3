#pragma once
#include <QWidget>

class TDlgProp;

// The Object Inspector's grid on screen: paints the grid and hands mouse, keys and the
// inline edit box's Enter and leaving to the inspector.
class TPropGridView final : public QWidget {
    Q_OBJECT
public:
    TPropGridView(TDlgProp& dlg, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TDlgProp& FDlg;
};
