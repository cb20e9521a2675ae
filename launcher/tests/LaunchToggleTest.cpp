// The start/close toggle against fake windows, a fake process starter and a sound recorder.

#include "Fakes.h"
#include "LaunchToggle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace kd::launch;
using kd::Sound;
using kd::fakes::ScopedServices;

namespace {

// Writes the wave files named in `present` into dir, each with bytes that tell it apart.
void writeSounds(const QString& dir, const QList<int>& present = {1, 2, 3, 4})
{
    for (int n : present) {
        QFile f(dir + QStringLiteral("snd%1.wav").arg(n));
        // ASSERT_TRUE returns only from this helper: a file that cannot be opened is recorded as a
        // failure, but the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The number has to stay the last byte, because heard() tells the sounds apart by it.
        f.write(QByteArray("RIFF-sound-") + QByteArray::number(n));
    }
}

// Drives one toggle through faked windows, processes and sound, with time that passes only when a
// test says so. A click goes through click(), its later result comes from after(), and heard()
// gives the sounds played up to then. The toggle starts without a usable folder, so each test
// calls setExeDir first.
class LaunchToggleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slash belongs to the folder's name here, since file and program names are appended
        // to it directly.
        exeDir = dir.path() + "/";
        writeSounds(exeDir);
        ASSERT_TRUE(sounds.load(exeDir).isEmpty());
        // The clock reads the member at each call, so raising `now` moves the toggle's time
        // without any sleeping.
        toggle.setClock([this] { return now; });
    }

    // What the recorder heard, as the wave files' numbers ("snd2.wav" -> 2).
    std::vector<int> heard() const
    {
        std::vector<int> out;
        // Only the last byte counts: "RIFF-sound-2" gives 2. This holds for one-digit numbers,
        // which is all that writeSounds is given.
        for (const auto& p : fakes.sound.played) out.push_back(p.data.right(1).toInt());
        return out;
    }

    // Drops the outcome's program and message; a test that checks those calls toggle.toggle
    // itself.
    ToggleResult click(Program p) { return toggle.toggle(p).result; }

    // Lets ms pass, then asks how the starts and closes under way go: the results that came.
    std::vector<ToggleResult> after(int ms)
    {
        // Time moves before the poll, so a limit of exactly ms is already reached when the toggle
        // looks. With ms = 0 it only asks.
        now += ms;
        std::vector<ToggleResult> out;
        for (const ToggleOutcome& o : toggle.poll()) out.push_back(o.result);
        return out;
    }

    QTemporaryDir dir;
    QString exeDir;
    // Members go in reverse order, so the toggle is destroyed before the sounds it was given and
    // before the fake services.
    ScopedServices fakes;
    LaunchSounds sounds;
    LaunchToggle toggle{sounds, QString()};
    qint64 now = 1000;
};

using Results = std::vector<ToggleResult>;

TEST_F(LaunchToggleTest, EveryProgramStartsWhenAbsentAndClosesWhenPresent)
{
    toggle.setExeDir(exeDir);
    for (const ProgramEntry& e : programTable()) {
        SCOPED_TRACE(e.path.toStdString());
        // The recorders are emptied for each entry, so the sizes and indexes below count this
        // program's events alone.
        fakes.sound.played.clear();
        fakes.processes.started.clear();
        fakes.windows.closeRequests.clear();

        EXPECT_EQ(click(e.program), ToggleResult::Starting);
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        const auto& s = fakes.processes.started[0];
        EXPECT_EQ(s.program, exeDir + e.path);
        EXPECT_TRUE(s.arguments.isEmpty());
        // The working folder is the first part of the path: for "KdCalc/KdCalc" it is exeDir +
        // "KdCalc".
        EXPECT_EQ(s.workingFolder, exeDir + e.path.section('/', 0, 0));
        EXPECT_TRUE(heard().empty());  // until the program is seen to have started

        fakes.windows.present.insert(e.classes.first());  // its window comes up
        EXPECT_EQ(after(50), Results{ToggleResult::Started});
        EXPECT_EQ(heard(), std::vector<int>{1});
        EXPECT_EQ(fakes.sound.played[0].mode, Sound::Mode::Async);

        EXPECT_EQ(click(e.program), ToggleResult::Closing);
        EXPECT_EQ(fakes.windows.closeRequests, QStringList{e.classes.first()});
        // Still the one start from before: the second click found the window and closed it instead
        // of starting another copy.
        EXPECT_EQ(fakes.processes.started.size(), 1u);
        EXPECT_EQ(heard(), (std::vector<int>{1, 2}));
        EXPECT_EQ(fakes.sound.played[1].mode, Sound::Mode::Async);
        // The fake window goes as soon as it is asked to. This also leaves no window behind for
        // the next entry of the table.
        EXPECT_TRUE(fakes.windows.present.isEmpty());
        EXPECT_EQ(after(50), Results{ToggleResult::Closed});
        EXPECT_FALSE(toggle.busy());
    }
}

