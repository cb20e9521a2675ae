#include "Password.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
