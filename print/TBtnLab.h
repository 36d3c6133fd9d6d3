#pragma once
#include <QDialog>
#include <QFont>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The button label window: five short labels F1-F5, their font, and the print of the strip.
class TBtnLab : public QDialog {
    Q_OBJECT
public:
    explicit TBtnLab(QWidget* owner = nullptr);

    void FormShow(QObject* Sender);
    void BtnFontClick(QObject* Sender);
    void cxTextEdit1PropertiesChange(QObject* Sender);
    void BtnPrinterClick(QObject* Sender);
    void BtnCloseClick(QObject* Sender);

    // The F1 field's limit for a font of pointSize points; current stays for 11 points.
    static int F1Limit(int pointSize, int current);
    // The most characters a field takes by typing; text already there is kept.
    static int MaxLength(const QLineEdit* field);
    static void SetMaxLength(QLineEdit* field, int n);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit *cxTextEdit1 = nullptr, *cxTextEdit2 = nullptr, *cxTextEdit3 = nullptr, *cxTextEdit4 = nullptr,
              *cxTextEdit5 = nullptr;
    QPushButton *BtnFont = nullptr, *BtnPrinter = nullptr, *BtnClose = nullptr;
    QFont FontDialog1;  // the font dialog's current font

    // The fields left to right (F1-F5).
    std::array<QLineEdit*, 5> Fields() const { return {cxTextEdit1, cxTextEdit2, cxTextEdit4, cxTextEdit3, cxTextEdit5}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FShown = false;
};

extern TBtnLab* BtnLab;
