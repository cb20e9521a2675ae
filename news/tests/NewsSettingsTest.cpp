// KdNews.ini through the settings table, and the news files' addresses on the server.

#include "HttpTestServers.h"
#include "NewsSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kd::news;

namespace {
// Writes the text as KdNews.ini in the given folder and opens it. The name is fixed, so a second
// call with the same folder replaces the first file.
kd::IniFile iniWith(QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("KdNews.ini"));
    kd::news::testing::writeBytes(path, text);
    return kd::IniFile(path);
}
}  // namespace

TEST(NewsSettings, DefaultsForAMissingFile)
{
    QTemporaryDir dir;
    NewsSettings s;
    // Values other than the defaults are set first, to show that load() puts a default into a
    // field whose key is missing instead of leaving the old value.
    s.QuietMode = 1;
    s.TextColor = QStringLiteral("Navy");
    s.load(kd::IniFile(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_EQ(s.Position, QPoint(200, 200));
    EXPECT_EQ(s.NoStartupFetch, 0);
    EXPECT_EQ(s.StayOnTop, 0);
    EXPECT_EQ(s.AutoUpdate, 0);
    EXPECT_EQ(s.QuietMode, 0);
    EXPECT_EQ(s.TextColor, QStringLiteral("Black"));
    EXPECT_EQ(s.NewsServer, QLatin1String(kDefaultNewsServer));
}

TEST(NewsSettings, ReadsWhatTheFileHolds)
{
    QTemporaryDir dir;
    NewsSettings s;
    // Section and key names are found whatever their case: form1 and left are read as Form1 and
    // Left. The numbered keys map to NoStartupFetch, StayOnTop, AutoUpdate and QuietMode, in that
    // order.
    s.load(iniWith(dir, "[form1]\r\nleft=-40\r\nTop=x\r\n0=1\r\n1=2\r\n2=1\r\n3=1\r\n"
                        "Color=MoneyGreen\r\nNewsServer=\r\n"));
    EXPECT_EQ(s.Position, QPoint(-40, 200));  // used as stored; a malformed value is the default
    EXPECT_EQ(s.NoStartupFetch, 1);
    EXPECT_EQ(s.StayOnTop, 2);                // kept; only 1 counts as on
    EXPECT_EQ(s.AutoUpdate, 1);
    EXPECT_EQ(s.QuietMode, 1);
    EXPECT_EQ(s.TextColor, QStringLiteral("MoneyGreen"));  // the name stays; the page gets its RGB
    EXPECT_EQ(s.NewsServer, QLatin1String(kDefaultNewsServer));  // empty reads as the default
}

TEST(NewsSettings, SavesEveryKeyInOrderWithTheStartupSkipCleared)
{
    QTemporaryDir dir;
    // Keys 0 and Color stand in the file before the others and out of the usual order, and a
    // foreign section follows; saving has to keep both their places and that section.
    kd::IniFile ini = iniWith(dir, "[Form1]\r\n0=1\r\nColor=red}</STYLE>\r\n[Other]\r\nkept=1\r\n");
    NewsSettings s;
    s.load(ini);
    // Makes sure the skip was really read as 1, so that the 0 in the saved bytes can only come
    // from save().
    ASSERT_EQ(s.NoStartupFetch, 1);
    s.Position = QPoint(10, -3);
    s.StayOnTop = 2;
    s.AutoUpdate = 1;
    s.NewsServer = QStringLiteral("http://127.0.0.1:8080");
    s.save(ini);
    // The stored colour text stays as it was: only the page refuses it.
    EXPECT_EQ(ini.toBytes(),
              QByteArray("[Form1]\r\n0=0\r\nColor=red}</STYLE>\r\nLeft=10\r\nTop=-3\r\n1=2\r\n2=1\r\n3=0\r\n"
                         "NewsServer=http://127.0.0.1:8080\r\n\r\n[Other]\r\nkept=1\r\n\r\n"));

    // With no file to keep the places of, the keys come out in the plain order of the table. The
    // settings were never loaded, so this also shows the values a new NewsSettings starts with.
    kd::IniFile fresh(dir.filePath(QStringLiteral("fresh.ini")));
    NewsSettings d;
    d.save(fresh);
    EXPECT_EQ(fresh.toBytes(), QByteArray("[Form1]\r\nLeft=200\r\nTop=200\r\n0=0\r\n1=0\r\n2=0\r\n3=0\r\n"
                                          "Color=Black\r\nNewsServer=") + kDefaultNewsServer + "\r\n\r\n");
}

TEST(NewsSettings, NewsFileAddresses)
{
    struct Row {
        const char* server;
        const char* url;  // empty: refused
    };
    // The address and the file name are joined by exactly one slash, a path such as /kd is kept,
    // and QUrl turns the scheme into small letters. Without http or https, or without a host, the
    // URL stays empty and so does its text.
    const Row rows[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/society.txt"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/society.txt"},
        {" https://news.example.org/kd ", "https://news.example.org/kd/society.txt"},
        {"HTTP://127.0.0.1", "http://127.0.0.1/society.txt"},
        {"ftp://127.0.0.1", ""},
        {"file:///etc", ""},
        {"javascript:alert(1)", ""},
        {"127.0.0.1", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(newsFileUrl(QString::fromUtf8(r.server), QStringLiteral("society")).toString(),
                  QString::fromUtf8(r.url))
            << r.server;
}
