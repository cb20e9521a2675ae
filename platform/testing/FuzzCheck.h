#pragma once
// The checks of a fuzz target (see kd_fuzz in cmake/Kd.cmake), and the few things targets share.
//
//   KD_FUZZ_CHECK(condition)      a property of the reader; when it fails the run ends with the
//                                 condition's text, libFuzzer keeps the input as a finding, and
//                                 the target's seed test fails on it
//   kd::fuzz::TimeBudget          the reader's time on one input stays linear in the input's size:
//                                 a fixed allowance, plus so much per byte read, plus (for readers
//                                 that may rightly make more than they read, such as lines from a
//                                 count or pixels from a picture) so much per unit made, and that
//                                 output is itself held to the program's limits by a property
//   kd::fuzz::check(ok)           the same as a function, for a property without a text
//   kd::fuzz::bytesOf, inputFile  the input as bytes, and as a file for readers of files
//   kd::fuzz::temporaryHome       a home folder of the run's own, for readers that ask the
//                                 registry or the user's folders
//
// Time is the thread's CPU time, so a busy machine does not make a reader look slow; the
// allowances are generous for a sanitizer build and catch work that grows with the square of the
// input or with a number read from it. KD_FUZZ_TIME_SCALE multiplies them (0 turns them off).

#include "TempHome.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kd::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "\n%s:%d: property failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define KD_FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::kd::fuzz::fail(#condition, __FILE__, __LINE__))

// CPU time of the calling thread in microseconds.
inline double threadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// How much time a reader may take: fixedMs for any input, perByteUs for each byte it reads and
// perUnitUs for each unit of output it makes.
struct Rate {
    double fixedMs = 100;
    double perByteUs = 20;
    double perUnitUs = 0;
};

class TimeBudget {
public:
    explicit TimeBudget(Rate rate = {}) : rate_(rate), start_(threadCpuMicros()) {}

    void restart() { start_ = threadCpuMicros(); }

    // Fails when the time since construction (or restart) is over the allowance for bytes of
    // input and units of output.
    void check(std::size_t bytes, double units = 0, const char* file = __builtin_FILE(),
               int line = __builtin_LINE()) const
    {
        const double spent = threadCpuMicros() - start_;
        const double allowed = scale() * (rate_.fixedMs * 1000 + rate_.perByteUs * double(bytes)
                                          + rate_.perUnitUs * units);
        if (scale() > 0 && spent > allowed) {
            std::fprintf(stderr,
                         "\n%s:%d: too slow: %.1f ms for %zu bytes and %.0f units of output, "
                         "allowed %.1f ms\n",
                         file, line, spent / 1000, bytes, units, allowed / 1000);
            std::fflush(stderr);
            std::abort();
        }
    }

private:
    static double scale()
    {
        static const double s = [] {
            const char* text = std::getenv("KD_FUZZ_TIME_SCALE");
            return text && *text ? std::atof(text) : 1.0;
        }();
        return s;
    }

    Rate rate_;
    double start_;
};

inline void check(bool ok)
{
    if (!ok) std::abort();
}

// The input as bytes.
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Puts bytes into the file at path, replacing what it held, for a reader that reads files.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    KD_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
}

// The input as the file called name in a temporary folder of the run; its path.
inline QString inputFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in a temporary tree for the whole run, made on first
// use: a target whose reader asks the registry or the user's folders never touches the real ones.
inline kd::testing::TempHome& temporaryHome()
{
    static kd::testing::TempHome home;
    return home;
}

}  // namespace kd::fuzz
