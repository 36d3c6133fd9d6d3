#pragma once
#include <QDialog>
#include <QFont>
#include <array>

class QLineEdit;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

// The never shown form that holds the five button labels at their print positions and
// prints them as one strip. It keeps the last printed texts and fonts.
class TBtnLabPrint : public QDialog {
    Q_OBJECT
public:
    explicit TBtnLabPrint(QWidget* owner = nullptr);

    // The strip's client area at 96 pixels per inch.
    static constexpr int StripWidth = 318;
    static constexpr int StripHeight = 40;
    static constexpr int FieldWidth = 50;
    static constexpr int FieldHeight = 33;
    static constexpr std::array<int, 5> FieldLeft = {0, 68, 135, 202, 268};

    QLineEdit *cxTextEdit1 = nullptr, *cxTextEdit2 = nullptr, *cxTextEdit3 = nullptr, *cxTextEdit4 = nullptr,
              *cxTextEdit5 = nullptr;
    // The fields in print order, left to right.
    std::array<QLineEdit*, 5> Fields() const { return {cxTextEdit1, cxTextEdit2, cxTextEdit4, cxTextEdit3, cxTextEdit5}; }

    // Draws the strip with its top-left corner at the painter's origin, scale device
    // pixels per form pixel: white, each field's frame and its text centred in its font.
    void PaintStrip(QPainter& p, double scale) const;
    // One job of one page on the printer, enlarged by its resolution over 96 pixels per
    // inch. False when the printer could not be started; nothing was printed then.
    bool Print(QPagedPaintDevice& device) const;

    // The printer the strip goes to: the program's current printer.
    static QPrinter& Printer();
    // The forms' font before one is chosen: the system's sans font at 8 points.
    static QFont FormFont();
};

extern TBtnLabPrint* BtnLabPrint;
