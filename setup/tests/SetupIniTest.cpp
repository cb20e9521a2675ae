/*
 * Checks how a setup INI file beside the program turns into an option record: which files are
 * accepted, what missing or refused values fall back to, and how neighbouring files are found by
 * name. A test puts its text in place with write and then calls load, which starts from a new
 * Engine and a new record, so only the file on disk carries over from one load to the next. The
 * table tests rely on this and rewrite the same file for each row. The last test leaves the INI
 * out and asks for the default install root directly.
 */
#include "Cp932.h"
#include "InstallerOption.h"
#include "Registry.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace kd::setup;

namespace {

class SetupIni : public ::testing::Test {
protected:
    SetupIni() : folder(home.path("media")), program(folder + "/setup") {}

    // Writes the INI file beside the program in code page 932 with CR LF line ends.
    void write(const QString& text, const QString& name = "Setup.INI")
    {
        // WriteOnly truncates, so a second write under the same name replaces the former text
        // entirely.
        QFile f(folder + "/" + name);
        // A fatal assertion needs a void function and returns only from this helper; the calling
        // test goes on to its load.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString crlf = text;
        // Callers pass bare LF; text that already had CR LF would end up with CR CR LF.
        crlf.replace("\n", "\r\n");
        f.write(kd::cp932::encode(crlf));
    }
    QInstallerOption load()
    {
        Engine engine;
        QInstallerOption option;
        LoadSetupIni(engine, option, program);
        return option;
    }
    // Ends with a slash, so tests append the subfolder directly and an empty subfolder gives the
    // root itself.
    QString root() const { return home.root() + "/home/.local/opt/"; }

