// The settings table: defaults (fixed and screen-relative), ranges, flags kept as stored, text
// keys, the order of writing and writing a few sections or fields only.

#include "IniFile.h"
#include "SettingsTable.h"

#include <gtest/gtest.h>

namespace {

// The table binds each key to one of these members through a member pointer, so a read fills them
// and a write takes its values from them with no other mapping.
struct Sample {
    QPoint Position;
    int Picture = 0;
    int Flag = 0;
    int Width = 0;
    QString Server;
    QString Caption;
};

// Picture alone has limits, 1 to 7 with 1 as its default. Flag shares its section but accepts
// other integers as they are. Server and Caption differ in how an empty stored text is read:
// Server falls back to its default, Caption stays empty.
const kd::SettingsTable<Sample> kTable{
    kd::positionKey("Form1", &Sample::Position, kd::screenWidthLess(150), 20),
    kd::integerKey("Flag", "1", &Sample::Picture, 1, 1, 7),
    kd::integerKey("Flag", "2", &Sample::Flag, 0),
    kd::integerKey("Size", "W", &Sample::Width, kd::screenHeightLess(8)),
    kd::textKey("Net", "Server", &Sample::Server, "ntp.example.jp", kd::EmptyText::IsDefault),
    kd::textKey("Text", "Caption", &Sample::Caption, "既定"),
};

kd::IniFile ini(const QByteArray& bytes)
{
    kd::IniFile f{QString()};
    f.setBytes(bytes);
    return f;
}

TEST(SettingsTable, ReadsStoredValuesOrTheirDefaults)
{
    struct Case {
        const char* name;
        QByteArray file;
        QPoint position;
        int picture, flag, width;
        QString server, caption;
    };
    const QSize screen(1024, 768);
    // On the 1024 by 768 screen the relative defaults are 1024 - 150 = 874 and 768 - 8 = 760. A
    // value outside the range gives the default, not the nearest limit: 8 for Picture reads as 1,
    // not 7. W=$10 is hexadecimal and reads as 16.
    const Case cases[] = {
        {"empty file: every default", "", {874, 20}, 1, 0, 760, "ntp.example.jp", "既定"},
        {"stored values", "[Form1]\r\nLeft=-5\r\nTop=9999\r\n[Flag]\r\n1=7\r\n2=2\r\n[Size]\r\nW=$10\r\n"
                          "[Net]\r\nServer=a.b\r\n[Text]\r\nCaption=x\r\n",
         {-5, 9999}, 7, 2, 16, "a.b", "x"},
        {"out of range and malformed", "[Flag]\r\n1=8\r\n2=x\r\n[form1]\r\nleft=abc\r\n",
         {874, 20}, 1, 0, 760, "ntp.example.jp", "既定"},
        {"below the range", "[Flag]\r\n1=0\r\n", {874, 20}, 1, 0, 760, "ntp.example.jp", "既定"},
        {"empty texts", "[Net]\r\nServer=\r\n[Text]\r\nCaption=\r\n", {874, 20}, 1, 0, 760,
         "ntp.example.jp", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        // A value that is neither stored nor a default shows that a read overwrites the member
        // even when the file lacks its key.
        s.Picture = 99;
        kTable.read(ini(c.file), s, screen);
        EXPECT_EQ(s.Position, c.position);
        EXPECT_EQ(s.Picture, c.picture);
        EXPECT_EQ(s.Flag, c.flag);
        EXPECT_EQ(s.Width, c.width);
        EXPECT_EQ(s.Server, c.server);
        EXPECT_EQ(s.Caption, c.caption);
    }
    const Sample d = kTable.defaults(screen);
    EXPECT_EQ(d.Position, QPoint(874, 20));
    EXPECT_EQ(d.Width, 760);
    EXPECT_EQ(d.Caption, "既定");
}

TEST(SettingsTable, WritesEveryKeyInTableOrderOrOnlyTheNamedSections)
{
    // For this screen Left becomes 800 - 150 = 650 and W becomes 600 - 8 = 592.
    Sample s = kTable.defaults(QSize(800, 600));
    s.Flag = 2;
    s.Caption = "日記";
    kd::IniFile all = ini("[Other]\r\nk=v\r\n");
    kTable.write(all, s);
    // The section already in the file stays first and the new ones follow it. The two characters
    // of the caption take four bytes, so the expected file is not UTF-8, which would need six.
    EXPECT_EQ(all.toBytes(), QByteArray("[Other]\r\nk=v\r\n\r\n"
                                        "[Form1]\r\nLeft=650\r\nTop=20\r\n\r\n"
                                        "[Flag]\r\n1=1\r\n2=2\r\n\r\n"
                                        "[Size]\r\nW=592\r\n\r\n"
                                        "[Net]\r\nServer=ntp.example.jp\r\n\r\n"
                                        "[Text]\r\nCaption=\x93\xfa\x8b\x4c\r\n\r\n"));

    kd::IniFile some = ini("[Flag]\r\n1=3\r\n");
    // Picture is 1 in the sample, yet 1=3 must survive because Flag is not named. Size and Net
    // must not appear either.
    kTable.write(some, s, {"Form1", "Text"});
    EXPECT_EQ(some.toBytes(), QByteArray("[Flag]\r\n1=3\r\n\r\n"
                                         "[Form1]\r\nLeft=650\r\nTop=20\r\n\r\n"
                                         "[Text]\r\nCaption=\x93\xfa\x8b\x4c\r\n\r\n"));

    // One field at a time, in the order of the calls; the other keys stay as they are.
    kd::IniFile one = ini("[Flag]\r\n1=3\r\n2=5\r\n");
    kTable.writeField(one, s, &Sample::Caption);
    kTable.writeField(one, s, &Sample::Flag);
    EXPECT_EQ(one.toBytes(), QByteArray("[Flag]\r\n1=3\r\n2=2\r\n\r\n"
                                        "[Text]\r\nCaption=\x93\xfa\x8b\x4c\r\n\r\n"));
}

}  // namespace
