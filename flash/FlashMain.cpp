/*
 * Starts the updater's form with the command-line arguments that follow the program name.
 */
#include "flash/TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Firmware Update"));
    TForm1 form(QApplication::arguments().mid(1));
    form.show();
    return app.exec();
}
