// Which desktop keeps the wallpaper where, and the commands that set it, run by a fake.

#include "ShellFakes.h"
#include "WallpaperSetting.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::shell;
using kd::fakes::FakeCommandRunner;
using kd::fakes::FakeGsettings;
using kd::fakes::RanCommand;

namespace {

// Checks how a desktop family is picked from two session strings, and which commands
// setWallpaperSetting() runs for that family and what outcome it reports. No real tool runs: a
// FakeCommandRunner hands each command to its answer function and records it. That function either
// gives canned results built here or asks a FakeGsettings that remembers values, so a value set
// can be read back. The tests then compare the recorded commands, the outcome and, for some
// failures, the error text.
CommandResult answered(int exitCode, const QByteArray& output = {}, const QByteArray& errors = {})
{
    CommandResult r;
    // Sets these answers apart from a plain CommandResult{}, which a test below uses for a tool
    // that is not installed. A non-zero exitCode here means the tool ran and refused.
    r.started = true;
    r.exitCode = exitCode;
    r.output = output;
    r.errors = errors;
    return r;
}

// gsettings of the three desktops that keep their wallpaper there, with the given picture options
// and, where darkKey, GNOME's picture for the dark style.
std::function<CommandResult(const RanCommand&)> gsettings(const QString& options, bool darkKey,
                                                          bool setsAreLost = false)
{
    // Shared, because std::function copies its callable: the copies in a table row and in a runner
    // must all work on one set of values, or a "get" could miss what an earlier "set" stored.
    auto fake = std::make_shared<FakeGsettings>();
    fake->setsAreLost = setsAreLost;
    for (const char* key : {"org.gnome.desktop.background picture-uri", "org.cinnamon.desktop.background picture-uri",
                            "org.mate.background picture-filename"}) {
        const QString k = QString::fromLatin1(key);
        // Differs from the paths the tests set, so a lost "set" shows when the value is read back.
        fake->values[k] = QStringLiteral("file:///usr/share/backgrounds/old.jpg");
        // The part before the space is the schema: "org.mate.background picture-filename" gives
        // "org.mate.background picture-options".
        fake->values[k.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" picture-options")] = options;
    }
    // An empty value still makes the key exist. With it the GNOME row expects a second "set" for
    // the dark style; without it the commands end at the "writable" question.
    if (darkKey) fake->values[QStringLiteral("org.gnome.desktop.background picture-uri-dark")] = QString();
    return [fake](const RanCommand& c) { return (*fake)(c); };
}

}  // namespace

TEST(WallpaperSetting, DesktopFamilyFromTheSession)
{
    struct Row {
        const char* current;
        const char* session;
        DesktopFamily family;
    };
    // The first string may be a colon-separated list, as in "ubuntu:GNOME". With it empty, the
    // session name decides: "xfce" alone gives Xfce. KDE and LXQt are recognised as neither, so
    // they must come out Unknown and not as some nearest match.
    const Row rows[] = {
        {"GNOME", "", DesktopFamily::Gnome},
        {"ubuntu:GNOME", "ubuntu", DesktopFamily::Gnome},
        {"Budgie:GNOME", "", DesktopFamily::Gnome},
        {"Unity", "", DesktopFamily::Gnome},
        {"Pantheon", "", DesktopFamily::Gnome},
        {"GNOME-Flashback:GNOME", "", DesktopFamily::Gnome},
        {"X-Cinnamon", "cinnamon", DesktopFamily::Cinnamon},
        {"MATE", "", DesktopFamily::Mate},
        {"XFCE", "", DesktopFamily::Xfce},
        {"", "xfce", DesktopFamily::Xfce},
        {"", "mate", DesktopFamily::Mate},
        {"KDE", "plasma", DesktopFamily::Unknown},
        {"LXQt", "", DesktopFamily::Unknown},
        {"", "", DesktopFamily::Unknown},
    };
    for (const Row& r : rows)
        EXPECT_EQ(desktopFamily(QString::fromLatin1(r.current), QString::fromLatin1(r.session)), r.family)
            << r.current << " / " << r.session;
}

