#pragma once
// The settings and data files of the suite: INI text in code page 932 with CR LF line ends.
//
// An IniFile reads the whole file when it is made, answers and changes values in memory, and
// writes the whole file back with updateFile(). The text form:
//   - lines end with CR LF, LF or a CR alone; every line is trimmed of characters up to U+0020 at
//     both ends; empty lines are dropped;
//   - "[name]" opens a section; "key=value" is split at the first "=", both parts trimmed;
//   - lines that begin with ";" are comments: they name no key, and stay where they stood;
//   - a line without "=" inside a section names no key either but is kept where it stood, and so
//     are the lines before the first section;
//   - section and key names compare without regard to letter case;
//   - writing replaces a value in place (as given; line breaks in it become blanks), appends a
//     new key at the end of its section and a new section at the end of the file; the file is
//     written as the lines before the first section, then for every section "[name]", its lines
//     and one empty line.
//
// Every line the program does not change is written back with the bytes it was read with, byte
// for byte (only its line end becomes CR LF): bytes that are no character of the file's encoding,
// in another program's entry or in a comment, survive a save. A line is encoded anew only when the
// program writes its value.
//
// A file that begins with the UTF-8 byte order mark (an editor's doing) is read without it. When
// everything after the mark is UTF-8, the file is read and written as UTF-8, and the mark stays:
// UTF-8 holds every character the user wrote there, where code page 932 would turn some into
// "?", and the user's editor finds the file in the form it saved. Otherwise the mark is kept as
// it stood and the rest is code page 932 like any other file.
//
// Only a regular file of at most kMaxFileSize bytes is read; a folder, a device, a pipe or a
// larger file is refused (readFailed()) without reading or waiting.
//
// updateFile() leaves the file exactly as it was when nothing changed (it only creates a file that
// does not exist), and otherwise replaces it atomically: a failed write leaves the old file whole
// (FileWrite.h), and errorString() names the cause in Japanese.
//
// Names are found through a hash of their case-folded form, so reading or writing n keys takes
// time in proportion to n: a page of a million lines is as much work per line as one of ten.

#include "FileWrite.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kd {

class IniFile {
public:
    // The largest file read: 256 MiB. The longest files of the suite are diary pages, which the
    // diary reads up to a million lines and 64 Mi characters, at most about 140 MiB in code page
    // 932; a real page or settings file stays far below either. A file beyond this is no file of
    // ours, and reading it whole (several times its size in memory) could exhaust the machine.
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

    // access: the mode a file that updateFile() creates gets (an existing file keeps its own).
    explicit IniFile(const QString& path, FileAccess access = FileAccess::Shared);

    const QString& fileName() const { return path_; }

    // True when the file exists but could not be read, or is no regular file of at most
    // kMaxFileSize bytes (errorString() says why). The object then holds nothing of the file,
    // and updateFile() refuses to write over it.
    bool readFailed() const { return readFailed_; }

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else (or out of int range) gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // A flag stored as an integer: true only for exactly 1.
    bool readFlag(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const;  // the keys, in file order
    // Calls f(key, value) for each entry of the section in file order (a repeated key each
    // time): one pass over a long section, for readers that take all of it.
    template <class F>
    void forEachEntry(const QString& section, F f) const
    {
        if (const Section* s = findSection(section))
            for (const Line& l : s->lines)
                if (l.isEntry) f(l.key, l.value);
    }
    QStringList readSections() const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);
    // Leaves in section only the first entry of each key that keep(key) accepts: a repeated
    // entry, an entry keep refuses, a comment and a line that names no key go, and so does every
    // further section of the same name. One pass, however many lines go.
    void pruneSection(const QString& section, const std::function<bool(const QString& key)>& keep);

    // The text of the whole file as it would be written now.
    QByteArray toBytes() const;

    // Writes the file if anything changed or it does not exist yet. Returns false, with
    // errorString() saying why, when it could not be written; the old file is then untouched.
    bool updateFile();
    QString errorString() const { return error_; }

    // True when values were changed since the file was read or last written.
    bool isModified() const { return modified_; }

    // Parses bytes in the text form above (used for files read in one piece by other means).
    void setBytes(const QByteArray& bytes);

    // Characters that could not be stored in the file's encoding by the last
    // toBytes()/updateFile(), each written as "?".
    QString unencodable() const { return unencodable_; }

private:
    // Where a line stood in bytes_, without its line end. A line the program wrote has none.
    struct Span {
        qsizetype start = -1;
        qsizetype size = 0;
        bool isSet() const { return start >= 0; }
    };
    struct Line {
        QString key;     // empty for a line that is not an entry
        QString value;   // the value of an entry
        bool isEntry;
        Span raw;        // the line as read, written back while the program leaves it alone
    };
    struct Section {
        QString name;
        Span raw;        // the "[name]" line as read
        std::vector<Line> lines;
        QHash<QString, int> keys;  // folded key -> position of its first entry in lines
    };
    enum class Encoding { Cp932, Utf8 };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findEntry(const QString& section, const QString& key) const;
    Section& addSection(const QString& name, Span raw);
    static void addLine(Section& s, Line line);
    void reindex();

    QString path_;
    FileAccess access_;
    QByteArray bytes_;              // the file as read: the bytes of the lines kept as they were
    bool byteOrderMark_ = false;    // bytes_ begins with the UTF-8 byte order mark
    Encoding encoding_ = Encoding::Cp932;
    std::vector<Line> preamble_;    // the lines before the first section
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_;  // folded name -> position of its first section
    bool modified_ = false;
    bool existed_ = false;
    bool readFailed_ = false;
    QString readError_;
    QString error_;
    mutable QString unencodable_;
};

// Parses an integer as the INI reader does: decimal with an optional sign, or hexadecimal after
// "$" or "0x". Returns false for anything else or a value outside int's range.
bool parseIniInteger(const QString& text, int* value);

}  // namespace kd
