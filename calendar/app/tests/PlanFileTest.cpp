// The planner's files: names, the bytes of a plan file after its first day was registered,
// deleting, two days of one month, and what the settings file hands over.

#include "Cp932.h"
#include "Error.h"
#include "IniFile.h"
#include "PlanFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtPrint.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kd::calapp;

namespace {

// Plan files are stored in code page 932, so expected text is encoded before it is compared with a
// file's bytes.
QByteArray cp(const QString& text) { return kd::cp932::encode(text); }

// A file that cannot be opened gives "(missing)", so that a failing comparison does not look like
// one with an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Year and month are joined without padding or separator, 2006 and 3 to "20063". A changed form
// would no longer find plans already on disk.
TEST(PlanFileTest, NamesOfFilesAndSections)
{
    struct Case {
        int y, m, d;
        const char* file;
        const char* caption;
    } cases[] = {
        {2006, 3, 3, "/suite/KdCalendar/KdCalendar 20063plan.ini", "2006年3月3日の予定表"},
        {2006, 12, 12, "/suite/KdCalendar/KdCalendar 200612plan.ini", "2006年12月12日の予定表"},
        // November of the year 200 and January 2001 share a file; their sections differ.
        {200, 11, 5, "/suite/KdCalendar/KdCalendar 20011plan.ini", "200年11月5日の予定表"},
        {2001, 1, 5, "/suite/KdCalendar/KdCalendar 20011plan.ini", "2001年1月5日の予定表"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planFilePath("/suite/KdCalendar/KdCalendar", c.y, c.m), QString::fromUtf8(c.file));
        EXPECT_EQ(dayCaption(c.y, c.m, c.d), QString::fromUtf8(c.caption));
    }
    // The program's extension gives way, as the files' first home named them.
    EXPECT_EQ(planFilePath("/x/KdCalendar.exe", 2006, 3), "/x/KdCalendar 20063plan.ini");
    EXPECT_EQ(planFileSuffix(2006, 3), " 20063plan.ini");
    // Fields 0 and 1 are the two free lines and the hours follow, so hour h is field h + 2: field
    // 25 is 23:00. The tests below write such indexes as 2 + 14.
    EXPECT_EQ(planKey(0), "予定１");
    EXPECT_EQ(planKey(1), "予定２");
    EXPECT_EQ(planKey(2), "00:00");
    EXPECT_EQ(planKey(25), "23:00");
}

// Gives each test its own temporary folder, which is removed with the fixture. The program path
// need not exist; it only supplies the folder and the first part of the plan files' names.
class PlanFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString program() const { return dir.filePath("KdCalendar"); }
    QString plan(int y, int m) const { return planFilePath(program(), y, m); }

    // What opening the planner for a day writes: the caption, into a new or existing file.
    void open(int y, int m, int d)
    {
        kd::IniFile file(plan(y, m));
        writeCaption(file, dayCaption(y, m, d));
        ASSERT_TRUE(file.updateFile());
    }
    // Stores all fields of the day, the empty ones too, so a call with DayFields{} is how a day is
    // deleted. The file is opened afresh each time, so what one call stored reaches the next by
    // way of the disk.
    void registerDay(int y, int m, int d, const DayFields& fields)
    {
        kd::IniFile file(plan(y, m));
        writeDay(file, dayCaption(y, m, d), fields);
        ASSERT_TRUE(file.updateFile());
    }
};

// Compares the whole file byte for byte: the order of sections and keys, the CRLF line ends, the
// blank line after each section and the keys without a value.
TEST_F(PlanFileOnDisk, TheFileAfterTheFirstRegisterOfADay)
{
    open(2006, 3, 3);
    DayFields fields;
    fields[0] = "ひなまつり";
    fields[1] = "ちらし寿司";
    fields[2 + 14] = "歯医者 〜15時";  // the wave dash is stored as CP932 81 60
    registerDay(2006, 3, 3, fields);

    // The caption is stored under an empty key, so its line begins with the equals sign.
    QString expected = QStringLiteral("[Caption]\r\n=2006年3月3日の予定表\r\n\r\n"
                                      "[2006年3月3日の予定表]\r\n予定１=ひなまつり\r\n予定２=ちらし寿司\r\n");
    // The 14:00 line has the full-width tilde where the field was given a wave dash; both must end
    // as the same two bytes.
    for (int h = 0; h < 24; ++h)
        expected += QStringLiteral("%1:00=%2\r\n").arg(h, 2, 10, QLatin1Char('0')).arg(h == 14 ? "歯医者 ～15時" : "");
    expected += QStringLiteral("\r\n");
    const QByteArray bytes = fileBytes(plan(2006, 3));
    EXPECT_EQ(bytes, cp(expected));
    // Looks at the raw bytes, because the expected text went through the same encoder and would
    // share its mistakes.
    EXPECT_TRUE(bytes.contains("\x81\x60"));
}

