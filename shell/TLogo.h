#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

// The splash window shown while the editor starts: the picture "LOGO_20120717.jpg" of the
// program folder, centred, without a border. It closes itself after a while and never
// holds up the start.
class TLogo final : public QWidget {
    Q_OBJECT
public:
    explicit TLogo(QWidget* parent = nullptr);
    QLabel* Image1;

    // Shows the splash and closes and frees it after ms milliseconds.
    static TLogo* ShowFor(int ms);
};

extern QPointer<TLogo> Logo;
