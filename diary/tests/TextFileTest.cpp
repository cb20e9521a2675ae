// Text files: code page 932 or UTF-8 with any mix of line ends read, files that are no text refused,
// large files read in pieces as they would be whole; CR LF written, whole or not at all.
#include "TextFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "DiaryTestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kd::diary;
using namespace diarytest;

// CR LF counts as one line end, and a CR or LF outside such a pair as one each. In "a\r\r\nb" the
// first CR ends "a", the second pairs with the LF and ends an empty line, and "b" follows.
TEST(TextFiles, LinesOfAnyLineEnds)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"empty file is one empty line", "", {""}},
        {"one line without its end", "abc", {"abc"}},
        {"a final line end adds no line", "abc\r\n", {"abc"}},
        {"CR LF", "a\r\nb\r\nc", {"a", "b", "c"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
        {"a lone line end", "\n", {""}},
        {"tabs, form feeds and blanks stay", " \ta\f \r\n", {" \ta\f "}},
        {"Shift-JIS", kd::cp932::encode(QStringLiteral("日記①\r\nソ表\\")), {QStringLiteral("日記①"), QStringLiteral("ソ表\\")}},
        {"bad bytes shown as U+FFFD", QByteArray("a\x81\r\nb", 5), {QStringLiteral("a\uFFFD"), "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(textFileLines(c.bytes), c.lines) << c.what;
}

// A mark decides for UTF-8 even when invalid bytes follow. Without one, the bytes must be valid
// UTF-8 throughout and hold something beyond ASCII; otherwise they are read as code page 932.
// Plain ASCII reads the same either way and is reported as Cp932.
TEST(TextFiles, Utf8WhenMarkedOrWhenItIsUtf8BeyondAscii)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
        // The lines joined with an LF after each, the last one included. A file without a final
        // line end therefore gains one here.
        QString text;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + QStringLiteral("日記\r\n").toUtf8(), TextEncoding::Utf8, QStringLiteral("日記\n")},
        {"UTF-8 without a mark", QStringLiteral("今日は晴れ\n😀 é").toUtf8(), TextEncoding::Utf8, QStringLiteral("今日は晴れ\n😀 é\n")},
        {"code page 932", kd::cp932::encode(QStringLiteral("今日は晴れ")), TextEncoding::Cp932, QStringLiteral("今日は晴れ\n")},
        {"ASCII alone", "plain\r\n", TextEncoding::Cp932, "plain\n"},
        {"half-width kana are no UTF-8", "\xb1\xb2\xb3", TextEncoding::Cp932, QStringLiteral("ｱｲｳ\n")},
        {"an overlong form is no UTF-8", "\xc0\x80x", TextEncoding::Cp932, kd::cp932::decode("\xc0\x80x") + "\n"},
        {"a surrogate is no UTF-8", "\xed\xa0\x80", TextEncoding::Cp932, kd::cp932::decode("\xed\xa0\x80") + "\n"},
        {"a sequence cut at the end is no UTF-8", QStringLiteral("日").toUtf8().left(2), TextEncoding::Cp932,
         kd::cp932::decode(QStringLiteral("日").toUtf8().left(2)) + "\n"},
        {"a marked file holding no UTF-8 shows what it can", "\xEF\xBB\xBF" "a\xff" "b", TextEncoding::Utf8,
         QStringLiteral("a\uFFFDb\n")},
        {"the mark alone is an empty line", "\xEF\xBB\xBF", TextEncoding::Utf8, "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textEncodingOf(c.bytes), c.encoding) << c.what;
        EXPECT_EQ(textFileText(c.bytes), c.text) << c.what;
    }
}

// Compares readTextFile, which works in pieces, with textFileText, which gets all the bytes at
// once. Text, line count and encoding must not depend on where a piece happens to end.
TEST(TextFiles, ALargeFileReadsInPiecesAsItWouldWhole)
{
    // Pieces of a megabyte: line ends, characters and CR LF pairs fall on their edges.
    QTemporaryDir dir;
    const QString line = QStringLiteral("今日は家族で公園へ行きました。桜がきれいでした");
    QByteArray cp932, utf8, longLine, crAtEdges;
    for (int i = 0; cp932.size() < 3 * 1024 * 1024; ++i) cp932 += kd::cp932::encode(line + QString::number(i)) + "\r\n";
    for (int i = 0; utf8.size() < 3 * 1024 * 1024; ++i) utf8 += (line + QString::number(i) + "\n").toUtf8();
    // Each of these characters takes 3 bytes. 1,048,576 is no multiple of 3, so edges at that
    // distance cut through characters, and no line end turns up for several pieces.
    longLine = "\xEF\xBB\xBF" + QString(1500000, QChar(0x6674)).toUtf8() + "\r\nend";  // one line of 4.5 MB
    // Runs of 1000 to 1006 bytes shift the line ends against the edges. Each third line ends in a
    // lone CR, so a CR last in a piece may or may not be followed by its LF.
    for (int i = 0; crAtEdges.size() < 3 * 1024 * 1024; ++i) crAtEdges += QByteArray(1000 + i % 7, 'x') + (i % 3 ? "\r\n" : "\r");
    struct Case {
        const char* what;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {"code page 932", cp932, TextEncoding::Cp932},
        {"UTF-8", utf8, TextEncoding::Utf8},
        {"a line longer than a piece", longLine, TextEncoding::Utf8},
        {"CR and CR LF at the edges", crAtEdges, TextEncoding::Cp932},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath("large.txt");
        writeBytes(file, c.bytes);
        const TextFileRead r = readTextFile(file);
        ASSERT_EQ(r.outcome, TextReadOutcome::Read) << c.what;
        EXPECT_EQ(r.encoding, c.encoding) << c.what;
        qsizetype lines = 0;
        const QString whole = textFileText(c.bytes, &lines);
        // Tested with == inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of text on a
        // failure.
        EXPECT_TRUE(r.text == whole) << c.what;
        EXPECT_EQ(r.lines, lines) << c.what;
    }
}

TEST(TextFiles, WrittenWithCrLfAfterEveryLine)
{
    // Collects the characters that the code page cannot hold. The wave dash does not count as one:
    // it is written as its full-width counterpart, so the string stays empty after the first call.
    QString unencodable;
    EXPECT_EQ(textFileBytes({QStringLiteral("今日〜"), "", "x"}, &unencodable),
              kd::cp932::encode(QStringLiteral("今日～\r\n\r\nx\r\n")));
    EXPECT_TRUE(unencodable.isEmpty());
    // The character is replaced by "?" and the line is still written. The output alone would not
    // reveal the loss, which is why the character is reported separately.
    EXPECT_EQ(textFileBytes({QStringLiteral("a\uFFFDb")}, &unencodable), "a?b\r\n");
    EXPECT_EQ(unencodable, QStringLiteral("\uFFFD"));
    // No lines give no bytes, but an empty file reads back as one empty line. An empty list is
    // thus the one case here that does not survive the round trip.
    EXPECT_EQ(textFileBytes({}), "");
    // What is written reads back as it was.
    const QStringList lines = {QStringLiteral("一行目"), "", "\tlast "};
    EXPECT_EQ(textFileLines(textFileBytes(lines)), lines);
}

TEST(TextFiles, ReadingOutcomes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("memo.txt");
    // Three lines with three different endings: CR LF, LF and none. The text comes back with LF
    // after each.
    writeBytes(file, kd::cp932::encode(QStringLiteral("あ\r\nい\nう")));
    TextFileRead r = readTextFile(file);
    EXPECT_EQ(r.outcome, TextReadOutcome::Read);
    EXPECT_EQ(r.text, QStringLiteral("あ\nい\nう\n"));
    EXPECT_EQ(r.lines, 3);

    // A file holding a NUL byte is no text: a picture, a program.
    const QString picture = dir.filePath("photo.txt");
    // The length is passed because the literal holds a NUL byte, where a QByteArray made from a
    // plain C string would stop.
    writeBytes(picture, QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10));
    EXPECT_EQ(readTextFile(picture).outcome, TextReadOutcome::NotText);
    // The NUL is the very last byte, after 3 MB of good text, so the search must go on through
    // each piece and what was already read must be given up.
    writeBytes(picture, QByteArray(3 * 1024 * 1024, 'a') + '\0');  // past the first piece too
    EXPECT_EQ(readTextFile(picture).outcome, TextReadOutcome::NotText);

    EXPECT_EQ(readTextFile(dir.filePath("missing.txt")).outcome, TextReadOutcome::NotFound);
    EXPECT_EQ(readTextFile(dir.path()).outcome, TextReadOutcome::NotFound);  // a folder
    EXPECT_EQ(readTextFile(QString()).outcome, TextReadOutcome::NotFound);
    // A pipe is never opened: reading it would wait for a writer that never comes.
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(readTextFile(fifo).outcome, TextReadOutcome::NotFound);

    // More lines than a page holds.
    const QString many = dir.filePath("many.txt");
    // Each LF makes one line, so this is one line more than the limit. The refused read returns no
    // text at all, not the part that would have fitted.
    writeBytes(many, QByteArray(kMaxPageLines + 1, '\n'));
    r = readTextFile(many);
    EXPECT_EQ(r.outcome, TextReadOutcome::TooLarge);
    EXPECT_TRUE(r.text.isEmpty());
    writeBytes(many, QByteArray(kMaxPageLines - 1, '\n'));
    EXPECT_EQ(readTextFile(many).outcome, TextReadOutcome::Read);
}

