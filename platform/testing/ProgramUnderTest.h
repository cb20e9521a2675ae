#pragma once
// A built program of the suite, run by a test as a user would run it: the program's folder of
// build/suite is copied, without INI files, into a temporary folder (so that its settings and data
// files land there),
// the program is started from the copy, its window is found by class on the X display, and every
// process it started is ended when the fixture goes.
//
//     kd::testing::ProgramUnderTest clock("KdClock");
//     clock.writeFile("KdClock.ini", "[Form1]\r\nLeft=100\r\n");
//     QProcess& first = clock.start();
//     ASSERT_TRUE(clock.waitForVisibleWindow("TKdClock1"));
//     QProcess& second = clock.start();            // a second start ends at once
//     EXPECT_TRUE(clock.ends(second));
//
// The launcher lies at the suite's root: ProgramUnderTest("KdLaunch", ".", {"KdDiary", "KdClock"})
// copies the files of the root and the named program folders.

#include "IniFile.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

namespace kd::testing {

class ProgramUnderTest {
public:
    // program: the executable's name; folder: its folder below build/suite (its name by default,
    // "." for the suite's root); alsoCopy: further folders of the suite to copy beside it.
    explicit ProgramUnderTest(const QString& program, const QString& folder = {},
                              const QStringList& alsoCopy = {})
        : program_(program)
    {
        const QDir suite(qEnvironmentVariable("KD_SUITE_DIR"));
        const QString from = suite.filePath(folder.isEmpty() ? program : folder);
        if (folder == QLatin1String(".")) {
            copied_ = copyFiles(from, dir_.path());
            for (const QString& f : alsoCopy)
                if (QFileInfo::exists(suite.filePath(f)))
                    copied_ = copied_ && copyTree(suite.filePath(f), path(f));
        } else {
            copied_ = copyTree(from, dir_.path());
        }
        copied_ = copied_ && QFileInfo(executable()).isExecutable();
    }

    ~ProgramUnderTest()
    {
        for (const QString& cls : closeOnTeardown_)
            if (const unsigned long w = x11::findClass(cls)) x11::sendCloseRequest(w);
        for (auto& p : processes_) {
            if (p->state() == QProcess::NotRunning) continue;
            if (!closeOnTeardown_.isEmpty() && fakes::processEnds(*p, 5000)) continue;
            p->kill();
            p->waitForFinished(3000);
        }
    }

    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // True when the program was built and copied.
    bool isValid() const { return dir_.isValid() && copied_; }

    // A path in the copy (the folder itself when relative is empty).
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
    }
    QString executable() const { return path(program_); }
    // The program's settings file: its executable's path + ".ini".
    QString settingsFile() const { return executable() + QStringLiteral(".ini"); }
    IniFile settings() const { return IniFile(settingsFile()); }

    bool writeFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile f(path(relative));
        QDir().mkpath(QFileInfo(f).absolutePath());
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Starts another process of the program in its folder. The fixture owns it. inChild, when
    // given, runs in the new process before the program does (to set a resource limit, say).
    QProcess& start(const QStringList& arguments = {}, std::function<void()> inChild = {})
    {
        processes_.push_back(std::make_unique<QProcess>());
        QProcess& p = *processes_.back();
        if (inChild) p.setChildProcessModifier(inChild);
        p.setWorkingDirectory(path());
        p.start(executable(), arguments);
        p.waitForStarted(5000);
        return p;
    }

    // Windows of these classes (started by the program or by programs it started) are asked to
    // close before the processes that still run are killed.
    void closeOnTeardown(const QStringList& classes) { closeOnTeardown_ = classes; }

    // Waits, serving events, until a window of the class exists (shown or hidden).
    static bool waitForClass(const QString& className, int ms = fakes::kLongWait)
    {
        return fakes::waitFor([&] { return x11::findClass(className) != 0; }, ms);
    }
    // The topmost shown window of exactly this class, or an empty text.
    static QString visibleWindow(const QString& className)
    {
        const fakes::ShownWindow w = fakes::shownWindow(fakes::ofClass(className));
        return w ? w.idText() : QString();
    }
    // Waits until a window of the class is shown and its program has handled what it was given
    // until then (its first showing, say): the window then takes what a user does to it.
    static bool waitForVisibleWindow(const QString& className, int ms = fakes::kLongWait)
    {
        return bool(fakes::waitForReadyWindow(fakes::ofClass(className), ms));
    }
    // True when p has ended or ends within ms.
    static bool ends(QProcess& p, int ms = fakes::kLongWait) { return fakes::processEnds(p, ms); }

private:
    static bool copyFiles(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
            // Settings and data files left by a run of the built suite stay behind: the test
            // starts from what the build made.
            if (f.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0) continue;
            const QString target = to + QLatin1Char('/') + f.fileName();
            if (!QFile::copy(f.filePath(), target)) return false;
            QFile::setPermissions(target, f.permissions());
        }
        return true;
    }
    static bool copyTree(const QString& from, const QString& to)
    {
        if (!copyFiles(from, to)) return false;
        for (const QFileInfo& d : QDir(from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!copyTree(d.filePath(), to + QLatin1Char('/') + d.fileName())) return false;
        return true;
    }

    QString program_;
    QTemporaryDir dir_;
    bool copied_ = false;
    QStringList closeOnTeardown_;
    std::deque<std::unique_ptr<QProcess>> processes_;
};

}  // namespace kd::testing
