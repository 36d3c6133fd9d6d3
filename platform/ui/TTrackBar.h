#pragma once
#include <QSlider>

// A horizontal slider that also paints a selected range of its groove, as the editor's
// designed track bars show the chosen part of a scale.
class TTrackBar final : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    void SetSelection(int start, int end);
    int SelStart() const { return FSelStart; }
    int SelEnd() const { return FSelEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FSelStart = 0;
    int FSelEnd = 0;
};
