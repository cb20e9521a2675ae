#include "Cp932.h"

#include <gtest/gtest.h>

using namespace kd;

namespace {

struct EncodeCase {
    const char* name;
    QString text;
    QByteArray bytes;
    QString unencodable;
};

class Cp932Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Cp932Encode, WritesWindowsBytes)
{
    const EncodeCase& c = GetParam();
    const cp932::EncodeResult r = cp932::encodeChecked(c.text);
    EXPECT_EQ(r.bytes.toHex(' '), c.bytes.toHex(' '));
    EXPECT_EQ(r.unencodable, c.unencodable);
    EXPECT_EQ(cp932::canEncode(c.text), c.unencodable.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp932Encode,
    ::testing::Values(
        EncodeCase{"Ascii", "Left=200", "Left=200", ""},
        EncodeCase{"BackslashStaysBackslash", "C:\\Diary\\", "C:\\Diary\\", ""},
        EncodeCase{"Kana", QString::fromUtf8("日記"), QByteArray("\x93\xfa\x8b\x4c"), ""},
        EncodeCase{"HalfWidthKatakana", QString::fromUtf8("ｱ"), QByteArray("\xb1"), ""},
        EncodeCase{"FullwidthTilde", QString::fromUtf8("\uFF5E"), QByteArray("\x81\x60"), ""},
        EncodeCase{"WaveDashAsWindowsTilde", QString::fromUtf8("\u301C"), QByteArray("\x81\x60"), ""},
        EncodeCase{"MinusSignAsWindowsMinus", QString::fromUtf8("\u2212"), QByteArray("\x81\x7c"), ""},
        EncodeCase{"CircledDigitNecRow", QString::fromUtf8("①"), QByteArray("\x87\x40"), ""},
        EncodeCase{"EmojiBecomesQuestionMark", QString::fromUtf8("a😀b"), "a?b",
                   QString::fromUtf8("😀")},
        EncodeCase{"EachUnencodableNamedOnce", QString::fromUtf8("é€é"), "???",
                   QString::fromUtf8("é€")},
        // U+FEFF has no form in the code page; a converter taking it for a byte order mark must
        // not drop it unannounced, neither first in the text nor alone.
        EncodeCase{"ByteOrderMarkIsNamedNotDropped", QChar(0xFEFF) + QString("a") + QChar(0xFEFF),
                   "?a?", QString(QChar(0xFEFF))},
        EncodeCase{"ByteOrderMarkBesideAnUnencodable", QString::fromUtf8("é") + QChar(0xFEFF), "??",
                   QString::fromUtf8("é") + QChar(0xFEFF)},
        // A lone surrogate is named as it was, not as the replacement character; a pair that
        // begins with the same unit is another character.
        EncodeCase{"LoneHighSurrogateNamedAsItself", QString("a") + QChar(0xD83D) + "b", "a?b",
                   QString(QChar(0xD83D))},
        EncodeCase{"LoneLowSurrogateNamedAsItself", QString(QChar(0xDE00)) + QString::fromUtf8("日"),
                   QByteArray("?\x93\xfa"), QString(QChar(0xDE00))},
        EncodeCase{"LoneSurrogateBesideAPair", QString(QChar(0xD83D)) + QString::fromUtf8("😀"), "??",
                   QString(QChar(0xD83D)) + QString::fromUtf8("😀")},
        EncodeCase{"ReplacementCharacterIsItselfUnencodable", QString(QChar(0xFFFD)), "?",
                   QString(QChar(0xFFFD))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Decode, RoundTripsWhatItEncodes)
{
    const QString text = QString::fromUtf8("ポムニ日記 ①～＼ｱ\\ABC");
    EXPECT_EQ(cp932::decode(cp932::encode(text)), text);
}

TEST(Cp932Decode, TextOfAsciiAloneReadsAndWritesAsTheConverterDoes)
{
    // Every one of the 128 codes, 0x5C and 0x7E among them: alone (which needs no converter) and
    // beside a double-byte character (which goes through it) they give the same characters.
    QByteArray ascii;
    for (int b = 0; b < 0x80; ++b) ascii += char(b);
    const QByteArray kanji("\x93\xfa");
    const QString alone = cp932::decode(ascii);
    const QString mixed = cp932::decode(kanji + ascii);
    ASSERT_EQ(mixed.size(), 129);
    EXPECT_EQ(alone, mixed.mid(1));
    EXPECT_EQ(alone.at(0x5C), QChar(u'\\'));
    EXPECT_EQ(cp932::encode(alone), ascii);
    EXPECT_EQ(cp932::encode(mixed), kanji + ascii);
}

TEST(Cp932Decode, BadBytesBecomeReplacementCharactersAndTheRestSurvives)
{
    // 0x81 followed by a byte that cannot trail, a lone lead byte at the end, and 0xA0.
    const QByteArray bytes("\x93\xfa" "A" "\x81\x20" "B" "\xa0" "C" "\x82", 9);
    const QString text = cp932::decode(bytes);
    EXPECT_EQ(text, QString::fromUtf8("日A\uFFFD B\uFFFDC\uFFFD"));
}

TEST(Cp932Decode, ByteLengthCountsDoubleByteCharacters)
{
    EXPECT_EQ(cp932::byteLength(QString::fromUtf8("日記ab")), 6);
}

}  // namespace
