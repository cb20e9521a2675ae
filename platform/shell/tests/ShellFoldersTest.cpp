/*
 * Checks how the desktop and menu folders are worked out from the text of user-dirs.dirs and from
 * environment variables. The parser is first tried on single lines with a made-up home folder. The
 * folder functions are then called in a TempHome while files and variables change between the
 * calls, so the order of the steps within a test matters.
 */
#include "ShellFolders.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kd::shell;

namespace {

TEST(SpecialFolders, UserDirsLines)
{
    struct Row {
        const char* text;
        const char* expected;
    };
    // An empty result means that the text gives no usable folder. $HOME counts only as a whole
    // name, so $HOMEX is refused, and a closing slash is dropped. Of two valid lines the later one
    // wins.
    const Row rows[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/h/Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n", "/h/デスクトップ"},
        {"XDG_DESKTOP_DIR=\"/data/My Desk/\"\n", "/data/My Desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "/h"},
        {"XDG_DESKTOP_DIR=\"${HOME}/D\"\n", "/h/D"},
        {"XDG_DESKTOP_DIR=\"$HOME/with \\\"quote\\\"\"\n", "/h/with \"quote\""},
        {"# XDG_DESKTOP_DIR=\"/commented\"\n", ""},
        {"XDG_DESKTOP_DIR=\"relative/path\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOMEX/D\"\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", "/second"},
        {"XDG_DESKTOP_DIR=\"/unterminated\n", ""},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(parseUserDirsValue(QString::fromUtf8(r.text), "XDG_DESKTOP_DIR", "/h"),
                  QString::fromUtf8(r.expected))
            << r.text;
}

TEST(SpecialFolders, DesktopFollowsUserDirsUnderXdgConfigHome)
{
    kd::testing::TempHome home;
    const QString h = home.root() + "/home";
    EXPECT_EQ(userDesktopFolder(), h + "/Desktop");  // no file

    // The variable stays set while the file is written below, which shows that a line in the file
    // goes before it.
    qputenv("XDG_DESKTOP_DIR", "/from/environment");
    EXPECT_EQ(userDesktopFolder(), "/from/environment");  // no line in a file

    QFile f(home.path("config") + "/user-dirs.dirs");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
    f.close();
    EXPECT_EQ(userDesktopFolder(), h + "/デスクトップ");

    // The file under ~/.config is not read while XDG_CONFIG_HOME points elsewhere.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path("other")));
    // Left in place, the variable would answer instead, and the test could not show that the
    // default is used again.
    qunsetenv("XDG_DESKTOP_DIR");
    EXPECT_EQ(userDesktopFolder(), h + "/Desktop");
}

TEST(SpecialFolders, ApplicationsMenuUnderXdgDataHome)
{
    kd::testing::TempHome home;
    EXPECT_EQ(applicationsMenuFolder(), home.root() + "/data/applications");
    EXPECT_EQ(desktopDirectoriesFolder(), home.root() + "/data/desktop-directories");
    EXPECT_EQ(mergedMenusFolder(), home.root() + "/config/menus/applications-merged");
    // The merged menus belong to the configuration, so they follow XDG_CONFIG_HOME, while the
    // other two folders follow XDG_DATA_HOME.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(mergedMenusFolder(), home.root() + "/home/.config/menus/applications-merged");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(applicationsMenuFolder(), home.root() + "/home/.local/share/applications");
    qputenv("XDG_DATA_HOME", "relative");  // not absolute: ignored
    EXPECT_EQ(applicationsMenuFolder(), home.root() + "/home/.local/share/applications");
}

}  // namespace
