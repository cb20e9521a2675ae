// Metafiles drawn through the helper program: what the files are taken for, the helper's answer
// read with its limits, the sample drawings (with texts, and large), files that the helper cannot
// draw or that end it, and the helper's restriction of itself.
#include "Metafile.h"
#include "MetafileDecoder.h"
#include "MetafileSamples.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kd;
namespace samples = kd::testing;

namespace {

const QString kHelper = QStringLiteral(KD_METAFILE_HELPER);

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Pixels of area that are nearly black (the sample draws nothing black but its text).
int blackPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qAlpha(p) > 200 && qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    return n;
}

// Runs program with argument on the file given as its standard input; its wait status.
int runWithInput(const QString& program, const char* argument, const QByteArray& input)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size()) return -1;
    f.close();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, QFile::encodeName(path).constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray exe = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

TEST(Metafile, KindByContent)
{
    struct Case { QByteArray head; MetafileKind kind; } cases[] = {
        {samples::sampleEmf(), MetafileKind::Emf},
        {samples::sampleWmf(), MetafileKind::Wmf},
        {samples::sampleWmf().mid(22), MetafileKind::Wmf},  // without the placeable header
        {QByteArray("\x01\x00\x09\x00\x00\x01", 6) + QByteArray(12, 0), MetafileKind::Wmf},
        {QByteArray("\x01\x00\x09\x00\x00\x02", 6) + QByteArray(12, 0), MetafileKind::None},
        {samples::sampleEmf().left(43), MetafileKind::None},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), MetafileKind::None},
        {QByteArray("BM"), MetafileKind::None},
        {QByteArray(), MetafileKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(metafileKind(c.head), c.kind) << c.head.left(8).toHex().constData();
}

TEST(Metafile, AnswerIsReadOnlyWithinItsLimits)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    const QByteArray answer = writeMetafileAnswer(image);
    EXPECT_EQ(answer.size(), 12 + 3 * 2 * 4);
    EXPECT_EQ(readMetafileAnswer(answer).image, image);

    auto withSize = [](quint32 w, quint32 h, qsizetype pixels) {
        QByteArray a("KDMF");
        samples::putU32(a, w);
        samples::putU32(a, h);
        return a + QByteArray(pixels * 4, '\0');
    };
    for (const QByteArray& bad : {QByteArray(), QByteArray("KDMF"), answer.left(answer.size() - 1), answer + "x",
                                  QByteArray("XDMF") + answer.mid(4), withSize(0, 5, 0), withSize(5000, 1, 5000),
                                  withSize(0x10000, 0x10000, 0), withSize(2, 2, 3)}) {
        const PictureResult r = readMetafileAnswer(bad);
        EXPECT_TRUE(r.image.isNull()) << bad.left(12).toHex().constData();
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(readMetafileAnswer(withSize(100, 100, 10000), 9999).image.isNull());
}

TEST(Metafile, SamplesAreDrawnByTheHelper)
{
    for (const QByteArray& file : {samples::sampleEmf(), samples::sampleWmf()}) {
        const PictureResult r = loadMetafile(file, kHelper);
        ASSERT_FALSE(r.image.isNull()) << r.error.toStdString();
        EXPECT_NEAR(r.image.width(), 200, 2);
        EXPECT_NEAR(r.image.height(), 120, 2);
        EXPECT_EQ(at(r.image, 30, 50), 0xFF0000u) << "red rectangle";
        EXPECT_EQ(at(r.image, 175, 65), 0x0000FFu) << "blue ellipse";
        EXPECT_EQ(qAlpha(r.image.pixel(2, 115)), 0) << "nothing drawn there";
    }
}

TEST(Metafile, TextsAreDrawnWithoutTheHelperLookingForFonts)
{
    // The text lies over the red rectangle: black pixels there beyond the sample's outlines are
    // the text's.
    const QRect textArea(18, 38, 130, 30);
    for (const auto& [plain, text] : {std::pair{samples::sampleEmf(), samples::sampleTextEmf()},
                                      std::pair{samples::sampleWmf(), samples::sampleWmf(true)}}) {
        const PictureResult without = loadMetafile(plain, kHelper);
        const PictureResult r = loadMetafile(text, kHelper);
        ASSERT_FALSE(r.image.isNull()) << r.error.toStdString();
        EXPECT_EQ(at(r.image, 15, 80), 0xFF0000u) << "the drawing around the text";
        EXPECT_GT(blackPixels(r.image, textArea), blackPixels(without.image, textArea) + 20) << "the text";
    }
}

TEST(Metafile, ALargeDrawingIsDrawnUnderTheRestrictionToo)
{
    // Qt converts a picture this large on several threads, which the restriction allows.
    const PictureResult r = loadMetafile(samples::largeEmf(2400, 1600), kHelper);
    ASSERT_FALSE(r.image.isNull()) << r.error.toStdString();
    EXPECT_NEAR(r.image.width(), 2400, 2);
    EXPECT_NEAR(r.image.height(), 1600, 2);
    EXPECT_EQ(at(r.image, 1200, 800), 0xFF0000u);
}

TEST(Metafile, TheRestrictedHelperDiesOnAnyCallBeyondDrawing)
{
    // The helper's test build makes the named call once restricted, and ends with 0 if it lives.
    const QString probe = QStringLiteral(KD_METAFILE_PROBE);
    for (const char* call : {"open", "socket", "fork", "exec"}) {
        for (const QByteArray& file : {samples::sampleEmf(), samples::sampleWmf(true)}) {
            const int status = runWithInput(probe, call, file);
            ASSERT_NE(status, -1);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << call << ": status " << status;
        }
    }
    // What drawing may do: a warning on standard error.
    const int status = runWithInput(probe, "warn", samples::sampleEmf());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Metafile, FilesTheHelperCannotDrawGiveAnError)
{
    QByteArray noEnd = samples::sampleEmf();
    noEnd.chop(20);
    QByteArray badRecord = samples::sampleEmf();
    badRecord[108 + 4] = 3;  // a record size that is no multiple of four
    QByteArray hugeDescription = samples::sampleEmf();
    hugeDescription[60] = '\xFF';  // nDescription far past the end
    hugeDescription[64] = '\x10';
    QByteArray wmfGarbage = samples::sampleWmf().left(40) + QByteArray(200, '\xFF');
    for (const QByteArray& bad : {noEnd, badRecord, wmfGarbage, QByteArray("not a metafile")}) {
        const PictureResult r = loadMetafile(bad, kHelper);
        EXPECT_TRUE(r.image.isNull());
        EXPECT_FALSE(r.error.isEmpty());
    }
    // The description text is dropped before the converter sees it.
    EXPECT_FALSE(loadMetafile(hugeDescription, kHelper).image.isNull());
}

TEST(Metafile, AHelperThatCrashesOrIsMissingGivesAnError)
{
    QTemporaryDir dir;
    auto script = [&](const char* name, const QByteArray& body) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ncat >/dev/null\n" + body + "\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return file.fileName();
    };
    const QString crasher = script("crash.sh", "kill -SEGV $$");
    const QString liar = script("liar.sh", "printf 'KDMF\\377\\377\\377\\377\\377\\377\\377\\377'");

    for (const QString& helper : {crasher, liar, dir.filePath("missing")}) {
        const PictureResult r = loadMetafile(samples::sampleEmf(), helper);
        EXPECT_TRUE(r.image.isNull()) << helper.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
}
