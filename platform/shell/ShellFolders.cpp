/*
 * Works out the user's folders from the XDG environment variables, the user-dirs.dirs file and the
 * home folder, keeping no state between calls. The data, config and menu folders come from one
 * helper that takes a variable or a default under home. The desktop folder takes a longer path:
 * the text of user-dirs.dirs is split into lines, a matching line's value is unquoted and its
 * $HOME resolved, and only when this yields nothing are the environment variable and ~/Desktop
 * tried.
 */
#include "ShellFolders.h"

#include <QDir>
#include <QFile>

namespace kd::shell {
namespace {

QString xdgFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // A relative value counts as unset, so XDG_DATA_HOME=data gives ~/.local/share and not a
    // folder that depends on the current directory.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallback);
}

// The value of a user-dirs.dirs line: a double-quoted word in which "\" escapes the next
// character, or a bare word. Returns false for anything else.
bool unquote(const QString& raw, QString* out)
{
    out->clear();
    const QString v = raw.trimmed();
    if (!v.startsWith(QLatin1Char('"'))) {
        if (v.contains(QLatin1Char(' ')) || v.contains(QLatin1Char('"'))) return false;
        *out = v;
        return true;
    }
    for (int i = 1; i < v.size(); ++i) {
        const QChar c = v[i];
        // The closing quote must end the word: "a b" is accepted, but "a"b is not.
        if (c == QLatin1Char('"')) return i == v.size() - 1;
        if (c == QLatin1Char('\\') && i + 1 < v.size()) {
            *out += v[++i];
            continue;
        }
        *out += c;
    }
    return false;
}

QString resolveHome(const QString& value, const QString& home)
{
    for (const QString& prefix : {QStringLiteral("$HOME"), QStringLiteral("${HOME}")}) {
        if (value == prefix) return home;
        // The "/" is part of the test so that "$HOMEwork" is not taken for $HOME. With home
        // /home/u, "$HOME/Desk" becomes /home/u followed by "/Desk".
        if (value.startsWith(prefix + QLatin1Char('/'))) return home + value.mid(prefix.size());
    }
    // Any other relative value gives an empty string, which parseUserDirsValue treats as an
    // invalid line.
    return QDir::isAbsolutePath(value) ? value : QString();
}

}  // namespace

QString parseUserDirsValue(const QString& text, const QString& name, const QString& home)
{
    QString found;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('#'))) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq) != name) continue;
        QString value;
        // An invalid line is passed over and leaves an earlier valid one of the same name in
        // force.
        if (!unquote(line.mid(eq + 1), &value)) continue;
        const QString resolved = resolveHome(value, home);
        if (!resolved.isEmpty()) found = QDir::cleanPath(resolved);
    }
    return found;
}

QString userDesktopFolder()
{
    const QString home = QDir::homePath();
    QFile file(userConfigFolder() + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString value = parseUserDirsValue(QString::fromUtf8(file.readAll()),
                                                 QStringLiteral("XDG_DESKTOP_DIR"), home);
        if (!value.isEmpty()) return value;
    }
    const QString env = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (!env.isEmpty() && QDir::isAbsolutePath(env)) return QDir::cleanPath(env);
    return QDir::cleanPath(home + QStringLiteral("/Desktop"));
}

QString userDataFolder() { return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")); }

QString applicationsMenuFolder() { return userDataFolder() + QStringLiteral("/applications"); }

QString desktopDirectoriesFolder() { return userDataFolder() + QStringLiteral("/desktop-directories"); }

QString userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString mergedMenusFolder() { return userConfigFolder() + QStringLiteral("/menus/applications-merged"); }

}  // namespace kd::shell
