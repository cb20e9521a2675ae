// KdMetafile: draws the Windows metafile on its standard input and writes the picture on its
// standard output (Metafile.h). It exits with 0 and the picture, or with 1 and a line on standard
// error; a file that makes it crash, run out of its limits or make a call it may not
// (MetafileSandbox.h) ends it, which the caller reports.
//
//   read the input ──> MetafileDrawer (the font into memory, libwmf set up) ──> restrictToDrawing
//       ──> draw ──> the answer on standard output

#include "FileWrite.h"
#include "Metafile.h"
#include "MetafileDecoder.h"
#include "MetafileSandbox.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Makes the font configuration of the process one without fonts, which is never looked at again,
// before Qt would load the system's.
bool useNoSystemFonts()
{
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    FcConfigSetRescanInterval(config, 0);
    const bool ok = FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps a reference of its own
    return ok;
}

int fail(const QString& error)
{
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    std::fflush(stderr);
    return 1;
}

#ifdef KD_METAFILE_PROBE
// The tests' build of the helper: once restricted, it makes the call named on its command line
// instead of drawing, and ends with 0 if it is still there afterwards.
int probe(const char* call)
{
    const QByteArray c(call);
    if (c == "open") ::open("/etc/hostname", O_RDONLY);
    else if (c == "socket") ::socket(AF_INET, SOCK_STREAM, 0);
    else if (c == "fork") ::fork();
    else if (c == "exec") ::execl("/bin/true", "true", static_cast<char*>(nullptr));
    else if (c == "warn") qWarning("a warning, as Qt may give one while drawing");
    else return 2;
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Drawing into memory needs no display. The font configuration names no fonts and never
    // looks again, so that Qt knows only the font the drawer gives it and no text of the
    // picture sends it looking for another font file (which the restriction would not allow).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!useNoSystemFonts()) return fail(QStringLiteral("フォントの設定を用意できません。"));
    QGuiApplication app(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = in.read(kd::kMaxMetafileBytes + 1);
    if (bytes.size() > kd::kMaxMetafileBytes) return 1;

    kd::MetafileDrawer drawer(bytes);
    QString error;
    if (!kd::restrictToDrawing(&error)) return fail(error);
#ifdef KD_METAFILE_PROBE
    if (argc > 1) _exit(probe(argv[1]));
#endif
    const QImage image = drawer.draw(&error);
    if (image.isNull()) return fail(error);
    const QByteArray answer = kd::writeMetafileAnswer(image);
    if (kd::writeAll(STDOUT_FILENO, answer) != 0) _exit(1);
    // Nothing is left to tidy: the end goes straight to the system, within the restriction.
    _exit(0);
}
