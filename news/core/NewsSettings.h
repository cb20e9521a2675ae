#pragma once
// The news ticker's settings file, KdNews.ini beside the program: every key, its default and
// its range in one table, all in section Form1.
//
//   Left, Top   the window's position (200, 200)
//   0           NoStartupFetch: nonzero skips the download at start; always written back as 0
//   1, 2, 3     StayOnTop, AutoUpdate, QuietMode: flags, 1 is on, any other value off
//   Color       TextColor: the page's text colour as stored ("Black")
//   NewsServer  the news file server's base address, scheme and host ("http://…", no "/" at
//               the end); empty until the user sets one (the menu's server dialog)

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>
#include <QString>
#include <QUrl>

namespace kd::news {

constexpr const char* kDefaultNewsServer = "";  // none: the user names the server

struct NewsSettings {
    QPoint Position{200, 200};
    int NoStartupFetch = 0;
    int StayOnTop = 0;
    int AutoUpdate = 0;
    int QuietMode = 0;
    QString TextColor = QStringLiteral("Black");
    QString NewsServer = QString::fromLatin1(kDefaultNewsServer);

    void load(const IniFile& ini);
    // Writes every key in the table's order, `0` as 0; the caller writes the file.
    void save(IniFile& ini) const;
};

extern const SettingsTable<NewsSettings> kNewsSettingsTable;

// newsServer without blanks around it or "/" at its end.
QString newsServerBase(const QString& newsServer);

// The address of a news file on the server: NewsServer + "/" + name + ".txt". Empty when
// NewsServer is no http or https address with a host.
QUrl newsFileUrl(const QString& newsServer, const QString& name);

}  // namespace kd::news
