#pragma once
#include <QPointer>
#include <QWidget>

class QLabel;

// The splash window shown at start-up: the splash picture on a borderless window,
// centred on the screen.
class TLogo final : public QWidget {
    Q_OBJECT
public:
    explicit TLogo(QWidget* owner = nullptr);

    // Loads the picture; false when the file is missing or not a readable picture.
    bool LoadPicture(const QString& path);

    QLabel* Image1;
};

// The splash window while it exists.
extern QPointer<TLogo> Logo;
