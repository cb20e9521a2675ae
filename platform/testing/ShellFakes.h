#pragma once
// Recording fakes of the desktop seams in platform/shell: the command runner and the desktop's
// look (icons and wallpaper). Nothing they are given reaches the real desktop.

#include "CommandRunner.h"
#include "DesktopLook.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kd::fakes {

struct RanCommand {
    QString program;
    QStringList arguments;
    QString line() const { return (QStringList{program} + arguments).join(QLatin1Char(' ')); }
};

class FakeCommandRunner : public shell::CommandRunner {
public:
    std::vector<RanCommand> ran;
    // The answer to each command; by default every command runs and succeeds with no output.
    std::function<shell::CommandResult(const RanCommand&)> answer;

    shell::CommandResult run(const QString& program, const QStringList& arguments, int) override
    {
        ran.push_back({program, arguments});
        if (answer) return answer(ran.back());
        shell::CommandResult ok;
        ok.started = true;
        ok.exitCode = 0;
        return ok;
    }
    QStringList lines() const
    {
        QStringList l;
        for (const RanCommand& c : ran) l << c.line();
        return l;
    }
};

// gsettings of a desktop, for FakeCommandRunner::answer: "get" prints a key's value as gsettings
// does (a quoted string), "set" changes it, "writable" knows the keys there are. With
// setsAreLost it behaves as gsettings without its settings service: every "set" exits 0, writes
// "failed to commit changes to dconf" and changes nothing.
struct FakeGsettings {
    QMap<QString, QString> values;  // "schema key" -> value
    bool setsAreLost = false;

    shell::CommandResult operator()(const RanCommand& c)
    {
        shell::CommandResult r;
        r.started = true;
        r.exitCode = 0;
        const QString verb = c.arguments.value(0);
        const QString key = c.arguments.value(1) + QLatin1Char(' ') + c.arguments.value(2);
        if (c.program != QLatin1String("gsettings") || !values.contains(key)) {
            r.exitCode = 1;
            r.errors = "No such schema or key\n";
        } else if (verb == QLatin1String("get")) {
            QString v = values.value(key);
            const bool doubleQuoted = v.contains(QLatin1Char('\'')) && !v.contains(QLatin1Char('"'));
            const QChar quote = doubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
            v.replace(QLatin1String("\\"), QLatin1String("\\\\"));
            if (!doubleQuoted) v.replace(QLatin1String("'"), QLatin1String("\\'"));
            r.output = (quote + v + quote + QLatin1Char('\n')).toUtf8();
        } else if (verb == QLatin1String("set")) {
            if (setsAreLost)
                r.errors = "failed to commit changes to dconf: Cannot autolaunch D-Bus without X11 $DISPLAY\n";
            else
                values[key] = c.arguments.value(3);
        }
        return r;
    }
};

class FakeDesktopLook : public shell::DesktopLook {
public:
    std::vector<bool> iconsShown;     // each call, in order
    QStringList wallpapers;           // each picture asked for, in order
    shell::WallpaperResult answer;    // what setWallpaper says

    void setIconsShown(bool shown) override { iconsShown.push_back(shown); }
    shell::WallpaperResult setWallpaper(const QString& picturePath) override
    {
        wallpapers << picturePath;
        return answer;
    }
};

}  // namespace kd::fakes
