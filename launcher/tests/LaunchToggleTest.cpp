// The start/close toggle against fake windows, a fake process starter and a sound recorder.

#include "Fakes.h"
#include "LaunchToggle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("RIFF-sound-") + QByteArray::number(n));
    }
}

class LaunchToggleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + "/";
        writeSounds(exeDir);
        ASSERT_TRUE(sounds.load(exeDir).isEmpty());
    }

    // What the recorder heard, as the wave files' numbers ("snd2.wav" -> 2).
    std::vector<int> heard() const
    {
        std::vector<int> out;
        for (const auto& p : fakes.sound.played) out.push_back(p.data.right(1).toInt());
        return out;
    }

    QTemporaryDir dir;
    QString exeDir;
    ScopedServices fakes;
    LaunchSounds sounds;
    LaunchToggle toggle{sounds, QString()};
};

TEST_F(LaunchToggleTest, EveryProgramStartsWhenAbsentAndClosesWhenPresent)
{
    toggle.setExeDir(exeDir);
    for (const ProgramEntry& e : programTable()) {
        SCOPED_TRACE(e.path.toStdString());
        fakes.sound.played.clear();
        fakes.processes.started.clear();
        fakes.windows.closeRequests.clear();

        EXPECT_EQ(toggle.toggle(e.program), ToggleResult::Started);
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        const auto& s = fakes.processes.started[0];
        EXPECT_EQ(s.program, exeDir + e.path);
        EXPECT_TRUE(s.arguments.isEmpty());
        EXPECT_EQ(s.workingFolder, exeDir + e.path.section('/', 0, 0));
        EXPECT_EQ(heard(), std::vector<int>{1});
        EXPECT_EQ(fakes.sound.played[0].mode, Sound::Mode::Async);

        fakes.windows.present.insert(e.classes.first());
        EXPECT_EQ(toggle.toggle(e.program), ToggleResult::Closed);
        EXPECT_EQ(fakes.windows.closeRequests, QStringList{e.classes.first()});
        EXPECT_EQ(fakes.processes.started.size(), 1u);
        EXPECT_EQ(heard(), (std::vector<int>{1, 2}));
        EXPECT_EQ(fakes.sound.played[1].mode, Sound::Mode::Async);
        EXPECT_TRUE(fakes.windows.present.isEmpty());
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
        toggle.toggle(Program::News);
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
    toggle.toggle(Program::News);
    toggle.toggle(Program::News);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdNews/KdNews");
}

TEST_F(LaunchToggleTest, DiaryAtItsGateIsLeftAloneThenClosesOnceAccepted)
{
    toggle.setExeDir(exeDir);
    // The gate asks while the main window already exists.
    fakes.windows.present = {"TKdDiary_ps", "TKdDiary_ma"};
    EXPECT_EQ(toggle.toggle(Program::Diary), ToggleResult::Ignored);
    EXPECT_EQ(toggle.toggle(Program::Diary), ToggleResult::Ignored);
    EXPECT_TRUE(fakes.sound.played.empty());
    EXPECT_EQ(fakes.sound.stops, 0);
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_TRUE(fakes.windows.closeRequests.isEmpty());

    fakes.windows.present.remove("TKdDiary_ps");  // the password was accepted
    EXPECT_EQ(toggle.toggle(Program::Diary), ToggleResult::Closed);
    EXPECT_EQ(fakes.windows.closeRequests, QStringList{"TKdDiary_ma"});
    EXPECT_EQ(heard(), std::vector<int>{2});

    EXPECT_EQ(toggle.toggle(Program::Diary), ToggleResult::Started);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].program, exeDir + "KdDiary/KdDiary");
    EXPECT_EQ(fakes.processes.started[0].workingFolder, exeDir + "KdDiary");
}

TEST_F(LaunchToggleTest, ProgramThatDoesNotEndIsAskedAgainOnTheNextClick)
{
    toggle.setExeDir(exeDir);
    fakes.windows.present = {"TKdCalc1"};
    fakes.windows.refusesToClose = {"TKdCalc1"};
    EXPECT_EQ(toggle.toggle(Program::Calc), ToggleResult::StillRunning);
    EXPECT_EQ(toggle.toggle(Program::Calc), ToggleResult::StillRunning);
    EXPECT_EQ(fakes.windows.closeRequests, (QStringList{"TKdCalc1", "TKdCalc1"}));
    EXPECT_TRUE(fakes.processes.started.empty());
    EXPECT_EQ(heard(), (std::vector<int>{2, 2}));
}

TEST_F(LaunchToggleTest, CalculatorTwiceStartsThenCloses)
{
    toggle.setExeDir(exeDir);
    EXPECT_EQ(toggle.toggle(Program::Calc), ToggleResult::Started);
    fakes.windows.present.insert("TKdCalc1");  // the started calculator shows its window
    EXPECT_EQ(toggle.toggle(Program::Calc), ToggleResult::Closed);
    EXPECT_EQ(heard(), (std::vector<int>{1, 2}));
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
    ASSERT_EQ(fakes.sound.played.size(), 3u);
    EXPECT_EQ(fakes.sound.played[0].data, "RIFF-sound-1");
    EXPECT_EQ(fakes.sound.played[1].data, "RIFF-sound-4");
    EXPECT_EQ(fakes.sound.played[1].mode, Sound::Mode::Async);
    EXPECT_EQ(fakes.sound.played[2].data, "RIFF-sound-3");
    EXPECT_EQ(fakes.sound.played[2].mode, Sound::Mode::Wait);
    EXPECT_EQ(fakes.sound.stops, 1);

    // Only the missing file's sound is silent; a missing folder silences all four, each reported.
    EXPECT_EQ(LaunchSounds().load(folder + "nowhere/").size(), 4);

    // The data handed to the player outlives the launcher's buffers.
    sounds.clear();
    EXPECT_TRUE(sounds.data(SoundId::Start).isEmpty());
    EXPECT_EQ(fakes.sound.played[0].data, "RIFF-sound-1");
}

}  // namespace