TEST(WallpaperSetting, CommandsOfEachDesktop)
{
    const QString path = QStringLiteral("/opt/kd suite/KdSweeper/wall/paper03.jpg");
    // The same path as a URI, its space written as %20. GNOME and Cinnamon are given this form,
    // MATE and XFCE the plain path.
    const QString uri = QStringLiteral("file:///opt/kd%20suite/KdSweeper/wall/paper03.jpg");
    struct Row {
        const char* name;
        DesktopFamily family;
        std::function<CommandResult(const RanCommand&)> answer;
        QStringList commands;
    };
    // A QString, so that + joins it to the literals that follow; two bare literals cannot be
    // added.
    const QString g = QStringLiteral("gsettings ");
    // The gsettings rows fix an order: read picture-options, set the picture, read it back. Only
    // "none" leads to a change of picture-options, to "zoom" and before the picture is set;
    // "scaled" and "stretched" stay as the user chose. Cinnamon also gets a fake with the dark
    // key, to show that it leaves GNOME's key alone.
    const Row rows[] = {
        {"GNOME with a dark style", DesktopFamily::Gnome, gsettings("zoom", true),
         {g + "get org.gnome.desktop.background picture-options",
          g + "set org.gnome.desktop.background picture-uri " + uri,
          g + "get org.gnome.desktop.background picture-uri",
          g + "writable org.gnome.desktop.background picture-uri-dark",
          g + "set org.gnome.desktop.background picture-uri-dark " + uri}},
        {"older GNOME showing no picture", DesktopFamily::Gnome, gsettings("none", false),
         {g + "get org.gnome.desktop.background picture-options",
          g + "set org.gnome.desktop.background picture-options zoom",
          g + "set org.gnome.desktop.background picture-uri " + uri,
          g + "get org.gnome.desktop.background picture-uri",
          g + "writable org.gnome.desktop.background picture-uri-dark"}},
        {"Cinnamon", DesktopFamily::Cinnamon, gsettings("scaled", true),
         {g + "get org.cinnamon.desktop.background picture-options",
          g + "set org.cinnamon.desktop.background picture-uri " + uri,
          g + "get org.cinnamon.desktop.background picture-uri"}},
        {"MATE takes a path", DesktopFamily::Mate, gsettings("stretched", true),
         {g + "get org.mate.background picture-options", g + "set org.mate.background picture-filename " + path,
          g + "get org.mate.background picture-filename"}},
        {"XFCE with two monitors", DesktopFamily::Xfce,
         [](const RanCommand& c) {
             // Of the three properties listed, the two ending in last-image each get a "set", in
             // the order listed; image-style must get none. The row after this one lists nothing,
             // and there a monitor0 property is created with -n and -t string.
             if (c.arguments.contains(QLatin1String("-l")))
                 return answered(0, "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                                    "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                                    "/backdrop/screen0/monitorDP-2/workspace0/last-image\n");
             return answered(0);
         },
         {"xfconf-query -c xfce4-desktop -l",
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/last-image -s " + path,
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorDP-2/workspace0/last-image -s " + path}},
        {"XFCE never set", DesktopFamily::Xfce, [](const RanCommand&) { return answered(0); },
         {"xfconf-query -c xfce4-desktop -l",
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor0/workspace0/last-image -n -t string -s " + path}},
        {"no known desktop", DesktopFamily::Unknown, {}, {}},
    };
    for (const Row& r : rows) {
        FakeCommandRunner runner;
        // Empty for the Unknown row, whose empty command list demands that nothing is run at all.
        runner.answer = r.answer;
        const WallpaperSettingResult result = setWallpaperSetting(r.family, path, runner);
        EXPECT_EQ(result.outcome, r.family == DesktopFamily::Unknown ? WallpaperSettingResult::Outcome::NotFound
                                                                     : WallpaperSettingResult::Outcome::Set)
            << r.name;
        // Compares whole lists, so an extra, missing or reordered command fails too.
        EXPECT_EQ(runner.lines(), r.commands) << r.name;
    }
}

// Separates two kinds of failure: NotFound when the first query already gets no usable answer,
// Failed when the setting can be read but the "set" is refused.
TEST(WallpaperSetting, ToolMissingMeansNoSettingAndARefusalIsReported)
{
    const QString path = QStringLiteral("/x/paper01.jpg");
    {
        FakeCommandRunner runner;  // gsettings is not installed
        runner.answer = [](const RanCommand&) { return CommandResult{}; };
        EXPECT_EQ(setWallpaperSetting(DesktopFamily::Gnome, path, runner).outcome,
                  WallpaperSettingResult::Outcome::NotFound);
        // One command that cannot start is enough; no further ones are tried.
        EXPECT_EQ(runner.ran.size(), 1u);
    }
    {
        FakeCommandRunner runner;  // xfconfd is not running
        runner.answer = [](const RanCommand&) { return answered(1, {}, "Failed to init libxfconf"); };
        EXPECT_EQ(setWallpaperSetting(DesktopFamily::Xfce, path, runner).outcome,
                  WallpaperSettingResult::Outcome::NotFound);
    }
    {
        FakeCommandRunner runner;  // the setting is locked down
        runner.answer = [](const RanCommand& c) {
            // value(0) gives an empty string when there are no arguments, where at(0) would
            // assert. Queries still succeed, so the run gets as far as the "set".
            if (c.arguments.value(0) == QLatin1String("set")) return answered(1, {}, "The key is not writable\n");
            return answered(0, "'zoom'\n");
        };
        const WallpaperSettingResult r = setWallpaperSetting(DesktopFamily::Mate, path, runner);
        EXPECT_EQ(r.outcome, WallpaperSettingResult::Outcome::Failed);
        // The tool's message comes back without its trailing newline.
        EXPECT_EQ(r.error, QStringLiteral("The key is not writable"));
    }
}

TEST(WallpaperSetting, ALongPathIsPassedWhole)
{
    // Far beyond 259 characters: the desktop is given every character of it.
    const QString deep = QStringLiteral("/home/u/") + QStringLiteral("とても深いフォルダ/").repeated(40) +
                         QStringLiteral("KdSweeper/wall/paper07.jpg");
    // 8 characters, 40 times 10, and 26 more make 434.
    ASSERT_GT(deep.size(), 259);
    FakeCommandRunner runner;
    runner.answer = gsettings("zoom", false);
    ASSERT_EQ(setWallpaperSetting(DesktopFamily::Mate, deep, runner).outcome, WallpaperSettingResult::Outcome::Set);
    // Command 0 reads picture-options; since "zoom" needs no change, command 1 is already the
    // "set", with the value as its last argument. The ASSERT above ends the test before this index
    // is used if setting failed.
    EXPECT_EQ(runner.ran.at(1).arguments.last(), deep);
    FakeCommandRunner gnome;
    gnome.answer = gsettings("zoom", false);
    ASSERT_EQ(setWallpaperSetting(DesktopFamily::Gnome, deep, gnome).outcome, WallpaperSettingResult::Outcome::Set);
    // GNOME gets a URI, so it is turned back into a path before comparing.
    EXPECT_EQ(QUrl(gnome.ran.at(1).arguments.last()).toLocalFile(), deep);
}

TEST(WallpaperSetting, ASettingThatDoesNotTakeIsNotKept)
{
    // gsettings without its settings service: "set" exits 0, and the old value stays.
    for (DesktopFamily family : {DesktopFamily::Gnome, DesktopFamily::Cinnamon, DesktopFamily::Mate}) {
        FakeCommandRunner runner;
        // With setsAreLost, the read-back still gives old.jpg, and that mismatch is what must turn
        // a "set" with exit code 0 into NotKept.
        runner.answer = gsettings("zoom", true, true);
        const WallpaperSettingResult r = setWallpaperSetting(family, QStringLiteral("/x/paper01.jpg"), runner);
        EXPECT_EQ(r.outcome, WallpaperSettingResult::Outcome::NotKept) << int(family);
        EXPECT_TRUE(r.error.contains(QStringLiteral("failed to commit"))) << r.error.toStdString();
    }
    // A value that reads back changed in any way did not take either.
    FakeCommandRunner runner;
    runner.answer = [](const RanCommand& c) {
        CommandResult r = answered(0, "'zoom'\n");
        // Arguments run "get", schema, key, so index 2 is the key. The picture reads back as
        // paper01.jpeg where paper01.jpg was set: a near match must not pass, while
        // picture-options still answers 'zoom'.
        if (c.arguments.value(2) == QLatin1String("picture-filename")) r.output = "'/x/paper01.jpeg'\n";
        return r;
    };
    EXPECT_EQ(setWallpaperSetting(DesktopFamily::Mate, QStringLiteral("/x/paper01.jpg"), runner).outcome,
              WallpaperSettingResult::Outcome::NotKept);
}

TEST(WallpaperSetting, PathsWithQuotesAndBackslashesReadBackAsSet)
{
    // gsettings prints these in double quotes, or with escapes.
    for (const QString& path : {QStringLiteral("/home/u/it's/paper01.jpg"), QStringLiteral("/home/u/a\\b\"c'/paper01.jpg"),
                                QStringLiteral("/home/ユーザー/壁紙/paper01.jpg")}) {
        FakeCommandRunner runner;
        runner.answer = gsettings("zoom", false);
        // MATE stores the path itself, so the quotes and the backslash reach the printed value
        // unencoded. The second path holds both kinds of quote, so neither kind can enclose it
        // without an escape; Set is reported only if the printed form is undone exactly.
        EXPECT_EQ(setWallpaperSetting(DesktopFamily::Mate, path, runner).outcome, WallpaperSettingResult::Outcome::Set)
            << path.toStdString();
    }
}
