/*
 * Maps the desktop's names to a family, then drives that family's command line tool to change the
 * stored picture. The tool calls go one after the other through the CommandRunner handed in. When
 * the first query fails, the attempt ends as NotFound with nothing changed yet. A later failure is
 * reported in the tool's own words and undoes nothing, so steps already taken stay. The gsettings
 * path reads its main key back before it reports success, while the xfconf path goes by exit codes
 * alone.
 */
#include "WallpaperSetting.h"

#include <QUrl>

#include <optional>

namespace kd::shell {
namespace {

using Outcome = WallpaperSettingResult::Outcome;

const QString kGsettings = QStringLiteral("gsettings");
const QString kXfconf = QStringLiteral("xfconf-query");

// Prefers what the tool wrote to its error stream. A silent tool still gives a message, made of
// its name and exit code, such as "gsettings (1)".
WallpaperSettingResult failed(const CommandResult& r, const QString& what)
{
    QString words = QString::fromLocal8Bit(r.errors).trimmed();
    if (words.isEmpty()) words = QStringLiteral("%1 (%2)").arg(what).arg(r.exitCode);
    return {Outcome::Failed, words};
}

// A string as gsettings prints it: in single quotes (double quotes when it holds a single quote),
// with backslash escapes. Nothing when the text is no such string.
std::optional<QString> printedString(const QByteArray& printed)
{
    const QString text = QString::fromUtf8(printed.trimmed());
    // The size test comes first: a lone quote is its own front and back, and would otherwise pass
    // as a string.
    if (text.size() < 2 || text.front() != text.back() || (text.front() != QLatin1Char('\'') && text.front() != QLatin1Char('"')))
        return std::nullopt;
    QString out;
    // Runs between the two quotes only. The escape branch moves the index on by itself, so each
    // pass starts at a fresh character.
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash right before the closing quote escapes nothing, so the text is refused.
        if (++i >= text.size() - 1) return std::nullopt;
        c = text[i];
        switch (c.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'u':
        case 'U': {
            const int digits = c == QLatin1Char('u') ? 4 : 8;
            bool ok = false;
            const uint code = text.mid(i + 1, digits).toUInt(&ok, 16);
            if (!ok || i + digits >= text.size() - 1) return std::nullopt;
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            i += digits;
            break;
        }
        default: out += c; break;  // a quote or a backslash as itself
        }
    }
    return out;
}

// One schema of gsettings: the picture key takes a URI or a plain path.
WallpaperSettingResult viaGsettings(const QString& schema, const QString& key, const QString& value,
                                    const QString& darkKey, CommandRunner& run)
{
    // This first question only reads, and doubles as the test for whether the tool and the schema
    // exist.
    const CommandResult options = run.run(kGsettings, {QStringLiteral("get"), schema, QStringLiteral("picture-options")});
    if (!options.ok()) return {};  // no gsettings, or no such schema here: not this desktop
    // The output is compared as printed, so the single quotes belong to the value. Any other
    // option is the user's choice and stays as it is.
    if (options.output.trimmed() == "'none'") {
        const CommandResult zoom = run.run(kGsettings, {QStringLiteral("set"), schema,
                                                        QStringLiteral("picture-options"), QStringLiteral("zoom")});
        if (!zoom.ok()) return failed(zoom, kGsettings);
    }
    const CommandResult set = run.run(kGsettings, {QStringLiteral("set"), schema, key, value});
    if (!set.ok()) return failed(set, kGsettings);
    // Without its settings service gsettings exits 0 all the same ("failed to commit changes to
    // dconf"), and nothing changes: only the value read back tells.
    const CommandResult check = run.run(kGsettings, {QStringLiteral("get"), schema, key});
    // Text that is no printed string gives an empty optional, which is unequal to any value, so it
    // counts as not kept too. The words come from the set command, because that is the call that
    // may have complained while exiting 0.
    if (!check.ok() || printedString(check.output) != value)
        return {Outcome::NotKept, QString::fromLocal8Bit(set.errors).trimmed()};
    // The dark style's picture, on desktops that have one; older ones have no such key.
    if (!darkKey.isEmpty() &&
        run.run(kGsettings, {QStringLiteral("writable"), schema, darkKey}).ok()) {
        // The main picture is already set and confirmed here, so a failure reported from this step
        // does not mean that the old wallpaper is still in place.
        const CommandResult dark = run.run(kGsettings, {QStringLiteral("set"), schema, darkKey, value});
        if (!dark.ok()) return failed(dark, kGsettings);
    }
    return {Outcome::Set, {}};
}

WallpaperSettingResult viaXfconf(const QString& path, CommandRunner& run)
{
    const QString channel = QStringLiteral("xfce4-desktop");
    const CommandResult list = run.run(kXfconf, {QStringLiteral("-c"), channel, QStringLiteral("-l")});
    // The default result is NotFound, which covers both a missing tool and a channel that cannot
    // be listed.
    if (!list.ok()) return {};
    QStringList properties;
    for (const QByteArray& line : list.output.split('\n')) {
        const QString p = QString::fromUtf8(line.trimmed());
        // The leading slash tells property paths from other lines of the listing. Several
        // properties can match, and all of them are collected before the first one is changed.
        if (p.startsWith(QLatin1Char('/')) && p.endsWith(QLatin1String("/last-image"))) properties << p;
    }
    if (properties.isEmpty()) {
        // Never set on this desktop: the first monitor's first workspace.
        const CommandResult make = run.run(
            kXfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"),
                      QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"), QStringLiteral("-n"),
                      QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), path});
        // A new property needs "-n" and a type, while the loop below changes existing ones and
        // passes neither.
        return make.ok() ? WallpaperSettingResult{Outcome::Set, {}} : failed(make, kXfconf);
    }
    for (const QString& p : properties) {
        const CommandResult set =
            run.run(kXfconf, {QStringLiteral("-c"), channel, QStringLiteral("-p"), p, QStringLiteral("-s"), path});
        // Stops at the first failure; properties earlier in the list keep the new picture.
        if (!set.ok()) return failed(set, kXfconf);
    }
    return {Outcome::Set, {}};
}

}  // namespace

