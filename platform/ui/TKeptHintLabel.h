#pragma once
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

#include <vector>

// A label whose size hints are kept for the last few texts it showed in the font and
// settings it showed them in. A label whose words change lays its group out again, which
// asks its hints, and the toolkit measures the words afresh each time (shaped again) though
// they came before. No class of its own to the toolkit (no Q_OBJECT): the language files
// and the looks know it as a label.
class TKeptHintLabel final : public QLabel {
public:
    explicit TKeptHintLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;

private:
    struct THints {
        QString Text;
        QFont Font;
        QMargins Contents;
        int Frame, Margin, Indent, Align, Format;
        const QStyle* Style;
        QSize Hint, Least;
    };
    bool Plain() const;
    const THints& Hints() const;

    mutable std::vector<THints> FKept;
    mutable bool FMeasuring = false;
};
