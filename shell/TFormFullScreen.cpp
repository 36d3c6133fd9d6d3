/*
 * Shows a page picture at its own size in the top left corner of a black, frameless window.
 * SetPicture comes first, because DrawDeviceTexts paints into the stored Picture and does nothing
 * while that is null. The texts become part of the image, so showEvent can put the label's picture
 * back from it with them included; a new SetPicture replaces both. Key and mouse presses end the
 * dialog through accept().
 */
#include "shell/TFormFullScreen.h"

#include "appui/TLangHost.h"
#include "KivObj/TKivObj.h"
#include "devices/TDeviceInfo.h"
#include "pages/TDeviceTexts.h"
#include "pages/THmPage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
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
    // Presses on the label go through eventFilter, which closes the dialog and consumes them.
    ImgPage->installEventFilter(this);
}

void TFormFullScreen::SetPicture(const QImage& picture)
{
    Picture = picture;
    ImgPage->setFixedSize(picture.size());
    ImgPage->setPixmap(QPixmap::fromImage(picture));
}

void TFormFullScreen::DrawDeviceTexts(int editMode, const THmPage* page)
{
    if (editMode != 3 || Tag != 1 || !page || !page->ObjList || Picture.isNull() || !DevInfo)
        return;
    std::vector<TKivObj*> objs;
    for (const auto& o : *page->ObjList)
        objs.push_back(o.get());
    // A one-bit image holds just two colours from its own table; the conversion makes room for
    // true black and white. The converted image replaces Picture.
    if (Picture.format() == QImage::Format_Mono || Picture.format() == QImage::Format_MonoLSB)
        Picture = Picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&Picture);
    QFont font = p.font();
    // The size follows the page's zoom and is set before the metrics are taken, so Layout measures
    // with the font that draws.
    font.setPointSize(TDeviceTexts::PointSize(page->Zoom));
    p.setFont(font);
    p.setPen(Qt::black);
    // On a white ground, so a text over a filled part of an object (a bar) stays whole.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const QSize pageSize = page->ClientSize();
    const auto texts = TDeviceTexts::Layout(
        objs, pageSize, [&fm](const QString& text) { return QSize(fm.horizontalAdvance(text), fm.height()); },
        TDeviceTexts::StoredTexts(*DevInfo));
    // drawText places the baseline, while the layout position is used as the top edge, hence the
    // added ascent: top 20 with ascent 11 draws at 31.
    for (const auto& t : texts)
        p.drawText(t.At.x(), t.At.y() + fm.ascent(), t.Text);
    // Painting ends before the image is read to make the label's pixmap.
    p.end();
    ImgPage->setPixmap(QPixmap::fromImage(Picture));
}

bool TFormFullScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImgPage && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormFullScreen::showEvent(QShowEvent* event)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The language file leaves the picture's label without its picture.
    if (!Picture.isNull())
        ImgPage->setPixmap(QPixmap::fromImage(Picture));
    QDialog::showEvent(event);
    // The whole screen the view was placed on.
    if (!(windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void TFormFullScreen::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so Escape also ends the dialog as accepted rather than
    // rejected, and the key does not travel on to the owner.
    event->accept();
    accept();
}

void TFormFullScreen::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}