TEST_F(LaunchToggleTest, NewsTickerClosesEitherVariantAndStartsOnlyTheNormalOne)
{
    toggle.setExeDir(exeDir);
    struct Case {
        const char* name;
        QStringList running;
        QStringList closed;  // close requests; none means started
    };
    const Case cases[] = {
        {"neither", {}, {}},
        {"normal only", {"TKdNews1"}, {"TKdNews1"}},
        {"wide only", {"TKdNewsw1"}, {"TKdNewsw1"}},
        {"both: the normal one first", {"TKdNews1", "TKdNewsw1"}, {"TKdNews1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.windows.present = QSet<QString>(c.running.begin(), c.running.end());
        fakes.windows.closeRequests.clear();
        fakes.processes.started.clear();
        fakes.sound.played.clear();
        // The result is not checked here because it differs by case; the close requests and starts
        // below show which way the click went.
        toggle.toggle(Program::News);
        // The longest a start can stay open. The fake ticker never shows a window, so only the end
        // of the watch brings its start sound; a close is finished by the same poll.
        after(LaunchToggle::kStartWatchMs);
        // With both variants up, one click asks just TKdNews1 to close and leaves TKdNewsw1
        // running.
        EXPECT_EQ(fakes.windows.closeRequests, c.closed);
        if (c.closed.isEmpty()) {
            ASSERT_EQ(fakes.processes.started.size(), 1u);
            EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdNews/KdNews");
            EXPECT_EQ(heard(), std::vector<int>{1});
        } else {
            EXPECT_TRUE(fakes.processes.started.empty());
            EXPECT_EQ(heard(), std::vector<int>{2});
        }
    }

    // The wide variant closed, the next click starts the normal ticker.
    fakes.windows.present = {"TKdNewsw1"};
    fakes.processes.started.clear();
    EXPECT_EQ(click(Program::News), ToggleResult::Closing);
    EXPECT_EQ(after(50), Results{ToggleResult::Closed});
    EXPECT_EQ(click(Program::News), ToggleResult::Starting);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdNews/KdNews");
}

TEST_F(LaunchToggleTest, DiaryAtItsGateIsLeftAloneThenClosesOnceAccepted)
{
    toggle.setExeDir(exeDir);
    // The gate asks while the main window already exists.
    fakes.windows.present = {"TKdDiary_ps", "TKdDiary_ma"};
    // The gate's window decides, although the main window that would otherwise be closed is there
    // too.
    EXPECT_EQ(click(Program::Diary), ToggleResult::Ignored);
    EXPECT_EQ(click(Program::Diary), ToggleResult::Ignored);
    EXPECT_FALSE(toggle.busy());
    EXPECT_TRUE(fakes.sound.played.empty());
    // An ignored click does not even stop a sound that is playing, which playing an empty sound
    // would do.
    EXPECT_EQ(fakes.sound.stops, 0);
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_TRUE(fakes.windows.closeRequests.isEmpty());

    fakes.windows.present.remove("TKdDiary_ps");  // the password was accepted
    EXPECT_EQ(click(Program::Diary), ToggleResult::Closing);
    EXPECT_EQ(after(50), Results{ToggleResult::Closed});
    EXPECT_EQ(fakes.windows.closeRequests, QStringList{"TKdDiary_ma"});
    EXPECT_EQ(heard(), std::vector<int>{2});

    // Started again, the diary counts as started once its gate is up.
    EXPECT_EQ(click(Program::Diary), ToggleResult::Starting);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdDiary/KdDiary");
    EXPECT_EQ(fakes.processes.started[0].workingFolder, exeDir + "KdDiary");
    // Only the gate's window is up, without the main one, and that is enough to end the start.
    fakes.windows.present = {"TKdDiary_ps"};
    EXPECT_EQ(after(50), Results{ToggleResult::Started});
    EXPECT_EQ(heard(), (std::vector<int>{2, 1}));
}

TEST_F(LaunchToggleTest, CloseWaitsWithoutBlockingAndASecondClickDoesNotAskAgain)
{
    toggle.setExeDir(exeDir);
    fakes.windows.present = {"TKdCalc1", "TKdClock1"};
    // The request is still recorded, but the window stays in `present` until the test removes it.
    fakes.windows.refusesToClose = {"TKdCalc1"};  // a box of its own holds it
    EXPECT_EQ(click(Program::Calc), ToggleResult::Closing);
    EXPECT_TRUE(toggle.busy(Program::Calc));

    // During the wait: the same program's click does nothing, another program's acts at once.
    EXPECT_EQ(after(LaunchToggle::kCloseWaitMs - 1), Results{});
    EXPECT_EQ(click(Program::Calc), ToggleResult::Busy);
    EXPECT_EQ(click(Program::Clock), ToggleResult::Closing);
    // Polls at the same moment: the clock's close is done, while the calculator's is still waiting
    // and gives no result.
    EXPECT_EQ(after(0), Results{ToggleResult::Closed});
    EXPECT_EQ(fakes.windows.closeRequests, (QStringList{"TKdCalc1", "TKdClock1"}));
    // The close sound comes with the request, not with the window's going: the calculator is still
    // open, yet its sound is among the two.
    EXPECT_EQ(heard(), (std::vector<int>{2, 2}));

    // The wait ends with the window still there: the next click asks again.
    EXPECT_EQ(after(1), Results{ToggleResult::StillRunning});
    EXPECT_FALSE(toggle.busy());
    EXPECT_EQ(click(Program::Calc), ToggleResult::Closing);
    EXPECT_EQ(fakes.windows.closeRequests, (QStringList{"TKdCalc1", "TKdClock1", "TKdCalc1"}));
    fakes.windows.present.remove("TKdCalc1");  // the box was answered at last
    EXPECT_EQ(after(10), Results{ToggleResult::Closed});
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(heard(), (std::vector<int>{2, 2, 2}));
}

TEST_F(LaunchToggleTest, CalculatorTwiceStartsThenCloses)
{
    toggle.setExeDir(exeDir);
    EXPECT_EQ(click(Program::Calc), ToggleResult::Starting);
    // The fake starter opens no window, so without this line the second click would not find a
    // program to close.
    fakes.windows.present.insert("TKdCalc1");  // the started calculator shows its window
    EXPECT_EQ(after(50), Results{ToggleResult::Started});
    EXPECT_EQ(click(Program::Calc), ToggleResult::Closing);
    EXPECT_EQ(after(50), Results{ToggleResult::Closed});
    EXPECT_EQ(heard(), (std::vector<int>{1, 2}));
}

TEST_F(LaunchToggleTest, StartSoundWaitsUntilTheProgramIsSeenToRun)
{
    toggle.setExeDir(exeDir);
    struct Case {
        const char* name;
        std::function<void(kd::fakes::ScopedServices&)> meanwhile;  // after 100 ms
        int soundAt;  // ms after the click
    };
    const Case cases[] = {
        {"its window comes up", [](auto& f) { f.windows.present.insert("TKdClock1"); }, 100},
        {"it ends without an error", [](auto& f) { f.processes.endings.back()({false, 0}); }, 100},
        {"it runs on without a window", [](auto&) {}, LaunchToggle::kStartWatchMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.sound.played.clear();
        // The first case leaves the clock's window up; if it stayed, the next click would close
        // the clock instead of starting it.
        fakes.windows.present.clear();
        // `now` runs on from case to case, so each delay is measured from its own click.
        const qint64 clicked = now;
        EXPECT_EQ(click(Program::Clock), ToggleResult::Starting);
        EXPECT_EQ(click(Program::Clock), ToggleResult::Busy);  // no second start
        EXPECT_EQ(after(99), Results{});
        c.meanwhile(fakes);
        while (toggle.busy() && now - clicked < 5000) after(1);
        EXPECT_EQ(now - clicked, c.soundAt);
        EXPECT_EQ(heard(), std::vector<int>{1});
    }
    // One start for each of the three cases; the second click of each added none.
    EXPECT_EQ(fakes.processes.started.size(), 3u);

    // An end heard once the program counts as started is no failure of its start.
    fakes.processes.endings.back()({false, 1});
    EXPECT_EQ(after(10), Results{});
    EXPECT_FALSE(toggle.busy());
}

TEST_F(LaunchToggleTest, ProgramThatCannotStartSaysWhichAndWhyWithoutASound)
{
    toggle.setExeDir(exeDir);
    // The message has three lines: the program's name in a sentence, its full path, and the cause
    // that each case adds.
    const QString head = QStringLiteral("ポムニ電卓を起動できませんでした。\n") + exeDir + "KdCalc/KdCalc\n";
    struct Case {
        const char* name;
        int launchError;          // 0: it runs
        kd::ProcessEnd end;       // how it ends at once when it runs
        const char* cause;
    };
    const Case cases[] = {
        {"missing", ENOENT, {}, "ファイルまたはフォルダが見つかりません。"},
        {"not executable", EACCES, {}, "アクセスする権限がありません。"},
        {"not a program", ENOEXEC, {}, "実行できる形式のプログラムではありません。"},
        {"ends with an error", 0, {false, 3}, "起動してすぐに終了しました（終了コード 3）。"},
        {"ends by a signal", 0, {true, 11}, "起動してすぐに異常終了しました（シグナル 11）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.processes.started.clear();
        fakes.processes.launchError = c.launchError;
        ToggleOutcome outcome = toggle.toggle(Program::Calc);
        // A launch that fails is reported by toggle() itself. A program that runs and then ends is
        // reported later: for code 3 the click gives Starting, a poll after 30 ms gives nothing,
        // and the poll after the ending gives StartFailed.
        if (c.launchError == 0) {
            EXPECT_EQ(outcome.result, ToggleResult::Starting);
            EXPECT_EQ(after(30), Results{});
            fakes.processes.endings.back()(c.end);
            now += 30;
            // Polled directly instead of through after(), which would lose the message.
            const std::vector<ToggleOutcome> done = toggle.poll();
            ASSERT_EQ(done.size(), 1u);
            outcome = done[0];
        }
        EXPECT_EQ(outcome.program, Program::Calc);
        EXPECT_EQ(outcome.result, ToggleResult::StartFailed);
        EXPECT_EQ(outcome.message, head + QString::fromUtf8(c.cause));
        // A failed start must not leave the program busy, or the next click on it would be
        // refused.
        EXPECT_FALSE(toggle.busy());
        EXPECT_EQ(fakes.processes.started.size(), 1u);
    }
    EXPECT_TRUE(fakes.sound.played.empty());
    EXPECT_EQ(fakes.sound.stops, 0);

    // Mended, the program starts from the next click.
    fakes.processes.launchError = 0;
    EXPECT_EQ(click(Program::Calc), ToggleResult::Starting);
}

TEST(LaunchToggleEndTest, ProgramEndingAfterTheToggleHasGoneIsNoHarm)
{
    ScopedServices fakes;
    LaunchSounds sounds;
    {
        // The folder need not exist, as the fake starter runs nothing. The inner block destroys
        // the toggle while its start is still being watched.
        LaunchToggle toggle(sounds, "/nowhere/");
        EXPECT_EQ(toggle.toggle(Program::Fancy).result, ToggleResult::Starting);
    }
    // The starter still holds the callback it was given, so the callback must not reach into the
    // destroyed toggle.
    fakes.processes.endings.back()({true, 9});
    EXPECT_TRUE(fakes.sound.played.empty());
}

TEST(LaunchSoundsTest, EachFileLoadsOnItsOwn)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    writeSounds(folder, {1, 3, 4});  // snd2.wav is missing
    ScopedServices fakes;
    LaunchSounds sounds;
    const QStringList errors = sounds.load(folder);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("snd2.wav")) << errors[0].toStdString();

    sounds.play(SoundId::Start);
    sounds.play(SoundId::Close);  // empty: only stops what plays
    sounds.play(SoundId::Layout);
    sounds.play(SoundId::Exit);
    // Four plays, three sounds: the empty Close sound is not handed to the player. The files do
    // not follow the order of the calls: Layout is snd4.wav and Exit is snd3.wav.
    ASSERT_EQ(fakes.sound.played.size(), 3u);
    EXPECT_EQ(fakes.sound.played[0].data, "RIFF-sound-1");
    EXPECT_EQ(fakes.sound.played[1].data, "RIFF-sound-4");
    EXPECT_EQ(fakes.sound.played[1].mode, Sound::Mode::Async);
    EXPECT_EQ(fakes.sound.played[2].data, "RIFF-sound-3");
    // The exit sound alone is waited for; the others play on while the launcher works.
    EXPECT_EQ(fakes.sound.played[2].mode, Sound::Mode::Wait);
    // The one stop comes from the empty Close sound; real sounds add none to this count.
    EXPECT_EQ(fakes.sound.stops, 1);

    // Only the missing file's sound is silent; a missing folder silences all four, each reported.
    EXPECT_EQ(LaunchSounds().load(folder + "nowhere/").size(), 4);

    // The data handed to the player outlives the launcher's buffers.
    sounds.clear();
    // The buffers are emptied first, so the next check reads data that only the recorder still
    // holds.
    EXPECT_TRUE(sounds.data(SoundId::Start).isEmpty());
    EXPECT_EQ(fakes.sound.played[0].data, "RIFF-sound-1");
}

}  // namespace
