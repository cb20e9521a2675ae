#pragma once
// A program's settings file as one table: every key with its section, type, default and range,
// listed once. The program keeps its settings in a plain struct; the table reads the struct from
// an IniFile and writes it back.
//
//   struct ClockSettings { QPoint Position; int FrameIndex; QString TimeServer; ... };
//   const kd::SettingsTable<ClockSettings> kClockTable{
//       kd::positionKey("Form1", &ClockSettings::Position, {200}, {200}),
//       kd::integerKey("Flag", "1", &ClockSettings::FrameIndex, 1, 1, 3),
//       kd::textKey("SNTP", "Server", &ClockSettings::TimeServer, "ntp.nict.jp"),
//   };
//   kClockTable.read(ini, s);       // each key: the stored value if valid, else its default
//   kClockTable.write(ini, s);      // every key, in table order (the caller saves the file)
//   kClockTable.writeField(ini, s, &ClockSettings::FrameIndex);   // that field's key alone
//
// Section and key names are UTF-8 text ("予定表", "Form1").
//
// Kinds of keys:
//   integer   one integer key; a missing or malformed value, or one outside [min, max], reads as
//             the default. Flags are integer keys over the whole int range: the stored value is
//             kept as it stands (a program tests it against 1) and written back unchanged.
//   text      one text key; a missing key reads as the default, and so does an empty (or blank)
//             value where the key says so.
//   position  a window's place: the keys "Left" and "Top" of a section, each defaulting to a
//             number or to the primary screen's width or height less a number. Positions are used
//             as stored, even off the screen (the window keeps itself on screen when shown).

#include "IniFile.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <climits>
#include <initializer_list>
#include <vector>

namespace kd {

// A default that may depend on the primary screen: a number, or the screen's width or height
// less a number.
struct ScreenDefault {
    enum class From { Zero, ScreenWidth, ScreenHeight };
    ScreenDefault(int v = 0) : value(v) {}  // NOLINT: a plain number is the common case
    ScreenDefault(From f, int v) : from(f), value(v) {}

    int at(QSize screen) const
    {
        switch (from) {
        case From::ScreenWidth: return screen.width() - value;
        case From::ScreenHeight: return screen.height() - value;
        case From::Zero: break;
        }
        return value;
    }

    From from = From::Zero;
    int value = 0;
};

inline ScreenDefault screenWidthLess(int v) { return {ScreenDefault::From::ScreenWidth, v}; }
inline ScreenDefault screenHeightLess(int v) { return {ScreenDefault::From::ScreenHeight, v}; }

enum class EmptyText { Kept, IsDefault };

template <class S>
struct SettingKey {
    enum class Kind { Integer, Text, Position };
    Kind kind;
    const char* section;
    const char* name;  // unused for positions, which use "Left" and "Top"
    int S::*integer = nullptr;
    QString S::*text = nullptr;
    QPoint S::*position = nullptr;
    ScreenDefault x;  // the integer's default, or the position's left
    ScreenDefault y;  // the position's top
    int min = INT_MIN;
    int max = INT_MAX;
    const char* textDefault = "";
    EmptyText empty = EmptyText::Kept;
};

template <class S>
SettingKey<S> integerKey(const char* section, const char* name, int S::*field, int def,
                         int min = INT_MIN, int max = INT_MAX)
{
    SettingKey<S> k{SettingKey<S>::Kind::Integer, section, name};
    k.integer = field;
    k.x = def;
    k.min = min;
    k.max = max;
    return k;
}

// An integer key whose default depends on the screen (no range).
template <class S>
SettingKey<S> integerKey(const char* section, const char* name, int S::*field, ScreenDefault def)
{
    SettingKey<S> k{SettingKey<S>::Kind::Integer, section, name};
    k.integer = field;
    k.x = def;
    return k;
}

template <class S>
SettingKey<S> textKey(const char* section, const char* name, QString S::*field, const char* def,
                      EmptyText empty = EmptyText::Kept)
{
    SettingKey<S> k{SettingKey<S>::Kind::Text, section, name};
    k.text = field;
    k.textDefault = def;
    k.empty = empty;
    return k;
}

template <class S>
SettingKey<S> positionKey(const char* section, QPoint S::*field, ScreenDefault left, ScreenDefault top)
{
    SettingKey<S> k{SettingKey<S>::Kind::Position, section, ""};
    k.position = field;
    k.x = left;
    k.y = top;
    return k;
}

template <class S>
class SettingsTable {
public:
    SettingsTable(std::initializer_list<SettingKey<S>> keys) : keys_(keys) {}

