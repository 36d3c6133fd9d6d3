#pragma once
#include <QString>

// Where the tests find the built program folder and their own data files.
namespace TestEnv {
QString AppDir();     // the built program folder (data set laid out beside the programs)
QString DataDir();    // tests/data in the source tree
QString ProjectsDir();  // the projects among them (Demo.kve and its side files, ...)
QString CorpusDir();  // KIV_TEST_CORPUS when set, else empty
QString UserDir();    // this test process's private user folder (XDG_CONFIG_HOME)
// Copies the demo project (Demo.kve and its side files) of the tests' data into folder;
// false when a file could not be copied.
bool CopyDemo(const QString& folder);
// A copy of a project of the tests' data (the .kve and every side file named after it) in a
// folder of this process, and the copy's .kve: an editor marks a project it opens with a
// lock beside it, which another test process opening the same data file would see.
QString ProjectCopy(const QString& kveName);

// The size of the offscreen screen, 800 x 600 unless a test program asks for another from
// a static initializer (the screen is made when the application starts).
struct TScreenSize {
    int Width = 0, Height = 0;
};
TScreenSize& OffscreenSize();
}
