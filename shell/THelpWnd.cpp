#include "shell/THelpWnd.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QPointer<THelpWnd>& Shown()
{
    static QPointer<THelpWnd> wnd;
    return wnd;
}
}

THelpWnd::THelpWnd(QWidget* owner)
    : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    HelpText = new QTextBrowser(this);
    HelpText->setObjectName(QStringLiteral("HelpText"));
    // Addresses outside the guide go to the desktop's browser; its own anchors stay here.
    HelpText->setOpenExternalLinks(true);
    box->addWidget(HelpText);
    // A reading width, and never more than the screen's room.
    QSize want(760, 600);
    if (const QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())
        want = want.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(want);
}

bool THelpWnd::ShowFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray html = f.readAll();
    HelpText->setSearchPaths({QFileInfo(path).absolutePath()});
    // The text of the page is set directly: the file's name does not end as HTML does.
    HelpText->setHtml(QString::fromUtf8(html));
    setWindowTitle(HelpText->documentTitle());
    FFile = path;
    return true;
}

THelpWnd* THelpWnd::Current()
{
    return Shown();
}

THelpWnd* THelpWnd::Open(QWidget* owner)
{
    if (!Shown())
        Shown() = new THelpWnd(owner);
    return Shown();
}
