/*
 * Checks how the diary's settings are read from and written to the bytes of an INI file: editor
 * font, background, window placement, shot buttons and session state. Most tests build an IniFile
 * in memory, read a value through the production functions, write it back and compare bytes, so
 * key order, letter case and blank lines count as well as values. The last test drives a
 * DiaryStore through a whole session on disk instead. There the order of the calls matters,
 * because a section takes its place in the file when it is first written.
 */
#include "DiarySettings.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "DiaryTestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd::diary;

namespace {

const char* const gothic = "ＭＳ ゴシック";  // the default face

// The literals in this source are UTF-8 while the settings file is CP932, so expected bytes with
// Japanese text have to pass through here.
QByteArray sjis(const char* utf8) { return kd::cp932::encode(QString::fromUtf8(utf8)); }

kd::IniFile iniOf(const QByteArray& bytes)
{
    // The path is empty because the content comes from setBytes; no file is involved.
    kd::IniFile ini{QString()};
    ini.setBytes(bytes);
    return ini;
}

// The style argument uses the same bits as the Style key: 1 bold, 2 italic, 4 underline, 8
// strike-out. Style 5 is therefore bold and underlined, and 15 is all four.
EditorFont font(int style, FontPitch pitch, ColorValue color, int hight, const char* name, int size)
{
    EditorFont f;
    f.bold = style & 1;
    f.italic = style & 2;
    f.underline = style & 4;
    f.strikeOut = style & 8;
    f.pitch = pitch;
    f.color = color;
    f.hight = hight;
    f.name = QString::fromUtf8(name);
    f.size = size;
    return f;
}

// The [Font] section as the font command writes it.
QByteArray fontSection(const char* style, const char* pitch, const char* color, const char* hight,
                       const char* name, const char* size)
{
    // Only the name can hold characters outside ASCII, so it alone is encoded apart from the
    // section head; the other values are appended as they are. The key order and the closing blank
    // line are part of what the tests compare.
    return sjis("[Font]\r\nStyle=") + style + "\r\nPitch=" + pitch + "\r\nColor=" + color
           + "\r\nHight=" + hight + "\r\nName=" + sjis(name) + "\r\nSize=" + size + "\r\n\r\n";
}

}  // namespace

TEST(EditorFontKeys, BytesToFontAndBack)
{
    struct Case {
        QByteArray in;
        EditorFont font;
        QByteArray out;  // empty: the bytes read come back unchanged
    } cases[] = {
        // A new installation: every key missing gives the defaults.
        {"", font(0, FontPitch::Default, clBlack, -12, gothic, 9),
         fontSection("0", "0", "clBlack", "-12", gothic, "9")},
        // As the font command writes it.
        {fontSection("5", "2", "clRed", "-19", "IPAGothic", "14"),
         font(5, FontPitch::Fixed, 0x0000FF, -19, "IPAGothic", 14)},
        {fontSection("15", "1", "$00123456", "16", "", "0"),
         font(15, FontPitch::Variable, 0x123456, 16, "", 0)},
        {fontSection("10", "0", "clBtnFace", "0", "Noto Sans Mono", "72"),
         font(10, FontPitch::Default, 0x8000000F, 0, "Noto Sans Mono", 72)},
        // Unknown style bits and pitches are dropped.
        {fontSection("255", "7", "clBlack", "-12", gothic, "9"),
         font(15, FontPitch::Default, clBlack, -12, gothic, 9),
         fontSection("15", "0", "clBlack", "-12", gothic, "9")},
        // Integers that are none read as their defaults; "$" and "0x" are hexadecimal.
        {fontSection("bold", "x", "clBlack", "12px", gothic, "big"),
         font(0, FontPitch::Default, clBlack, -12, gothic, 9),
         fontSection("0", "0", "clBlack", "-12", gothic, "9")},
        {fontSection("$3", "0x2", "clBlack", "$10", gothic, "0x0C"),
         font(3, FontPitch::Fixed, clBlack, 16, gothic, 12),
         fontSection("3", "2", "clBlack", "16", gothic, "12")},
        // Keys in another order, in another letter case, with blanks: kept as they stood.
        {sjis("[font]\r\nsize = 11\r\nNAME=IPAPGothic\r\n"),
         font(0, FontPitch::Default, clBlack, -12, "IPAPGothic", 11),
         sjis("[font]\r\nsize = 11\r\nNAME=IPAPGothic\r\nStyle=0\r\nPitch=0\r\nColor=clBlack\r\n"
              "Hight=-12\r\n\r\n")},
    };
    for (const Case& c : cases) {
        kd::IniFile ini = iniOf(c.in);
        // The text set beforehand proves that a successful read clears the problem, so a caller
        // may reuse the same string.
        QString problem = QStringLiteral("stale");
        const EditorFont read = readEditorFont(ini, &problem);
        EXPECT_EQ(read, c.font) << c.in.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << c.in.toStdString();
        // The font goes back into the IniFile it was read from. Existing keys keep their place and
        // spelling, and missing ones are appended to the section: the lower-case [font] case keeps
        // "size = 11" and gains Style, Pitch, Color and Hight behind NAME.
        writeEditorFont(ini, read);
        EXPECT_EQ(ini.toBytes(), c.out.isEmpty() ? c.in : c.out) << c.in.toStdString();
    }
}

