#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class TFrameTreeView;
class TVhm;

// The title dialog of the page chosen in the page tree.
class TFrmEdit final : public QDialog {
    Q_OBJECT
public:
    TFrmEdit(TVhm& vhm, TFrameTreeView& tree);

    QLineEdit* EdtText = nullptr;
    QPushButton* BtnOK = nullptr;

    void FormShow(QObject* Sender);
    // Stores the title of page SelPageNo; false (the dialog stays open) after a message
    // when the title cannot be stored.
    bool BtnOKClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVhm& FVhm;
    TFrameTreeView& FTree;
};
