#include "Helpers.h"
#include "InstallRecord.h"
#include "Registry.h"
#include "Scripted.h"
#include "SetupTestFiles.h"
#include "StandaloneUninstall.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kd::setup;
using kd::Answer;
using kd::MessageButtons;
using kd::setup::testing::ScriptedHost;

namespace {

const QString& kDone = kd::setup::testing::kUninstallDone;
const QString& kNotInstalled = kd::setup::testing::kUninstallNotInstalled;
const QString& kLogMissing = kd::setup::testing::kUninstallLogMissing;
const QString& kAborted = kd::setup::testing::kUninstallAborted;
using kd::setup::testing::exists;

void makeFile(const QString& path) { kd::setup::testing::writeFile(path); }

TEST(UninstallArgument, OnlyAnEncodedNameIsTaken)
{
    const struct {
        QStringList arguments;
        QString encoded;
    } rows[] = {
        {{}, ""},
        {{""}, ""},
        {{"GBGCGD"}, "GBGCGD"},
        {{"IDFMIDHEIDGH"}, "IDFMIDHEIDGH"},
        {{"/opt/My Soft/_uninst GBGCGD"}, "GBGCGD"},         // the uninstall string as one word
        {{"/opt/My", "Soft/_uninst", "GBGCGD"}, "GBGCGD"},    // split at its blanks
        {{"GBGCGD  "}, "GBGCGD"},
        {{"GBGCG"}, ""},                                       // odd length
        {{"GBGCGQ"}, ""},                                      // a letter after P
        {{"gbgcgd"}, ""},
        {{"GB/../CG"}, ""},
        {{QString(254, 'A')}, QString(254, 'A')},
        {{QString(256, 'A')}, ""},
        {{"A"}, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ParseUninstallArgument(r.arguments), r.encoded) << r.arguments.join('|').toStdString();
}

// A product as the install routine leaves it, with the uninstaller file in its folder.
class Standalone : public ::testing::Test {
protected:
    Standalone()
    {
        Engine engine;
        encoded = EncodeKeyName(engine, "ソフト");
        settingsKey = GetSettingsKey(engine, "ソフト");
        uninstallKey = GetUninstallKey(engine, "ソフト");
        placeIn(home.root() + "/home/.local/opt/ソフト");
        desk = home.root() + "/home/Desktop";
        product = kd::setup::testing::productWithEveryShortcut();
        links = kd::setup::testing::shortcutLinks(product);
    }

    // The product's install folder.
    void placeIn(const QString& installFolder)
    {
        folder = installFolder;
        log = folder + "/_setup.log";
        own = folder + "/_uninst";
        files = QStringList{folder + "/bin/prog", folder + "/doc/a.txt"};
        dirs = QStringList{folder + "/bin/", folder + "/doc/"};
    }

    void install()
    {
        for (const QString& f : files + QStringList{own}) makeFile(f);
        ASSERT_TRUE(WriteInstallLog(files, log, dirs, folder));
        kd::setup::testing::makeShortcuts(product, folder);
        const std::pair<const char*, QString> values[] = {
            {"LogFile", log}, {"Path", folder + "/bin/prog"}, {"ShortcutDesktop", "1"},
            {"ShortcutPrograms", "1"}, {"ShortcutFolder", "メーカー"}, {"ExShortcutDesktop", "1"},
            {"ExShortcutPrograms", "1"}, {"ExShortcutName", "お読みください"}};
        for (const auto& [name, text] : values) ASSERT_TRUE(RegWriteUserString(settingsKey, name, text));
        ASSERT_TRUE(RegWriteMachineString(uninstallKey, "UninstallString", own + " " + encoded));
    }

    bool settingsKeyExists() const { return user.keyExists(settingsKey); }
    bool uninstallKeyExists() const { return machine.keyExists(uninstallKey); }

    kd::testing::TempHome home;
    ScriptedHost host;
    kd::shell::Registry user{kd::shell::RegistryRoot::CurrentUser};
    kd::shell::Registry machine{kd::shell::RegistryRoot::LocalMachine};
    QString encoded, settingsKey, uninstallKey, folder, log, own, desk;
    QStringList files, dirs;
    QInstallerOption product;  // as the settings key below records it
    QStringList links;         // desktop: main, extra; menu: main, extra
};

TEST_F(Standalone, RemovesTheProductAndItsOwnFile)
{
    install();
    bool statusShown = false;
    const int code = UninstallerMain({encoded}, own, [&] {
        statusShown = true;
        EXPECT_TRUE(host.messages.shown.size() == 1);  // after the confirmation, before the work
        EXPECT_TRUE(exists(files[0]));
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(statusShown);
    EXPECT_EQ(host.messages.texts(), (QStringList{"アンインストールを開始しますか？", kDone}));
    EXPECT_EQ(host.messages.shown[0].caption, "確認");
    EXPECT_EQ(host.messages.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(host.messages.shown[0].icon, kd::MessageIcon::Question);
    EXPECT_EQ(host.messages.shown[1].caption, "成功");
    for (const QString& p : files + dirs + QStringList{log, own}) EXPECT_FALSE(exists(p)) << p.toStdString();
    // The install folder goes too, once the uninstaller has taken its own file out of it.
    EXPECT_FALSE(exists(folder));
    EXPECT_TRUE(QDir(desk).isEmpty());
    for (const QString& l : links) EXPECT_FALSE(exists(l)) << l.toStdString();
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
    EXPECT_FALSE(settingsKeyExists());
    EXPECT_FALSE(uninstallKeyExists());
}

TEST_F(Standalone, NoArgumentOrCancelDoesNothing)
{
    install();
    bool statusShown = false;
    const auto status = [&] { statusShown = true; };
    EXPECT_EQ(UninstallerMain({}, own, status), 1);
    EXPECT_EQ(UninstallerMain({"not-a-name"}, own, status), 1);
    EXPECT_EQ(host.messages.shown.size(), 2u);
    EXPECT_EQ(host.messages.shown[0].caption, "ヘルプ");
    // What works here: setup's menu, or this very program with the argument the uninstall key
    // gives it, ready to be typed.
    EXPECT_EQ(host.messages.shown[0].text,
              "アンインストールはセットアップ (setup) のメニューの「Uninstall」から実行してください.\n"
              "このプログラムで行うときは、端末で次のように実行してください.\n\n" +
                  own + " " + encoded);
    EXPECT_EQ(host.messages.shown[1].text, host.messages.shown[0].text);
    host.messages.answers = {Answer::Cancel};
    EXPECT_EQ(UninstallerMain({encoded}, own, status), 1);
    EXPECT_FALSE(statusShown);
    EXPECT_TRUE(exists(own));
    EXPECT_TRUE(settingsKeyExists());
}

TEST_F(Standalone, NotInstalledOrAWrongNameFails)
{
    install();
    host.messages.answers = {Answer::Ok};
    EXPECT_EQ(UninstallerMain({"GBGCGD"}, own, nullptr), 1);
    EXPECT_EQ(host.messages.texts().last(), kNotInstalled);
    EXPECT_EQ(host.messages.shown.back().caption, "警告");
    EXPECT_TRUE(exists(files[0]));
    EXPECT_TRUE(settingsKeyExists());
}

TEST_F(Standalone, AMissingLog)
{
    install();
    QFile::remove(log);
    host.messages.answers = {Answer::Cancel};
    EXPECT_FALSE(UninstallSoftware(encoded, own));
    EXPECT_EQ(host.messages.texts(), (QStringList{kLogMissing, kAborted}));
    EXPECT_TRUE(settingsKeyExists());

    host.messages.shown.clear();
    host.messages.answers = {Answer::Ok};
    EXPECT_TRUE(UninstallSoftware(encoded, own));
    EXPECT_EQ(host.messages.texts(), QStringList{kLogMissing});
    for (const QString& p : files) EXPECT_TRUE(exists(p)) << p.toStdString();
    EXPECT_TRUE(QDir(desk).isEmpty());
    EXPECT_FALSE(settingsKeyExists());
    EXPECT_FALSE(uninstallKeyExists());
    EXPECT_FALSE(exists(own));  // it lies in the folder the LogFile value names
}

TEST_F(Standalone, ShortcutValuesAreReadByTypeWithTheirDefaults)
{
    install();
    // A missing desktop flag counts as made, a missing menu flag as not made; a value of another
    // type is as good as missing.
    ASSERT_TRUE(user.deleteValue(settingsKey, "ShortcutDesktop"));
    ASSERT_TRUE(user.deleteValue(settingsKey, "ShortcutPrograms"));
    ASSERT_TRUE(user.setNumber(settingsKey, "ExShortcutPrograms", 1));
    ASSERT_TRUE(user.setString(settingsKey, "ExShortcutDesktop", "0"));
    EXPECT_TRUE(UninstallSoftware(encoded, own));
    EXPECT_FALSE(exists(links[0]));
    EXPECT_TRUE(exists(links[1]));
    EXPECT_TRUE(exists(links[2]));
    EXPECT_TRUE(exists(links[3]));
    EXPECT_EQ(kd::setup::testing::menuFiles().size(), 2);  // the submenu: its menu and directory file
}

TEST_F(Standalone, AnEmptyExtraNameDeletesNoExtraShortcut)
{
    install();
    ASSERT_TRUE(user.setString(settingsKey, "ExShortcutName", ""));
    EXPECT_TRUE(UninstallSoftware(encoded, own));
    EXPECT_TRUE(exists(links[1]));
    EXPECT_FALSE(exists(links[0]));
    EXPECT_FALSE(exists(links[2]));
    EXPECT_TRUE(exists(links[3]));
    EXPECT_FALSE(kd::setup::testing::menuFiles().isEmpty());  // still lists the extra entry
}

TEST_F(Standalone, LongLinesAreReadWholeAndNothingOutsideTheFolderGoes)
{
    // A path longer than 1,023 bytes is one line, not two.
    QString deep = folder;
    for (int i = 0; i < 12; ++i) deep += "/" + QString(100, QChar('a' + i));
    files << deep + "/x";
    dirs.prepend(deep.left(deep.lastIndexOf('/') + 1));
    const QString outside = home.root() + "/home/precious.txt";
    makeFile(outside);
    files << outside << folder + "/../precious.txt";
    install();
    ASSERT_GT((deep + "/x").toUtf8().size(), 1023);
    EXPECT_TRUE(UninstallSoftware(encoded, own));
    EXPECT_FALSE(exists(deep + "/x"));
    EXPECT_TRUE(exists(outside));
}

TEST_F(Standalone, ALinkInTheFolderLeadsNoDeletionOutsideIt)
{
    // I/out -> ../outside: the line I/out/../victim is refused, and a file and a folder reached
    // through the link (and through a link to the link) go only where the link really leads
    // when that is inside the folder, which it is not.
    const QString outside = home.root() + "/home/outside";
    makeFile(outside + "/victim");
    makeFile(outside + "/kept/file");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(outside, folder + "/out"));
    ASSERT_TRUE(QFile::link(folder + "/out", folder + "/out2"));
    files << folder + "/out/../victim" << folder + "/out/victim" << folder + "/out2/kept/file";
    dirs.prepend(folder + "/out2/kept/");
    install();
    EXPECT_TRUE(UninstallSoftware(encoded, own));
    EXPECT_TRUE(exists(outside + "/victim"));
    EXPECT_TRUE(exists(outside + "/kept/file"));
    EXPECT_FALSE(exists(folder + "/bin/prog"));
}

TEST_F(Standalone, ItsOwnFileGoesOnlyWhenItIsThisProductsUninstaller)
{
    for (const QString& other : {home.root() + "/build/_uninst", folder + "/tool"}) {
        SCOPED_TRACE(other.toStdString());
        install();
        makeFile(other);
        EXPECT_TRUE(UninstallSoftware(encoded, other));
        EXPECT_TRUE(exists(other));
        EXPECT_TRUE(exists(own));  // not the running program: left alone
    }
}

TEST_F(Standalone, UnderAHomeReachedThroughALinkItsOwnFileAndTheFolderGoToo)
{
    // /home a link to /var/home, as on Fedora Silverblue: the record names the install folder
    // through the link, and the system gives the running uninstaller its path as it really is.
    const QString real = home.root() + "/var/home/user";
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(real, home.root() + "/linked-home"));
    placeIn(home.root() + "/linked-home/.local/opt/ソフト");
    install();
    EXPECT_EQ(UninstallerMain({encoded}, real + "/.local/opt/ソフト/_uninst", {}), 0);
    EXPECT_EQ(host.messages.texts().last(), kDone);
    EXPECT_FALSE(exists(real + "/.local/opt/ソフト"));
}

TEST_F(Standalone, WithoutItsArgumentItSaysWhatToType)
{
    // The uninstall key that names this file gives the command; a path with a blank or a quote
    // is quoted for the shell.
    const QString help = "アンインストールはセットアップ (setup) のメニューの「Uninstall」から実行してください.\n";
    placeIn(home.root() + "/My 'Soft'");
    install();
    EXPECT_EQ(UninstallerMain({}, own, {}), 1);
    EXPECT_EQ(host.messages.texts().last(), help + "このプログラムで行うときは、端末で次のように実行してください.\n\n'" +
                                                home.root() + "/My '\\''Soft'\\''/_uninst' " + encoded);
    // A copy of the uninstaller that no key names: the form of the command.
    makeFile(home.root() + "/elsewhere/_uninst");
    EXPECT_EQ(UninstallerMain({}, home.root() + "/elsewhere/_uninst", {}), 1);
    EXPECT_EQ(host.messages.texts().last(),
              help + "このプログラムで行うときは、インストールで登録された名前を付けて、端末で「_uninst 名前」のように実行してください.");
}

}  // namespace