TEST_F(PlanFileOnDisk, DeleteLeavesAllKeysEmptyAndTwoDaysOfAMonthShareTheFile)
{
    open(2006, 3, 3);
    DayFields third;
    third[2 + 9] = "病院";
    registerDay(2006, 3, 3, third);
    open(2006, 3, 20);
    DayFields twentieth;
    twentieth[0] = "春分の日";
    twentieth[2 + 9] = "墓参り";
    registerDay(2006, 3, 20, twentieth);

    kd::IniFile file(plan(2006, 3));
    EXPECT_EQ(readCaption(file), "2006年3月20日の予定表");  // the day last opened
    // The comparison takes in the whole day, so the fields that were never filled must come back
    // empty too.
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 3)), third);
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 20)), twentieth);

    // Delete: every key stays, with an empty value; the caption is not changed.
    registerDay(2006, 3, 3, DayFields{});
    // The object was loaded before the delete, so it is replaced by one that reads the file again.
    file = kd::IniFile(plan(2006, 3));
    // The count shows that the keys themselves remain; the comparison below looks at values only.
    EXPECT_EQ(file.readSection(dayCaption(2006, 3, 3)).size(), kPlanFieldCount);
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 3)), DayFields{});
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 20)), twentieth);
    EXPECT_EQ(readCaption(file), "2006年3月20日の予定表");
    // Sections keep the order in which they were first written, and the deleted day's section
    // stays in its place.
    EXPECT_EQ(file.readSections(),
              (QStringList{"Caption", "2006年3月3日の予定表", "2006年3月20日の予定表"}));
}

// A line break inside a value would end it, and the rest would be read as a section and a key of
// its own. With the breaks taken out, "[Caption]" is ordinary text in the middle of a line.
TEST_F(PlanFileOnDisk, FieldTextsAreOneLineWithoutControlCharacters)
{
    DayFields fields;
    fields[0] = QStringLiteral("一行目\r\n[Caption]\r\n=x");
    // Tab, DEL, U+0085 and the line separator U+2028 vanish without leaving a blank, unlike in
    // fitFieldText, which puts a blank for a run of breaks.
    fields[1] = QString::fromUtf16(u"タブ\t鈴\x7F\x85\x2028終わり");
    registerDay(2006, 3, 3, fields);
    const kd::IniFile file(plan(2006, 3));
    // Nothing here wrote a caption, so it must be empty; "x" would mean that the text had broken
    // out of its value.
    EXPECT_EQ(readCaption(file), "");  // no line of the text opened a section
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 3))[0], "一行目[Caption]=x");
    EXPECT_EQ(readDay(file, dayCaption(2006, 3, 3))[1], "タブ鈴終わり");
}

TEST_F(PlanFileOnDisk, OnlyARegularFileOfAPlansSizeIsReadAndANewOneIsTheOwnersAlone)
{
    // A new file: readable and writable by its owner alone, whatever the umask.
    {
        // Opening a month that has no file yet succeeds and gives an empty plan; the file is there
        // once updateFile has run.
        kd::IniFile file = openPlanFile(plan(2006, 3));
        writeCaption(file, dayCaption(2006, 3, 3));
        ASSERT_TRUE(file.updateFile());
    }
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(plan(2006, 3)).constData(), &st), 0);
    // The mask leaves the permission bits and drops those for the file's type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readCaption(openPlanFile(plan(2006, 3))), "2006年3月3日の予定表");
    EXPECT_TRUE(openPlanFile(plan(2006, 4)).readSections().isEmpty());  // none yet

    // What is refused, before a byte is read, with the file named.
    ASSERT_TRUE(QFile::link("/dev/zero", plan(2006, 5)));
    // Opening a pipe for reading can wait for a writer without end, and /dev/zero never runs out,
    // so the kind of file has to be settled before any reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(plan(2006, 6)).constData(), 0600), 0);
    {
        QFile huge(plan(2006, 7));  // sparse: no disk is filled
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over the limit is refused, while month 8 has exactly the limit and is accepted.
        ASSERT_TRUE(huge.resize(kMaxPlanFileBytes + 1));
    }
    {
        QFile largest(plan(2006, 8));
        ASSERT_TRUE(largest.open(QIODevice::WriteOnly));
        ASSERT_TRUE(largest.resize(kMaxPlanFileBytes));
    }
    const std::pair<int, const char*> refused[] = {{5, "普通のファイルではない"}, {6, "普通のファイルではない"},
                                                   {7, "大きすぎる"}};
    // The fixed opening, the path and the reason are looked for separately, so the words between
    // them are free to change.
    for (const auto& [month, why] : refused) {
        try {
            openPlanFile(plan(2006, month));
            ADD_FAILURE() << "read: month " << month;
        } catch (const kd::Error& e) {
            EXPECT_TRUE(e.message().startsWith("予定表のファイルを開けませんでした。")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(plan(2006, month))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(why))) << e.message().toStdString();
        }
    }
    EXPECT_NO_THROW(openPlanFile(plan(2006, 8)));  // the largest size a plan may have
}

