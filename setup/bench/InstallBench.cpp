// setup_install_bench [FOLDER]: how fast the install routine copies a tree beside `cp -a`.
//
// Makes a tree of about 200 MB of mixed file sizes in a new folder below FOLDER (default /tmp),
// then, taking turns five times, copies it with `cp -a` and installs it with RunInstall reporting
// to the real install page (its label and bar on Qt's offscreen platform, events served as the
// page serves them), each into a fresh folder, with dirty pages written out before each run.
// Prints the throughput of each run and the ratio of the best install to the best copy, and
// removes everything it made. Exit code 0 when the install reaches at least 90 % of the copy's
// throughput.

#include "Fakes.h"
#include "Install.h"
#include "InstallerOption.h"
#include "TfmProgressPages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kRuns = 5;

// The generator of the suite's tests: a fixed sequence, so every run makes the same tree.
quint32 next(quint32& seed)
{
    seed = seed * 134775813u + 1u;
    return seed >> 8;
}

qint64 makeTree(const QString& root)
{
    quint32 seed = 2024;
    qint64 total = 0;
    const QByteArray block = [] {
        QByteArray b(1 << 20, Qt::Uninitialized);
        quint32 s = 7;
        for (char& c : b) c = char(next(s));
        return b;
    }();
    const auto write = [&](const QString& path, qint64 size) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        for (qint64 left = size; left > 0; left -= block.size()) f.write(block.constData(), std::min<qint64>(left, block.size()));
        total += size;
    };
    // Many small files, some middle ones, a few large ones: about 200 MB in 2,500 files.
    for (int i = 0; i < 2000; ++i)
        write(root + QStringLiteral("/small/%1/f%2.dat").arg(i % 40).arg(i), next(seed) % 16384);
    for (int i = 0; i < 500; ++i)
        write(root + QStringLiteral("/middle/%1/m%2.bin").arg(i % 8).arg(i), 16384 + next(seed) % (512 * 1024));
    for (int i = 0; i < 8; ++i)
        write(root + QStringLiteral("/large/l%1.pak").arg(i), 4 * 1024 * 1024 + next(seed) % (4 * 1024 * 1024));
    return total;
}

void flush()
{
    ::sync();
}

double copyWithCp(const QString& from, const QString& to)
{
    flush();
    QElapsedTimer t;
    t.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    cp.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

double install(const QString& from, const QString& to, kd::setup::ProgressView& view)
{
    kd::setup::Engine engine;
    kd::setup::QInstallerOption option;
    option.SoftName = QStringLiteral("ベンチ");
    option.SourceDir = from;
    option.DstFolder = to;
    option.ShortcutDesktop = false;
    option.StandAloneUninstUse = false;
    flush();
    QElapsedTimer t;
    t.start();
    kd::setup::PrepareInstall(engine, option);
    kd::setup::RunInstall(engine, option, view);
    return t.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QTemporaryDir work(base + QStringLiteral("/setup-bench-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder below %s\n", qPrintable(base));
        return 2;
    }
    // The registry and the install record stay in the work folder.
    qputenv("HOME", QFile::encodeName(work.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.filePath(QStringLiteral("data"))));
    kd::fakes::ScopedServices quiet;  // the routine's messages are answered, not shown

    // The install page itself, shown, with its start timer held back: the bench runs the routine.
    TfmInstallProgress page;
    page.show();
    page.tmStart->stop();

    const QString source = work.filePath(QStringLiteral("source"));
    const qint64 bytes = makeTree(source);
    std::printf("tree: %.1f MB in %s\n", bytes / 1e6, qPrintable(source));
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat $(find '%1' -type f) > /dev/null").arg(source)});

    // Each run writes a fresh folder and nothing is deleted until the end: the file system makes
    // new files more slowly for a while after many were deleted, which would favour whichever
    // copy came first. The order alternates for the same reason.
    double bestCp = 1e9, bestInstall = 1e9;
    for (int run = 1; run <= kRuns; ++run) {
        const QString cpTarget = work.filePath(QStringLiteral("cp%1").arg(run));
        const QString installTarget = work.filePath(QStringLiteral("install%1").arg(run));
        double c = 0, i = 0;
        if (run % 2 == 1) {
            c = copyWithCp(source, cpTarget);
            i = install(source, installTarget, page.View);
        } else {
            i = install(source, installTarget, page.View);
            c = copyWithCp(source, cpTarget);
        }
        QDir(work.filePath(QStringLiteral("config"))).removeRecursively();
        bestCp = std::min(bestCp, c);
        bestInstall = std::min(bestInstall, i);
        std::printf("run %d: cp -a %.3f s (%.0f MB/s), install %.3f s (%.0f MB/s)\n", run, c, bytes / 1e6 / c, i,
                    bytes / 1e6 / i);
    }
    const double ratio = bestCp / bestInstall;
    std::printf("best: cp -a %.0f MB/s, install %.0f MB/s, install/cp = %.0f %%\n", bytes / 1e6 / bestCp,
                bytes / 1e6 / bestInstall, ratio * 100);
    return ratio >= 0.9 ? 0 : 1;
}
