// Metafiles drawn through the helper program: what the files are taken for, the helper's answer
// read with its limits, the sample drawings, and files that the helper cannot draw or that end it.
#include "Metafile.h"
#include "MetafileDecoder.h"
#include "MetafileSamples.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd;
namespace samples = kd::testing;

namespace {

const QString kHelper = QStringLiteral(KD_METAFILE_HELPER);

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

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
