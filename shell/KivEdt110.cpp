/*
 * Creates the application and installs RunKivType as model selector before WinMain gets the
 * command line.
 */
#include "shell/TVhm.h"
#include "shell/TVhmKivType.h"
#include "shell/WinMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivEditor"));
    TVhm::SelectModel = RunKivType;
    return WinMain(CmdLineText(QApplication::arguments()));
}
