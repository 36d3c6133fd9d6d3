#pragma once
#include <QtGlobal>

// What the installed fonts answer may be kept until the application's font database changes
// (application fonts added or removed): caches of it compare this number with the one they
// were filled under. It also changes when the application object is replaced.
namespace FontDb {
quint64 Generation();
}
