// Of the C library's file functions only those of stdio and time are declared here (Qt's
// headers read them); the others are defined below with parameter types of their own.
#include "support/inspector/FileQueries.h"

#include <cstdio>
#include <ctime>
#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KIV_NO_FILE_QUERIES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KIV_NO_FILE_QUERIES
#endif
#endif

namespace {
// At most 32 calls are kept, each as text of up to 159 bytes and a closing zero; longer text is
// cut.
constexpr int Kept = 32, PathLen = 160;
// The thread counting, and what it asked: plain per-thread data, set up before any call.
thread_local bool Counting = false;
// Goes on counting past Kept, so that Stop can give the full number.
thread_local int Calls = 0;
thread_local char Seen[Kept][PathLen];

// Runs inside whatever file call the thread makes, so it copies by hand into fixed storage: it
// allocates nothing and calls no function that could lead back here. Builds without the wrappers
// leave it unused.
[[maybe_unused]] void Note(const char* fn, const char* path)
{
    if (!Counting)
        return;
    if (Calls < Kept) {
        char* out = Seen[Calls];
        int n = 0;
        // Stopping at PathLen - 2 leaves room for the space and the closing zero: a name of 158
        // characters puts the space at 158 and the zero at 159, with no path between.
        for (const char* s = fn; *s && n < PathLen - 2; ++s)
            out[n++] = *s;
        out[n++] = ' ';
        for (const char* s = path ? path : "-"; *s && n < PathLen - 1; ++s)
            out[n++] = *s;
        out[n] = 0;
    }
    ++Calls;
}

template <class TFn>
TFn Next(const char* name)
{
    // RTLD_NEXT looks for the name in the objects loaded after this one, normally finding the C
    // library's function. Calling the function by name would land in the wrapper again and never
    // end.
    return reinterpret_cast<TFn>(dlsym(RTLD_NEXT, name));
}
}

namespace FileQueries {

// Tells a test whether the wrappers are built in. In sanitizer builds they are left out: Start and
// Stop still work, but the list stays empty.
bool Counted()
{
#ifdef KIV_NO_FILE_QUERIES
    return false;
#else
    return true;
#endif
}

// Counts for the calling thread only; other threads' calls pass through unrecorded. Old texts in
// Seen stay but are out of reach once Calls is 0.
void Start()
{
    Calls = 0;
    Counting = true;
}

QStringList Stop()
{
    // Goes off first, so that nothing done while building the list is counted.
    Counting = false;
    QStringList calls;
    for (int i = 0; i < Calls && i < Kept; ++i)
        calls << QString::fromLocal8Bit(Seen[i]);
    // After 35 calls the list holds the first 32 and then "... 35 in all".
    if (Calls > Kept)
        calls << QStringLiteral("... %1 in all").arg(Calls);
    return calls;
}

}

#ifndef KIV_NO_FILE_QUERIES
// Each passes its arguments on unchanged; the variadic ones take the mode an open with
// O_CREAT or O_TMPFILE carries (an int, as the C library reads it).
#define KIV_PATH_CALL(ret, fn, params, args, path)                                             \
    extern "C" ret fn params                                                                   \
    {                                                                                          \
        Note(#fn, path);                                                                       \
        static const auto next = Next<ret(*) params>(#fn);                                     \
        return next args;                                                                      \
    }

extern "C" {
// Stands in for the directory type, which is not declared here. Only pointers to it are passed
// through, so it needs no members.
struct KivDir;
}

// Each use defines a C function of that name, which the dynamic linker finds ahead of the C
// library's when this is linked into the program. The structures are void* because the wrappers
// never look inside them. The real function is looked up on the first call and kept.
KIV_PATH_CALL(int, stat, (const char* p, void* b), (p, b), p)
KIV_PATH_CALL(int, stat64, (const char* p, void* b), (p, b), p)
KIV_PATH_CALL(int, lstat, (const char* p, void* b), (p, b), p)
KIV_PATH_CALL(int, lstat64, (const char* p, void* b), (p, b), p)
KIV_PATH_CALL(int, statx, (int d, const char* p, int f, unsigned m, void* b), (d, p, f, m, b), p)
KIV_PATH_CALL(int, fstatat, (int d, const char* p, void* b, int f), (d, p, b, f), p)
KIV_PATH_CALL(int, fstatat64, (int d, const char* p, void* b, int f), (d, p, b, f), p)
KIV_PATH_CALL(int, access, (const char* p, int m), (p, m), p)
KIV_PATH_CALL(int, faccessat, (int d, const char* p, int m, int f), (d, p, m, f), p)
KIV_PATH_CALL(long, readlink, (const char* p, char* b, unsigned long n), (p, b, n), p)
KIV_PATH_CALL(char*, realpath, (const char* p, char* r), (p, r), p)
KIV_PATH_CALL(KivDir*, opendir, (const char* p), (p), p)
KIV_PATH_CALL(FILE*, fopen, (const char* p, const char* m), (p, m), p)
KIV_PATH_CALL(FILE*, fopen64, (const char* p, const char* m), (p, m), p)
KIV_PATH_CALL(tm*, localtime_r, (const time_t* t, tm* r), (t, r), "(local time)")
KIV_PATH_CALL(tm*, localtime, (const time_t* t), (t), "(local time)")
KIV_PATH_CALL(time_t, mktime, (tm * t), (t), "(local time)")
KIV_PATH_CALL(void, tzset, (), (), "(time zone)")

// Linux's O_CREAT and O_TMPFILE: the flags that bring a mode.
constexpr int OCreat = 0100, OTmpFile = 020000000 | 0200000;
// With none of these flags set the caller passed no mode, and reading one would be undefined, so 0
// is passed on. The macro uses flags and mode by name, so each params list must call its last
// fixed parameter flags.
#define KIV_OPEN_CALL(fn, params, args, path)                                                  \
    extern "C" int fn params                                                                   \
    {                                                                                          \
        Note(#fn, path);                                                                       \
        int mode = 0;                                                                          \
        if (flags & (OCreat | OTmpFile)) {                                                     \
            __builtin_va_list va;                                                              \
            __builtin_va_start(va, flags);                                                     \
            mode = __builtin_va_arg(va, int);                                                  \
            __builtin_va_end(va);                                                              \
        }                                                                                      \
        static const auto next = Next<int (*)(KIV_OPEN_PARAMS_##fn, ...)>(#fn);                \
        return next args;                                                                      \
    }
// The fixed parameter types, picked by joining the function's name to the prefix: open gives int
// (*)(const char*, int, ...). The pointer has to be variadic like the real function, as a call
// through another type is undefined.
#define KIV_OPEN_PARAMS_open const char*, int
#define KIV_OPEN_PARAMS_open64 const char*, int
#define KIV_OPEN_PARAMS_openat int, const char*, int
#define KIV_OPEN_PARAMS_openat64 int, const char*, int
KIV_OPEN_CALL(open, (const char* p, int flags, ...), (p, flags, mode), p)
KIV_OPEN_CALL(open64, (const char* p, int flags, ...), (p, flags, mode), p)
KIV_OPEN_CALL(openat, (int d, const char* p, int flags, ...), (d, p, flags, mode), p)
KIV_OPEN_CALL(openat64, (int d, const char* p, int flags, ...), (d, p, flags, mode), p)
#endif
