#include "Picture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd;

namespace {

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

QImage sample()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 220));
    return image;
}

}  // namespace

TEST(Jpeg, DecodesAPictureInItsColours)
{
    const PictureResult r = loadJpeg(jpegOf(sample()));
    ASSERT_FALSE(r.image.isNull()) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(64, 48));
    const QColor c = r.image.pixelColor(10, 10);
    EXPECT_NEAR(c.red(), 30, 4);
    EXPECT_NEAR(c.green(), 120, 4);
    EXPECT_NEAR(c.blue(), 220, 4);
}

TEST(Jpeg, BrokenFilesGiveAnErrorNotACrash)
{
    const QByteArray good = jpegOf(sample());
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\xff\xd8\xff", 3),
        QByteArray("\xff\xd8\xff\xe0 garbage garbage garbage garbage"),
        good.left(good.size() / 3),
    };
    for (const QByteArray& bytes : cases) {
        const PictureResult r = loadJpeg(bytes);
        if (r.image.isNull()) EXPECT_FALSE(r.error.isEmpty());
        // A truncated file may decode as the part that arrived; it must keep its size.
        else EXPECT_EQ(r.image.size(), QSize(64, 48));
    }
}

TEST(Jpeg, APictureOverTheSizeCapIsRefusedBeforeDecoding)
{
    const PictureResult r = loadJpeg(jpegOf(sample()), 64 * 47);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(Picture, LoadsByContentNotByName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.bmp");  // a JPEG under another name
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpegOf(sample()));
    f.close();
    EXPECT_EQ(loadPicture(path).image.size(), QSize(64, 48));

    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(sample().save(png));
    EXPECT_EQ(loadPicture(png).image.size(), QSize(64, 48));

    const PictureResult missing = loadPicture(dir.filePath("none.jpg"));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.error.isEmpty());
}

namespace {

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Pictures of the kinds the suite installs: opaque RGB, RGBA with see-through and half-transparent
// pixels, and an opaque picture with a transparent colour.
std::vector<std::pair<const char*, QImage>> pngSamples()
{
    QImage opaque(37, 11, QImage::Format_RGB32);
    QImage alpha(19, 23, QImage::Format_ARGB32);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            if (y < 11) opaque.setPixel(x, y, qRgb(x * 7, y * 23, (x * y) % 256));
            if (x < 19) alpha.setPixel(x, y, qRgba(x * 13, y * 11, 200, (x + y) % 3 == 0 ? 0 : x * 13));
        }
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> table = indexed.colorTable();
    table[0] = qRgba(0, 0, 0, 0);
    indexed.setColorTable(table);
    return {{"rgb", opaque}, {"rgba", alpha}, {"indexed", indexed}};
}

}  // namespace

TEST(Png, ReadsTheSuitesPicturesAsQtsReaderDoes)
{
    QTemporaryDir dir;
    for (const auto& [name, image] : pngSamples()) {
        const QString path = dir.filePath(QString::fromLatin1(name) + ".png");
        ASSERT_TRUE(image.save(path, "PNG"));
        const QImage qt(path, "PNG");
        const QImage ours = loadPng(path);
        ASSERT_FALSE(ours.isNull()) << name;
        EXPECT_EQ(ours.size(), qt.size()) << name;
        EXPECT_EQ(ours.hasAlphaChannel(), qt.hasAlphaChannel()) << name;
        EXPECT_TRUE(argb(ours) == argb(qt)) << name;
    }
}

TEST(Png, MissingBrokenAndOtherFilesGiveANullPicture)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(sample().save(good, "PNG"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QByteArray cases[] = {
        QByteArray(),
        bytes.left(8),
        bytes.left(bytes.size() / 2),
        jpegOf(sample()),
        QByteArray("\x89PNG\r\n\x1a\n garbage garbage garbage"),
    };
    int n = 0;
    for (const QByteArray& broken : cases) {
        const QString path = dir.filePath(QStringLiteral("broken%1.png").arg(n++));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(broken);
        out.close();
        EXPECT_TRUE(loadPng(path).isNull()) << n;
    }
    EXPECT_TRUE(loadPng(dir.filePath("none.png")).isNull());
    EXPECT_TRUE(pngIcon(dir.filePath("none.png")).isNull());
}

TEST(Png, PicturesFetchedAheadAreTheFilesPictures)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const auto& [name, image] : pngSamples()) {
        paths << dir.filePath(QString::fromLatin1(name) + ".png");
        ASSERT_TRUE(image.save(paths.back(), "PNG"));
    }
    paths << dir.filePath("none.png");
    prefetchPng(paths);
    prefetchPng(paths);  // asked twice: still one decoding each
    for (const QString& path : paths) {
        const QImage ahead = loadPng(path);
        EXPECT_TRUE(argb(ahead) == argb(QImage(path, "PNG"))) << path.toStdString();
        // Handed out once: the file is read again afterwards.
        EXPECT_TRUE(loadPng(path) == ahead) << path.toStdString();
    }
    ASSERT_TRUE(sample().save(paths.front(), "PNG"));  // a changed file shows
    EXPECT_EQ(loadPng(paths.front()).size(), sample().size());
}
