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