    const std::vector<SettingKey<S>>& keys() const { return keys_; }

    // Sets every field of the table from ini (screen: the primary screen's size, for the
    // defaults that depend on it). Fields outside the table are left alone.
    void read(const IniFile& ini, S& s, QSize screen = {}) const
    {
        for (const SettingKey<S>& k : keys_) read(ini, k, s, screen);
    }

    // The defaults of every field of the table (the others as S's own).
    S defaults(QSize screen = {}) const
    {
        S s{};
        for (const SettingKey<S>& k : keys_) {
            switch (k.kind) {
            case SettingKey<S>::Kind::Integer: s.*k.integer = k.x.at(screen); break;
            case SettingKey<S>::Kind::Text: s.*k.text = QString::fromUtf8(k.textDefault); break;
            case SettingKey<S>::Kind::Position: s.*k.position = {k.x.at(screen), k.y.at(screen)}; break;
            }
        }
        return s;
    }

    // Writes every key, in table order, into ini; the caller saves the file.
    void write(IniFile& ini, const S& s) const
    {
        for (const SettingKey<S>& k : keys_) write(ini, k, s);
    }

    // Writes the keys of the named sections only (a command that saves its own settings).
    void write(IniFile& ini, const S& s, std::initializer_list<const char*> sections) const
    {
        for (const SettingKey<S>& k : keys_)
            for (const char* section : sections)
                if (qstrcmp(k.section, section) == 0) write(ini, k, s);
    }

    // Writes the key of one field only (a command that changes one value; several such calls
    // write their keys in the order of the calls).
    void writeField(IniFile& ini, const S& s, int S::*field) const
    {
        for (const SettingKey<S>& k : keys_)
            if (k.kind == SettingKey<S>::Kind::Integer && k.integer == field) write(ini, k, s);
    }
    void writeField(IniFile& ini, const S& s, QString S::*field) const
    {
        for (const SettingKey<S>& k : keys_)
            if (k.kind == SettingKey<S>::Kind::Text && k.text == field) write(ini, k, s);
    }

private:
    static QString section(const SettingKey<S>& k) { return QString::fromUtf8(k.section); }
    static QString name(const SettingKey<S>& k) { return QString::fromUtf8(k.name); }

    static int readInt(const IniFile& ini, const QString& section, const QString& name, int def,
                       int min, int max)
    {
        const int v = ini.readInteger(section, name, def);
        return v < min || v > max ? def : v;
    }

    static void read(const IniFile& ini, const SettingKey<S>& k, S& s, QSize screen)
    {
        switch (k.kind) {
        case SettingKey<S>::Kind::Integer:
            s.*k.integer = readInt(ini, section(k), name(k), k.x.at(screen),
                                   k.min, k.max);
            break;
        case SettingKey<S>::Kind::Text: {
            const QString def = QString::fromUtf8(k.textDefault);
            const QString key = name(k);
            QString v = ini.valueExists(section(k), key) ? ini.readString(section(k), key) : def;
            if (k.empty == EmptyText::IsDefault && v.trimmed().isEmpty()) v = def;
            s.*k.text = v;
            break;
        }
        case SettingKey<S>::Kind::Position:
            s.*k.position = QPoint(
                readInt(ini, section(k), QStringLiteral("Left"), k.x.at(screen), INT_MIN, INT_MAX),
                readInt(ini, section(k), QStringLiteral("Top"), k.y.at(screen), INT_MIN, INT_MAX));
            break;
        }
    }

    static void write(IniFile& ini, const SettingKey<S>& k, const S& s)
    {
        switch (k.kind) {
        case SettingKey<S>::Kind::Integer:
            ini.writeInteger(section(k), name(k), s.*k.integer);
            break;
        case SettingKey<S>::Kind::Text:
            ini.writeString(section(k), name(k), s.*k.text);
            break;
        case SettingKey<S>::Kind::Position:
            ini.writeInteger(section(k), QStringLiteral("Left"), (s.*k.position).x());
            ini.writeInteger(section(k), QStringLiteral("Top"), (s.*k.position).y());
            break;
        }
    }

    std::vector<SettingKey<S>> keys_;
};

}  // namespace kd
