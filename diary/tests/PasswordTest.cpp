#include "Password.h"

#include "FileWrite.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace kd::diary;

TEST(Password, WhoIsLetIn)
{
    const QString hashed = hashPassword(QStringLiteral("ひみつPass"));
    ASSERT_TRUE(isProtectedPassword(hashed));
    struct Case { QString stored, entry; bool in; } cases[] = {
        {"", "", true},
        {"", "x", false},
        {"Secret", "Secret", true},
        {"Secret", "secret", false},      // letter case counts
        {"Secret", "Secret ", false},
        {"Secret", "", false},
        {hashed, QStringLiteral("ひみつPass"), true},
        {hashed, QStringLiteral("ひみつpass"), false},
        {hashed, "", false},
        {hashed, hashed, false},          // the stored text itself is not the password
        {"$y$", "$y$", true},             // a plain value that only looks like a hash
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordMatches(c.stored, c.entry), c.in)
            << c.stored.toStdString() << " / " << c.entry.toStdString();
}

TEST(Password, HashesAreSaltedAndStoredWithoutPlainText)
{
    EXPECT_NE(hashPassword("same"), hashPassword("same"));
    QTemporaryDir dir;
    const QString path = dir.filePath("initial.ini");
    EXPECT_EQ(readStoredPassword(path), "");  // no file: no password

    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("[Pass]\r\n1=OldPlain\r\n");
    plain.close();
    EXPECT_TRUE(passwordMatches(readStoredPassword(path), "OldPlain"));

    QString error;
    ASSERT_TRUE(writePassword(path, "NewOne", &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("NewOne"));
    EXPECT_TRUE(bytes.startsWith("[Pass]\r\n1=$y$"));
    EXPECT_TRUE(passwordMatches(readStoredPassword(path), "NewOne"));
    EXPECT_FALSE(passwordMatches(readStoredPassword(path), "OldPlain"));

    ASSERT_TRUE(writePassword(path, "", &error));  // both fields empty: no password
    EXPECT_EQ(readStoredPassword(path), "");
    EXPECT_TRUE(passwordMatches(readStoredPassword(path), ""));
}

TEST(Password, UnwritableFileKeepsTheOldPassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("initial.ini");
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
    QString error;
    EXPECT_FALSE(writePassword(path, "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Password, APlainPasswordIsStoredHashedAtItsFirstEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("initial.ini");
    const QByteArray plain = "[Pass]\r\n1=OldPlain\r\n[Note]\r\nkept=yes\r\n";
    writeBytes(path, plain);

    // Wrong entries let nobody in and leave the file as it was.
    for (const char* wrong : {"oldplain", "", "OldPlain "}) {
        const GateResult r = enterAtGate(path, QString::fromUtf8(wrong));
        EXPECT_FALSE(r.accepted) << wrong;
        EXPECT_FALSE(r.rehashed) << wrong;
        EXPECT_EQ(bytesOf(path), plain) << wrong;
    }

    // The right one lets in, and the clear text is gone from the file.
    const GateResult in = enterAtGate(path, "OldPlain");
    EXPECT_TRUE(in.accepted);
    EXPECT_TRUE(in.rehashed);
    const QByteArray hashed = bytesOf(path);
    EXPECT_FALSE(hashed.contains("OldPlain"));
    EXPECT_TRUE(hashed.startsWith("[Pass]\r\n1=$y$"));
    EXPECT_TRUE(hashed.contains("[Note]\r\nkept=yes\r\n"));
    EXPECT_TRUE(isProtectedPassword(readStoredPassword(path)));

    // From then on the same entry opens it through the hash, which is not written again.
    const GateResult again = enterAtGate(path, "OldPlain");
    EXPECT_TRUE(again.accepted);
    EXPECT_FALSE(again.rehashed);
    EXPECT_EQ(bytesOf(path), hashed);
    EXPECT_FALSE(enterAtGate(path, "oldplain").accepted);
    EXPECT_EQ(bytesOf(path), hashed);
}

TEST(Password, TheGateWritesNothingWhereThereIsNothingToHash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("initial.ini");
    EXPECT_TRUE(enterAtGate(path, "").accepted);  // no file: no password, and no file made
    EXPECT_FALSE(QFile::exists(path));

    writeBytes(path, "[Pass]\r\n1=\r\n");
    EXPECT_TRUE(enterAtGate(path, "").accepted);
    EXPECT_EQ(bytesOf(path), QByteArray("[Pass]\r\n1=\r\n"));
}

TEST(Password, APlainPasswordThatCannotBeRewrittenStillLetsIn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("initial.ini");
    const QByteArray plain = "[Pass]\r\n1=OldPlain\r\n";
    writeBytes(path, plain);
    kd::setWriteFault([](const QString&) { return EROFS; });
    const GateResult r = enterAtGate(path, "OldPlain");
    kd::setWriteFault({});
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.rehashed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(bytesOf(path), plain);  // tried again at the next entry
    EXPECT_TRUE(enterAtGate(path, "OldPlain").rehashed);
}
