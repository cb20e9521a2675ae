/*
 * Checks a registry kept in text files, one for each root, by writing values through one object
 * and reading them back through the same object, a fresh one or the raw file. Each test creates
 * its TempHome first, because the home and XDG variables it sets decide where a Registry finds its
 * file. The tests cover names and key paths, file permissions, refused and failed writes, reading
 * time, and two processes writing at once. For that last case the program starts itself again, and
 * the second copy exits during static initialization, before a test can run.
 */
#include "Registry.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>

using kd::shell::Registry;
using kd::shell::RegistryRoot;
using kd::shell::RegistryValue;

namespace {

// Gives a null string when the file cannot be opened, so a comparison with the expected text then
// fails instead of stopping the program.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Registry, FilesLiveUnderXdgConfigHomeOnePerRoot)
{
    kd::testing::TempHome home;
    Registry user(RegistryRoot::CurrentUser);
    Registry machine(RegistryRoot::LocalMachine);
    EXPECT_EQ(user.fileName(), home.root() + "/config/kdsuite/HKCU.txt");
    EXPECT_EQ(machine.fileName(), home.root() + "/config/kdsuite/HKLM.txt");

    // The same key and value name are used in both roots: what is written to one must not show up
    // in the other.
    ASSERT_TRUE(user.setString("Software\\A", "V", "user"));
    EXPECT_FALSE(machine.value("Software\\A", "V"));

    // Without the variable the path falls back to .config in the home folder. A new Registry is
    // made after the change, so the test does not depend on when an object works out its path.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Registry(RegistryRoot::CurrentUser).fileName(),
              home.root() + "/home/.config/kdsuite/HKCU.txt");
}

TEST(Registry, TheStoreNamingTheInstallsIsTheUsersAlone)
{
    kd::testing::TempHome home;
    Registry user(RegistryRoot::CurrentUser);
    bool written = false;
    {
        // Under umask 022 a file created with the usual 0666 ends up 0644 and a folder 0755, both
        // readable to others. The strict modes expected below must therefore come from the store
        // itself and not from the caller's umask.
        kd::testing::ScopedUmask umask(022);
        written = user.setString("Software\\Maker\\Product", "Path", "/home/u/.local/opt/Product/prog");
    }
    ASSERT_TRUE(written) << user.errorString().toStdString();
    const QString folder = QFileInfo(user.fileName()).path();
    // Qt reports the owner's rights and those of the current user as separate flags. Here they are
    // the same person, so both sets appear; no group or other flag may.
    EXPECT_EQ(QFileInfo(user.fileName()).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFileInfo(folder).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Hidden entries are listed too, so a lock or temporary file left in the folder would fail
    // this.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"HKCU.txt"});
}

TEST(Registry, TypedValuesSurviveTheFileWithAnyText)
{
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    // The texts contain what gives the file its structure: equals signs, brackets, backslashes and
    // line ends. Written unescaped, "two\nlines" would split one entry in two.
    const QStringList texts{"", "plain", "a=b", "[x]", "back\\slash\\", "two\nlines\r\n",
                            "tab\tand\x01control", "日本語 ソフト 表", "trailing "};
    // Each text serves as value and as part of the value's name. The index at the end keeps the
    // names distinct and not empty: the first one is "0".
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(reg.setString("Software\\Maker\\Product", texts[i] + QString::number(i), texts[i]))
            << reg.errorString().toStdString();
    // 4294967295 is the largest unsigned 32-bit number; handled as a signed one it would come back
    // as -1.
    ASSERT_TRUE(reg.setNumber("Software\\Maker\\Product", "Count", 4294967295u));

    // A second object has to get the values from the file, not from anything the first one holds.
    Registry again(RegistryRoot::CurrentUser);
    for (int i = 0; i < texts.size(); ++i) {
        const auto v = again.value("Software\\Maker\\Product", texts[i] + QString::number(i));
        ASSERT_TRUE(v) << i;
        EXPECT_EQ(*v, RegistryValue::string(texts[i])) << i;
    }
    EXPECT_EQ(again.value("Software\\Maker\\Product", "Count"), RegistryValue::dword(4294967295u));
    // Nine texts and Count make ten names. An entry broken in two by its line end would add one.
    EXPECT_EQ(again.valueNames("Software\\Maker\\Product").size(), texts.size() + 1);
}

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.setString("Software\\Maker\\Product", "LogFile", "one"));
    // The key and the value name differ from the first write only in case, so this replaces "one"
    // and adds neither a key nor a value.
    ASSERT_TRUE(reg.setString("SOFTWARE\\maker\\PRODUCT", "logfile", "two"));
    EXPECT_EQ(reg.value("software\\MAKER\\product", "LOGFILE")->text, "two");
    EXPECT_EQ(reg.valueNames("Software\\Maker\\Product"), QStringList{"LogFile"});
    // Listing also finds the key without regard to case, and gives each name in its first
    // spelling.
    EXPECT_EQ(reg.subKeys("software"), QStringList{"Maker"});
    EXPECT_EQ(reg.subKeys("Software\\Maker"), QStringList{"Product"});
    EXPECT_TRUE(reg.keyExists("SOFTWARE\\MAKER"));  // parents are made with the key
}