TEST(EditorFontKeys, ColoursComeBackAsTheirIdentifierAndBadOnesAsBlack)
{
    // Colour values carry red in the lowest byte, so 0x0000FF is red and 0x800000 is navy. Input
    // may be hexadecimal, decimal or an identifier in any letter case, and 16777215, which is
    // 0xFFFFFF, comes back as clWhite. A text that cannot be read gives black and a message
    // quoting it.
    struct Case { const char* text; ColorValue color; const char* problem; const char* written; } cases[] = {
        {"$000000FF", 0x0000FF, "", "clRed"},
        {"16777215", clWhite, "", "clWhite"},
        {"CLNAVY", 0x800000, "", "clNavy"},
        {"$zz", clBlack, "'$zz' は有効な色の値ではありません", "clBlack"},
        {"notacolour", clBlack, "'notacolour' は有効な色の値ではありません", "clBlack"},
    };
    for (const Case& c : cases) {
        kd::IniFile ini = iniOf(fontSection("1", "0", c.text, "-12", gothic, "9"));
        QString problem;
        EXPECT_EQ(readEditorFont(ini, &problem).color, c.color) << c.text;
        EXPECT_EQ(problem, QString::fromUtf8(c.problem)) << c.text;
        // The second read leaves out the problem argument, which is optional. Writing the result
        // replaces a bad text such as "$zz" with clBlack, so the file is readable from then on.
        writeEditorFont(ini, readEditorFont(ini));
        EXPECT_EQ(ini.toBytes(), fontSection("1", "0", c.written, "-12", gothic, "9")) << c.text;
    }
}

TEST(EditorFontKeys, NameAndSizeBoxesWriteTheirKeyOnly)
{
    // Name and size change in place while the other four keys keep their values.
    kd::IniFile ini = iniOf(fontSection("1", "2", "clRed", "-19", "a", "14"));
    writeEditorFontName(ini, QStringLiteral("IPAGothic"));
    writeEditorFontSize(ini, 28);
    EXPECT_EQ(ini.toBytes(), fontSection("1", "2", "clRed", "-19", "IPAGothic", "28"));
    kd::IniFile fresh = iniOf("");
    // In a file without a [Font] section only Size is written; the remaining keys are not filled
    // in with defaults.
    writeEditorFontSize(fresh, 10);
    EXPECT_EQ(fresh.toBytes(), QByteArray("[Font]\r\nSize=10\r\n\r\n"));
}

TEST(BackgroundKey, BytesToColourAndBack)
{
    // A missing key is the normal state of a new file and gives white without a problem, whereas a
    // key that is present with an empty text counts as a bad colour. A value without an
    // identifier, such as 0xE0E0E0, is written as "$" and eight digits. Writing also closes the
    // section with a blank line that the input lacked.
    struct Case { QByteArray in; ColorValue color; bool problem; QByteArray out; } cases[] = {
        {"", clWhite, false, "[Color]\r\nColor=clWhite\r\n\r\n"},
        {"[Color]\r\nColor=clCream\r\n", 0xF0FBFF, false, "[Color]\r\nColor=clCream\r\n\r\n"},
        {"[Color]\r\nColor=$00E0E0E0\r\n", 0xE0E0E0, false, "[Color]\r\nColor=$00E0E0E0\r\n\r\n"},
        {"[Color]\r\nColor=$zz\r\n", clWhite, true, "[Color]\r\nColor=clWhite\r\n\r\n"},
        {"[Color]\r\nColor=\r\n", clWhite, true, "[Color]\r\nColor=clWhite\r\n\r\n"},
    };
    for (const Case& c : cases) {
        kd::IniFile ini = iniOf(c.in);
        QString problem;
        const ColorValue color = readBackground(ini, &problem);
        EXPECT_EQ(color, c.color) << c.in.toStdString();
        // Only the presence of a message is compared here, not its wording.
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.in.toStdString();
        writeBackground(ini, color);
        EXPECT_EQ(ini.toBytes(), c.out) << c.in.toStdString();
    }
}

