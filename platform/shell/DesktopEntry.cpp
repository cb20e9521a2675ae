/*
 * Builds the text of desktop and directory entries, and writes or removes launcher files.
 * writeDesktopEntry looks at the target on disk to choose between a program and a link, and
 * desktopEntryText lays out the matching keys. Free text goes through escapeValue just before it
 * joins a line; a command line is quoted argument by argument before that.
 */
#include "DesktopEntry.h"

#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace kd::shell {
namespace {

// The escapes of the "string", "localestring" and "iconstring" value types. A leading blank is
// written as "\s": readers drop blanks after the "=".
QString escapeValue(const QString& s)
{
    QString out;
    for (QChar c : s) {
        // Only the first character can meet an empty out, so two leading blanks become "\s" and a
        // plain blank.
        if (out.isEmpty() && c == QLatin1Char(' ')) {
            out += QLatin1String("\\s");
            continue;
        }
        // A raw line break would end the value and let the rest be read as another key.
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

// "A;B;" of the words that are category names, each once; empty when none is.
QString categoriesValue(const QStringList& categories)
{
    const auto nameCharacter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
               c == QLatin1Char('_');
    };
    QStringList names;
    // A word holding the separator is dropped whole: "Office", "a;b", "Office" gives "Office;".
    for (const QString& c : categories)
        if (!c.isEmpty() && std::all_of(c.begin(), c.end(), nameCharacter) && !names.contains(c))
            names << c;
    return names.isEmpty() ? QString() : names.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace

QString quoteExecArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (QChar c : argument) {
        // Inside double quotes these four keep a special meaning unless a backslash precedes them:
        // 5% $x becomes "5%% \$x".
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
        // Two layers, which a reader undoes in reverse: one backslash in an argument is doubled by
        // the quoting and doubled again here, so four reach the file.
        text += QStringLiteral("Exec=") + escapeValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
        if (!entry.workingFolder.isEmpty())
            text += QStringLiteral("Path=") + escapeValue(entry.workingFolder) + QLatin1Char('\n');
        text += QStringLiteral("Terminal=false\n");
        const QString categories = categoriesValue(entry.categories);
        if (!categories.isEmpty())
            text += QStringLiteral("Categories=") + categories + QLatin1Char('\n');
    } else {
        text += QStringLiteral("URL=") +
                escapeValue(QString::fromLatin1(
                    QUrl::fromLocalFile(entry.target).toEncoded(QUrl::FullyEncoded))) +
                QLatin1Char('\n');
    }
    if (!entry.icon.isEmpty()) text += QStringLiteral("Icon=") + escapeValue(entry.icon) + QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray directoryEntryText(const QString& name, const QString& icon)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Directory\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    if (!icon.isEmpty()) text += QStringLiteral("Icon=") + escapeValue(icon) + QLatin1Char('\n');
    return text.toUtf8();
}

bool writeDesktopEntry(const QString& linkPath, const DesktopEntry& entry, QString* error)
{
    const QFileInfo target(entry.target);
    // Folders usually carry the execute bit too, so isFile() keeps them out; a folder, a document
    // or a missing target becomes a link.
    const bool program = target.isFile() && target.isExecutable();
    // Read by everyone, run (trusted as a launcher) by its owner alone.
    WriteOptions options;
    options.mode = 0744;
    return writeFileAtomically(linkPath, desktopEntryText(entry, program), options, error);
}

bool removeDesktopEntry(const QString& linkPath)
{
    const QFileInfo info(linkPath);
    // isDir() follows symbolic links, so a link to a folder is refused as well.
    if (!linkPath.endsWith(QLatin1String(".desktop")) || info.isDir()) return false;
    // exists() is false for a symbolic link whose target is gone; the second test still lets such
    // a link be removed.
    if (!info.exists() && !info.isSymLink()) return false;
    return QFile::remove(linkPath);
}

}  // namespace kd::shell