    // Must stay declared before folder, and folder before program: members are initialised in this
    // order and each is built from the one before.
    kd::testing::TempHome home;
    QString folder;
    QString program;
};

// Expects a record that loading left alone. The values tell this apart from an accepted file with
// no keys, which would give ButtonColor 0xFFFF, a SourceDir and, without ExecFile, no desktop
// shortcut.
void expectInitial(const QInstallerOption& o)
{
    const QInstallerOption initial;
    EXPECT_EQ(o.SoftName, "");
    EXPECT_EQ(o.SourceDir, "");
    EXPECT_EQ(o.DstFolder, "");
    EXPECT_EQ(o.ButtonRects, initial.ButtonRects);
    // Comparing with a new record alone would pass for whatever defaults the type has; this pins
    // the last rectangle to the empty one.
    EXPECT_EQ(o.ButtonRects[3], ButtonRect{});
    EXPECT_EQ(o.ButtonColor, 0);
    EXPECT_TRUE(o.ShortcutDesktop);
    EXPECT_EQ(o.SourceSubFolder, "SETUP");
}

// Section and key names compare without case, but the value must match in case and in full.
TEST_F(SetupIni, OnlyTheExactIdentificationIsAccepted)
{
    const struct {
        const char* text;
        bool accepted;
    } rows[] = {
        {"[Identification]\nID=Quenbrisk\n", true},
        {"[identification]\nid=Quenbrisk\n", true},   // names compare without case
        {"[Identification]\nID = Quenbrisk \n", true},  // blanks around are trimmed
        {"[Identification]\nID=quenbrisk\n", false},
        {"[Identification]\nID=QUENBRISK\n", false},
        {"[Identification]\nID=Quenbrisk2\n", false},
        {"[Identification]\nID=\n", false},
        {"[BasicOption]\nID=Quenbrisk\n", false},
        {"", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // The SoftName added to each row is the witness: it reaches the record only if the
        // identification was accepted.
        write(QString::fromUtf8(r.text) + "[BasicOption]\nSoftName=名前\n");
        const QInstallerOption o = load();
        if (r.accepted) {
            EXPECT_EQ(o.SoftName, "名前");
        } else {
            expectInitial(o);
        }
    }
}

TEST_F(SetupIni, NoFileLeavesTheRecordAsItWas)
{
    expectInitial(load());
}

// The switches are set against their defaults, for instance StandAloneUninstUse=0 where a missing
// key reads true, so a key that is skipped shows up.
TEST_F(SetupIni, EveryKeyIsRead)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/SETUP"));
    write("[Identification]\nID=Quenbrisk\n"
          "[BasicOption]\nExecFile=bin/KdLaunch\nExecIcon=bin/KdLaunch.png\nExecCategories=Utility;\n"
          "SoftName=デスクトップ小物\n"
          "[AdvanceOption]\nDstSubFolder=Kd\\Tools\nShortcutDesktop=0\nShortcutPrograms=1\n"
          "ShortcutFolder=小物\nExShortcutDesktop=1\nExShortcutPrograms=1\n"
          "ExShortcutFile=readme.txt\nExShortcutName=お読みください\nExShortcutIcon=readme.png\n"
          "ExShortcutCategories=Office;Education;\nAfterOpen=readme.txt\n"
          "AfterOpenDialog=1\nAfterOpenDialogMsg=説明を開きますか？\nStandAloneUninstUse=0\n"
          "[MenuView]\nWallStretch=0\nButtonColor=$FF00\nButtonAlign=3\n");
    const QInstallerOption o = load();
    EXPECT_EQ(o.ExecFile, "bin/KdLaunch");
    EXPECT_EQ(o.ExecIcon, "bin/KdLaunch.png");
    EXPECT_EQ(o.ExecCategories, "Utility;");
    EXPECT_EQ(o.SoftName, "デスクトップ小物");
    EXPECT_EQ(o.DstSubFolder, "Kd\\Tools");
    EXPECT_FALSE(o.ShortcutDesktop);
    EXPECT_TRUE(o.ShortcutPrograms);
    EXPECT_EQ(o.ShortcutFolder, "小物");
    EXPECT_TRUE(o.ExShortcutDesktop);
    EXPECT_TRUE(o.ExShortcutPrograms);
    EXPECT_EQ(o.ExShortcutFile, "readme.txt");
    EXPECT_EQ(o.ExShortcutName, "お読みください");
    EXPECT_EQ(o.ExShortcutIcon, "readme.png");
    EXPECT_EQ(o.ExShortcutCategories, "Office;Education;");
    EXPECT_EQ(o.AfterOpen, "readme.txt");
    EXPECT_TRUE(o.AfterOpenDialog);
    EXPECT_EQ(o.AfterOpenDialogMsg, "説明を開きますか？");
    EXPECT_FALSE(o.StandAloneUninstUse);
    EXPECT_FALSE(o.WallStretch);
    EXPECT_EQ(o.ButtonColor, 0xFF00);
    EXPECT_EQ(o.ButtonAlign, 3);
    EXPECT_EQ(o.SourceDir, folder + "/SETUP");
    // The backslash from the INI value is kept as it is in the joined path.
    EXPECT_EQ(o.DstFolder, root() + "Kd\\Tools");
    // The rectangles follow from the index, not from the INI: i = 2 expects {0, 60, 120, 90},
    // starting where the one before ended.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(o.ButtonRects[i], (ButtonRect{0, 30 * i, 120, 30 * i + 30}));
    EXPECT_TRUE(o.SourceFiles.isEmpty());
    EXPECT_EQ(o.TotalSize, 0u);
}

TEST_F(SetupIni, DefaultsOfMissingKeys)
{
    write("[Identification]\nID=Quenbrisk\n");
    const QInstallerOption o = load();
    EXPECT_EQ(o.SoftName, "ソフト");
    // A missing DstSubFolder takes the software name, which here is itself the default.
    EXPECT_EQ(o.DstSubFolder, "ソフト");
    EXPECT_EQ(o.DstFolder, root() + "ソフト");
    EXPECT_FALSE(o.ShortcutDesktop);  // no ExecFile: no main shortcut
    EXPECT_FALSE(o.ShortcutPrograms);
    EXPECT_FALSE(o.ExShortcutDesktop);
    EXPECT_TRUE(o.StandAloneUninstUse);
    EXPECT_FALSE(o.AfterOpenDialog);
    EXPECT_TRUE(o.WallStretch);
    EXPECT_EQ(o.ButtonColor, 0xFFFF);
    EXPECT_EQ(o.ButtonAlign, 0);
    EXPECT_EQ(o.SourceDir, folder + "/SETUP");  // named even when the folder is missing
}

// A key that is present but empty differs from a missing one: the name stays empty instead of
// becoming ソフト, and the folder that follows from it is the bare root.
TEST_F(SetupIni, AnEmptySoftNameStaysEmpty)
{
    write("[Identification]\nID=Quenbrisk\n[BasicOption]\nSoftName=\nExecFile=a\n");
    const QInstallerOption o = load();
    EXPECT_EQ(o.SoftName, "");
    EXPECT_EQ(o.DstSubFolder, "");
    EXPECT_EQ(o.DstFolder, root());
}

// The main shortcuts need ExecFile; with it, a missing ShortcutDesktop reads as true and a missing
// ShortcutPrograms as false. The extra ones need a file and a name that differs from SoftName.
TEST_F(SetupIni, ShortcutRules)
{
    const struct {
        const char* execFile;
        const char* advance;
        bool desktop, programs, exDesktop, exPrograms;
    } rows[] = {
        {"p", "ShortcutDesktop=1\nShortcutPrograms=1\n", true, true, false, false},
        {"", "ShortcutDesktop=1\nShortcutPrograms=1\n", false, false, false, false},
        {"p", "ExShortcutDesktop=1\nExShortcutPrograms=1\nExShortcutFile=f\nExShortcutName=別名\n",
         true, false, true, true},
        // The same name as the software's.
        {"p", "ExShortcutDesktop=1\nExShortcutPrograms=1\nExShortcutFile=f\nExShortcutName=ソフト名\n",
         true, false, false, false},
        {"p", "ExShortcutDesktop=1\nExShortcutPrograms=1\nExShortcutFile=\nExShortcutName=別名\n",
         true, false, false, false},
        {"p", "ExShortcutDesktop=1\nExShortcutPrograms=1\nExShortcutFile=f\nExShortcutName=\n",
         true, false, false, false},
        // The extra shortcut does not depend on ExecFile.
        {"", "ExShortcutDesktop=1\nExShortcutFile=f\nExShortcutName=別名\n", false, false, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.execFile) + " | " + r.advance);
        // The advance section comes last so that the row's lines fall into it.
        write("[Identification]\nID=Quenbrisk\n[BasicOption]\nSoftName=ソフト名\nExecFile=" +
              QString::fromUtf8(r.execFile) + "\n[AdvanceOption]\n" + QString::fromUtf8(r.advance));
        const QInstallerOption o = load();
        EXPECT_EQ(o.ShortcutDesktop, r.desktop);
        EXPECT_EQ(o.ShortcutPrograms, r.programs);
        EXPECT_EQ(o.ExShortcutDesktop, r.exDesktop);
        EXPECT_EQ(o.ExShortcutPrograms, r.exPrograms);
    }
}