TEST(PlacementKeys, ReadAsStoredAndWrittenTopLeftHeightWidth)
{
    Placement p;
    kPlacementKeys.read(iniOf("[Form]\r\nTop=x\r\nLeft=-3000\r\nWidth=$100\r\n"), p);
    EXPECT_EQ(p.top, 150);      // not a number: the default
    EXPECT_EQ(p.left, -3000);   // off the screen: used as stored
    EXPECT_EQ(p.height, 679);   // missing
    EXPECT_EQ(p.width, 256);
    kd::IniFile ini = iniOf("");
    // The initialiser gives top, left, height and width in that order, which is also the order of
    // the keys in the file.
    kPlacementKeys.write(ini, Placement{10, 20, 500, 600});
    EXPECT_EQ(ini.toBytes(), QByteArray("[Form]\r\nTop=10\r\nLeft=20\r\nHeight=500\r\nWidth=600\r\n\r\n"));
}

TEST(ShotButtonKeys, MissingKeysGiveTheFormCaptionsAndEmptyTextsStayEmpty)
{
    ShotButtonCaptions captions;
    // A key that is present decides the caption even when its text is empty, and a text of blanks
    // alone reads as empty. Only a missing key falls back, as button 3 does to "SB-3"; number 5
    // gives an empty caption and no fallback.
    kShotButtonKeys.read(iniOf(sjis("[ShotButton]\r\n1=おはよう\r\n2=\r\n4=  \r\n")), captions);
    EXPECT_EQ(captions.caption(1), QStringLiteral("おはよう"));
    EXPECT_EQ(captions.caption(2), "");
    EXPECT_EQ(captions.caption(3), "SB-3");
    EXPECT_EQ(captions.caption(4), "");
    EXPECT_EQ(captions.caption(5), "");
}

TEST(ShotButtonKeys, TheTextAButtonInsertsIsEmptyWithoutAKeyAndOneKeyIsWrittenAtATime)
{
    // Key 3 is missing, and the text to insert is then empty, where the caption above would be
    // "SB-3": the fallback caption must not end up in a page. Numbers 0 and 5 read as empty too.
    const kd::IniFile ini = iniOf(sjis("[ShotButton]\r\n1=おはよう\r\n2=\r\n"));
    const char* const texts[] = {"", "おはよう", "", "", "", ""};  // n = 0 to 5
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(readShotButtonText(ini, n), QString::fromUtf8(texts[n])) << n;

    kd::IniFile out = iniOf("[ShotButton]\r\n1=a\r\n4=d\r\n");
    // Key 3 is new and goes behind key 4, while key 1 is replaced where it stands. The numbers 0
    // and 5 lie outside the buttons 1 to 4 and write nothing.
    writeShotButtonText(out, 3, QStringLiteral("こんにちは"));
    writeShotButtonText(out, 1, QStringLiteral("b"));
    writeShotButtonText(out, 0, QStringLiteral("none"));
    writeShotButtonText(out, 5, QStringLiteral("none"));
    EXPECT_EQ(out.toBytes(), sjis("[ShotButton]\r\n1=b\r\n4=d\r\n3=こんにちは\r\n\r\n"));
    EXPECT_EQ(readShotButtonText(out, 3), QStringLiteral("こんにちは"));
}

