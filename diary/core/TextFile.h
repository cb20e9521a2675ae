#pragma once
// Text files that a page reads its text from ("メモを開く", a file dropped on the window) and
// writes its text to ("メモを保存"), with no widget.
//
// Reading: a file that begins with the UTF-8 byte order mark is UTF-8 (the mark is no text); so is
// one that is UTF-8 throughout and holds characters beyond ASCII, as nearly every text file made
// on Linux is; any other is code page 932, as the diary's own files are. A file holding a NUL byte
// is no text file (a picture, a program, a document of a word processor) and is refused. CR LF,
// LF and CR alike end a line, in any mix; a line end at the very end adds no line after it, and an
// empty file is one empty line. A file is read whole before anything is shown, so a file that
// fails halfway changes nothing.
//
// Writing: code page 932, every line ended by CR LF; characters code page 932 cannot hold are
// named. A file is written whole to a temporary file that then replaces it, so a failed write
// leaves the old file as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kd::diary {

enum class TextEncoding { Cp932, Utf8 };

// How the bytes of a text file are read (above).
TextEncoding textEncodingOf(QByteArrayView bytes);

// The text of a text file's bytes: its lines in the encoding above, each followed by "\n" (an
// empty file gives "\n"). *lines (when given) receives their number.
QString textFileText(QByteArrayView bytes, qsizetype* lines = nullptr);

// The lines of a text file's bytes.
QStringList textFileLines(const QByteArray& bytes);

// The bytes of lines as a text file; characters code page 932 cannot hold become "?" and are
// named in *unencodable (when given).
QByteArray textFileBytes(const QStringList& lines, QString* unencodable = nullptr);

enum class TextReadOutcome {
    Read,      // text holds the file's text
    NotFound,  // no file there, or not one that can be opened as a file (a folder, a device)
    TooLarge,  // more than a page holds (DiaryStore.h: kMaxPageLines, kMaxPageChars)
    NotText,   // the file holds a NUL byte: no text file
    Failed,    // opened, but reading failed; error says why
};

struct TextFileRead {
    TextReadOutcome outcome = TextReadOutcome::NotFound;
    QString text;        // textFileText of the file's bytes
    qsizetype lines = 0;  // its lines
    TextEncoding encoding = TextEncoding::Cp932;
    QString error;
};

// Reads the text file at path whole. Only a plain file is read (never a pipe or a device, which
// could block or never end), and never more than a page holds.
TextFileRead readTextFile(const QString& path);

struct TextFileWrite {
    bool ok = false;
    QString error;        // why the write failed, for the user
    QString unencodable;  // characters written as "?"
};

// Writes lines to path as a text file, replacing any file there atomically.
TextFileWrite writeTextFile(const QString& path, const QStringList& lines);

// The folder and the name a save dialog starts with for a page's source path: the path split at
// its last "\" or "/"; a path without one is all name, and an empty path gives neither.
struct SourceSplit {
    QString folder;
    QString name;
};
SourceSplit splitSourcePath(const QString& fileName);

// True when a dropped file's extension (the text after the last "." of its path, in lower case)
// is one of the pictures a drop shows on the sub-page: bmp, jpeg, jpg, ico, emf, wmf.
bool hasPictureExtension(const QString& path);

}  // namespace kd::diary
