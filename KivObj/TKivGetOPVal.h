#pragma once
#include "KivObj/TKivGetValBase.h"
#include "KivObj/TOpList.h"

#include <QChar>

// Numeric input, type 23: the form pages hold while they are edited, with an operation
// list and the float limits of the value type 7. Its sample is sized by per-font width
// corrections of the panel's digit field.
class TKivGetOPVal : public TKivGetValBase, public TOpList {
public:
    TKivGetOPVal();

    quint8 DispMode = 0;  // 0: the value alone, the only layout there is
    std::array<QString, 4> SpareTexts;
    std::array<QChar, 4> OpChars{};
    std::array<float, 4> FloatLimits{};
    qint32 OpRows = 0;

    // The face is kept for the record only: setting it changes nothing.
    void SetSurface(quint8) {}

    void BmpRePaint() override;
    void OPStructInit() override { ResetOpList(WrPort, WrStation, true); }

    struct TRectI {
        int Left, Top, Right, Bottom;
    };
    int GetSurfaceWidth() const { return 0; }
    // The field of a row of the sample in the object bitmap as it stands (panel pixels while
    // the sample is drawn).
    TRectI SurfaceRect(int row, bool result) const;
    // The sample text of the value row (with the result flag); at most 35 characters.
    QString SetValText(int row, bool result) const;
    // Vertical offset of the sample in a field h panel pixels high.
    int GetActHeight(double h) const;
    // Width of the sample, corrected for the panel font.
    int GetActWidth(double unused = 0) const;
    // A width of z x cells plus the panel font's correction for the digit count.
    int IntNumToWidth(double width) const;
    // Draws text at y in the field bitmap, aligned by HPos for a sample width wide.
    void DrawValue(QImage& bmp, int y, int width, const QString& text) const;
    void DrawValNum(QImage& bmp, int y, int width, const QString& text) const { DrawValue(bmp, y, width, text); }
    // Draws the value alone into the object bitmap.
    void DisplayResult(QImage& work, const TRectI& rect);
};
