#include "shell/WinMain.h"

#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "macros/TDlgInst.h"
#include "pages/TPgListFrm.h"
#include "platform/AppFolders.h"
#include "platform/ui/TStdIconStyle.h"
#include "platform/ui/UiSeams.h"
#include "print/TBtnLab.h"
#include "print/TBtnLabPrint.h"
#include "quickkey/TQuickKeyRoutines.h"
#include "quickkey/TQuickKeySet.h"
#include "shell/TLogo.h"
#include "shell/TTMacro.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The forms the application owns, in the order they were made.
std::vector<std::unique_ptr<QWidget>>& AppForms()
{
    static std::vector<std::unique_ptr<QWidget>> forms;
    return forms;
}

template <class T>
T* Own(T* form)
{
    AppForms().emplace_back(form);
    return form;
}

// What the rest of start-up shows once the main window is up: the files it could not use.
void ReportMissing(const QStringList& missing)
{
    if (missing.isEmpty())
        return;
    UiSeams::MessageBox(QStringLiteral("These files are missing or cannot be read:\n") +
                        missing.join(QLatin1Char('\n')));
}

void FinishStartUp(const QString& cmdLine, const QStringList& missing)
{
    if (Logo) {
        Logo->hide();
        Logo->deleteLater();
    }
    const QString project = CmdLineProject(cmdLine);
    if (!project.isEmpty())
        Vhm->OpenCmdLinePrj(project);
    Vhm->show();
    Vhm->FormActivate(Vhm);
    ReportMissing(missing);
}

}

QString CmdLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString CmdLinePath(QString text)
{
    for (int i = 0; i < 2; ++i) {
        const qsizetype quote = text.indexOf(QLatin1Char('"'));
        if (quote < 0)
            break;
        text.remove(quote, 1);
    }
    return text;
}

QString CmdLineProject(const QString& cmdLine)
{
    const QString path = CmdLinePath(cmdLine);
    // Whatever is there goes to the open, whose read door names what is no project file (a
    // folder, a pipe, a device); only a name with nothing behind it opens nothing.
    return !path.isEmpty() && (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) ? path : QString();
}

void CreateAutoForms()
{
    Vhm = Own(new TVhm);
    TMacro = Own(new TTMacro);
    PgListFrm = Own(new TPgListFrm(nullptr, &Vhm->PgListHost()));
    BtnLab = Own(new TBtnLab);
    BtnLabPrint = Own(new TBtnLabPrint);
    DlgInst = Own(new TDlgInst);
    QuickKeySet = Own(new TQuickKeySet);
    InstallQuickKeyRoutines();
}

void FreeAutoForms()
{
    QuickKeySet = nullptr;
    DlgInst = nullptr;
    BtnLabPrint = nullptr;
    BtnLab = nullptr;
    PgListFrm = nullptr;
    TMacro = nullptr;
    auto& forms = AppForms();
    while (!forms.empty())
        forms.pop_back();
    Vhm = nullptr;
}

void StartUp(const QString& cmdLine, int splashMs)
{
    TStdIconStyle::Install();
    // Only the splash is made before it shows; the forms are made while it is up, and its
    // time on screen counts from when it showed.
    Logo = new TLogo;
    const QString splashPath = AppFolders::DataFile(QStringLiteral("LOGO_20120717.jpg"));
    const bool splash = Logo->LoadPicture(splashPath);
    QElapsedTimer splashUp;
    if (splash) {
        Logo->show();
        // Painted before the forms are made, so that it is on screen while they are: the
        // window system's expose is waited for, a fifth of a second at most.
        QElapsedTimer wait;
        wait.start();
        QTimer wake;  // ends each wait for events
        wake.start(10);
        while (Logo->windowHandle() && !Logo->windowHandle()->isExposed() && wait.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
        Logo->repaint();
    }
    splashUp.start();

    CreateAutoForms();
    // The main window's first show applies its language file and the message table: both
    // are read now, while the splash is up, and found read when it shows.
    TLangFile::ForIndex(Vhm->LangIndex);
    LoadMessageTable();
    // No application display name: the toolkit would add it to every window title, in
    // the language of the start, after the title's own program name.
    Vhm->setWindowTitle(Vhm->AppTitle);

    // A missing picture leaves the default one; start-up goes on and says so at the end.
    QStringList missing;
    const QString iconPath = AppFolders::DataFile(QStringLiteral("Kiv.ico"));
    if (QImageReader(iconPath).canRead()) {
        const QIcon icon(iconPath);
        QApplication::setWindowIcon(icon);
        Vhm->setWindowIcon(icon);
    } else {
        missing << iconPath;
    }
    if (!splash)
        missing << splashPath;

    const char* help = Vhm->LangIndex == 0   ? "KIVEDIT_HLP_TC.HLP"
                       : Vhm->LangIndex == 1 ? "KIVEDIT_HLP_SC.HLP"
                                             : "KIVEDIT_HLP_EN.HLP";
    Vhm->HelpFile = Vhm->AppDir + QString::fromLatin1(help);

    // The splash stays up while the message loop runs, so the desktop sees a live program.
    const int wait = splash ? int(std::max<qint64>(0, splashMs - splashUp.elapsed())) : 0;
    QTimer::singleShot(wait, Qt::PreciseTimer, Vhm, [cmdLine, missing] { FinishStartUp(cmdLine, missing); });
}

int WinMain(const QString& cmdLine)
{
    try {
        QApplication::setQuitOnLastWindowClosed(false);
        StartUp(cmdLine);
        QObject::connect(Vhm, &TVhm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QApplication::exec();
    } catch (const std::exception& e) {
        UiSeams::MessageBox(QString::fromLocal8Bit(e.what()), QMessageBox::Ok, QMessageBox::Critical);
    }
    delete Logo;
    FreeAutoForms();
    return 0;
}