TEST(Registry, SeveralValuesInOneChange)
{
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.setString("Software\\Maker\\Product", "Path", "old"));
    // PATH matches the existing Path, which takes the new value but keeps its spelling and its
    // place. LogFile and Count are added after it, hence the order Path, LogFile, Count.
    ASSERT_TRUE(reg.setValues("Software\\Maker\\Product",
                              {{"LogFile", RegistryValue::string("/x/_setup.log")},
                               {"PATH", RegistryValue::string("/x/prog")},
                               {"Count", RegistryValue::dword(2)}}));
    EXPECT_EQ(reg.valueNames("Software\\Maker\\Product"), (QStringList{"Path", "LogFile", "Count"}));
    EXPECT_EQ(reg.value("Software\\Maker\\Product", "Path")->text, "/x/prog");
    EXPECT_EQ(*reg.value("Software\\Maker\\Product", "Count"), RegistryValue::dword(2));
    // An empty part in the key path refuses the whole change.
    EXPECT_FALSE(reg.setValues("Software\\\\Bad", {{"V", RegistryValue::string("x")}}));
}

TEST(Registry, KeyPathsWithAnEmptyPartNameNoKey)
{
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.setString("Software\\Maker\\Product", "V", "x"));
    // Each path has an empty part at its start, middle or end, except the last, which has a line
    // break inside a name. Trimming such paths to the nearest valid key would let the delete below
    // hit the real Product key.
    for (const QString bad : {"Software\\Maker\\", "\\Software\\Maker", "Software\\\\Maker",
                              "Software\\Maker\\Product\\", "Software\\Ma\nker"}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(reg.setString(bad, "V", "y"));
        EXPECT_FALSE(reg.deleteKey(bad));
        EXPECT_FALSE(reg.keyExists(bad));
        EXPECT_FALSE(reg.value(bad, "V"));
    }
    // The empty path can be listed, as subKeys shows below, but not deleted; otherwise one empty
    // argument would wipe the root.
    EXPECT_FALSE(reg.deleteKey(""));  // the root key itself
    EXPECT_EQ(reg.value("Software\\Maker\\Product", "V")->text, "x");
    EXPECT_EQ(reg.subKeys(""), QStringList{"Software"});

    // Nor does a path of more than 1024 characters; the longest the suite writes is about 310.
    const QString deep = "Software\\" + QStringList(300, "ab").join('\\');  // 9 + 899 characters
    EXPECT_TRUE(reg.setString(deep, "V", "deep"));
    // 908 characters, a separator and 200 more make 1109, which is over the limit of 1024.
    EXPECT_FALSE(reg.setString(deep + "\\" + QString(200, 'c'), "V", "deeper"));
    EXPECT_FALSE(reg.keyExists(deep + "\\" + QString(200, 'c')));
}

