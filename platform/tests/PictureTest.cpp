#include "Picture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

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

// A BMP file of width x height pixels of the given bits, with its palette (BGR0 quadruples) and
// pixel rows as given; the header claims every row, whether or not they are all there.
QByteArray bmpFile(int width, int height, int bits, const QByteArray& palette, const QByteArray& rows)
{
    QByteArray bmp("BM");
    const auto put32 = [&bmp](quint32 v) { for (int i = 0; i < 4; ++i) bmp.append(char(v >> (8 * i))); };
    const auto put16 = [&bmp](quint16 v) { bmp.append(char(v)).append(char(v >> 8)); };
    const quint32 rowBytes = quint32((width * bits + 31) / 32 * 4);
    const quint32 offset = 14 + 40 + quint32(palette.size());
    put32(offset + rowBytes * quint32(qAbs(height))); put32(0); put32(offset);
    put32(40); put32(quint32(width)); put32(quint32(height)); put16(1); put16(quint16(bits));
    put32(0); put32(rowBytes * quint32(qAbs(height))); put32(2835); put32(2835);
    put32(quint32(palette.size() / 4)); put32(quint32(palette.size() / 4));
    return bmp + palette + rows;
}

QString writeTemporary(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

}  // namespace

TEST(Picture, AShortBitmapLoadsWithTheMissingRowsBlackNotWithOldMemory)
{
    // A 64 x 64 picture of 24 bits whose file ends after its first (bottom) row, which is red.
    const int side = 64;
    QByteArray red;
    for (int x = 0; x < side; ++x) red.append("\x00\x00\xff", 3);
    QTemporaryDir dir;
    const QString path = writeTemporary(dir, "short.bmp", bmpFile(side, side, 24, {}, red));
    for (int i = 0; i < 3; ++i) {
        {   // memory of white pictures of that size, freed, as the decoder may be given it again
            std::vector<QImage> junk(16, QImage(side, side, QImage::Format_RGB32));
            for (QImage& j : junk) j.fill(Qt::white);
        }
        const PictureResult r = loadPicture(path);
        ASSERT_EQ(r.image.size(), QSize(side, side)) << r.error.toStdString();
        EXPECT_EQ(QColor(r.image.pixel(3, side - 1)), QColor(Qt::red));
        EXPECT_EQ(QColor(r.image.pixel(3, 0)), QColor(Qt::black)) << i;
    }
}

TEST(Picture, PixelsNamingColoursPastTheEndOfTheTableShowBlack)
{
    // A 4 x 1 picture of 8 bits with two colours (red, green) whose pixels name 0, 1, 200, 255.
    QTemporaryDir dir;
    const QString path = writeTemporary(
        dir, "table.bmp",
        bmpFile(4, 1, 8, QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00", 8), QByteArray("\x00\x01\xc8\xff", 4)));
    const PictureResult r = loadPicture(path);
    ASSERT_EQ(r.image.size(), QSize(4, 1)) << r.error.toStdString();
    EXPECT_EQ(r.image.colorCount(), 0);  // true colour
    EXPECT_EQ(QColor(r.image.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(QColor(r.image.pixel(1, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(r.image.pixel(2, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(r.image.pixel(3, 0)), QColor(Qt::black));
    EXPECT_EQ(loadPicture(path).image, r.image);
}

TEST(Picture, ATopDownBitmapIsHeldToTheSizeLimitToo)
{
    // Stored top-down, a bitmap gives its height as a negative number.
    QTemporaryDir dir;
    const QString path = writeTemporary(dir, "topdown.bmp", bmpFile(20, -20, 24, {}, QByteArray(20 * 60, '\x7f')));
    EXPECT_EQ(loadPicture(path).image.size(), QSize(20, 20));
    const PictureResult r = loadPicture(path, 20 * 20 - 1);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.error, QStringLiteral("画像が大きすぎます。"));
}

TEST(Picture, APngChunkClaimingMoreThanTheFileHoldsIsADamagedFile)
{
    // libpng set aside the 600 MB this text chunk claims before finding the file ended.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sample().save(&buffer, "PNG");
    QTemporaryDir dir;
    EXPECT_EQ(loadPicture(writeTemporary(dir, "whole.png", png)).image.size(), QSize(64, 48));

    const QByteArray iend = png.right(12);
    const QByteArray damaged = png.chopped(12) + QByteArray("\x25\x74\x45\x58tEXtdate", 12) + iend;
    const PictureResult r = loadPicture(writeTemporary(dir, "damaged.png", damaged));
    EXPECT_TRUE(r.image.isNull());
    EXPECT_EQ(r.error, QStringLiteral("画像ファイルが壊れています。"));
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
        // a chunk before the end that claims 628 MB
        bytes.chopped(12) + QByteArray("\x25\x74\x45\x58tEXtdate", 12) + bytes.right(12),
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
