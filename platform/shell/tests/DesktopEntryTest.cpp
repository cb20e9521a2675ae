#include "DesktopEntry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace kd::shell;

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void makeFile(const QString& path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// desktop-file-validate's verdict: empty when the file is valid.
QString validate(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable("desktop-file-validate");
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {path});
    p.waitForFinished();
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 && !out.contains("error") ? QString() : out;
}

TEST(DesktopEntry, ExecQuotesEveryReservedCharacter)
{
    EXPECT_EQ(quoteExecArgument("/opt/a b/prog"), "\"/opt/a b/prog\"");
    EXPECT_EQ(quoteExecArgument("a\"b`c$d\\e"), "\"a\\\"b\\`c\\$d\\\\e\"");
    EXPECT_EQ(quoteExecArgument("100%"), "\"100%%\"");
    EXPECT_EQ(quoteExecArgument(""), "\"\"");
}

TEST(DesktopEntry, AnExecutableBecomesAValidApplicationEntry)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/ソフト $x 100%";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/prog\\name";
    makeFile(target, true);
    const QString link = dir.path() + "/ソフト.desktop";
    ASSERT_TRUE(writeDesktopEntry(link, {"ソフト\nname", target, {"--x"}, folder}));

    const QString text = readAll(link);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nName=ソフト\\nname\n"));
    // The quoting rule doubles the backslash, the string escape doubles it again.
    QString escaped = folder;
    EXPECT_TRUE(text.contains("\nExec=\"" + escaped.replace("$", "\\\\$").replace("%", "%%") +
                              "/prog\\\\\\\\name\" \"--x\"\n"))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(link).isExecutable());
    EXPECT_EQ(validate(link), QString());
}

TEST(DesktopEntry, AnythingElseBecomesAValidLinkEntry)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/読んで #1.txt";
    makeFile(target, false);
    const QString link = dir.path() + "/readme.desktop";
    ASSERT_TRUE(writeDesktopEntry(link, {"読んで", target, {}, dir.path()}));
    const QString text = readAll(link);
    EXPECT_TRUE(text.contains("\nType=Link\n"));
    EXPECT_TRUE(text.contains("\nURL=file://" + QUrl::toPercentEncoding(target, "/") + "\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Exec="));
    EXPECT_EQ(validate(link), QString());
}

TEST(DesktopEntry, WriteFailsIntoAMissingFolder)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(writeDesktopEntry(dir.path() + "/none/x.desktop", {"x", "/bin/true", {}, {}}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(DesktopEntry, RemoveTakesOnlyDesktopEntries)
{
    QTemporaryDir dir;
    makeFile(dir.path() + "/a.desktop", false);
    makeFile(dir.path() + "/a.txt", false);
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/folder.desktop"));

    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/a.txt"));
    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/folder.desktop"));
    EXPECT_FALSE(removeDesktopEntry(dir.path() + "/missing.desktop"));
    EXPECT_TRUE(removeDesktopEntry(dir.path() + "/a.desktop"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/folder.desktop"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/a.desktop"));
}

}  // namespace
