/*
 * Shows a frameless splash window centred on the primary screen, with the program version painted
 * into its picture. The constructor leaves the label empty, so LoadPicture has to succeed before
 * there is an image to see.
 */
#include "shell/TLogo.h"

#include "shell/AppVersion.h"

#include <QGuiApplication>
#include "platform/TUserPicture.h"
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

QPointer<TLogo> Logo;

TLogo::TLogo(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Logo"));
    setFixedSize(432, 300);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Image1);
    // Needs the fixed size set above: the window's own centre is subtracted from the screen's.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TLogo::LoadPicture(const QString& path)
{
    const QImage image = TUserPicture::Read(path);
    // An unreadable picture leaves the label as it was.
    if (image.isNull())
        return false;
    // The picture leaves room for the version, which the program writes in.
    QImage shown = image.convertToFormat(QImage::Format_RGB32);
    QPainter p(&shown);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(196, 214, 224));
    // The position scales with the picture: at 864 by 600 the text starts at x 384 with its
    // baseline at y 420. The 11-pixel font does not scale.
    p.drawText(QPoint(shown.width() * 192 / 432, shown.height() * 210 / 300),
               QStringLiteral("Version ") + AppVersion());
    p.end();
    Image1->setPixmap(QPixmap::fromImage(shown));
    return true;
}
