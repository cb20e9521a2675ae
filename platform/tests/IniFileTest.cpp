/*
 * Checks IniFile on real files in a temporary folder, mostly by the exact bytes it leaves there.
 * The usual path is that write() puts bytes on disk, the IniFile constructor reads them, calls
 * then act on the copy in memory, and updateFile() saves it; read() or a second IniFile shows the
 * result. Three rules recur: names match without regard to case, writing an equal value is no
 * change, and a line left alone keeps its own text when the file is laid out anew. Other tests
 * cover encodings and files that cannot be read or saved.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kd;

namespace {

// Each test gets its own empty folder, which is removed with the fixture, so files never pass from
// one test to the next.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("KdClock.ini")) const { return dir.filePath(name); }
    // A failed ASSERT here returns from this helper only; the test itself goes on, already marked
    // as failed.
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("KdClock.ini")) const
    {
        // The bytes reach the disk when f is destroyed at the end of the function, before an
        // IniFile opens the path.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Gives an empty array for a missing file as well as for an empty one; a test that must tell
    // them apart asks QFile::exists too.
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

// The value equals the one in the file once the blanks around it are dropped, and form1/LEFT finds
// the existing entry. So nothing counts as changed, and even the odd spacing survives the save.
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
    // The four bytes of Key are code page 932, two for each character.
    EXPECT_EQ(ini.readString("other", "key"), QString::fromUtf8("日記"));
}

// One real change is enough for the whole file to be laid out anew: blanks at the start and end of
// the Left line and around its equals sign go, and an empty line follows each section. A new key
// goes to the end of its section and a new section to the end of the file, while the comment and
// the line without equals stay.
TEST_F(IniFileTest, RewritesInTheCanonicalFormKeepingWhatItDoesNotKnow)
{
    write(kHandWritten);
    IniFile ini(path());
    ini.writeInteger("Form1", "Left", 10);
    ini.writeInteger("Form1", "StayOnTop", 1);
    ini.writeString("New", "1", QString::fromUtf8("時計"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(),
              QByteArray("; written by hand\r\n[Form1]\r\nLeft=10\r\nTop=-40\r\na line without equals\r\nStayOnTop=1\r\n\r\n"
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

// Hexadecimal is taken after $ or 0x: $1F is 1 * 16 + 15 = 31. Eight digits fill 32 bits and are
// read as signed, so $FFFFFFFF is -1, while a ninth digit is too much and gives the default. So do
// a decimal number beyond the int range, a fraction, trailing letters and a prefix without digits.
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
        // Nothing is saved in this loop, so each case starts without a file and reads its value
        // back from memory.
        IniFile ini(path());
        ini.writeString("S", "K", QString::fromLatin1(c.value));
        EXPECT_EQ(ini.readInteger("S", "K", 99), c.expected) << "value \"" << c.value << "\"";
    }
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("Missing", "Key", 200), 200);
}

// A whole number other than 1 means off and overrides the default, as 3=0 shows with a default of
// true. Only a value that is no number falls back to the default.
TEST_F(IniFileTest, AFlagIsOnOnlyForOne)
{
    write("[1]\r\n1=1\r\n2=2\r\n3=0\r\n4=x\r\n");
    const IniFile ini(path());
    EXPECT_TRUE(ini.readFlag("1", "1", false));
    EXPECT_FALSE(ini.readFlag("1", "2", false));
    EXPECT_FALSE(ini.readFlag("1", "3", true));
    EXPECT_TRUE(ini.readFlag("1", "4", true));  // malformed: the default
}

// Each CR and each LF becomes one blank, so a CRLF leaves two. Otherwise the value would add a
// section of its own to the file.
TEST_F(IniFileTest, AValueCannotOpenANewLine)
{
    IniFile ini(path());
    ini.writeString("S", "K", "one\r\n[Evil]\r\nX=1");
    ASSERT_TRUE(ini.updateFile());
    // Read through a new object, so that the check is on the saved file and not on the copy in
    // memory.
    const IniFile back(path());
    EXPECT_FALSE(back.sectionExists("Evil"));
    EXPECT_EQ(back.readString("S", "K"), QString("one  [Evil]  X=1"));
}

// CR, LF and CRLF each end a line here, so the text splits into 1=a, b, 2=c and 3=d. The lone b
// has no equals sign and is not listed as a key.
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

// Forces a real write error through the process's file size limit. The save must report it, keep
// the old contents and leave no temporary file behind.
TEST_F(IniFileTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    const QByteArray old = "[Form1]\r\nLeft=1\r\n\r\n";
    write(old);
    IniFile ini(path());
    ini.writeString("Big", "Text", QString(4000, QLatin1Char('x')));

    // Files may not grow beyond 100 bytes while we save: the write fails half way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because an ordinary process could not raise the hard one
    // again.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = ini.updateFile();
    // Put back before the checks, since the limit holds for the whole process and would also hit
    // test output sent to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ini.errorString(), fileErrorText(EFBIG));
    EXPECT_EQ(read(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"KdClock.ini"});  // no leftovers
}

// A failed read leaves an object that can still be used: reads give their defaults and changes are
// accepted in memory, but updateFile() refuses to save over what it could not read.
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

// Text that code page 932 lacks does not make the save fail. The character is two UTF-16 units
// long but becomes a single question mark, and unencodable() returns it whole.
TEST_F(IniFileTest, UnencodableTextIsWrittenAsQuestionMarksAndReported)
{
    IniFile ini(path());
    ini.writeString("S", "K", QString::fromUtf8("a😀"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(ini.unencodable(), QString::fromUtf8("😀"));
    EXPECT_EQ(IniFile(path()).readString("S", "K"), QString("a?"));
}

// Lists keep the order of the file, and removal ignores case as lookup does: X removes x, and b
// removes [B].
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

// Lookup stops at the first section of a name, so x in the second [a] cannot be seen while [A]
// stands. Deletion takes one match at a time and uncovers the next: k reads 1, then 2 once the
// first entry is gone, then 3 once the first section is gone.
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
    // toBytes() gives what a save would write, without touching the file.
    EXPECT_EQ(ini.toBytes(), QByteArray("[a]\r\nk=3\r\nx=5\r\n\r\n"));
}

// Pruning reduces the first section of the name to the entries the predicate accepts. Comments,
// lines without equals and the later [a] section all go, while [B] is untouched. The y line keeps
// its blank and its 0xFF byte, because a kept entry is not encoded anew.
TEST_F(IniFileTest, APrunedSectionKeepsTheFirstOfEachKeptKeyAndNothingElse)
{
    write("[A]\r\nk=1\r\n; note\r\nK=2\r\nx=3\r\nno equals\r\ny= \xff\r\n[B]\r\nb=1\r\n[a]\r\nk=4\r\n");
    IniFile ini(path());
    const auto kept = [](const QString& key) { return key == "k" || key == "y"; };
    ini.pruneSection("a", kept);
    EXPECT_TRUE(ini.isModified());
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), QByteArray("[A]\r\nk=1\r\ny= \xff\r\n\r\n[B]\r\nb=1\r\n\r\n"));

    // Nothing to take away: nothing changes.
    IniFile again(path());
    // The section now holds nothing but accepted keys, and a missing section is not created, so
    // neither call marks the file as changed.
    again.pruneSection("A", kept);
    again.pruneSection("missing", kept);
    EXPECT_FALSE(again.isModified());
}

// The comment about the next section stands before its header and so belongs to [Form1]. The empty
// line above it is dropped and the one that closes the section comes after it.
TEST_F(IniFileTest, CommentsAndLinesBeforeTheFirstSectionStayWhereTheyStood)
{
    const QByteArray in =
        "; settings of the clock\r\n"
        "stray text\r\n"
        "[Form1]\r\n"
        ";Left=999\r\n"             // a comment, though it looks like an entry
        "Left=320\r\n"
        "  ; indented comment \r\n"
        "Top=5\r\n"
        "\r\n"
        "; about the next section\r\n"
        "[Other]\r\n"
        "k=v\r\n";
    write(in);
    IniFile ini(path());
    // 320 and not 999: the line starting with a semicolon is neither read nor listed as a key.
    EXPECT_EQ(ini.readInteger("Form1", "Left", 0), 320);
    EXPECT_EQ(ini.readSection("Form1"), (QStringList{"Left", "Top"}));
    EXPECT_EQ(ini.readSections(), (QStringList{"Form1", "Other"}));
    ini.writeInteger("Form1", "Left", 10);
    ini.writeInteger("Other", "new", 1);
    ASSERT_TRUE(ini.updateFile());
    // Empty lines are the one thing not kept: one follows each section.
    const QByteArray out =
        "; settings of the clock\r\nstray text\r\n"
        "[Form1]\r\n;Left=999\r\nLeft=10\r\n  ; indented comment \r\nTop=5\r\n; about the next section\r\n\r\n"
        "[Other]\r\nk=v\r\nnew=1\r\n\r\n";
    EXPECT_EQ(read(), out);
    IniFile again(path());
    again.writeInteger("Form1", "Top", 6);
    // A second change alters its own line only, so the layout no longer shifts after the first
    // save.
    EXPECT_EQ(again.toBytes(), QByteArray(out).replace("Top=5", "Top=6"));
}

TEST_F(IniFileTest, TheBytesOfEveryLineTheProgramLeavesAloneStayAsTheyWere)
{
    // Bytes that are no code page 932 character: 0xFF, 0xFD, 0xA0, 0x80, a lead byte before a
    // blank, a lead byte at the end of a line. Other programs' entries and hand-made lines.
    const QByteArray in =
        "junk \xff before\r\n"
        "[Form1]\r\n"
        "Left=320\r\n"
        "Name=\x81 bad\xff\r\n"
        "; \xa0\x80 comment\r\n"
        "[Sec\xfd]\r\n"
        "k\xfe=\x82\r\n"
        "  spaced  =  \x93\xfa\x8b\x4c  \r\n"
        "no equals \x80\r\n"
        "\r\n"
        "[Other]\r\n"
        "Gone=1\r\n"
        "Same=\x82\xa0\xff\r\n";
    write(in);
    IniFile ini(path());
    // A byte that cannot be decoded reads as U+FFFD, written here as its UTF-8 bytes. The blank
    // after the lead byte 0x81 is not swallowed with it.
    EXPECT_EQ(ini.readString("form1", "name"), QString::fromUtf8("\xef\xbf\xbd bad\xef\xbf\xbd"));
    // Section names are compared as decoded, so [Sec\xfd] is found under a name ending in U+FFFD.
    EXPECT_EQ(ini.readString("Sec\xef\xbf\xbd", "spaced"), QString::fromUtf8("日記"));
    ini.writeInteger("Form1", "Left", 10);
    // The comparison is made on the decoded text. Encoding U+FFFD again would give a question
    // mark, so the original bytes survive only because an equal value is not stored.
    ini.writeString("Form1", "Name", ini.readString("Form1", "Name"));  // the same value: kept
    ini.writeString("Other", "Same", ini.readString("Other", "Same"));
    ini.deleteKey("Other", "Gone");
    ini.writeString("Other", "New", QString::fromUtf8("時計"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_TRUE(ini.unencodable().isEmpty());
    EXPECT_EQ(read(), QByteArray("junk \xff before\r\n"
                                 "[Form1]\r\nLeft=10\r\nName=\x81 bad\xff\r\n; \xa0\x80 comment\r\n\r\n"
                                 "[Sec\xfd]\r\nk\xfe=\x82\r\n  spaced  =  \x93\xfa\x8b\x4c  \r\nno equals \x80\r\n\r\n"
                                 "[Other]\r\nSame=\x82\xa0\xff\r\nNew=\x8e\x9e\x8c\x76\r\n\r\n"));

    // A value the program writes is encoded anew: what has no code page 932 form becomes "?".
    ini.writeString("Other", "Same", ini.readString("Other", "Same") + "!");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(ini.unencodable(), QString(QChar(0xFFFD)));
    EXPECT_TRUE(read().endsWith("[Other]\r\nSame=\x82\xa0?!\r\nNew=\x8e\x9e\x8c\x76\r\n\r\n"))
        << read().toStdString();
}

// An empty line is written in front to keep the mark's bytes away from the start of the file. The
// second save must find that line and keep it at one, not add another each time.
TEST_F(IniFileTest, ALineWhoseBytesAreThoseOfAMarkIsNotTakenForOneWhenWrittenFirst)
{
    // Code page 932 bytes that happen to be a UTF-8 mark, on a line after an empty one: the empty
    // line is not written back, and the file written must not then begin with a mark.
    write(QByteArray("\n\xef\xbb\xbf\r\n[Form1]\r\nLeft=320\r\n"));
    IniFile ini(path());
    ini.writeInteger("Form1", "Left", 10);
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(read(), QByteArray("\r\n\xef\xbb\xbf\r\n[Form1]\r\nLeft=10\r\n\r\n"));
    IniFile again(path());
    again.writeInteger("Form1", "Left", 20);
    ASSERT_TRUE(again.updateFile());
    EXPECT_EQ(read(), QByteArray("\r\n\xef\xbb\xbf\r\n[Form1]\r\nLeft=20\r\n\r\n"));
}

// The mark alone does not settle the encoding; the bytes after it do. Plain ASCII is valid UTF-8
// and is treated as such, whereas 0x93 cannot begin a UTF-8 character, so that file is read as
// code page 932.
TEST_F(IniFileTest, AFileWithAByteOrderMarkReadsAsOneWithout)
{
    struct Case {
        const char* name;
        QByteArray in;
        const char* memo;  // [Form1] Memo as read, UTF-8
        QByteArray out;    // after Left=10 and Name=日記😀 are written
        const char* unencodable;
    } cases[] = {
        // UTF-8 through and through (as an editor saves it): read and written as UTF-8, the mark
        // kept, and characters code page 932 lacks kept too.
        {"utf8",
         "\xef\xbb\xbf[Form1]\r\nLeft=320\r\nMemo=\xe6\x97\xa5\xe8\xa8\x98\r\n",
         "日記",
         "\xef\xbb\xbf[Form1]\r\nLeft=10\r\nMemo=\xe6\x97\xa5\xe8\xa8\x98\r\n"
         "Name=\xe6\x97\xa5\xe8\xa8\x98\xf0\x9f\x98\x80\r\n\r\n",
         ""},
        {"ascii", "\xef\xbb\xbf[Form1]\nLeft=320\n", "",
         "\xef\xbb\xbf[Form1]\r\nLeft=10\r\nName=\xe6\x97\xa5\xe8\xa8\x98\xf0\x9f\x98\x80\r\n\r\n", ""},
        // Code page 932 after the mark: the mark stays, the rest is code page 932.
        {"cp932",
         "\xef\xbb\xbf[Form1]\r\nLeft=320\r\nMemo=\x93\xfa\x8b\x4c\r\n",
         "日記",
         "\xef\xbb\xbf[Form1]\r\nLeft=10\r\nMemo=\x93\xfa\x8b\x4c\r\nName=\x93\xfa\x8b\x4c?\r\n\r\n",
         "😀"},
    };
    for (const Case& c : cases) {
        write(c.in);
        IniFile ini(path());
        EXPECT_FALSE(ini.readFailed()) << c.name;
        EXPECT_EQ(ini.readInteger("Form1", "Left", 200), 320) << c.name;
        // The ascii case has no Memo entry and reads as an empty string.
        EXPECT_EQ(ini.readString("Form1", "Memo"), QString::fromUtf8(c.memo)) << c.name;
        ini.writeInteger("Form1", "Left", 10);
        ini.writeString("Form1", "Name", QString::fromUtf8("日記😀"));
        ASSERT_TRUE(ini.updateFile()) << c.name;
        EXPECT_EQ(read(), c.out) << c.name;
        EXPECT_EQ(ini.unencodable(), QString::fromUtf8(c.unencodable)) << c.name;
        // Reads the saved file once more, to show that the mark kept in front does not hide the
        // first section.
        EXPECT_EQ(IniFile(path()).readInteger("Form1", "Left", 200), 10) << c.name;
    }
}

// Anything but a regular file within the size limit must be refused without being read: /dev/zero
// has no end, and opening a pipe could block the test. Afterwards the object behaves as after any
// failed read, and what stands at the path must still be of the same kind and size.
TEST_F(IniFileTest, OnlyARegularFileOfASaneSizeIsRead)
{
    struct Case {
        const char* name;
        // Creates the object to be refused at the given path.
        std::function<void(const QString&)> make;
        const char* error;  // part of errorString()
    } cases[] = {
        {"a link to /dev/zero",
         [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); },
         "普通のファイルではありません"},
        {"a pipe",  // must not wait for a writer
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "普通のファイルではありません"},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "ファイルがあるべき所にフォルダがあります"},
        {"a file above the limit",  // sparse: it takes no room on the disk
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // One byte above the limit, the smallest size that must be refused.
             ASSERT_TRUE(f.resize(IniFile::kMaxFileSize + 1));
         },
         "ファイルが大きすぎます"},
    };
    int made = 0;
    for (const Case& c : cases) {
        // Every case gets a name of its own, case1.ini to case4.ini, because what the earlier ones
        // made is still in the folder.
        const QString p = path(QStringLiteral("case%1.ini").arg(++made));
        c.make(p);
        const QFileInfo before(p);
        IniFile ini(p);
        EXPECT_TRUE(ini.readFailed()) << c.name;
        EXPECT_TRUE(ini.errorString().contains(QString::fromUtf8(c.error))) << c.name << ": "
                                                                           << ini.errorString().toStdString();
        EXPECT_EQ(ini.readInteger("Form1", "Left", 200), 200) << c.name;
        // Gives updateFile() a change to save, so that its false comes from the refusal to write
        // there.
        ini.writeInteger("Form1", "Left", 5);
        EXPECT_FALSE(ini.updateFile()) << c.name;  // never written over
        const QFileInfo after(p);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
        EXPECT_EQ(after.isFile(), before.isFile()) << c.name;
        EXPECT_EQ(after.size(), before.size()) << c.name;
    }
}
