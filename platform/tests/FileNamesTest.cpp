// File names as bytes: every name read from a folder goes back to exactly its bytes, and a write
// reaches the file of that name.

#include "FileNames.h"
#include "FileWrite.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <dirent.h>
#include <gtest/gtest.h>

using namespace kd;

TEST(FileNames, EveryNameGoesBackToItsBytes)
{
    // A byte that is no part of valid UTF-8 reads as one lone low surrogate, U+DC00 plus the byte:
    // 0x83 becomes U+DC83. Valid UTF-8 never yields a lone surrogate, so the two cannot be
    // confused on the way back.
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;  // what the name reads as
    } rows[] = {
        {"ascii", "readme.txt", "readme.txt"},
        {"utf-8", "ソフト/café.txt", QString::fromUtf8("ソフト/café.txt")},
        {"beyond the basic plane", "\xF0\x9F\x98\x80.png", QString::fromUtf8("\xF0\x9F\x98\x80.png")},
        // "ソフト表.txt" in Shift-JIS, as an archive from Windows unpacks it: 0x5C is a trail byte.
        {"shift-jis", "\x83\x5C\x83\x74\x83\x67\x95\x5C.txt",
         QString(QChar(0xDC83)) + "\\" + QChar(0xDC83) + "t" + QChar(0xDC83) + "g" + QChar(0xDC95) + "\\.txt"},
        {"cut sequence at the end", "a\xE3\x82", QString("a") + QChar(0xDCE3) + QChar(0xDC82)},
        {"overlong slash", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        {"surrogate in utf-8", "\xED\xA0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)},
        {"past U+10FFFF", "\xF4\x90\x80\x80", QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"lone continuation", "x\x80y", QString("x") + QChar(0xDC80) + "y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decodeFileName(row.bytes), row.text);
        EXPECT_EQ(encodeFileName(decodeFileName(row.bytes)), row.bytes);
    }
    // Every single byte and every pair of bytes.
    for (int a = 1; a < 256; ++a) {
        // b = 0 stands for no second byte, since a file name cannot hold a zero. After an ASCII
        // byte the step of 255 leaves only b = 0 and b = 255; from 0x80 on, every second byte is
        // tried.
        for (int b = 0; b < 256; b += a < 0x80 ? 255 : 1) {
            const QByteArray bytes = QByteArray(1, char(a)) + (b ? QByteArray(1, char(b)) : QByteArray());
            ASSERT_EQ(encodeFileName(decodeFileName(bytes)), bytes) << a << " " << b;
        }
    }
    EXPECT_EQ(escapedFileNameByte(QChar(0xDC83)), 0x83);
    // Escapes begin at U+DC80, because bytes below 0x80 are always valid alone; U+DC7F is
    // therefore no escape.
    EXPECT_EQ(escapedFileNameByte(QChar(0xDC7F)), -1);
    EXPECT_EQ(escapedFileNameByte(QChar('a')), -1);
}

TEST(FileNames, AWriteReachesTheFileOfANameThatIsNoUtf8)
{
    QTemporaryDir dir;
    const QByteArray name = "\x83\x5C\x83\x74\x83\x67.txt";
    const QString path = dir.path() + "/" + decodeFileName(name);
    // The first round makes the file directly at its name, the second replaces it. If the two
    // encoded the name differently, two files would stand in the folder.
    for (const bool inPlace : {true, false}) {
        WriteOptions options;
        options.newInPlace = inPlace;
        ASSERT_TRUE(writeFileAtomically(path, inPlace ? "first" : "second", options));
    }
    // The folder is read with the system's own calls, so the names arrive as raw bytes and not
    // through the decoding under test.
    QList<QByteArray> names;
    DIR* d = ::opendir(QFile::encodeName(dir.path()).constData());
    ASSERT_NE(d, nullptr);
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names << QByteArray(e->d_name);
    ::closedir(d);
    EXPECT_EQ(names, QList<QByteArray>{name});
    FILE* file = ::fopen((QFile::encodeName(dir.path()) + "/" + name).constData(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[16] = {};
    // "second" has 6 bytes; the larger buffer would show anything left over behind them.
    EXPECT_EQ(::fread(buffer, 1, sizeof buffer, file), 6u);
    ::fclose(file);
    EXPECT_EQ(QByteArray(buffer, 6), "second");
}
