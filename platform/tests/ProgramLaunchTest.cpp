// Starting a program the user asked for: why one cannot run, and how one ended, heard from the
// event loop with nothing left behind.

#include "ProgramLaunch.h"
#include "Waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {

QString writeProgram(const QString& path, const QByteArray& text, QFile::Permissions mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return {};
    f.close();
    f.setPermissions(mode);
    return path;
}

const QFile::Permissions kRunnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

class ProgramLaunch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    int argc = 1;
    char name[16] = "launch_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
};

TEST_F(ProgramLaunch, ProgramThatCannotRunSaysWhyAndNeverEnds)
{
    struct Case {
        const char* name;
        QByteArray text;  // empty: no file
        QFile::Permissions mode;
        int error;
    };
    const Case cases[] = {
        {"missing", {}, kRunnable, ENOENT},
        {"no program", "plain words\n", kRunnable, ENOEXEC},
        {"not executable", "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner, EACCES},
    };
    int ends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        if (!c.text.isEmpty()) {
            ASSERT_FALSE(writeProgram(path, c.text, c.mode).isEmpty());
        }
        EXPECT_EQ(kd::launchProgram(path, dir.path(), [&](kd::ProcessEnd) { ++ends; }), c.error);
    }
    // A folder that is not there is no place to run in.
    const QString fine = writeProgram(dir.filePath("fine"), "#!/bin/sh\nexit 0\n", kRunnable);
    EXPECT_EQ(kd::launchProgram(fine, dir.filePath("nowhere"), {}), ENOENT);
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
}

TEST_F(ProgramLaunch, EndIsHeardOnceInItsOwnSessionAndFolderAndNothingIsLeft)
{
    // The program notes its id, its session and its folder, then ends as the case says.
    struct Case {
        const char* name;
        const char* end;
        kd::ProcessEnd expected;
    };
    const Case cases[] = {
        {"exit code", "exit 4", {false, 4}},
        {"no error", "exit 0", {false, 0}},
        {"signal", "kill -TERM $$", {true, 15}},
    };
    const QString folder = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = writeProgram(
            dir.filePath("prog"),
            QByteArray("#!/bin/sh\necho $$ > noted\ncut -d' ' -f6 /proc/$$/stat >> noted\npwd >> noted\n") + c.end + "\n",
            kRunnable);
        std::vector<kd::ProcessEnd> ends;
        ASSERT_EQ(kd::launchProgram(program, folder, [&](kd::ProcessEnd e) { ends.push_back(e); }), 0);
        ASSERT_TRUE(kd::fakes::waitFor([&] { return !ends.empty(); }));
        EXPECT_EQ(ends[0].crashed, c.expected.crashed);
        EXPECT_EQ(ends[0].code, c.expected.code);

        QFile noted(folder + "/noted");
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = noted.readAll().split('\n');
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], lines[1]);  // it leads a session of its own
        EXPECT_EQ(QString::fromLocal8Bit(lines[2]), QDir(folder).canonicalPath());
        // Reaped: no zombie of it remains.
        EXPECT_FALSE(QFile::exists("/proc/" + QString::fromLatin1(lines[0])));
        QCoreApplication::processEvents();
        EXPECT_EQ(ends.size(), 1u);
    }
}

}  // namespace
