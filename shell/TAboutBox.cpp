/*
 * Builds the About dialog and fills it whenever it is shown. The constructor only creates and
 * arranges the named labels; showEvent calls FormShow, which applies the language file, then adds
 * the version and icon and fits the size. A click on the address label arrives through eventFilter
 * and opens the page that ProductUrl picks for the language index.
 */
#include "shell/TAboutBox.h"

#include "appui/TLangHost.h"
#include "platform/AppFolders.h"
#include "shell/AppVersion.h"
#include "shell/TDocOpener.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent, int langIndex) : QDialog(parent), FLangIndex(langIndex)
{
    setObjectName(QStringLiteral("AboutBox"));
    setFixedSize(442, 176);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto label = [&](const char* name) {
        auto* l = new QLabel(panel);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Image1 = label("Image1");
    Image1->setFixedSize(32, 32);
    Image1->setScaledContents(true);
    ProductName = label("ProductName");
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = label("Version");
    Project = label("Project");
    Date = label("Date");
    Copyright1 = label("Copyright1");
    Copyright2 = label("Copyright2");
    Internet = label("Internet");
    CmpAddr_Lab = label("CmpAddr_Lab");
    CmpAddr_Lab->setStyleSheet(QStringLiteral("color: blue;"));
    CmpAddr_Lab->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's events itself.
    CmpAddr_Lab->installEventFilter(this);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(Project, 2, 1);
    grid->addWidget(Date, 3, 1);
    grid->addWidget(Copyright1, 4, 1);
    grid->addWidget(Copyright2, 5, 1);
    auto* web = new QHBoxLayout;
    web->addWidget(Internet);
    web->addWidget(CmpAddr_Lab, 1);
    grid->addLayout(web, 6, 1);

    btn_OK = new QPushButton(this);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_OK->setText(QStringLiteral("OK"));
    btn_OK->setDefault(true);
    connect(btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->addWidget(panel, 1);
    box->addWidget(btn_OK, 0, Qt::AlignHCenter);
}

QString TAboutBox::ProductUrl(int langIndex)
{
    // Index 2 is English; 0, 1 and other values give the Chinese page.
    return langIndex == 2 ? QStringLiteral("https://www.vornix.com/en/products/kiv-panels")
                          : QStringLiteral("https://www.vornix.com/zh/products/kiv-panels");
}

void TAboutBox::FormShow()
{
    ApplyLanguageFile(this, FLangIndex);
    // The language file words the line; the number is the program's own.
    Version->setText(Version->text().arg(AppVersion()));
    const QPixmap icon(AppFolders::DataFile(QStringLiteral("Kiv.ico")));
    Image1->setPixmap(icon);  // a missing icon leaves the picture empty
    // The box keeps its size unless its texts need more.
    layout()->invalidate();
    layout()->activate();
    // expandedTo takes the larger of each side: a minimum of 500 x 150 gives 500 x 176.
    setFixedSize(QSize(442, 176).expandedTo(layout()->totalMinimumSize()));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // QDialog positions the dialog in its own showEvent, so the size must be final before that.
    FormShow();
    QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CmpAddr_Lab && event->type() == QEvent::MouseButtonRelease) {
        CmpAddr_LabClick();
        // Handled here; the label does not get the release.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::CmpAddr_LabClick()
{
    TDocOpener::Open(QUrl(ProductUrl(FLangIndex)));
}
