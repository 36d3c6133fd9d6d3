#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivEditor"));
    QMainWindow w;
    w.show();
    return app.exec();
}
