#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace kd;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("KdClock.ini")) const { return dir.filePath(name); }
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("KdClock.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name = QStringLiteral("KdClock.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// A file as a person or an older program left it: comments, odd spacing, no empty lines.
const QByteArray kHandWritten =
    "; written by hand\r\n"
    "[Form1]\r\n"
    "  Left = 320 \r\n"
    "Top=-40\r\n"
    "a line without equals\r\n"
    "[Other]\r\n"
    "Key=\x93\xfa\x8b\x4c\r\n";

TEST_F(IniFileTest, KeepsAFileByteForByteWhenNothingChanged)
{
    write(kHandWritten);
    IniFile ini(path());
    ini.writeInteger("form1", "LEFT", 320);  // the same value, written again
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), kHandWritten);
}

TEST_F(IniFileTest, ReadsNamesWithoutRegardToCase)
{
    write(kHandWritten);
    const IniFile ini(path());
    EXPECT_EQ(ini.readInteger("FORM1", "left", 0), 320);
    EXPECT_EQ(ini.readInteger("Form1", "TOP", 0), -40);
    EXPECT_EQ(ini.readString("other", "key"), QString::fromUtf8("日記"));
}

TEST_F(IniFileTest, RewritesInTheCanonicalFormKeepingWhatItDoesNotKnow)
{
    write(kHandWritten);
    IniFile ini(path());
    ini.writeInteger("Form1", "Left", 10);
    ini.writeInteger("Form1", "StayOnTop", 1);
    ini.writeString("New", "1", QString::fromUtf8("時計"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(),
              QByteArray("[Form1]\r\nLeft=10\r\nTop=-40\r\na line without equals\r\nStayOnTop=1\r\n\r\n"
                         "[Other]\r\nKey=\x93\xfa\x8b\x4c\r\n\r\n"
                         "[New]\r\n1=\x8e\x9e\x8c\x76\r\n\r\n"));
}

TEST_F(IniFileTest, CreatesAMissingFileEvenWithoutEntries)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.updateFile());
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(read(), QByteArray());
}

TEST_F(IniFileTest, IntegersTakeTheirDefaultUnlessWhole)
{
    struct Case { const char* value; int expected; };
    const Case cases[] = {
        {"42", 42},       {"-7", -7},        {"+5", 5},        {"$1F", 31},
        {"0x1f", 31},     {"$FFFFFFFF", -1}, {"", 99},         {"4.5", 99},
        {"12abc", 99},    {"abc", 99},       {"99999999999", 99}, {"$", 99},
        {"0x", 99},       {"$123456789", 99},
    };
    for (const Case& c : cases) {
        IniFile ini(path());
        ini.writeString("S", "K", QString::fromLatin1(c.value));
        EXPECT_EQ(ini.readInteger("S", "K", 99), c.expected) << "value \"" << c.value << "\"";
    }
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Missing", "Key", 200), 200);
}

TEST_F(IniFileTest, AFlagIsOnOnlyForOne)
{
    write("[1]\r\n1=1\r\n2=2\r\n3=0\r\n4=x\r\n");
    const IniFile ini(path());
    EXPECT_TRUE(ini.readFlag("1", "1", false));
    EXPECT_FALSE(ini.readFlag("1", "2", false));
    EXPECT_FALSE(ini.readFlag("1", "3", true));
    EXPECT_TRUE(ini.readFlag("1", "4", true));  // malformed: the default
}

TEST_F(IniFileTest, AValueCannotOpenANewLine)
{
    IniFile ini(path());
    ini.writeString("S", "K", "one\r\n[Evil]\r\nX=1");
    ASSERT_TRUE(ini.updateFile());
    const IniFile back(path());
    EXPECT_FALSE(back.sectionExists("Evil"));
    EXPECT_EQ(back.readString("S", "K"), QString("one  [Evil]  X=1"));
}

TEST_F(IniFileTest, ACarriageReturnAloneEndsALineSoWhatIsReadIsWrittenBackTheSame)
{
    // A value read with a CR inside would come back with a blank in its place after a save
    // (writing turns line breaks into blanks): a diary page name did, and lost its page file.
    write("[Caption]\r\n1=a\rb\r2=c\n3=d\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readSection("Caption"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(ini.readString("Caption", "1"), "a");
    EXPECT_EQ(ini.readString("Caption", "2"), "c");
    ini.writeString("Caption", "1", ini.readString("Caption", "1"));
    EXPECT_FALSE(ini.isModified());
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), QByteArray("[Caption]\r\n1=a\rb\r2=c\n3=d\r\n"));  // unchanged, so untouched
}

TEST_F(IniFileTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    const QByteArray old = "[Form1]\r\nLeft=1\r\n\r\n";
    write(old);
    IniFile ini(path());
    ini.writeString("Big", "Text", QString(4000, QLatin1Char('x')));

    // Files may not grow beyond 100 bytes while we save: the write fails half way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ini.updateFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ini.errorString(), fileErrorText(EFBIG));
    EXPECT_EQ(read(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KdClock.ini"});  // no leftovers
}

TEST_F(IniFileTest, AFolderWhereTheFileShouldBeIsAnErrorNotACrash)
{
    QDir(dir.path()).mkdir("KdClock.ini");
    IniFile ini(path());
    EXPECT_TRUE(ini.readFailed());
    EXPECT_EQ(ini.readInteger("Form1", "Left", 200), 200);
    ini.writeInteger("Form1", "Left", 5);
    EXPECT_FALSE(ini.updateFile());
    EXPECT_TRUE(ini.errorString().contains(fileErrorText(EISDIR))) << ini.errorString().toStdString();
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(IniFileTest, UnencodableTextIsWrittenAsQuestionMarksAndReported)
{
    IniFile ini(path());
    ini.writeString("S", "K", QString::fromUtf8("a😀"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(ini.unencodable(), QString::fromUtf8("😀"));
    EXPECT_EQ(IniFile(path()).readString("S", "K"), QString("a?"));
}

TEST_F(IniFileTest, SectionsAndKeysCanBeListedAndRemoved)
{
    write("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readSections(), (QStringList{"A", "B"}));
    EXPECT_EQ(ini.readSection("a"), (QStringList{"x", "y"}));
    ini.deleteKey("A", "X");
    ini.eraseSection("b");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), QByteArray("[A]\r\ny=2\r\n\r\n"));
}

}  // namespace

TEST_F(IniFileTest, TheFirstOfTwoEntriesOrSectionsOfOneNameCounts)
{
    write("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nx=4\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("a", "k"), "1");
    EXPECT_FALSE(ini.valueExists("A", "x"));
    ini.deleteKey("A", "K");  // the first goes; the second now counts
    EXPECT_EQ(ini.readString("A", "k"), "2");
    ini.eraseSection("a");    // the first goes; the second now counts
    EXPECT_EQ(ini.readString("A", "k"), "3");
    EXPECT_EQ(ini.readString("A", "x"), "4");
    ini.writeString("A", "x", "5");
    EXPECT_EQ(ini.toBytes(), QByteArray("[a]\r\nk=3\r\nx=5\r\n\r\n"));
}