// A refused path has the same knock-on effects as a missing key: without ExecFile the requested
// desktop shortcut is dropped, and DstSubFolder falls back to SoftName. In a/../../x the path goes
// one down and two up, so it ends outside although it starts inside.
TEST_F(SetupIni, PathsThatWouldLeadOutOfTheirFolderReadAsMissing)
{
    // The install folder below the install root, the program and the extra shortcut's file in
    // the install folder, the file opened afterwards beside the setup program.
    write("[Identification]\nID=Quenbrisk\n[BasicOption]\nExecFile=../../bin/sh\nSoftName=名前\n"
          "ExecIcon=../../icon.png\n"
          "[AdvanceOption]\nDstSubFolder=../..\nExShortcutFile=a/../../x\nExShortcutName=別名\n"
          "ExShortcutDesktop=1\nAfterOpen=../secret.txt\nShortcutDesktop=1\nExShortcutIcon=../x.png\n");
    QInstallerOption o = load();
    EXPECT_EQ(o.ExecFile, "");
    EXPECT_EQ(o.ExecIcon, "");
    EXPECT_EQ(o.ExShortcutIcon, "");
    EXPECT_FALSE(o.ShortcutDesktop);  // no program: no main shortcut
    EXPECT_EQ(o.ExShortcutFile, "");
    EXPECT_FALSE(o.ExShortcutDesktop);
    EXPECT_EQ(o.AfterOpen, "");
    EXPECT_EQ(o.DstSubFolder, "名前");
    EXPECT_EQ(o.DstFolder, root() + "名前");

    // A software name that would lead out does not name the install folder.
    write("[Identification]\nID=Quenbrisk\n[BasicOption]\nSoftName=../..\nExecFile=a..b/..c/prog\n");
    o = load();
    // The name is kept as text; only its use as a folder is refused, which leaves the built-in
    // ソフト.
    EXPECT_EQ(o.SoftName, "../..");
    EXPECT_EQ(o.DstFolder, root() + "ソフト");
    EXPECT_EQ(o.ExecFile, "a..b/..c/prog");  // dots inside a name are no way out
}

