#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About box: product name, version, the maker's rights notice and web page.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent, int langIndex);

    QLabel* Image1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Project;
    QLabel* Date;
    QLabel* Copyright1;
    QLabel* Copyright2;
    QLabel* Internet;
    QLabel* CmpAddr_Lab;
    QPushButton* btn_OK;

    // The product page the address label opens: English for English, Chinese otherwise.
    static QString ProductUrl(int langIndex);
    void FormShow();
    void CmpAddr_LabClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FLangIndex;
};
