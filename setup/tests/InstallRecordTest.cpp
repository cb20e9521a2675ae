/*
 * Checks what an installation leaves behind for its uninstaller: the encoded program name used in
 * registry keys, the install log, and the free file names for such records. Names go through code
 * page 932 bytes into letters and back. Log paths are turned into lines by LogLine and
 * InstallLogText, and back into paths by ParseLogLine and ParseInstallLog, so most cases are
 * checked in both directions. A change to either side must keep logs already written readable.
 */
#include "Cp932.h"
#include "InstallRecord.h"
#include "Scripted.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kd::setup;

namespace {

TEST(EncodedName, EveryByteRoundTripsInLettersAToP)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString encoded = EncodeKeyBytes(all);
    ASSERT_EQ(encoded.size(), 512);
    // The high four bits come first, then the low four, each counted from A: 0x61 gives 6 and 1,
    // so G and B.
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(encoded[2 * b], QChar('A' + (b >> 4))) << b;
        EXPECT_EQ(encoded[2 * b + 1], QChar('A' + (b & 15))) << b;
    }
    EXPECT_EQ(DecodeKeyBytes(encoded), all);
    EXPECT_EQ(DecodeKeyBytes(encoded + "P"), all);  // a last single letter is passed over
}

TEST(EncodedName, Examples)
{
    Engine engine;
    EXPECT_EQ(EncodeKeyName(engine, "abc"), "GBGCGD");
    // The second byte would split a registry key in two if it were used raw; as the letters F and
    // M it cannot.
    EXPECT_EQ(EncodeKeyName(engine, "ソフト"), "IDFMIDHEIDGH");  // 0x83 0x5C: a trail byte "\"
    EXPECT_EQ(DecodeKeyName("IDFMIDHEIDGH"), "ソフト");
    EXPECT_EQ(EncodeKeyName(engine, ""), "");
    EXPECT_EQ(GetSettingsKey(engine, "abc"), "Software\\Morrowquill\\Tessaloom\\GBGCGD");
    EXPECT_EQ(GetUninstallKey(engine, "abc"),
              "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\GBGCGD");
    // 127 bytes make 254 letters, the longest encoded name ParseUninstallArgument accepts.
    const QString longest(127, QLatin1Char('x'));
    EXPECT_EQ(EncodeKeyName(engine, longest).size(), 254);
    EXPECT_EQ(DecodeKeyName(EncodeKeyName(engine, "表計算 ①")), "表計算 ①");
}

TEST(EncodedName, AnEmptyNameIsRefused)
{
    // Catches the error box, so the test can count it: none for a usable name, one for the empty
    // name.
    kd::setup::testing::ScriptedHost host;
    EXPECT_TRUE(CheckSoftName("x"));
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_FALSE(CheckSoftName(""));
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].caption, CaptionText(Caption::Error));
}

TEST(InstallLog, WrittenForm)
{
    QTemporaryDir dir;
    const QString log = dir.path() + "/_setup.log";
    // The files come first, then the log's own path, a line with a single ".", the created folders
    // and last the install folder. Lines end in CR LF, and the comparison is on raw bytes, so a
    // change of encoding shows up too.
    ASSERT_TRUE(WriteInstallLog({dir.path() + "/ソフト/a.txt"}, log, {dir.path() + "/ソフト/"},
                                dir.path()));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString p = dir.path();
    EXPECT_EQ(f.readAll(), kd::cp932::encode(p + "/ソフト/a.txt\r\n" + log + "\r\n.\r\n" + p +
                                             "/ソフト/\r\n" + p + "\r\n"));

    // Without files and without a created folder: the log's own path and "." all the same.
    EXPECT_EQ(InstallLogText({}, "/x/_setup.log", {}, {}), "/x/_setup.log\r\n.\r\n");
    // A path code page 932 cannot hold is written in the log's own form, and read back.
    const QString odd = dir.path() + "/\U0001F600/café.txt";
    // The listed file does not exist; the log records paths without looking at them.
    ASSERT_TRUE(WriteInstallLog({odd}, log, {}, {}));
    QStringList files, dirs;
    ASSERT_TRUE(ReadInstallLog(log, &files, &dirs));
    EXPECT_EQ(files, (QStringList{odd, log}));
}

