#include "shell/WinMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivEditor"));
    return WinMain(CmdLineText(QApplication::arguments()));
}
