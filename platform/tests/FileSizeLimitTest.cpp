// A save beyond the file-size limit (ulimit -f) in a program of the suite: a failed write that
// the program reports, the old file kept, the program alive. The limit is a real one, set in a
// child process.
#include "FileWrite.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <sys/resource.h>

TEST(FileSizeLimit, AWriteOverTheLimitFailsAndTheProgramGoesOn)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("KdClock.ini");
    const QByteArray old = "[Form1]\r\nLeft=1\r\n\r\n";
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    QProcess child;
    child.setChildProcessModifier([] {
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;  // bytes: the settings file grows beyond it
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QStringLiteral(KD_FILESIZELIMIT_CHILD), {settings});
    ASSERT_TRUE(child.waitForFinished(20000));

    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(child.readAllStandardOutput()).trimmed(),
              QStringLiteral("failed: ") + kd::fileErrorText(EFBIG));
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}
