#pragma once
// File names as the system has them: bytes. The suite holds paths as QString; a name that is
// UTF-8 reads as its text, and each byte of a name that is not part of UTF-8 (the Shift-JIS bytes
// that unpacking an archive made on Windows leaves, say) is held as the lone surrogate
// U+DC00 + byte, which no UTF-8 text decodes to. So every name read from the system goes back to
// exactly its bytes, where QFile::decodeName would make U+FFFD of them and lose the file.
//
// Anything that reads names from a folder and opens them again uses these two in place of
// QFile::decodeName and QFile::encodeName (which agree with them on UTF-8 names).

#include <QByteArray>
#include <QString>

namespace kd {

// The bytes of a path held as text.
QByteArray encodeFileName(const QString& path);
// The text of a path's bytes: UTF-8 decoded, every other byte from 0x80 up as U+DC00 + byte.
QString decodeFileName(const QByteArray& bytes);

// The byte a held lone surrogate stands for, or -1 when c is none of them.
inline int escapedFileNameByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF ? int(c.unicode() - 0xDC00) : -1;
}

}  // namespace kd
