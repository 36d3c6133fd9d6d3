#include "shell/TFormFullScreen.h"

#include "appui/TLangHost.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFormFullScreen::TFormFullScreen(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormFullScreen"));
    setWindowTitle(QStringLiteral("Full Screen"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    ImgPage = new QLabel(this);
    ImgPage->setObjectName(QStringLiteral("ImgPage"));
    ImgPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->addWidget(ImgPage, 0, Qt::AlignLeft | Qt::AlignTop);
}

void TFormFullScreen::SetPicture(const QImage& picture)
{
    Picture = picture;
    ImgPage->setFixedSize(picture.size());
    ImgPage->setPixmap(QPixmap::fromImage(picture));
}

void TFormFullScreen::DrawDeviceTexts(int)
{
    // The linked devices' texts are drawn by the device text overlay once it exists.
}

void TFormFullScreen::showEvent(QShowEvent* event)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    QDialog::showEvent(event);
}

void TFormFullScreen::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    accept();
}

void TFormFullScreen::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}
