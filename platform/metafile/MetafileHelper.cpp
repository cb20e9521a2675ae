// KdMetafile: draws the Windows metafile on its standard input and writes the picture on its
// standard output (Metafile.h). It exits with 0 and the picture, or with 1 and a line on standard
// error; a file that makes it crash or run out of its limits ends it, which the caller reports.

#include "Metafile.h"
#include "MetafileDecoder.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Fonts for the drawings' texts; no display is needed or wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = in.read(kd::kMaxMetafileBytes + 1);
    if (bytes.size() > kd::kMaxMetafileBytes) return 1;
    QString error;
    const QImage image = kd::decodeMetafile(bytes, &error);
    if (image.isNull()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return 1;
    const QByteArray answer = kd::writeMetafileAnswer(image);
    return out.write(answer) == answer.size() && out.flush() ? 0 : 1;
}