TEST(InstallLog, LinesOfPathsCodePage932CannotHold)
{
    // A lone surrogate U+DC00 + b is the byte b of a name that is no UTF-8 (kd::decodeFileName).
    const QString shiftJis = QString("/d/") + QChar(0xDC83) + "\\" + QChar(0xDC83) + "t.txt";
    // A leading "%" marks an escaped line and cannot be mistaken for a path, since those start
    // with a slash. Inside such a line é becomes its UTF-8 bytes %C3%A9 and a percent sign %25,
    // while characters code page 932 holds stay as they are. Line ends must be escaped too, or one
    // path would be read as two.
    const struct {
        const char* what;
        QString path;
        QByteArray line;
    } rows[] = {
        {"code page 932 as it stands", "/home/太郎/ソフト/表.txt", "/home/\x91\xBE\x98\x59/\x83\x5C\x83\x74\x83\x67/\x95\x5C.txt"},
        {"a percent sign in a plain line", "/opt/100%/a%41", "/opt/100%/a%41"},
        {"é", "/home/josé/café.txt", "%/home/jos%C3%A9/caf%C3%A9.txt"},
        {"é beside kana, and a percent sign", "/ソ/é%", "%/\x83\x5C/%C3%A9%25"},
        {"wave dash: stored as 81 60 it would read back as U+FF5E", "/a\u301Cb", "%/a%E3%80%9Cb"},
        {"outside the basic plane", "/\U0001F600", "%/%F0%9F%98%80"},
        {"bytes that are no UTF-8", shiftJis, "%/d/%83\\%83t.txt"},
        {"line ends and control characters", "/a\rb\nc\x01", "%/a%0Db%0Ac%01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LogLine(row.path), row.line);
        QString read;
        ASSERT_TRUE(ParseLogLine(row.line, &read));
        EXPECT_EQ(read, row.path);
        // A CR left over from the line end is dropped, whereas one belonging to the name is safe
        // as %0D.
        ASSERT_TRUE(ParseLogLine(row.line + "\r", &read));
        EXPECT_EQ(read, row.path);
    }
    // A whole log of such lines reads back as written; broken escapes name no path.
    QStringList files, dirs;
    ParseInstallLog(InstallLogText({rows[2].path, shiftJis}, "/home/josé/_setup.log", {"/home/josé/d/"}, "/home/josé"),
                    &files, &dirs);
    EXPECT_EQ(files, (QStringList{rows[2].path, shiftJis, "/home/josé/_setup.log"}));
    EXPECT_EQ(dirs, (QStringList{"/home/josé/d/", "/home/josé"}));
    // One digit, a letter that is no hex digit and no digits at all each spoil their own line; the
    // line after them is still read, with %41 as "A".
    ParseInstallLog("%/a%4\r\n%/b%G1\r\n%/c%\r\n%/d%41\r\n", &files, &dirs);
    EXPECT_EQ(files, QStringList{"/dA"});
}

TEST(InstallLog, Reading)
{
    // Longer than 65,535 bytes, so a reader with a 16-bit length or a fixed line buffer would cut
    // it.
    const QByteArray longName = "/opt/s/" + QByteArray(70000, 'n');
    // The first "." switches from files to folders, and a second one is passed over. Blank lines
    // and lines that do not start with a slash are skipped, and a last line without a line end
    // still counts.
    const struct {
        QByteArray text;
        QStringList files;
        QStringList dirs;
    } rows[] = {
        {"/opt/s/a\r\n/opt/s/_setup.log\r\n.\r\n/opt/s/d/\r\n/opt/s\r\n",
         {"/opt/s/a", "/opt/s/_setup.log"}, {"/opt/s/d/", "/opt/s"}},
        {"/opt/s/a\n/opt/s/b\n", {"/opt/s/a", "/opt/s/b"}, {}},  // no ".": files only
        {".\r\n/opt/s/d/\r\n", {}, {"/opt/s/d/"}},
        {"/opt/s/a\r\n\r\nrelative\r\n./x\r\n.\r\n.\r\n\r\n/opt/s/d/", {"/opt/s/a"}, {"/opt/s/d/"}},
        {longName + "\r\n.\r\n", {QString::fromLatin1(longName)}, {}},
        {"/opt/\x83\x5C\x83\x74\x83\x67/a\r\n", {"/opt/ソフト/a"}, {}},
        {"/opt/s/with\rcr\r\r\n", {"/opt/s/with\rcr\r"}, {}},  // one CR before the LF is dropped
        {"", {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text.left(60).toStdString());
        // The old entries must be gone afterwards: parsing replaces the lists and does not append
        // to them.
        QStringList files{"stale"}, dirs{"stale"};
        ParseInstallLog(r.text, &files, &dirs);
        EXPECT_EQ(files, r.files);
        EXPECT_EQ(dirs, r.dirs);
    }
    QStringList files, dirs;
    EXPECT_FALSE(ReadInstallLog("/nonexistent/_setup.log", &files, &dirs));
}

TEST(RecordNames, TenLeadingUnderscoresAtMost)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QString expected = "_setup.log";
    for (int n = 1; n <= 10; ++n) {
        const QString free = FindFreeRecordName(folder, "setup.log");
        ASSERT_EQ(free, folder + expected) << n;
        EXPECT_TRUE(IsRecordName(expected, "setup.log"));
        // Taking the name just found forces the next search to go one underscore further.
        QFile f(free);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        expected.prepend('_');
    }
    // After ten rounds all permitted names are taken, and the empty result tells the caller that
    // there is none left.
    EXPECT_EQ(FindFreeRecordName(folder, "setup.log"), "");
    EXPECT_FALSE(IsRecordName(expected, "setup.log"));  // eleven
    EXPECT_FALSE(IsRecordName("setup.log", "setup.log"));
    EXPECT_FALSE(IsRecordName("x_uninst", "uninst"));
    EXPECT_TRUE(IsRecordName("_uninst", "uninst"));
}

}  // namespace