TEST(Registry, AFileOfManyKeysAndValuesIsReadInTimeLinearInItsSize)
{
    // Finding each key and value by walking all of them made one read of such a file take
    // seconds, and a file twice as large four times as long.
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    // The file is written directly in the store's own format: a header line, then keys in
    // brackets, then name=sz:text for a string. This also leaves the time for building it out of
    // the measurement.
    QByteArray file = "KdSuite registry 1\n[Many]\n";
    for (int i = 0; i < 50000; ++i) file += "v" + QByteArray::number(i) + "=sz:x\n";
    for (int i = 0; i < 50000; ++i) file += "[Many\\k" + QByteArray::number(i) + "]\n";
    QDir().mkpath(QFileInfo(reg.fileName()).absolutePath());
    QFile f(reg.fileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(reg.valueNames("Many").size(), 50000);
    EXPECT_EQ(reg.subKeys("Many").size(), 50000);
    // The last key and the last value are asked for, the ones a walk from the front would reach
    // last. The next line also changes the case, so the lookup without case has to be fast as
    // well.
    EXPECT_TRUE(reg.setString("Many\\k49999", "v", "y"));
    EXPECT_EQ(reg.value("many", "V49999")->text, "x");
    // About a second here, five or six in the sanitizer build; the reader that walked every key
    // took three minutes.
    EXPECT_LT(timer.elapsed(), 30000);

    // Each key keeps its whole path, parents first: reading a key 510 levels deep went through
    // all its parents for each of them, the cube of its depth.
    Registry machine(RegistryRoot::LocalMachine);
    // 510 names and 509 separators make 1019 characters, just under the path limit, so this is
    // about as deep as a key can go.
    const QString deep = QStringList(510, "a").join('\\');
    ASSERT_TRUE(machine.setString(deep, "v", "deep"));
    timer.restart();
    // Twenty lookups within 2000 ms leave 100 ms for each, well above the few milliseconds
    // expected, so a busy machine does not fail the test.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(machine.keyExists(deep));
    EXPECT_LT(timer.elapsed(), 2000);  // a few milliseconds each
}

TEST(Registry, DeleteKeyRemovesTheWholeBranchAndNothingBeside)
{
    kd::testing::TempHome home;
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.setString("Software\\App", "V", "1"));
    ASSERT_TRUE(reg.setString("Software\\App\\Sub\\Deeper", "V", "2"));
    // Comparing paths as plain text would take this key for part of the App branch. A child has to
    // be told by the separator after the parent's name.
    ASSERT_TRUE(reg.setString("Software\\Apple", "V", "3"));   // shares the prefix "App"
    ASSERT_TRUE(reg.setString("Software", "Top", "4"));

    EXPECT_TRUE(reg.deleteKey("software\\APP"));
    EXPECT_FALSE(reg.keyExists("Software\\App"));
    EXPECT_FALSE(reg.keyExists("Software\\App\\Sub\\Deeper"));
    EXPECT_EQ(reg.value("Software\\Apple", "V")->text, "3");
    EXPECT_EQ(reg.value("Software", "Top")->text, "4");
    EXPECT_FALSE(reg.deleteKey("Software\\App"));  // already gone

    // Top was the last value of Software. Removing it leaves the key itself in place, unlike
    // deleteKey.
    EXPECT_TRUE(reg.deleteValue("Software", "top"));
    EXPECT_FALSE(reg.value("Software", "Top"));
    EXPECT_TRUE(reg.keyExists("Software"));
}

