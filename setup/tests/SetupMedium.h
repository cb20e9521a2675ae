#pragma once
// A setup medium in a folder, as the window and X11 tests give it to the setup program: the setup
// INI file (code page 932, CR LF), the SETUP tree, the ".MSG" text and the pictures.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <sys/stat.h>

namespace kd::setup::testing {

class SetupMedium {
public:
    explicit SetupMedium(const QString& folder) : folder_(folder) { QDir().mkpath(folder); }

    const QString& folder() const { return folder_; }
    QString path(const QString& relative) const { return folder_ + QLatin1Char('/') + relative; }
    // The program's path: its INI file, ".MSG" text and pictures lie beside it.
    QString programPath() const { return path(QStringLiteral("setup")); }

    bool write(const QString& relative, const QByteArray& bytes, mode_t mode = 0644) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
        f.close();
        return ::chmod(QFile::encodeName(p).constData(), mode) == 0;
    }
    // Text in code page 932 with CR LF line ends.
    bool writeText(const QString& relative, const QString& text) const
    {
        QString crlf = text;
        crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return write(relative, kd::cp932::encode(crlf));
    }
    bool writePicture(const QString& relative, const QImage& image, const char* format) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        return image.save(path(relative), format);
    }

    // "Setup.INI" for a product: extra lines go into AdvanceOption.
    bool writeIni(const QString& softName, const QString& execFile, const QString& advance = {},
                  const QString& menuView = {}) const
    {
        return writeText(QStringLiteral("Setup.INI"),
                         QStringLiteral("[Identification]\nID=Quenbrisk\n[BasicOption]\nExecFile=%1\n"
                                        "SoftName=%2\n[AdvanceOption]\nShortcutDesktop=1\n%3\n"
                                        "[MenuView]\n%4\n")
                             .arg(execFile, softName, advance, menuView));
    }

private:
    QString folder_;
};

}  // namespace kd::setup::testing
