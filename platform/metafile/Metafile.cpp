/*
 * Recognises metafiles by their first bytes and gets their pictures from a separate process.
 * loadMetafile refuses unsuitable input before starting anything, then feeds the helper the bytes,
 * collects its output until it exits or a limit is passed, and hands the output to
 * readMetafileAnswer. writeMetafileAnswer produces the format that readMetafileAnswer takes apart,
 * so the two must change together. Failures come back as a message in the result, with no image
 * set.
 */
#include "Metafile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <cstring>
#include <sys/resource.h>

namespace kd {
namespace {

// Used by loadMetafile only when its caller names no helper; while it is empty, the program's own
// directory is used.
QString g_helper;

// Reads at any alignment but checks no bounds: callers test the size first.
quint16 u16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Applies once to the start and again to the answer, so with the second allowed after a kill
// loadMetafile can block for about 11 seconds.
constexpr int kHelperMilliseconds = 5000;
constexpr rlim_t kHelperMemory = 1024ULL * 1024 * 1024;
constexpr rlim_t kHelperSeconds = 5;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested because a compiler without __has_feature could not parse this test inside the #elif
// itself.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

MetafileKind metafileKind(const QByteArray& head)
{
    // The second number is " EMF" read as little-endian, at bytes 40 to 43, hence the 44 bytes
    // needed.
    if (head.size() >= 44 && u32(head, 0) == 1 && u32(head, 40) == 0x464D4520) return MetafileKind::Emf;
    if (head.size() >= 4 && u32(head, 0) == 0x9AC6CDD7) return MetafileKind::Wmf;  // placeable header
    // A bare header: type 1 (memory) or 2 (disk), nine words long, version 1 or 3.
    if (head.size() >= 18 && (u16(head, 0) == 1 || u16(head, 0) == 2) && u16(head, 2) == 9
        && (u16(head, 4) == 0x0100 || u16(head, 4) == 0x0300))
        return MetafileKind::Wmf;
    return MetafileKind::None;
}

void setMetafileHelper(const QString& path) { g_helper = path; }

PictureResult loadMetafile(const QByteArray& bytes, const QString& helperPath)
{
    PictureResult result;
    if (metafileKind(bytes) == MetafileKind::None) {
        result.error = QStringLiteral("メタファイルではありません。");
        return result;
    }
    if (bytes.size() > kMaxMetafileBytes) {
        result.error = QStringLiteral("メタファイルが大きすぎます。");
        return result;
    }
    QString helper = helperPath;
    if (helper.isEmpty()) helper = g_helper;
    if (helper.isEmpty()) helper = QCoreApplication::applicationDirPath() + QStringLiteral("/KdMetafile");
    if (!QFileInfo(helper).isExecutable()) {
        result.error = QStringLiteral("メタファイルを描くプログラム %1 がありません。").arg(helper);
        return result;
    }

    QProcess process;
    process.setProgram(helper);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        // In the child, before the helper runs: its memory and its CPU time are limited. (A helper
        // built with the address sanitizer maps terabytes of shadow memory at its start and keeps
        // only the CPU limit.)
        const rlimit cpu{kHelperSeconds, kHelperSeconds};
        // Runs between fork and exec, where little more than plain system calls is allowed. The
        // limits carry over into the helper.
        setrlimit(RLIMIT_CPU, &cpu);
        if (!kAddressSanitizer) {
            const rlimit memory{kHelperMemory, kHelperMemory};
            setrlimit(RLIMIT_AS, &memory);
        }
    });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(kHelperMilliseconds)) {
        result.error = QStringLiteral("メタファイルを描くプログラムを起動できません。");
        return result;
    }
    process.write(bytes);
    // The helper sees the end of its input only once this is closed; bytes still buffered are sent
    // first, during the waits below.
    process.closeWriteChannel();
    QByteArray answer;
    const qint64 most = 16 + qint64(kMaxPicturePixels) * 4;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < kHelperMilliseconds) {
        // The clock may pass the limit after the loop's test, and a negative time would mean
        // waiting without end, hence at least 1 ms.
        process.waitForReadyRead(int(qMax<qint64>(1, kHelperMilliseconds - clock.elapsed())));
        answer += process.readAllStandardOutput();
        if (answer.size() > most) break;
    }
    // Still running here means that the time ran out or the output grew past the largest possible
    // picture.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        result.error = QStringLiteral("メタファイルを描き終えられませんでした。");
        return result;
    }
    answer += process.readAllStandardOutput();
    // A helper ended by a signal, such as at its CPU limit, counts as a crash exit and lands here
    // too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = QStringLiteral("このメタファイルは描けません。");
        return result;
    }
    return readMetafileAnswer(answer);
}

QByteArray writeMetafileAnswer(const QImage& image)
{
    // At 4 bytes a pixel the rows carry no padding. Pixels keep the machine's own byte order,
    // unlike the two sizes, which suits two processes on one machine.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray out("KDMF");
    char size[8];
    qToLittleEndian<quint32>(quint32(argb.width()), size);
    qToLittleEndian<quint32>(quint32(argb.height()), size + 4);
    out.append(size, 8);
    for (int y = 0; y < argb.height(); ++y)
        out.append(reinterpret_cast<const char*>(argb.constScanLine(y)), qsizetype(argb.width()) * 4);
    return out;
}

PictureResult readMetafileAnswer(const QByteArray& answer, qint64 maxPixels)
{
    PictureResult result;
    if (answer.size() < 12 || !answer.startsWith("KDMF")) {
        result.error = QStringLiteral("メタファイルの絵を受け取れませんでした。");
        return result;
    }
    const quint32 width = u32(answer, 4), height = u32(answer, 8);
    // The product is taken in 64 bits, and the checks come before the image is allocated, so a
    // false header cannot ask for a huge one.
    if (width == 0 || height == 0 || width > quint32(kMaxMetafileSide) || height > quint32(kMaxMetafileSide)
        || qint64(width) * height > maxPixels) {
        result.error = QStringLiteral("メタファイルの絵の大きさが正しくありません。");
        return result;
    }
    // The length must match exactly: a 2 x 3 picture takes 12 + 24 = 36 bytes. The row copies
    // below rely on it.
    if (answer.size() != 12 + qint64(width) * height * 4) {
        result.error = QStringLiteral("メタファイルの絵を受け取れませんでした。");
        return result;
    }
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) {
        result.error = QStringLiteral("メモリが足りません。");
        return result;
    }
    for (int y = 0; y < image.height(); ++y)
        memcpy(image.scanLine(y), answer.constData() + 12 + qsizetype(y) * width * 4, size_t(width) * 4);
    result.image = image;
    return result;
}

}  // namespace kd
