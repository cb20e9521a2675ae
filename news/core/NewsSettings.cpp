/*
 * Moves the settings between NewsSettings and an IniFile through one table, and forms file
 * addresses from the stored server base.
 */
#include "NewsSettings.h"

#include "Services.h"

namespace kd::news {

const SettingsTable<NewsSettings> kNewsSettingsTable{
    positionKey("Form1", &NewsSettings::Position, 200, 200),
    integerKey("Form1", "0", &NewsSettings::NoStartupFetch, 0),
    integerKey("Form1", "1", &NewsSettings::StayOnTop, 0),
    integerKey("Form1", "2", &NewsSettings::AutoUpdate, 0),
    integerKey("Form1", "3", &NewsSettings::QuietMode, 0),
    textKey("Form1", "Color", &NewsSettings::TextColor, "Black"),
    textKey("Form1", "NewsServer", &NewsSettings::NewsServer, kDefaultNewsServer, EmptyText::IsDefault),
};

void NewsSettings::load(const IniFile& ini) { kNewsSettingsTable.read(ini, *this); }

void NewsSettings::save(IniFile& ini) const
{
    // Works on a copy, so the flag keeps its value in the running program while the file gets 0.
    NewsSettings s = *this;
    s.NoStartupFetch = 0;  // a skipped download is for one start only
    kNewsSettingsTable.write(ini, s);
}

QString newsServerBase(const QString& newsServer)
{
    QString base = newsServer.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

QUrl newsFileUrl(const QString& newsServer, const QString& name)
{
    // The base has lost its final slashes, so exactly one joins it to the name. An empty base
    // gives /society.txt, which has no host and yields an empty QUrl.
    const QUrl url(newsServerBase(newsServer) + QLatin1Char('/') + name + QStringLiteral(".txt"), QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

}  // namespace kd::news