TEST(Registry, AWriteThatDoesNotReachTheDiskFails)
{
    kd::testing::TempHome home;
    // The store's folder is a file: nothing can be saved.
    QFile blocker(home.root() + "/config/kdsuite");
    // The config folder must exist before the blocking file can be created in it.
    ASSERT_TRUE(QDir().mkpath(home.root() + "/config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry reg(RegistryRoot::CurrentUser);
    EXPECT_FALSE(reg.setString("Software\\A", "V", "x"));
    EXPECT_FALSE(reg.errorString().isEmpty());
    // The refused value must not be readable afterwards either: a change that could not be saved
    // is not kept in memory as if it had been.
    EXPECT_FALSE(reg.value("Software\\A", "V"));
}

TEST(Registry, AFileOfAnotherKindIsNeitherReadNorOverwritten)
{
    kd::testing::TempHome home;
    const QString path = home.path("config/kdsuite") + "/HKCU.txt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The key and value lines are well formed. What is lacking is the header line "KdSuite
        // registry 1", and that alone must make the store leave the file as it is.
        f.write("[Software\\A]\nV=sz:x\n");
    }
    Registry reg(RegistryRoot::CurrentUser);
    EXPECT_FALSE(reg.value("Software\\A", "V"));
    // Writing would mean replacing contents the store could not read, so the change is refused and
    // the bytes stay the same.
    EXPECT_FALSE(reg.setString("Software\\A", "W", "y"));
    EXPECT_EQ(readAll(path), "[Software\\A]\nV=sz:x\n");
}

TEST(Registry, MachineRootAnswersProgramFilesDirUnlessOneIsWritten)
{
    kd::testing::TempHome home;
    const QString key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    Registry machine(RegistryRoot::LocalMachine);
    // Nothing has been written yet: the answer is made from the home folder, and the lookup
    // ignores case as it does for stored values.
    EXPECT_EQ(machine.value(key, "ProgramFilesDir"),
              RegistryValue::string(home.root() + "/home/.local/opt"));
    EXPECT_EQ(machine.value(key.toLower(), "programfilesdir")->text, home.root() + "/home/.local/opt");
    EXPECT_FALSE(QFileInfo::exists(machine.fileName()));  // answered, never stored
    // Only the machine root gives this answer; the user root has no such value.
    EXPECT_FALSE(Registry(RegistryRoot::CurrentUser).value(key, "ProgramFilesDir"));

    // A stored value takes precedence over the answer made from the home folder.
    ASSERT_TRUE(machine.setString(key, "ProgramFilesDir", "/opt/elsewhere"));
    EXPECT_EQ(machine.value(key, "ProgramFilesDir")->text, "/opt/elsewhere");
}

// Two processes adding values to one key at the same time lose none of them. The second process
// is this test program itself, started with KD_REGISTRY_CHILD set: it then only writes and ends
// before any test runs.
const int kWrites = 40;

// Writes prefix0 to prefix39 into the shared key, each as a change of its own, so two writers can
// interleave between any two of them. Stops at the first write that fails.
bool writeMany(const QString& prefix)
{
    Registry reg(RegistryRoot::CurrentUser);
    for (int i = 0; i < kWrites; ++i)
        if (!reg.setString("Software\\Shared", prefix + QString::number(i), "x")) return false;
    return true;
}

// The initializer of this constant runs before main, and so before the test framework starts. In
// the child it writes and exits with 0 or 1, which the parent reads as the result; in a normal run
// the variable is not set and it just gives true.
const bool childDone = [] {
    const QString prefix = qEnvironmentVariable("KD_REGISTRY_CHILD");
    if (!prefix.isEmpty()) std::exit(writeMany(prefix) ? 0 : 1);
    return true;
}();

TEST(Registry, TwoProcessesLoseNoWrite)
{
    kd::testing::TempHome home;
    QProcess child;
    // The environment is copied after TempHome has set its variables, so the child writes to the
    // same temporary store as the parent.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KD_REGISTRY_CHILD", "child");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // /proc/self/exe is a link to the running program; it is resolved here, in the parent, so that
    // the child is the same test binary.
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(), {});
    ASSERT_TRUE(child.waitForStarted());
    // Runs while the child is writing. A failure here does not end the test, so the child is still
    // waited for.
    EXPECT_TRUE(writeMany("parent"));
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    const QStringList names = Registry(RegistryRoot::CurrentUser).valueNames("Software\\Shared");
    // The prefixes keep the names apart, so 40 from each process make 80. If one process saved
    // over a change of the other, fewer would be left.
    EXPECT_EQ(names.size(), 2 * kWrites);
}

}  // namespace
