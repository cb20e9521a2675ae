// The sound service: the WAV reader, where bare names are looked for, the real service without a
// sound server (silence, never a hang) and with a sound server of the test's own (a PulseAudio
// daemon with a null sink: sounds last their length, a stop cuts them off).

#include "DesktopServices.h"
#include "Sound.h"
#include "testing/Fakes.h"
#include "testing/X11TestTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void put16(QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void put32(QByteArray& b, quint32 v) { put16(b, int(v & 0xFFFF)); put16(b, int(v >> 16)); }

struct Fmt {
    int tag = 1, channels = 1, rate = 22050, bits = 16;
};

// A WAV with the given format, an optional chunk before "data", and dataBytes of samples (the
// declared size may claim more than is there).
QByteArray wav(Fmt f, int dataBytes, quint32 declared = 0, bool extraChunk = false, bool extensible = false)
{
    QByteArray fmt;
    put16(fmt, extensible ? 0xFFFE : f.tag);
    put16(fmt, f.channels);
    put32(fmt, quint32(f.rate));
    put32(fmt, quint32(f.rate * f.channels * f.bits / 8));
    put16(fmt, f.channels * f.bits / 8);
    put16(fmt, f.bits);
    if (extensible) {
        put16(fmt, 22);
        put16(fmt, f.bits);
        put32(fmt, 0);
        put16(fmt, f.tag);  // sub-format GUID starts with the format tag
        fmt.append(QByteArray(14, '\x01'));
    }
    QByteArray b("WAVE");
    b.append("fmt ");
    put32(b, quint32(fmt.size()));
    b.append(fmt);
    if (extraChunk) {
        b.append("LIST");
        put32(b, 3);
        b.append("abc").append('\0');  // odd size, padded
    }
    b.append("data");
    put32(b, declared ? declared : quint32(dataBytes));
    b.append(QByteArray(dataBytes, '\x10'));
    return QByteArray("RIFF") + [&] { QByteArray n; put32(n, quint32(b.size())); return n; }() + b;
}

}  // namespace

TEST(WavReader, ReadsTheFormatsItPlays)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        int channels, rate, bits;
        bool isFloat;
        qsizetype dataSize;
    };
    const Row rows[] = {
        {"16-bit mono", wav({}, 44100), 1, 22050, 16, false, 44100},
        {"8-bit stereo", wav({1, 2, 11025, 8}, 100), 2, 11025, 8, false, 100},
        {"24-bit", wav({1, 2, 48000, 24}, 60), 2, 48000, 24, false, 60},
        {"float", wav({3, 1, 44100, 32}, 400), 1, 44100, 32, true, 400},
        {"extensible PCM", wav({1, 2, 44100, 16}, 40, 0, false, true), 2, 44100, 16, false, 40},
        {"a chunk of odd size before the data", wav({}, 20, 0, true), 1, 22050, 16, false, 20},
        {"truncated data: what is there, whole frames", wav({1, 2, 8000, 16}, 10, 4000), 2, 8000, 16, false, 8},
    };
    for (const Row& r : rows) {
        kd::WavInfo info;
        QString error;
        ASSERT_TRUE(kd::parseWav(r.bytes, &info, &error)) << r.name << " " << error.toStdString();
        EXPECT_EQ(info.channels, r.channels) << r.name;
        EXPECT_EQ(info.sampleRate, r.rate) << r.name;
        EXPECT_EQ(info.bitsPerSample, r.bits) << r.name;
        EXPECT_EQ(info.isFloat, r.isFloat) << r.name;
        EXPECT_EQ(info.dataSize, r.dataSize) << r.name;
        EXPECT_EQ(r.bytes.mid(info.dataOffset, 4), QByteArray(4, '\x10')) << r.name;
    }
    kd::WavInfo info;
    ASSERT_TRUE(kd::parseWav(wav({}, 44100), &info));
    EXPECT_EQ(info.durationMs(), 1000);

    // A second format chunk replaces the first whole: 16-bit samples are not taken for floats.
    const QByteArray floatFile = wav({3, 1, 44100, 32}, 0);
    const QByteArray pcmFile = wav({1, 2, 11025, 16}, 8);
    const QByteArray both = QByteArray("RIFF") + floatFile.mid(4, 4) + "WAVE"
                            + floatFile.mid(12, 24) + pcmFile.mid(12);
    ASSERT_TRUE(kd::parseWav(both, &info));
    EXPECT_FALSE(info.isFloat);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.dataSize, 8);
}

TEST(WavReader, RefusesWhatItCannotPlay)
{
    const QByteArray good = wav({}, 100);
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("RIFX") + good.mid(4)},
        {"not WAVE", good.left(8) + "AVI " + good.mid(12)},
        {"header only", good.left(12)},
        {"ADPCM", wav({2, 1, 22050, 4}, 100)},
        {"float of 64 bits", wav({3, 1, 22050, 64}, 100)},
        {"12-bit", wav({1, 1, 22050, 12}, 100)},
        {"no channels", wav({1, 0, 22050, 16}, 100)},
        {"no sample rate", wav({1, 1, 0, 16}, 100)},
        {"cut inside the format chunk", good.left(30)},
        {"no data chunk", good.left(36)},
    };
    for (const Row& r : rows) {
        kd::WavInfo info;
        QString error;
        EXPECT_FALSE(kd::parseWav(r.bytes, &info, &error)) << r.name;
        EXPECT_FALSE(error.isEmpty()) << r.name;
    }
    // A chunk claiming 4 GB must not send the reader past the end.
    QByteArray huge = good.left(12) + "JUNK" + QByteArray("\xFF\xFF\xFF\xFF", 4) + good.mid(12);
    kd::WavInfo info;
    EXPECT_FALSE(kd::parseWav(huge, &info));
}

class RealSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(QCoreApplication::instance(), nullptr);
    }
};

TEST_F(RealSoundTest, BareNamesLieBesideTheProgram)
{
    EXPECT_EQ(kd::soundPath(QStringLiteral("01.wav")),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("01.wav")));
    EXPECT_EQ(kd::soundPath(QStringLiteral("/tmp/x.wav")), QStringLiteral("/tmp/x.wav"));
}

TEST_F(RealSoundTest, WithoutAnAudioDeviceEverythingIsSilentAndQuick)
{
    // No sound server: waiting for a 3-second sound must not take 3 seconds or hang; a missing
    // file answers false.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kd-sound-test");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav({}, 3 * 44100));
    f.close();

    kd::Sound* sound = kd::realSound();
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(sound->play(path, kd::Sound::Mode::Wait));
    EXPECT_TRUE(sound->playData(wav({}, 3 * 44100), kd::Sound::Mode::Wait));
    EXPECT_TRUE(sound->play(path));
    sound->stop();
    EXPECT_FALSE(sound->play(dir.filePath(QStringLiteral("missing.wav")), kd::Sound::Mode::Wait,
                             kd::Sound::Fallback::None));
    EXPECT_FALSE(sound->playData(QByteArray("RIFF....WAVE"), kd::Sound::Mode::Wait));
    EXPECT_LT(t.elapsed(), 2500);
}

// A PulseAudio daemon of the test's own, playing into a null sink, with its socket in a temporary
// folder. Skips the test where pulseaudio is not installed.
class SoundServer {
public:
    SoundServer()
    {
        if (!dir.isValid()) return;
        socket = dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("HOME"), dir.path());
        daemon.setProcessEnvironment(env);
        daemon.start(QStringLiteral("pulseaudio"),
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                      "--load=module-null-sink sink_name=null",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        if (!daemon.waitForStarted(3000)) return;
        ready = kd::fakes::waitFor([&] { return QFile::exists(socket); });
    }
    ~SoundServer()
    {
        daemon.kill();
        daemon.waitForFinished(3000);
    }
    // The streams playing now.
    int streams() const
    {
        QProcess pactl;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), "unix:" + socket);
        pactl.setProcessEnvironment(env);
        pactl.start(QStringLiteral("pactl"), {"list", "short", "sink-inputs"});
        pactl.waitForFinished(3000);
        return int(pactl.readAllStandardOutput().count('\n'));
    }
    QTemporaryDir dir;
    QString socket;
    QProcess daemon;
    bool ready = false;
};

TEST_F(RealSoundTest, WithASoundServerSoundsLastTheirLengthAndStopCutsThemOff)
{
    SoundServer server;
    if (!server.ready) GTEST_SKIP() << "no pulseaudio to play into";
    qputenv("PULSE_SERVER", ("unix:" + server.socket).toUtf8());
    kd::Sound* sound = kd::realSound();

    // Each format the reader takes plays for its length (0.4 s), waiting.
    for (const Fmt f : {Fmt{1, 1, 22050, 16}, Fmt{1, 2, 44100, 16}, Fmt{1, 1, 22050, 8},
                        Fmt{1, 1, 48000, 24}, Fmt{3, 1, 22050, 32}}) {
        SCOPED_TRACE(f.bits);
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(sound->playData(wav(f, f.rate * f.channels * f.bits / 8 * 2 / 5), kd::Sound::Mode::Wait));
        EXPECT_GE(t.elapsed(), 350);
        EXPECT_LT(t.elapsed(), 1900);  // bounded by its length + 1 s, whatever the server does
    }

    // In the background: back at once, the stream plays, and a stop ends it.
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(sound->playData(wav({}, 3 * 44100)));
    EXPECT_LT(t.elapsed(), 100);
    EXPECT_TRUE(kd::fakes::waitFor([&] { return server.streams() == 1; }, 3000));
    sound->stop();
    EXPECT_TRUE(kd::fakes::waitFor([&] { return server.streams() == 0; }, 1000));

    // A new sound takes the place of the one playing.
    sound->playData(wav({}, 3 * 44100));
    sound->playData(wav({}, 3 * 44100));
    EXPECT_TRUE(kd::fakes::waitFor([&] { return server.streams() == 1; })) << server.streams();
    sound->stop();
    qunsetenv("PULSE_SERVER");
}

TEST(FakeSoundTest, RecordsWhatIsPlayed)
{
    kd::fakes::ScopedServices fakes;
    kd::services().sound->play(QStringLiteral("01.wav"));
    kd::services().sound->playData(QByteArray("RIFF"), kd::Sound::Mode::Wait);
    ASSERT_EQ(fakes.sound.played.size(), 2u);
    EXPECT_EQ(fakes.sound.played[0].name, QStringLiteral("01.wav"));
    EXPECT_EQ(fakes.sound.played[0].mode, kd::Sound::Mode::Async);
    EXPECT_EQ(fakes.sound.played[1].data, QByteArray("RIFF"));
    EXPECT_EQ(fakes.sound.played[1].mode, kd::Sound::Mode::Wait);
}