// Each text is read both as a colour and as a switch. Text that is not a number as a whole gives
// the default, so 12abc is 0xFFFF and not 12; $FFFFFFFF wraps to -1; for the switch, any number
// but 0 is true.
TEST_F(SetupIni, NumberForms)
{
    const struct {
        const char* text;
        int color;
        bool flag;  // the same text as WallStretch (default true)
    } rows[] = {
        {"0xFF", 0xFF, true},  {"$FF", 0xFF, true},    {"255", 255, true},
        {"0", 0, false},       {"-1", -1, true},       {"2", 2, true},
        {"red", 0xFFFF, true}, {"", 0xFFFF, true},     {"0x", 0xFFFF, true},
        {"12abc", 0xFFFF, true}, {"$FFFFFFFF", -1, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        write("[Identification]\nID=Quenbrisk\n[MenuView]\nButtonColor=" + QString(r.text) +
              "\nWallStretch=" + QString(r.text) + "\n");
        const QInstallerOption o = load();
        EXPECT_EQ(o.ButtonColor, r.color);
        EXPECT_EQ(o.WallStretch, r.flag);
    }
}

TEST_F(SetupIni, FilesBesideTheProgramAreFoundWithoutCase)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/setup"));  // the tree, spelled in small letters
    write("[Identification]\nID=Quenbrisk\n[BasicOption]\nSoftName=\"引用 名\"\n", "SETUP.ini");
    const QInstallerOption o = load();
    EXPECT_EQ(o.SoftName, "引用 名");  // quotation marks around a value are dropped
    EXPECT_EQ(o.SourceDir, folder + "/setup");
    // The result has the spelling found on disk, not that of the program name or the extension
    // asked for.
    EXPECT_EQ(ProgramPathWithExtension(program, ".INI"), folder + "/SETUP.ini");
    // With no match in the folder, the program's own base name is joined to the extension as
    // given, replacing .exe.
    EXPECT_EQ(ProgramPathWithExtension(folder + "/Setup.exe", ".MSG"), folder + "/Setup.MSG");

    // Created only now, because the check above needs the folder to hold no such file. It can stay
    // empty, as only its name matters.
    QFile msg(folder + "/setup.msg");
    ASSERT_TRUE(msg.open(QIODevice::WriteOnly));
    msg.close();
    EXPECT_EQ(ProgramPathWithExtension(program, ".MSG"), folder + "/setup.msg");
    EXPECT_EQ(FileBesideProgram(program, "SetupBk.jpg"), folder + "/SetupBk.jpg");  // none there
}

TEST_F(SetupIni, LineEndsAndEncoding)
{
    // LF alone reads the same as CR LF; the text is code page 932.
    QFile f(folder + "/Setup.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as raw bytes, since write would turn every line end into CR LF. The second byte of
    // the first character, 0x5C, is also the ASCII backslash, so it must be read as part of a
    // pair.
    f.write("[Identification]\nID=Quenbrisk\r\n[BasicOption]\r\nSoftName=\x83\x5C\x83\x74\x83\x67\n");
    f.close();
    EXPECT_EQ(load().SoftName, "ソフト");
}

TEST_F(SetupIni, DefaultRootIsTheProgramFilesValue)
{
    EXPECT_EQ(GetDefaultInstallRoot(), root());
    // The differing second answer shows that the value is looked up on each call, not remembered
    // from the first.
    ASSERT_TRUE(kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine)
                    .setString("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", ""));
    EXPECT_EQ(GetDefaultInstallRoot(), "/");  // the root, as the rule gives for an empty folder
}

}  // namespace
