#pragma once
#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>

// A read-only text area that shows up to three chosen lines in chosen colours. A
// negative line colours nothing; a line not yet written takes its colour once it is
// added; where two pairs name one line the later pair wins.
class TColorMemo final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TColorMemo(QWidget* parent = nullptr);

    int FirstLine() const { return FLine[0]; }
    int SecondLine() const { return FLine[1]; }
    int ThirdLine() const { return FLine[2]; }
    QColor FirstColor() const { return FColor[0]; }
    QColor SecondColor() const { return FColor[1]; }
    QColor ThirdColor() const { return FColor[2]; }
    void SetFirstLine(int line) { SetLine(0, line); }
    void SetSecondLine(int line) { SetLine(1, line); }
    void SetThirdLine(int line) { SetLine(2, line); }
    void SetFirstColor(const QColor& color) { SetColor(0, color); }
    void SetSecondColor(const QColor& color) { SetColor(1, color); }
    void SetThirdColor(const QColor& color) { SetColor(2, color); }

    int LineCount() const;
    QStringList Lines() const;
    // Adds one line at the end (line breaks in text become blanks).
    void AddLine(const QString& text);
    // Removes every line; the coloured line numbers stay as they are.
    void Clear();
    // The colour a line is shown in now; invalid for the plain text colour.
    QColor LineColor(int line) const;

private:
    void SetLine(int pair, int line);
    void SetColor(int pair, const QColor& color);
    void Recolour();

    int FLine[3] = {-1, -1, -1};
    QColor FColor[3] = {Qt::red, Qt::red, Qt::red};
    int FCount = 0;
};
