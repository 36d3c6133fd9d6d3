#include "TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef KIV_SAN_DIR
// Options of the sanitized build (KIV_SANITIZE), read by the sanitizer run time at start:
// the first report ends the program; suppressions name system libraries only.
extern "C" const char* __asan_default_options()
{
    // intercept_tls_get_addr=0: the run time's tracking of thread storage misreads the
    // blocks of libraries loaded late (the print plugin), and the leak check's tracer then
    // crashes at exit.
    return "halt_on_error=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions=" KIV_SAN_DIR "/ubsan.supp";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KIV_SAN_DIR "/lsan.supp:print_suppressions=0";
}
#endif

namespace {
// The offscreen platform with one screen of the asked size, described in a file of the
// user folder.
QByteArray OffscreenPlatform(const QString& dir)
{
    const TestEnv::TScreenSize s = TestEnv::OffscreenSize();
    if (s.Width <= 0 || s.Height <= 0)
        return "offscreen";
    const QString path = dir + QStringLiteral("/offscreen-screen.json");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return "offscreen";
    f.write(QStringLiteral("{\"windowFrameMargins\": true, \"screens\": [{\"name\": \"Screen\", \"x\": 0, "
                           "\"y\": 0, \"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                           "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                .arg(s.Width)
                .arg(s.Height)
                .toUtf8());
    return "offscreen:configfile=" + path.toLocal8Bit();
}

// Each test starts with an empty user folder: the settings, window places, recent files and
// copies a test before it left are gone, whichever order the tests run in. The documents
// folder the desktop names there is the process's own too: new projects go there, and an
// editor locks what it opens, so test processes running side by side must not share it.
class TFreshUserFolder final : public ::testing::EmptyTestEventListener {
public:
    TFreshUserFolder(QString dir, QString documents) : FDir(std::move(dir)), FDocuments(std::move(documents)) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QDir(FDir).removeRecursively();
        QDir().mkpath(FDir);
        QFile dirs(FDir + QStringLiteral("/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + FDocuments.toLocal8Bit() + "\"\n");
    }

private:
    QString FDir, FDocuments;
};
}

// Every test process runs Qt offscreen, reads the built program folder and writes
// its settings into a private temporary user folder.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KIVEDIT_HOME"))
        qputenv("KIVEDIT_HOME", KIV_TEST_APPDIR);
    QTemporaryDir userDir;
    // Offscreen, named or not, with the screen the tests are written for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform(userDir.path()));
    const QString configDir = userDir.path() + QStringLiteral("/config");
    QDir().mkpath(configDir);
    qputenv("XDG_CONFIG_HOME", configDir.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))  // a private 0700 folder quiets Qt's warning
        qputenv("XDG_RUNTIME_DIR", userDir.path().toLocal8Bit());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KivEditor"));
    // Carets stay on: a blink between two grabs of a slow run tells two routes' pixels apart.
    QApplication::setCursorFlashTime(0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new TFreshUserFolder(configDir, userDir.path() + QStringLiteral("/Documents")));
    return RUN_ALL_TESTS();
}
