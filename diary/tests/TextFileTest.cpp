// Text files: code page 932 with any mix of line ends read, CR LF written, whole or not at all.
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

TEST(TextFiles, WrittenWithCrLfAfterEveryLine)
{
    QString unencodable;
    EXPECT_EQ(textFileBytes({QStringLiteral("今日〜"), "", "x"}, &unencodable),
              kd::cp932::encode(QStringLiteral("今日～\r\n\r\nx\r\n")));
    EXPECT_TRUE(unencodable.isEmpty());
    EXPECT_EQ(textFileBytes({QStringLiteral("a\uFFFDb")}, &unencodable), "a?b\r\n");
    EXPECT_EQ(unencodable, QStringLiteral("\uFFFD"));
    EXPECT_EQ(textFileBytes({}), "");
    // What is written reads back as it was.
    const QStringList lines = {QStringLiteral("一行目"), "", "\tlast "};
    EXPECT_EQ(textFileLines(textFileBytes(lines)), lines);
}

TEST(TextFiles, ReadingOutcomes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("memo.txt");
    writeBytes(file, kd::cp932::encode(QStringLiteral("あ\r\nい\nう")));
    TextFileRead r = readTextFile(file);
    EXPECT_EQ(r.outcome, TextReadOutcome::Read);
    EXPECT_EQ(r.lines, QStringList({QStringLiteral("あ"), QStringLiteral("い"), QStringLiteral("う")}));

    EXPECT_EQ(readTextFile(dir.filePath("missing.txt")).outcome, TextReadOutcome::NotFound);
    EXPECT_EQ(readTextFile(dir.path()).outcome, TextReadOutcome::NotFound);  // a folder
    EXPECT_EQ(readTextFile(QString()).outcome, TextReadOutcome::NotFound);
    // A pipe is never opened: reading it would wait for a writer that never comes.
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(readTextFile(fifo).outcome, TextReadOutcome::NotFound);

    // More lines than a page holds.
    const QString many = dir.filePath("many.txt");
    writeBytes(many, QByteArray(kMaxPageLines + 1, '\n'));
    r = readTextFile(many);
    EXPECT_EQ(r.outcome, TextReadOutcome::TooLarge);
    EXPECT_TRUE(r.lines.isEmpty());
    writeBytes(many, QByteArray(kMaxPageLines - 1, '\n'));
    EXPECT_EQ(readTextFile(many).outcome, TextReadOutcome::Read);
}

TEST(TextFiles, WritingReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.txt");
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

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
    struct Ext { const char* path; bool picture; } exts[] = {
        {"/p/a.JPG", true}, {"/p/a.jpeg", true}, {"/p/a.bmp", true}, {"/p/a.Ico", true},
        {"/p/a.emf", true}, {"/p/a.wmf", true}, {"/p/a.png", false}, {"/p/a.txt", false},
        {"/p/jpg", false}, {"/p.jpg/a", false}, {"/p/a.jpg.txt", false}, {"/p/.jpg", true},
    };
    for (const Ext& e : exts) EXPECT_EQ(hasPictureExtension(QString::fromUtf8(e.path)), e.picture) << e.path;
}
