#include "DiarySettings.h"

#include "Cp932.h"

#include <gtest/gtest.h>

using namespace kd::diary;

namespace {

const char* const gothic = "ＭＳ ゴシック";  // the default face

QByteArray sjis(const char* utf8) { return kd::cp932::encode(QString::fromUtf8(utf8)); }

kd::IniFile iniOf(const QByteArray& bytes)
{
    kd::IniFile ini{QString()};
    ini.setBytes(bytes);
    return ini;
}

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
        QString problem = QStringLiteral("stale");
        const EditorFont read = readEditorFont(ini, &problem);
        EXPECT_EQ(read, c.font) << c.in.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << c.in.toStdString();
        writeEditorFont(ini, read);
        EXPECT_EQ(ini.toBytes(), c.out.isEmpty() ? c.in : c.out) << c.in.toStdString();
    }
}

TEST(EditorFontKeys, ColoursComeBackAsTheirIdentifierAndBadOnesAsBlack)
{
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
        writeEditorFont(ini, readEditorFont(ini));
        EXPECT_EQ(ini.toBytes(), fontSection("1", "0", c.written, "-12", gothic, "9")) << c.text;
    }
}

TEST(EditorFontKeys, NameAndSizeBoxesWriteTheirKeyOnly)
{
    kd::IniFile ini = iniOf(fontSection("1", "2", "clRed", "-19", "a", "14"));
    writeEditorFontName(ini, QStringLiteral("IPAGothic"));
    writeEditorFontSize(ini, 28);
    EXPECT_EQ(ini.toBytes(), fontSection("1", "2", "clRed", "-19", "IPAGothic", "28"));
    kd::IniFile fresh = iniOf("");
    writeEditorFontSize(fresh, 10);
    EXPECT_EQ(fresh.toBytes(), QByteArray("[Font]\r\nSize=10\r\n\r\n"));
}

TEST(BackgroundKey, BytesToColourAndBack)
{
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
    kPlacementKeys.write(ini, Placement{10, 20, 500, 600});
    EXPECT_EQ(ini.toBytes(), QByteArray("[Form]\r\nTop=10\r\nLeft=20\r\nHeight=500\r\nWidth=600\r\n\r\n"));
}

TEST(ShotButtonKeys, MissingKeysGiveTheFormCaptionsAndEmptyTextsStayEmpty)
{
    ShotButtonCaptions captions;
    kShotButtonKeys.read(iniOf(sjis("[ShotButton]\r\n1=おはよう\r\n2=\r\n4=  \r\n")), captions);
    EXPECT_EQ(captions.caption(1), QStringLiteral("おはよう"));
    EXPECT_EQ(captions.caption(2), "");
    EXPECT_EQ(captions.caption(3), "SB-3");
    EXPECT_EQ(captions.caption(4), "");
    EXPECT_EQ(captions.caption(5), "");
}
