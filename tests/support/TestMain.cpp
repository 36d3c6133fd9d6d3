#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test process runs Qt offscreen, reads the built program folder and writes
// its settings into a private temporary user folder.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KIVEDIT_HOME"))
        qputenv("KIVEDIT_HOME", KIV_TEST_APPDIR);
    QTemporaryDir userDir;
    qputenv("XDG_CONFIG_HOME", userDir.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))  // a private 0700 folder quiets Qt's warning
        qputenv("XDG_RUNTIME_DIR", userDir.path().toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivEditor"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