// The wave dash and the minus sign have look-alikes in the code page and count as storable; the
// emoji and the Hangul have no place in it.
TEST(PlanFileTest, WhatCodePage932CanHold)
{
    EXPECT_TRUE(isStorable(QStringLiteral("歯医者 〜15時 −3 ①")));  // look-alikes are mapped
    EXPECT_FALSE(isStorable(QStringLiteral("🎂")));
    EXPECT_FALSE(isStorable(QStringLiteral("한국어")));
    EXPECT_EQ(withoutControls(QStringLiteral("a\tb\nc")), "abc");
}

// The text is split three ways: what stays, the characters the code page lacks, and what found no
// room. Control characters are reported in none of them.
TEST(PlanFileTest, WhatAFieldKeepsOfATextPutInAtOnce)
{
    struct Case {
        const char* text;
        // Counted in bytes of code page 932, with -1 for no limit. Each kana takes two bytes, so a
        // room of 5 holds two of them and the third, which would need 6, is cut.
        int room;
        const char* kept;
        const char* unstorable;
        // The blank made from a break is not reported when the cut falls there: "ab\r\ncd" with a
        // room of 3 keeps "ab" and cuts "cd".
        const char* cut;
    } cases[] = {
        {"一行目\r\n二行目\t終わり", -1, "一行目 二行目 終わり", "", ""},
        {"\r\n朝\r\n\r\n昼\n夜\u2028晩\r\n", -1, "朝 昼 夜 晩", "", ""},  // a run of breaks is one blank
        {"a\x01" "b\x7F" "\u0085c", -1, "abc", "", ""},
        {"予定😀と𠮷野家", -1, "予定と野家", "😀𠮷", ""},
        {"歯医者 〜15時 −3 ①", -1, "歯医者 〜15時 −3 ①", "", ""},  // look-alikes are kept
        {"ああああ", 5, "ああ", "", "ああ"},                               // whole characters only
        {"ab\r\ncd", 3, "ab", "", "cd"},  // the blank goes with what follows it
        {"ab", 0, "", "", "ab"},
        {"\r\n\t", -1, " ", "", ""},
        {"", 10, "", "", ""},
    };
    for (const Case& c : cases) {
        const FieldText fit = fitFieldText(QString::fromUtf8(c.text), c.room);
        EXPECT_EQ(fit.kept, QString::fromUtf8(c.kept)) << c.text;
        EXPECT_EQ(fit.unstorable, QString::fromUtf8(c.unstorable)) << c.text;
        EXPECT_EQ(fit.cut, QString::fromUtf8(c.cut)) << c.text;
    }
}

// Year and month become part of a file name, so text such as "../.." or "3/x" must not get
// through. Signs and digits are taken narrowly as well: "-5" is a year, but "+2006", "$7D6" and
// full-width digits are not.
TEST(PlanFileTest, TheClickedMonthIsAPlainNumberInRange)
{
    struct Case {
        const char* year;
        const char* month;
        bool valid;
    } cases[] = {
        {"2006", "3", true},     {"1", "12", true},      {"9999", "1", true},   {"-5", "1", true},
        {"10000", "1", false},   {"2006", "0", false},   {"2006", "13", false}, {"", "3", false},
        {"2006", "", false},     {"../..", "3", false},  {"2006", "3/x", false}, {"20 06", "3", false},
        {"+2006", "3", false},   {"$7D6", "3", false},   {"-", "3", false},     {"２００６", "3", false},
    };
    for (const Case& c : cases) {
        kd::IniFile settings{QString()};
        settings.writeString("Click", "Year", QString::fromUtf8(c.year));
        settings.writeString("Click", "Month", QString::fromUtf8(c.month));
        const std::optional<PlanMonth> m = readClickedMonth(settings);
        EXPECT_EQ(m.has_value(), c.valid) << c.year << " " << c.month;
    }
    kd::IniFile settings{QString()};
    writeClickedDay(settings, 2006, 3, 3);
    // The numbers are written without padding, in the form that readClickedMonth accepts, as the
    // lines below confirm.
    EXPECT_EQ(settings.toBytes(), "[Click]\r\nYear=2006\r\nMonth=3\r\nDay=3\r\n\r\n");
    ASSERT_TRUE(readClickedMonth(settings));
    EXPECT_EQ(readClickedMonth(settings)->year, 2006);
    EXPECT_EQ(readClickedMonth(settings)->month, 3);
}

}  // namespace
