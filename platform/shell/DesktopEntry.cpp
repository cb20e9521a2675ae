#include "DesktopEntry.h"

#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kd::shell {
namespace {

// The escapes of the "string" and "localestring" value types.
QString escapeValue(const QString& s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20) out += QLatin1Char(' ');  // no escape exists for the rest
            else out += c;
        }
    }
    return out;
}

}  // namespace

QString quoteExecArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%')) out += QLatin1Char('%');  // a literal percent sign, no field code
        out += c;
    }
    return out + QLatin1Char('"');
}

QByteArray desktopEntryText(const DesktopEntry& entry, bool program)
{
    QString text = QStringLiteral("[Desktop Entry]\n");
    text += program ? QStringLiteral("Type=Application\n") : QStringLiteral("Type=Link\n");
    text += QStringLiteral("Version=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(entry.name) + QLatin1Char('\n');
    if (program) {
        QStringList exec{quoteExecArgument(entry.target)};
        for (const QString& a : entry.arguments) exec << quoteExecArgument(a);
        text += QStringLiteral("Exec=") + escapeValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
        if (!entry.workingFolder.isEmpty())
            text += QStringLiteral("Path=") + escapeValue(entry.workingFolder) + QLatin1Char('\n');
        text += QStringLiteral("Terminal=false\n");
    } else {
        text += QStringLiteral("URL=") +
                escapeValue(QString::fromLatin1(
                    QUrl::fromLocalFile(entry.target).toEncoded(QUrl::FullyEncoded))) +
                QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool writeDesktopEntry(const QString& linkPath, const DesktopEntry& entry, QString* error)
{
    const QFileInfo target(entry.target);
    const bool program = target.isFile() && target.isExecutable();
    // Read by everyone, run (trusted as a launcher) by its owner alone.
    WriteOptions options;
    options.mode = 0744;
    return writeFileAtomically(linkPath, desktopEntryText(entry, program), options, error);
}

bool removeDesktopEntry(const QString& linkPath)
{
    const QFileInfo info(linkPath);
    if (!linkPath.endsWith(QLatin1String(".desktop")) || info.isDir()) return false;
    if (!info.exists() && !info.isSymLink()) return false;
    return QFile::remove(linkPath);
}

}  // namespace kd::shell