TEST(StateKeys, StoredTextsToValues)
{
    // Each case names the DiaryState member it fills through a pointer to member, so one loop
    // covers all the integer keys. The shot number is limited to 1 to 4 and everything else reads
    // as 0, while flags and widths keep any integer as stored. A missing last page gives -1, which
    // stays distinct from a stored page 0.
    struct Case {
        const char* section;
        const char* key;
        const char* stored;  // nullptr: the key is missing
        int DiaryState::*field;
        int value;
    } cases[] = {
        {"CF", "1", nullptr, &DiaryState::subPageOpen, 0},
        {"CF", "1", "1", &DiaryState::subPageOpen, 1},
        {"CF", "1", "2", &DiaryState::subPageOpen, 2},  // flags are kept as stored
        {"CF", "2", nullptr, &DiaryState::subPageWidth, 0},
        {"CF", "2", "-5", &DiaryState::subPageWidth, -5},
        {"CF", "2", "$10", &DiaryState::subPageWidth, 16},
        {"LastPage", "1", nullptr, &DiaryState::lastPage, -1},
        {"LastPage", "1", "3", &DiaryState::lastPage, 3},
        {"SBNum", "1", nullptr, &DiaryState::shotNumber, 0},
        {"SBNum", "1", "1", &DiaryState::shotNumber, 1},
        {"SBNum", "1", " 4 ", &DiaryState::shotNumber, 4},
        {"SBNum", "1", "", &DiaryState::shotNumber, 0},
        {"SBNum", "1", "0", &DiaryState::shotNumber, 0},
        {"SBNum", "1", "5", &DiaryState::shotNumber, 0},
        {"SBNum", "1", "-1", &DiaryState::shotNumber, 0},
        {"SBNum", "1", "x", &DiaryState::shotNumber, 0},
        {"SBNum", "1", "1x", &DiaryState::shotNumber, 0},
        {"SBFlag", "1", nullptr, &DiaryState::shotStored, 0},
        {"SBFlag", "1", "1", &DiaryState::shotStored, 1},
        {"SBFlag", "1", "yes", &DiaryState::shotStored, 0},
        {"Flag", "1", nullptr, &DiaryState::nameAccepted, 0},
        {"Flag", "1", "1", &DiaryState::nameAccepted, 1},
        {"Flag", "1", "7", &DiaryState::nameAccepted, 7},
    };
    for (const Case& c : cases) {
        // A missing key is tested with a file that holds a foreign section, which is not the same
        // as a key stored with an empty text.
        const QByteArray file = c.stored ? QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n"
                                         : QByteArray("[Other]\r\nk=v\r\n");
        // A fresh state for each case keeps a value of the previous one from passing as the
        // result.
        DiaryState s;
        kStateKeys.read(iniOf(file), s);
        EXPECT_EQ(s.*c.field, c.value) << file.toStdString();
    }

    DiaryState texts;
    // The folder keeps its trailing backslash; cutting it off is left to whoever parses the value.
    kStateKeys.read(iniOf(sjis("[CurrentFolder]\r\n1=20060315\\\r\n[LastDestroy]\r\ntime=2006/03/15 9:00:00\r\n"
                               "[tmpCaption]\r\n1=newDiary\r\n[newCaption]\r\n1=旅行\r\n")),
                    texts);
    EXPECT_EQ(texts.currentFolder, "20060315\\");
    EXPECT_EQ(texts.lastDestroy, "2006/03/15 9:00:00");
    EXPECT_EQ(texts.offeredName, "newDiary");
    EXPECT_EQ(texts.acceptedName, QStringLiteral("旅行"));
    DiaryState none;
    kStateKeys.read(iniOf(""), none);
    // The joined text is empty only if all four members are, so one comparison covers them.
    EXPECT_EQ(none.currentFolder + none.lastDestroy + none.offeredName + none.acceptedName, "");
}

TEST(StateKeys, EveryValueComesBackAsItWasWritten)
{
    // Every value differs from what a missing key would give, so a key that was not written or not
    // read shows up as a difference.
    DiaryState s;
    s.currentFolder = QStringLiteral("20991231\\");
    s.subPageOpen = 1;
    s.subPageWidth = 412;
    s.lastPage = 7;
    s.lastDestroy = QStringLiteral("2099/12/31 23:59:59");
    s.shotNumber = 4;
    s.shotStored = 1;
    s.offeredName = QStringLiteral("日記 (1)");
    s.nameAccepted = 1;
    s.acceptedName = QStringLiteral("ソ表");  // second bytes that are a backslash and a "|"
    kd::IniFile ini = iniOf("");
    kStateKeys.write(ini, s);
    DiaryState back;
    // Reading goes through a second IniFile built from the bytes, so the encoding is tested as
    // well and not just the values held in memory.
    kStateKeys.read(iniOf(ini.toBytes()), back);
    // The loop follows the key table itself: an entry with an integer member is compared as a
    // number, any other as text. A key added to the table is compared without a change here, but
    // tells something only if s above gives it a value other than its default.
    for (const auto& key : kStateKeys.keys()) {
        if (key.integer) EXPECT_EQ(back.*key.integer, s.*key.integer) << key.section;
        else EXPECT_EQ(back.*key.text, s.*key.text) << key.section;
    }
}

