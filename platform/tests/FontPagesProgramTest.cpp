// The pages of the font files that a program's first window of text read go back once that
// window is drawn; the program is a real one, in a child process.
#include "ResidentMappings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

TEST(FontPages, GoBackOnceTheFirstWindowIsDrawn)
{
    QProcess child;
    child.start(QStringLiteral(KD_FONTPAGES_CHILD), {});
    ASSERT_TRUE(child.waitForStarted(20000));
    const QString pid = QString::number(child.processId());

    // The face is opened (and its file read) to lay the text out before the window shows; the
    // pages go after the window is drawn.
    kd::testing::Resident seen;
    bool mapped = false;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        seen = kd::testing::residentFonts(pid);
        if (seen.mappings < 0) break;  // the program has ended
        mapped = mapped || seen.mappings > 0;
        if (mapped && seen.kilobytes == 0) break;
        QThread::msleep(20);
    }
    child.kill();
    child.waitForFinished(20000);
    EXPECT_TRUE(mapped) << "no font file was mapped";
    EXPECT_EQ(seen.kilobytes, 0) << "font pages still in memory";
}