TEST(TextFiles, WritingReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.txt");
    // Longer than its replacement on purpose: writing over it in place without cutting it off
    // would leave the old tail behind.
    writeBytes(file, "old text that is longer than the new one\r\n");
    TextFileWrite w = writeTextFile(file, {QStringLiteral("新しい")});
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(readBytes(file), kd::cp932::encode(QStringLiteral("新しい\r\n")));

    // A folder where the file's folder should be: nothing is written, and the error says where.
    writeBytes(dir.filePath("notafolder"), "x");
    w = writeTextFile(dir.filePath("notafolder/out.txt"), {"a"});
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.error.contains("out.txt")) << w.error.toStdString();
    EXPECT_EQ(readBytes(dir.filePath("notafolder")), "x");
    // The two files are out.txt and notafolder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

// A path that holds a slash is split at the last one, and a backslash before it stays part of the
// folder's name. The backslash separates just where there is no slash, as in the C: path. A bare
// name has an empty folder.
TEST(TextFiles, SourcePathsAndPictureExtensions)
{
    struct Split { const char* path; const char* folder; const char* name; } splits[] = {
        {"C:\\Documents\\memo.txt", "C:\\Documents", "memo.txt"},
        {"/home/u/memo.txt", "/home/u", "memo.txt"},
        {"memo.txt", "", "memo.txt"},
        {"", "", ""},
        {"/home/a\\b/c.txt", "/home/a\\b", "c.txt"},
    };
    for (const Split& s : splits) {
        const SourceSplit r = splitSourcePath(QString::fromUtf8(s.path));
        EXPECT_EQ(r.folder, QString::fromUtf8(s.folder)) << s.path;
        EXPECT_EQ(r.name, QString::fromUtf8(s.name)) << s.path;
    }
    // The extension is what follows the last dot of the last path part, in any letter case. So
    // "/p.jpg/a" and "/p/a.jpg.txt" are no pictures, while ".jpg" with nothing before the dot is
    // one. PNG is not on the list.
    struct Ext { const char* path; bool picture; } exts[] = {
        {"/p/a.JPG", true}, {"/p/a.jpeg", true}, {"/p/a.bmp", true}, {"/p/a.Ico", true},
        {"/p/a.emf", true}, {"/p/a.wmf", true}, {"/p/a.png", false}, {"/p/a.txt", false},
        {"/p/jpg", false}, {"/p.jpg/a", false}, {"/p/a.jpg.txt", false}, {"/p/.jpg", true},
    };
    for (const Ext& e : exts) EXPECT_EQ(hasPictureExtension(QString::fromUtf8(e.path)), e.picture) << e.path;
}
