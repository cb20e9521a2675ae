#pragma once
// Code page 932: the Japanese text encoding that every file of the suite is written in.
//
// Windows writes Shift-JIS with its own table (0x5C is the backslash, 81 60 is U+FF5E, NEC and IBM
// extensions round-trip). Linux input methods type a few characters that look the same on screen but
// are other code points (WAVE DASH U+301C for 〜, MINUS SIGN U+2212 for −, ...); those are mapped to
// the bytes Windows uses for them. Anything else that has no CP932 form is never dropped silently:
// encode() substitutes "?" and says which characters it could not store.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kd::cp932 {

struct EncodeResult {
    QByteArray bytes;
    QString unencodable;   // each character that became "?", once, in order of appearance
    bool ok() const { return unencodable.isEmpty(); }
};

// Bytes to text. Byte sequences that are not CP932 become U+FFFD, one per bad byte; the rest
// decodes normally, so a damaged file still shows everything that can be read.
QString decode(QByteArrayView bytes);

// True when every character of text has exactly one byte form in CP932: the text then stands in
// any CP932 bytes exactly where encode(text) stands in them. (A few symbols and the IBM kanji have
// two or three forms, from the NEC and IBM rows; U+FFFD and characters outside the code page have
// none.)
bool hasOneForm(QStringView text);

// Text to bytes, with the look-alike mapping described above.
EncodeResult encodeChecked(const QString& text);

// Text to bytes; characters without a CP932 form become "?".
QByteArray encode(const QString& text);

// True when every character of text has a CP932 form (after the look-alike mapping).
bool canEncode(const QString& text);

// True when text stands in CP932 as it is: its bytes decode to the same text (no character
// missing and none stored as a look-alike).
bool holdsExactly(const QString& text);

// text with every character that cannot be stored replaced by "?" (what a save would write).
QString storable(const QString& text);

// Number of bytes text takes in CP932.
int byteLength(const QString& text);

}  // namespace kd::cp932
