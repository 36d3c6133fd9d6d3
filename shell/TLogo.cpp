#include "shell/TLogo.h"

#include "platform/AppFolders.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TLogo> Logo;

TLogo::TLogo(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Logo"));
    setFixedSize(432, 300);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    // A missing or unreadable picture leaves an empty splash rather than stopping the start.
    Image1->setPixmap(QPixmap(AppFolders::DataFile(QStringLiteral("LOGO_20120717.jpg"))));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TLogo* TLogo::ShowFor(int ms)
{
    auto* logo = new TLogo;
    logo->setAttribute(Qt::WA_DeleteOnClose);
    Logo = logo;
    logo->show();
    logo->repaint();
    QTimer::singleShot(ms, logo, &QWidget::close);
    return logo;
}