// The first name that is recognised decides, and unknown names are passed over: "pop:GNOME" finds
// nothing for "pop" and then gives Gnome. Case and surrounding blanks do not matter. The session
// name is used only when the list holds no names at all, not when its names are unknown.
DesktopFamily desktopFamily(const QString& currentDesktop, const QString& session)
{
    QStringList names = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (names.isEmpty() && !session.isEmpty()) names << session;
    for (const QString& raw : names) {
        const QString n = raw.trimmed().toLower();
        if (n == QLatin1String("x-cinnamon") || n == QLatin1String("cinnamon")) return DesktopFamily::Cinnamon;
        if (n == QLatin1String("mate")) return DesktopFamily::Mate;
        if (n == QLatin1String("xfce") || n == QLatin1String("xfce4") || n == QLatin1String("xubuntu"))
            return DesktopFamily::Xfce;
        if (n == QLatin1String("gnome") || n == QLatin1String("gnome-flashback") ||
            n == QLatin1String("gnome-classic") || n == QLatin1String("unity") ||
            n == QLatin1String("budgie") || n == QLatin1String("budgie-desktop") ||
            n == QLatin1String("pantheon") || n == QLatin1String("ubuntu"))
            return DesktopFamily::Gnome;
    }
    return DesktopFamily::Unknown;
}

DesktopFamily desktopFamilyFromEnvironment()
{
    return desktopFamily(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("DESKTOP_SESSION"));
}

WallpaperSettingResult setWallpaperSetting(DesktopFamily family, const QString& picturePath,
                                           CommandRunner& runner)
{
    const QString uri = QUrl::fromLocalFile(picturePath).toString(QUrl::FullyEncoded);
    // There is no default case, so a compiler that checks enum switches can point here when a
    // family is added. Unknown runs no command and gives NotFound.
    switch (family) {
    case DesktopFamily::Gnome:
        return viaGsettings(QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), uri,
                            QStringLiteral("picture-uri-dark"), runner);
    case DesktopFamily::Cinnamon:
        return viaGsettings(QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"),
                            uri, {}, runner);
    case DesktopFamily::Mate:
        return viaGsettings(QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"),
                            picturePath, {}, runner);
    case DesktopFamily::Xfce:
        return viaXfconf(picturePath, runner);
    case DesktopFamily::Unknown:
        break;
    }
    return {};
}

}  // namespace kd::shell
