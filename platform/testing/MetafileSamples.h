#pragma once
// Small Windows metafiles made byte by byte for tests and fuzz seeds: a red rectangle with a blue
// ellipse over it, 200 x 120, as EMF and as WMF with its placeable header; the same with a line of
// text; and an EMF of any size with one rectangle.

#include <QByteArray>
#include <QtEndian>

#include <QString>

#include <cstring>
#include <initializer_list>

namespace kd::testing {

inline void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline void putU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// An EMF of width x height pixels around the given records (the end record added).
inline QByteArray emfFile(QByteArray records, qint32 width, qint32 height)
{
    putU32(records, 14);  // end
    putU32(records, 20);
    for (quint32 v : {0u, 16u, 20u}) putU32(records, v);
    const int headerSize = 108;
    QByteArray emf;
    putU32(emf, 1);
    putU32(emf, headerSize);
    for (qint32 v : {0, 0, width - 1, height - 1}) putU32(emf, quint32(v));           // bounds, pixels
    for (qint32 v : {0, 0, width * 5291 / 200, height * 3175 / 120}) putU32(emf, quint32(v));  // 0.01 mm
    putU32(emf, 0x464D4520);                                      // " EMF"
    putU32(emf, 0x10000);
    putU32(emf, quint32(headerSize + records.size()));
    putU32(emf, 8);  // records
    putU16(emf, 4);  // handles
    putU16(emf, 0);
    for (quint32 v : {0u, 0u, 0u}) putU32(emf, v);  // description, palette
    for (quint32 v : {1024u, 768u, 271u, 203u, 0u, 0u, 0u, 270933u, 203200u}) putU32(emf, v);
    return emf + records;
}

inline void emfRecord(QByteArray& records, quint32 type, std::initializer_list<qint32> values)
{
    putU32(records, type);
    putU32(records, quint32(8 + 4 * values.size()));
    for (qint32 v : values) putU32(records, quint32(v));
}

inline QByteArray sampleEmfRecords()
{
    QByteArray records;
    emfRecord(records, 39, {1, 0, 0x0000FF, 0});  // brush 1: solid red
    emfRecord(records, 37, {1});                  // select it
    emfRecord(records, 43, {10, 10, 150, 90});    // rectangle
    emfRecord(records, 39, {2, 0, 0xFF0000, 0});  // brush 2: solid blue
    emfRecord(records, 37, {2});
    emfRecord(records, 42, {60, 20, 190, 110});   // ellipse
    return records;
}

inline QByteArray sampleEmf() { return emfFile(sampleEmfRecords(), 200, 120); }

// A red rectangle of width x height pixels.
inline QByteArray largeEmf(qint32 width, qint32 height)
{
    QByteArray records;
    emfRecord(records, 39, {1, 0, 0x0000FF, 0});
    emfRecord(records, 37, {1});
    emfRecord(records, 43, {0, 0, width, height});
    return emfFile(records, width, height);
}

// The sample with "日本 Text" in black from (20, 40), about 24 pixels high.
inline QByteArray sampleTextEmf()
{
    QByteArray records = sampleEmfRecords();
    const QString text = QStringLiteral("日本 Text");
    QByteArray utf16;
    for (QChar c : text) putU16(utf16, c.unicode());
    while (utf16.size() % 4) utf16.append('\0');
    QByteArray font;  // EMR_EXTCREATEFONTINDIRECTW: handle 3, a LOGFONTW 24 high
    putU32(font, 3);
    for (qint32 v : {-24, 0, 0, 0, 400}) putU32(font, quint32(v));
    putU32(font, 0);                                  // italic, underline, strike out, charset
    putU32(font, 0);                                  // precisions, quality, pitch and family
    font.append(QByteArray(64, '\0'));                // no face name
    putU32(records, 82);
    putU32(records, quint32(8 + font.size()));
    records += font;
    emfRecord(records, 37, {3});
    const qint32 offString = 76, offDx = offString + qint32(utf16.size());
    QByteArray out;  // EMR_EXTTEXTOUTW
    for (qint32 v : {0, 0, 199, 119, 1}) putU32(out, quint32(v));   // bounds, graphics mode
    for (float scale : {1.0f, 1.0f}) {
        quint32 bits;
        std::memcpy(&bits, &scale, 4);
        putU32(out, bits);
    }
    for (qint32 v : {20, 40, qint32(text.size()), offString, 0, 0, 0, 0, 0, offDx}) putU32(out, quint32(v));
    out += utf16;
    for (int i = 0; i < text.size(); ++i) putU32(out, 16);
    putU32(records, 84);
    putU32(records, quint32(8 + out.size()));
    records += out;
    return emfFile(records, 200, 120);
}

// The WMF sample, and with text "Text" in black from (20, 40), 24 units high.
inline QByteArray sampleWmf(bool withText = false)
{
    QByteArray records;
    auto record = [&](quint16 function, std::initializer_list<qint16> params) {
        putU32(records, quint32(3 + params.size()));
        putU16(records, function);
        for (qint16 p : params) putU16(records, quint16(p));
    };
    auto brush = [&](quint32 colour) {
        putU32(records, 7);
        putU16(records, 0x02FC);  // CreateBrushIndirect
        putU16(records, 0);       // solid
        putU32(records, colour);
        putU16(records, 0);
    };
    record(0x020B, {0, 0});          // window origin
    record(0x020C, {120, 200});      // window extent (height, width)
    brush(0x0000FF);
    record(0x012D, {0});             // select object 0
    record(0x041B, {90, 150, 10, 10});   // rectangle: bottom, right, top, left
    brush(0xFF0000);
    record(0x012D, {1});
    record(0x0418, {110, 190, 20, 60});  // ellipse
    if (withText) {
        putU32(records, 3 + 9 + 16);  // CreateFontIndirect: 24 high, no face name
        putU16(records, 0x02FB);
        for (qint16 v : {-24, 0, 0, 0, 400}) putU16(records, quint16(v));
        records.append(QByteArray(8 + 32, '\0'));
        record(0x012D, {2});
        record(0x0521, {4, 'T' | 'e' << 8, 'x' | 't' << 8, 40, 20});  // TextOut "Text" at (20, 40)
    }
    record(0x0000, {});              // end
    QByteArray header;
    putU16(header, 1);
    putU16(header, 9);
    putU16(header, 0x0300);
    putU32(header, quint32((18 + records.size()) / 2));
    putU16(header, withText ? 3 : 2);  // objects
    putU32(header, withText ? 28 : 7);  // longest record, in words
    putU16(header, 0);
    QByteArray placeable;
    putU32(placeable, 0x9AC6CDD7);
    for (quint16 v : {quint16(0), quint16(0), quint16(0), quint16(200), quint16(120), quint16(96)}) putU16(placeable, v);
    putU32(placeable, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
    putU16(placeable, sum);
    return placeable + header + records;
}

}  // namespace kd::testing
