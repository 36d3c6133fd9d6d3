#pragma once
// Counts what the calling thread asks the file system, and the time-zone look-ups that read
// it, between Start and Stop: the C library's entry points (stat, open, directories, links,
// local time) are defined again in the test program, which the program's libraries and Qt
// reach first, and handed on to the C library's own. Not built under the sanitizers, which
// take the same entry points.
#include <QStringList>

namespace FileQueries {

// False where the counting is not built (a sanitized build).
bool Counted();
void Start();
// The calls since Start, each as "function path" (at most a few dozen kept).
QStringList Stop();

}
