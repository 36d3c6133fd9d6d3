#pragma once
#include <QDialog>

// A dialog filled (its FormShow: the language's texts, the logic's values) before its
// window first shows, so that it is laid out once with its texts and values. It takes the
// size and place showing gives the form without them, and grows to what its texts need, as
// it did when it was filled in its show event.
class TFormShowDlg : public QDialog {
    Q_OBJECT
public:
    void setVisible(bool visible) override;
    virtual void FormShow(QObject* Sender) = 0;

protected:
    explicit TFormShowDlg(QWidget* owner) : QDialog(owner) {}
    void showEvent(QShowEvent* event) override;

private:
    bool FShown = false;   // shown before
    bool FFilled = false;  // filled for the showing under way
};
