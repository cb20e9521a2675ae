// The news server's address as the user types it, whether one has been set, and long addresses
// in messages.

#include "NewsServerAddress.h"

#include <gtest/gtest.h>

using namespace kd::news;

TEST(NewsServerAddress, WhatTheDialogTakes)
{
    struct Row {
        const char* typed;
        const char* stored;  // empty: refused
        // An empty entry matches any message, as each string contains the empty one; it also
        // serves the rows that are accepted.
        const char* why;     // a part of the reason
    };
    // Blanks at the ends and a closing slash are dropped before storing, while blanks, tabs and
    // line breaks inside are refused. The scheme is matched without regard to case but stored as
    // typed. A query or fragment is refused, since a file name has to be added at the end of the
    // address.
    const Row rows[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
        {"  https://news.example.jp/kd/  ", "https://news.example.jp/kd", ""},
        {"HTTP://Host", "HTTP://Host", ""},
        {"", "", "入れてください"},
        {"   ", "", "入れてください"},
        {"http://news example.jp", "", "空白"},
        {"http://news.example.jp/\tx", "", "空白"},
        {"http://a\r\nb", "", "空白"},
        {"ftp://news.example.jp", "", "http://"},
        {"news.example.jp", "", "http://"},
        {"file:///etc", "", "http://"},
        {"javascript:alert(1)", "", "http://"},
        {"http://", "", ""},
        {"http:///path", "", "サーバーの名前"},
        {"http://h/?x=1", "", "?"},
        {"http://h/#top", "", "#"},
        {"http://h/\xF0\x9F\x98\x80", "", "書けない文字"},
    };
    for (const Row& r : rows) {
        const ServerCheck c = checkNewsServer(QString::fromUtf8(r.typed));
        // An empty stored text marks a refusal, so ok() is compared with whether the row has one.
        EXPECT_EQ(c.ok(), *r.stored != 0) << r.typed << ": " << c.error.toStdString();
        EXPECT_EQ(c.address, QString::fromUtf8(r.stored)) << r.typed;
        EXPECT_TRUE(c.error.contains(QString::fromUtf8(r.why))) << r.typed << ": " << c.error.toStdString();
    }
}

TEST(NewsServerAddress, ASetServer)
{
    for (const char* none : {"", "  ", "http://news.example.org", "HTTP://NEWS.EXAMPLE.ORG/", " http://news.example.org "})
        EXPECT_FALSE(newsServerSet(QString::fromLatin1(none))) << none;
    for (const char* set : {"http://127.0.0.1:8080", "https://news.example.org", "http://news.example.org/kd"})
        EXPECT_TRUE(newsServerSet(QString::fromLatin1(set))) << set;
}

TEST(NewsServerAddress, LongWordsInMessages)
{
    // 22 characters up to the slash after the port, 300 letters and 13 for the file name: a word
    // of 335 characters.
    const QString address = QStringLiteral("http://127.0.0.1:8080/") + QString(300, QLatin1Char('a')) + QStringLiteral("/politics.txt");
    const QString message = address + QStringLiteral(" を取得できませんでした。\n接続が拒否されました");
    const QString shown = shortenLongWords(message, 60);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("http://127.0.0.1:8080/aaaaaaa"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("aaa…aaa")));
    EXPECT_TRUE(shown.contains(QStringLiteral("a/politics.txt を取得できませんでした。\n接続が拒否されました")));
    // The blank after the address stands at index 60, so the word was cut to exactly the limit,
    // the ellipsis included.
    EXPECT_EQ(shown.indexOf(QStringLiteral(" を")), 60);

    struct Row {
        const char* text;
        int max;
        const char* shown;
    };
    // Of the limit, one character goes to the ellipsis and the front gets the odd one of the rest:
    // 5 gives 2 + 1 + 2, 4 gives 2 + 1 + 1. The Japanese brackets are not part of the word, and
    // running Japanese text is left whole however long it is.
    const Row rows[] = {
        {"short words stay", 5, "short words stay"},
        {"abcdefghij", 5, "ab…ij"},
        {"abcdef 「abcdefgh」は長い", 4, "ab…f 「ab…h」は長い"},
        {"日本語の文はどれほど長くても折り返されるのでそのままにする", 5, "日本語の文はどれほど長くても折り返されるのでそのままにする"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(shortenLongWords(QString::fromUtf8(r.text), r.max), QString::fromUtf8(r.shown)) << r.text;
}