// The settings file a session of the diary leaves: the day shown, a page loaded, the font and
// background chosen, a page named through the dialog, a shot button registered, the close.
const char* const kSessionFile =
    "[CurrentFolder]\r\n1=20060315\\\r\n\r\n"
    "[LastPage]\r\n1=0\r\n\r\n"
    "[Font]\r\nStyle=1\r\nPitch=2\r\nColor=clNavy\r\nHight=-16\r\nName=ＭＳ ゴシック\r\nSize=12\r\n\r\n"
    "[Color]\r\nColor=clCream\r\n\r\n"
    "[tmpCaption]\r\n1=\r\n\r\n"
    "[Flag]\r\n1=1\r\n\r\n"
    "[newCaption]\r\n1=\r\n\r\n"
    "[SBNum]\r\n1=2\r\n\r\n"
    "[SBFlag]\r\n1=1\r\n\r\n"
    "[ShotButton]\r\n2=おはよう\r\n\r\n"
    "[CF]\r\n1=1\r\n2=354\r\n\r\n"
    "[Form]\r\nTop=80\r\nLeft=-20\r\nHeight=700\r\nWidth=600\r\n\r\n"
    "[LastDestroy]\r\ntime=2006/03/15 21:04:05\r\n\r\n";

TEST(DiarySettingsFile, ASessionWritesTheFileAsEverAndWritingWhatItReadsChangesNoByte)
{
    QTemporaryDir dir;
    DiaryStore store(dir.path());
    // From here to writeClose the calls follow the order of the sections in kSessionFile; moving
    // one that creates a section changes the expected bytes.
    store.ensureFolders(QDate(2006, 3, 15));
    store.openDay(QDate(2006, 3, 15));
    store.writeLastPage(0);
    EditorFont font;
    font.bold = true;
    font.pitch = FontPitch::Fixed;
    font.color = 0x800000;
    font.hight = -16;
    font.name = QString::fromUtf8(gothic);
    font.size = 12;
    store.writeFont(font);
    store.writeBackground(0xF0FBFF);
    // The offered name is handed over once: after the take, [tmpCaption] stands in the file with
    // an empty value.
    store.offerPageName(QStringLiteral("newDiary"));
    EXPECT_EQ(store.takePageNameOffer(), "newDiary");
    // A null name is a refusal, and the later answer replaces it. The file ends with [Flag] at 1
    // and [newCaption] empty, as the accepted name is gone once it has been taken.
    store.answerPageName(QString());  // refused first
    store.answerPageName(QStringLiteral("旅行"));
    EXPECT_EQ(store.acceptedPageName(), QStringLiteral("旅行"));
    store.pageNameTaken();
    store.writeShotNumber(2);
    // Writing false creates [SBFlag] ahead of [ShotButton]; registering the text afterwards turns
    // the flag to 1, which is what the expected file holds.
    store.writeShotStored(false);
    store.registerShotText(2, QStringLiteral("おはよう"));
    const Placement placement{80, -20, 700, 600};
    // The close writes three sections in a row: [CF] with the open flag and width 354, [Form] from
    // the placement, and [LastDestroy] with the time.
    store.writeClose(true, 354, &placement, QDateTime(QDate(2006, 3, 15), QTime(21, 4, 5)));
    const QByteArray expected = sjis(kSessionFile);
    EXPECT_EQ(diarytest::readBytes(store.settingsPath()), expected);

    // Everything read back and written again through the same functions: not a byte changes.
    QString problem;
    // The stored folder text is parsed to a date and written as a folder again, so both directions
    // have to agree on "20060315\".
    store.writeCurrentFolder(parseDayFolder(store.readCurrentFolder()));
    store.writeLastPage(0);
    store.writeFont(store.readFont(&problem));
    store.writeFontName(store.readFont(&problem).name);
    store.writeFontSize(store.readFont(&problem).size);
    store.writeBackground(store.readBackground(&problem));
    EXPECT_TRUE(problem.isEmpty());
    // The offer was emptied in the first round, so an empty name is taken and offered again, which
    // leaves the key as it was.
    store.offerPageName(store.takePageNameOffer());
    store.writeShotNumber(store.readShotNumber());
    store.writeShotStored(store.shotStored());
    store.registerShotText(2, store.readShotButtonText(2));
    const Placement read = store.readPlacement();
    // The window placement and the closing time are fed back as read. The single H in the format
    // also accepts an hour without a leading zero, such as 9:00:00.
    store.writeClose(store.subPageOpen(), store.subPageWidth(), &read,
                     QDateTime::fromString(store.readLastDestroy(), QStringLiteral("yyyy/MM/dd H:mm:ss")));
    EXPECT_EQ(diarytest::readBytes(store.settingsPath()), expected);
}
