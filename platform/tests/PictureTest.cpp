#include "Picture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <malloc.h>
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

TEST(Jpeg, AFileThatEndsEarlyOrBreaksOffIsNotWhole)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const QByteArray good = jpegOf(picture);
    EXPECT_TRUE(loadJpeg(good).whole);
    QByteArray broken = good;
    // Garbage from the middle of the compressed data on, the end marker kept.
    for (qsizetype i = good.size() * 2 / 3; i < good.size() - 2; ++i) broken[i] = '\xFF';
    const QByteArray cases[] = {good.left(good.size() * 2 / 3), good.chopped(2), broken};
    for (const QByteArray& bytes : cases) {
        const PictureResult r = loadJpeg(bytes);
        ASSERT_FALSE(r.image.isNull()) << bytes.size();
        EXPECT_EQ(r.image.size(), QSize(64, 48));
        EXPECT_FALSE(r.whole) << bytes.size();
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

namespace {

// A BMP file of any kind: header size (12 for the core header, 40, 108 or 124), bits,
// compression, the bit-field masks where given (in the header from 108 bytes on, else after it),
// the colour table (BGR0 quadruples, BGR triples for the core header) and the pixel data.
struct Bmp {
    int width = 4, height = 4, bits = 24;
    quint32 compression = 0;
    int headerSize = 40;
    std::vector<quint32> masks;
    QByteArray table, data;

    QByteArray bytes() const
    {
        QByteArray header;
        const auto put32 = [&header](quint32 v) { for (int i = 0; i < 4; ++i) header.append(char(v >> (8 * i))); };
        const auto put16 = [&header](quint16 v) { header.append(char(v)).append(char(v >> 8)); };
        if (headerSize == 12) {
            put32(12); put16(quint16(width)); put16(quint16(height)); put16(1); put16(quint16(bits));
        } else {
            put32(quint32(headerSize)); put32(quint32(width)); put32(quint32(height)); put16(1);
            put16(quint16(bits)); put32(compression); put32(quint32(data.size())); put32(2835); put32(2835);
            put32(quint32(table.size() / 4)); put32(0);
            for (quint32 m : masks) put32(m);
            header.append(QByteArray(headerSize + (headerSize == 40 ? int(masks.size()) * 4 : 0) - header.size(), '\0'));
        }
        QByteArray file("BM");
        const quint32 offset = 14 + quint32(header.size() + table.size());
        for (quint32 v : {offset + quint32(data.size()), 0u, offset})
            for (int i = 0; i < 4; ++i) file.append(char(v >> (8 * i)));
        return file + header + table + data;
    }
};

QByteArray greyTable(int colours)
{
    QByteArray t;
    for (int i = 0; i < colours; ++i) t.append(char(i * 16 + 8)).append(char(i * 16 + 8)).append(char(i * 16 + 8)).append('\0');
    return t;
}

QImage loadedBmp(const QTemporaryDir& dir, const QByteArray& bytes, bool* whole = nullptr)
{
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    f.close();
    const PictureResult r = loadPicture(path);
    if (whole) *whole = r.whole;
    return r.image;
}

}  // namespace

TEST(Bmp, WholeFilesDecodeAsQtDecodesThem)
{
    QByteArray rgb24, rgb555, rgb565, xrgb, argb, indices8, indices4, bits1;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int v = y * 4 + x;
            rgb24.append(char(v * 16)).append(char(255 - v * 16)).append(char(v * 5));
            const quint16 p555 = quint16(v << 10 | (31 - v) << 5 | v), p565 = quint16(v << 11 | (63 - v * 2) << 5 | v);
            rgb555.append(char(p555)).append(char(p555 >> 8));
            rgb565.append(char(p565)).append(char(p565 >> 8));
            xrgb.append(char(v * 16)).append(char(v * 3)).append(char(255 - v)).append('\x77');
            argb.append(char(v * 16)).append(char(v * 3)).append(char(255 - v)).append(char(v * 17));
            indices8.append(char(v));
            if (x % 2 == 0) indices4.append(char(v << 4 | (v + 1) % 16));
        }
    for (int y = 0; y < 4; ++y) bits1.append(char(0xA0 >> y)).append(QByteArray(3, '\0'));
    // Rows of four bits take two bytes, padded to four.
    QByteArray padded4;
    for (int y = 0; y < 4; ++y) padded4 += indices4.mid(y * 2, 2) + QByteArray(2, '\0');
    QByteArray coreTable;
    for (int i = 0; i < 16; ++i) coreTable.append(char(i * 9)).append(char(i * 5)).append(char(250 - i * 3));

    // Qt widens five and six bits by shifting them (31 gives 248); here they span 0 to 255.
    struct Row {
        const char* name;
        Bmp bmp;
        int tolerance = 0;
    } rows[] = {
        {"24 bits", {4, 4, 24, 0, 40, {}, {}, rgb24}},
        {"24 bits, top-down", {4, -4, 24, 0, 40, {}, {}, rgb24}},
        {"16 bits, 5-5-5", {4, 4, 16, 0, 40, {}, {}, rgb555}, 7},
        {"16 bits, fields 5-6-5", {4, 4, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, rgb565}, 7},
        {"32 bits", {4, 4, 32, 0, 40, {}, {}, xrgb}},
        {"32 bits, fields with alpha", {4, 4, 32, 3, 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, argb}},
        {"8 bits", {4, 4, 8, 0, 40, {}, greyTable(16), indices8}},
        {"4 bits", {4, 4, 4, 0, 40, {}, greyTable(16), padded4}},
        {"1 bit", {4, 4, 1, 0, 40, {}, greyTable(2), bits1}},
        {"core header, 4 bits", {4, 4, 4, 0, 12, {}, coreTable, padded4}},
        {"run-length 8", {4, 4, 8, 1, 40, {}, greyTable(16),
                          QByteArray("\x04\x03\x00\x00\x02\x05\x00\x03\x01\x02\x03\x00\x00\x00\x04\x07\x00\x00\x04\x09\x00\x01", 22)}},
        {"run-length 4", {4, 4, 4, 2, 40, {}, greyTable(16),
                          QByteArray("\x04\x12\x00\x00\x00\x04\x34\x56\x00\x00\x04\x77\x00\x00\x04\xAB\x00\x01", 18)}},
    };

    QTemporaryDir dir;
    for (const Row& r : rows) {
        const QByteArray bytes = r.bmp.bytes();
        bool whole = false;
        const QImage ours = loadedBmp(dir, bytes, &whole);
        const QImage qt = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(qt.isNull()) << r.name;
        ASSERT_FALSE(ours.isNull()) << r.name;
        EXPECT_TRUE(whole) << r.name;
        EXPECT_EQ(ours.format(), qt.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32) << r.name;
        const QImage expected = qt.convertToFormat(ours.format());
        int worst = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const QRgb a = ours.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                  qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, r.tolerance) << r.name;
    }
}

