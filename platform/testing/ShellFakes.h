#pragma once
// Recording fakes of the desktop seams in platform/shell: the command runner and the desktop's
// look (icons and wallpaper). Nothing they are given reaches the real desktop.

#include "CommandRunner.h"
#include "DesktopLook.h"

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
