/*
 * Pins down the small helpers the rest of the setup code builds on: splitting paths, formatting
 * numbers, finding special folders, naming shortcuts, reading and writing registry strings, and
 * opening files. Pure functions are run through tables. Tests that touch folders or the registry
 * first create a TempHome, and the expected paths lie below its root. The opening test uses a
 * ScriptedHost instead, which records started processes and shown messages so that both can be
 * compared afterwards.
 */
#include "Helpers.h"
#include "Registry.h"
#include "Scripted.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kd::setup;
using kd::MessageIcon;

namespace {

TEST(PathHelpers, Table)
{
    // The split falls right after the last slash, so folder and name joined give the path again.
    // Adding a delimiter changes nothing where one already ends the path; removing takes one at
    // most, so "/a//" becomes "/a/", and the root "/" keeps its own.
    struct Row {
        const char* path;
        const char* name;
        const char* folder;
        bool endsWithDelimiter;
        const char* added;
        const char* removed;
    };
    const Row rows[] = {
        {"", "", "", false, "/", ""},
        {"/", "", "/", true, "/", "/"},
        {"//", "", "//", true, "//", "/"},
        {"a", "a", "", false, "a/", "a"},
        {"a/", "", "a/", true, "a/", "a"},
        {"/a", "a", "/", false, "/a/", "/a"},
        {"/a/b.txt", "b.txt", "/a/", false, "/a/b.txt/", "/a/b.txt"},
        {"/a//", "", "/a//", true, "/a//", "/a/"},
        // Folder names of double-byte characters split only at the real delimiters.
        {"/opt/ソフト/表", "表", "/opt/ソフト/", false, "/opt/ソフト/表/", "/opt/ソフト/表"},
        {"/opt/ソフト/表/", "", "/opt/ソフト/表/", true, "/opt/ソフト/表/", "/opt/ソフト/表"},
        {"back\\slash\\", "back\\slash\\", "", false, "back\\slash\\/", "back\\slash\\"},
    };
    for (const Row& r : rows) {
        const QString path = QString::fromUtf8(r.path);
        SCOPED_TRACE(r.path);
        EXPECT_EQ(ExtractFileNameMbcs(path), QString::fromUtf8(r.name));
        EXPECT_EQ(ExtractFilePathMbcs(path), QString::fromUtf8(r.folder));
        // Starts at -1 because 0 is a real result, the length of the empty path.
        int length = -1;
        EXPECT_EQ(EndsWithDelimiter(path, &length), r.endsWithDelimiter);
        // The length counts UTF-8 bytes, not characters: "/opt/ソフト/表" has 10 characters but must
        // give 18.
        EXPECT_EQ(length, int(qstrlen(r.path)));
        EXPECT_EQ(AddTrailingDelimiter(path), QString::fromUtf8(r.added));
        EXPECT_EQ(RemoveTrailingDelimiter(path), QString::fromUtf8(r.removed));
    }
}

TEST(FormatNumber, Table)
{
    // The width counts digit places and the separators come on top: 1234567 at width 8 padded with
    // zeros is 01,234,567, ten characters long. Padded places are grouped like digits, but the
    // separator there is the pad character itself, so blanks or stars run on without commas.
    struct Row {
        quint64 value;
        int width;
        char pad;
        bool separators;
        const char* expected;
    };
    const Row rows[] = {
        {1234567, 21, ' ', true, "                1,234,567"},
        {0, 21, ' ', true, "                        0"},
        {999, 21, ' ', true, "                      999"},
        {1000, 21, ' ', true, "                    1,000"},
        {9999999999999999999ull, 21, ' ', true, "9,999,999,999,999,999,999"},
        {1000000000000000000ull, 21, ' ', true, "1,000,000,000,000,000,000"},
        {1234567, 0, ' ', true, "1,234,567"},
        {1234567, 0, ' ', false, "1234567"},
        {1234567, 8, '0', false, "01234567"},
        {1234567, 8, '0', true, "01,234,567"},
        {0, 3, '*', true, "**0"},
        {0, 4, '*', true, "****0"},  // the pad of the group separator after place 3
        {1234567, 19, ' ', false, "            1234567"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatNumber(r.value, r.width, QLatin1Char(r.pad), r.separators), r.expected)
            << r.value << " width " << r.width;
    // All numbers at this width come out 25 characters long, the length of 19 digits with six
    // separators, and the free space labels rely on that to line up.
    EXPECT_EQ(FormatNumber(42, 21, QLatin1Char(' '), true).size(), 25);
}

TEST(SpecialFolderPaths, DesktopProgramsAndInstallRoot)
{
    kd::testing::TempHome home;
    const QString h = home.root() + "/home";
    EXPECT_EQ(GetSpecialFolderPath(0), h + "/Desktop");
    EXPECT_EQ(GetSpecialFolderPath(1), home.root() + "/data/applications");
    EXPECT_EQ(GetSpecialFolderPath(7), h + "/.local/opt");
    // A number that stands for no folder gives an empty path, so callers have to test for it
    // before joining anything to the result.
    EXPECT_EQ(GetSpecialFolderPath(2), "");

    // Folder 7 follows the machine's ProgramFilesDir once that value exists, and the slash at its
    // end is dropped.
    ASSERT_TRUE(RegWriteMachineString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir", "/srv/programs/"));
    EXPECT_EQ(GetSpecialFolderPath(7), "/srv/programs");
    ASSERT_TRUE(RegWriteMachineString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir", ""));
    // A value that is there but empty is taken as it stands; the .local/opt default applies while
    // the value is missing.
    EXPECT_EQ(GetSpecialFolderPath(7), "");
}

TEST(MakeShortcutPath, Table)
{
    kd::testing::TempHome home;
    const QString desk = home.root() + "/home/Desktop";
    const QString apps = home.root() + "/data/applications";
    // Menu entries lie flat among the applications, named by the vendor and their folder and name
    // (the SHA-256 of "folder/name" in code page 932): the uninstallers of later versions find
    // them by the same names, so these stay as they are.
    struct Row {
        // Kind 0 keeps the folder as real subfolders of the desktop, kind 1 puts it into the hash.
        // Empty and "." parts are dropped before hashing, so three spellings of "メーカー" share one
        // file name. A ".." part is refused wherever it stands, as are an empty name, a name with
        // a slash and any other kind tried here.
        int kind;
        const char* folder;
        const char* name;
        QString link;     // empty: refused
        QString folderPath;
    };
    const Row rows[] = {
        {0, "", "ソフト", desk + "/ソフト.desktop", desk},
        {0, "sub/", "ソフト", desk + "/sub/ソフト.desktop", desk + "/sub"},
        {1, "", "ソフト", apps + "/morrowquill-4ab28417b2d683ca.desktop", apps},
        {1, "メーカー", "ソフト", apps + "/morrowquill-f734b5cf45363a91.desktop", apps},
        {1, "メーカー/", "ソフト", apps + "/morrowquill-f734b5cf45363a91.desktop", apps},
        {1, "/メーカー/./", "ソフト", apps + "/morrowquill-f734b5cf45363a91.desktop", apps},
        {1, "Maker/Tools", "x", apps + "/morrowquill-5efe998666305a4c.desktop", apps},
        {1, "../..", "x", {}, {}},
        {1, "a/../../b", "x", {}, {}},
        {0, "", "../x", {}, {}},
        {1, "", "a/b", {}, {}},
        {0, "", "", {}, {}},
        {7, "", "x", {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " " + r.folder + " | " + r.name);
        // Both start with text no row expects, so a result that was never written cannot pass for
        // a right one.
        QString link = "unset", folderPath = "unset";
        const bool made = MakeShortcutPath(r.kind, QString::fromUtf8(r.folder),
                                           QString::fromUtf8(r.name), &link, &folderPath);
        EXPECT_EQ(made, !r.link.isEmpty());
        // After a refusal nothing is checked about the two results, so callers must go by the
        // return value.
        if (made) {
            EXPECT_EQ(link, r.link);
            EXPECT_EQ(folderPath, r.folderPath);
        }
    }
}

TEST(ShortcutMenuLevels, OneLevelForEachPartOfTheFolder)
{
    EXPECT_TRUE(ShortcutMenuLevels("").isEmpty());
    EXPECT_TRUE(ShortcutMenuLevels("/./").isEmpty());
    // Each level stands for the path up to it, so "メーカー" is the same first level for every
    // folder of the maker.
    const auto levels = ShortcutMenuLevels("メーカー//ツール/");
    // The doubled slash and the one at the end add no empty levels. The count has to be asserted
    // first, because the lines below index into the list.
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].id, "morrowquill-69549d5648888178");
    EXPECT_EQ(levels[0].name, "メーカー");
    EXPECT_EQ(levels[1].id, "morrowquill-b6332d55a1a52436");
    EXPECT_EQ(levels[1].name, "ツール");
    EXPECT_EQ(levels[1].icon, "folder");
    EXPECT_EQ(ShortcutMenuLevels("メーカー")[0].id, levels[0].id);
}

TEST(RegistryHelpers, ReadsGiveDefaultEmptyOrTheString)
{
    kd::testing::TempHome home;
    // The last part is the encoded form of the name "abc", the form in which program names appear
    // in registry keys.
    const QString key = "Software\\Morrowquill\\Tessaloom\\GBGCGD";
    EXPECT_EQ(RegReadUserString(key, "Path", "def"), "def");  // no key
    ASSERT_TRUE(RegWriteUserString(key, "Path", "/opt/x"));
    // Goes to the registry class directly to store a number, which the string reader must answer
    // with the default instead of converting it.
    ASSERT_TRUE(kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).setNumber(key, "Count", 3));
    EXPECT_EQ(RegReadUserString(key, "Path", "def"), "/opt/x");
    EXPECT_EQ(RegReadUserString(key, "Count", "def"), "def");  // stored as a number
    EXPECT_EQ(RegReadUserString(key, "Missing", "def"), "");   // key there, value not
    EXPECT_EQ(RegReadMachineString(key, "Path", "def"), "def"); // other root
}

TEST(RegistryHelpers, DeleteTakesTheBranchAndRefusesAnEmptyLastPart)
{
    kd::testing::TempHome home;
    ASSERT_TRUE(RegWriteUserString("Software\\Morrowquill\\Tessaloom\\GBGCGD\\Sub", "V", "1"));
    ASSERT_TRUE(RegWriteUserString("Software\\Morrowquill\\Tessaloom\\GBGCGE", "V", "2"));
    // The backslash at the end leaves the last key part empty. If that were accepted, the delete
    // would hit Tessaloom itself and take all programs' settings with it; the read of GBGCGE shows
    // that they are still there.
    EXPECT_FALSE(RegDeleteUserKey("Software\\Morrowquill\\Tessaloom\\"));
    EXPECT_FALSE(RegWriteUserString("Software\\Morrowquill\\Tessaloom\\", "V", "x"));
    EXPECT_EQ(RegReadUserString("Software\\Morrowquill\\Tessaloom\\GBGCGE", "V", ""), "2");

    EXPECT_TRUE(RegDeleteUserKey("Software\\Morrowquill\\Tessaloom\\GBGCGD"));
    // The default "gone" can come back only if the key itself is missing, since a key without the
    // value would read as an empty string. The subkey has therefore gone along with its parent.
    EXPECT_EQ(RegReadUserString("Software\\Morrowquill\\Tessaloom\\GBGCGD\\Sub", "V", "gone"), "gone");
    EXPECT_EQ(RegReadUserString("Software\\Morrowquill\\Tessaloom\\GBGCGE", "V", ""), "2");
    // Deleting a key that is no longer there counts as a failure, not as a success with nothing to
    // do.
    EXPECT_FALSE(RegDeleteUserKey("Software\\Morrowquill\\Tessaloom\\GBGCGD"));
    EXPECT_FALSE(RegDeleteMachineKey("SOFTWARE\\Nothing"));
}

TEST(RegistryHelpers, AWriteThatIsNotSavedFails)
{
    kd::testing::TempHome home;
    QFile blocker(home.path("config") + "/kdsuite");  // a file where the store's folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Both roots are saved below that folder. A plain file in its place stops even a process with
    // root rights, which a folder without write permission would not.
    EXPECT_FALSE(RegWriteUserString("Software\\A", "V", "x"));
    EXPECT_FALSE(RegWriteMachineString("Software\\A", "V", "x"));
}

TEST(OpenWithShell, OpensInTheFilesFolderAndReportsFailure)
{
    // Has to exist before the first call, so that starts and messages land in its lists and not on
    // the real desktop.
    kd::setup::testing::ScriptedHost host;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/ソフト/";
    QDir().mkpath(folder);
    QFile program(folder + "prog");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    program.close();

    OpenWithShell(folder + "prog", {"-a"});
    ASSERT_EQ(host.processes.started.size(), 1u);
    EXPECT_EQ(host.processes.started[0].program, folder + "prog");
    EXPECT_EQ(host.processes.started[0].arguments, QStringList{"-a"});
    // The working folder is the path up to and including its last slash, the same form
    // ExtractFilePathMbcs returns.
    EXPECT_EQ(host.processes.started[0].workingFolder, folder);
    EXPECT_TRUE(host.messages.shown.empty());

    // From here on starting fails, and the user must get exactly one warning that names the file.
    host.processes.succeed = false;
    OpenWithShell("/opt/x/readme.txt");
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].text, "/opt/x/readme.txtを開くのに失敗しました.");
    EXPECT_EQ(host.messages.shown[0].caption, CaptionText(Caption::Error));
    EXPECT_EQ(host.messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(CaptionText(Caption::Error), "エラー");
}

}  // namespace