TEST(Bmp, EveryPixelIsDefinedHoweverTheDataEnds)
{
    // 8 x 8 pictures whose data reaches only some pixels; the rest must be black on every load,
    // whatever the memory the picture is made in held before.
    const QByteArray table = greyTable(16);
    struct Row {
        const char* name;
        Bmp bmp;
        bool whole;
        int setPixels;  // how many pixels the data gives (the rest are black)
    } rows[] = {
        {"run-length 8 ending early", {8, 8, 8, 1, 40, {}, table, QByteArray("\x05\x03\x00\x00\x02\x07", 6)}, false, 7},
        {"run-length 8 ending in a literal", {8, 8, 8, 1, 40, {}, table, QByteArray("\x00\x05\x01\x02", 4)}, false, 2},
        {"run-length 8 jumping, then ending", {8, 8, 8, 1, 40, {}, table,
                                               QByteArray("\x02\x03\x00\x02\x03\x02\x02\x05\x00\x01", 10)}, true, 4},
        {"run-length 8 ending at once", {8, 8, 8, 1, 40, {}, table, QByteArray("\x00\x01", 2)}, true, 0},
        {"run-length 4 ending early", {8, 8, 4, 2, 40, {}, table, QByteArray("\x06\x12\x00\x00\x03", 5)}, false, 6},
        {"bit fields, short", {8, 8, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, QByteArray(20, '\x5A')}, false, 10},
        {"8 bits, short", {8, 8, 8, 0, 40, {}, table, QByteArray(12, '\x03')}, false, 12},
        {"24 bits, short", {8, 8, 24, 0, 40, {}, {}, QByteArray(30, '\x40')}, false, 10},
        {"no pixel data at all", {8, 8, 24, 0, 40, {}, {}, {}}, false, 0},
    };
    QTemporaryDir dir;
    // Plain heap memory for the pictures, filled with a different pattern for each load.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    for (const Row& r : rows) {
        const QByteArray bytes = r.bmp.bytes();
        QImage first;
        for (int perturb : {0x11, 0xEE, 0x5A}) {
            mallopt(M_PERTURB, perturb);
            bool whole = !r.whole;
            const QImage image = loadedBmp(dir, bytes, &whole);
            mallopt(M_PERTURB, 0);
            ASSERT_EQ(image.size(), QSize(8, 8)) << r.name;
            EXPECT_EQ(whole, r.whole) << r.name;
            if (first.isNull()) first = image;
            EXPECT_EQ(image, first) << r.name << ", perturbed with " << perturb;
        }
        int black = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) black += first.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_EQ(black, 64 - r.setPixels) << r.name;
    }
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

namespace {

// How many memory mappings the process has (a thread's stack is two, kept until it is joined).
int mappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count('\n')) : -1;
}

}  // namespace

TEST(Png, FetchingAheadAgainAndAgainKeepsNoThreadBehind)
{
    // Each fetch starts a worker thread; one kept unjoined for every fetch, its stack mapped, ran
    // the picture fuzz target out of memory mappings after some 30,000 files.
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(sample().save(path, "PNG"));
    auto fetchAndTake = [&] {
        prefetchPng({path});
        ASSERT_FALSE(loadPng(path).isNull());
    };
    for (int i = 0; i < 5; ++i) fetchAndTake();
    const int before = mappings();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 200; ++i) fetchAndTake();
    // Workers still running are let go at a later fetch: wait for them (an empty fetch tidies).
    QElapsedTimer waited;
    waited.start();
    int extra = mappings() - before;
    while (extra >= 40 && waited.elapsed() < 20000) {
        QThread::msleep(10);
        prefetchPng({});
        extra = mappings() - before;
    }
    EXPECT_LT(extra, 40) << "mappings more after 200 fetches";
}
