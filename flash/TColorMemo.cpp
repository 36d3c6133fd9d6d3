#include "flash/TColorMemo.h"

#include <QTextBlock>

TColorMemo::TColorMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, &TColorMemo::Recolour);
}

int TColorMemo::LineCount() const
{
    return FCount;
}

QStringList TColorMemo::Lines() const
{
    return FCount == 0 ? QStringList() : toPlainText().split(QLatin1Char('\n'));
}

void TColorMemo::AddLine(const QString& text)
{
    // One line per call: line breaks inside the text would shift the coloured lines.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Counted here, since an empty document and one empty line look alike.
    ++FCount;
    if (FCount == 1)
        setPlainText(line);
    else
        appendPlainText(line);
}

void TColorMemo::Clear()
{
    FCount = 0;
    clear();
}

QColor TColorMemo::LineColor(int line) const
{
    QColor color;
    for (int i = 0; i < 3; ++i)
        if (FLine[i] >= 0 && FLine[i] == line)
            color = FColor[i];
    return color;
}

void TColorMemo::SetLine(int pair, int line)
{
    FLine[pair] = line;
    Recolour();
}

void TColorMemo::SetColor(int pair, const QColor& color)
{
    FColor[pair] = color;
    Recolour();
}

void TColorMemo::Recolour()
{
    QList<QTextEdit::ExtraSelection> selections;
    for (int i = 0; i < 3; ++i) {
        const int line = FLine[i];
        // Painted once, in the colour of the last pair that names it.
        if (line < 0 || line >= FCount)
            continue;
        bool later = false;
        for (int j = i + 1; j < 3; ++j)
            later = later || FLine[j] == line;
        if (later)
            continue;
        QTextEdit::ExtraSelection sel;
        sel.cursor = QTextCursor(document()->findBlockByNumber(line));
        sel.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        sel.format.setForeground(FColor[i]);
        selections.append(sel);
    }
    setExtraSelections(selections);
}
