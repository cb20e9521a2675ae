#pragma once
// Small Windows metafiles made byte by byte for tests and fuzz seeds: a red rectangle with a blue
// ellipse over it, 200 x 120, as EMF and as WMF with its placeable header.

#include <QByteArray>
#include <QtEndian>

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

inline QByteArray sampleEmf()
{
    QByteArray records;
    auto record = [&](quint32 type, std::initializer_list<qint32> values) {
        putU32(records, type);
        putU32(records, quint32(8 + 4 * values.size()));
        for (qint32 v : values) putU32(records, quint32(v));
    };
    record(39, {1, 0, 0x0000FF, 0});  // brush 1: solid red
    record(37, {1});                  // select it
    record(43, {10, 10, 150, 90});    // rectangle
    record(39, {2, 0, 0xFF0000, 0});  // brush 2: solid blue
    record(37, {2});
    record(42, {60, 20, 190, 110});   // ellipse
    record(14, {0, 16, 20});          // end
    const int headerSize = 108;
    QByteArray emf;
    putU32(emf, 1);
    putU32(emf, headerSize);
    for (qint32 v : {0, 0, 199, 119}) putU32(emf, quint32(v));    // bounds, pixels
    for (qint32 v : {0, 0, 5291, 3175}) putU32(emf, quint32(v));  // frame, 0.01 mm
    putU32(emf, 0x464D4520);                                      // " EMF"
    putU32(emf, 0x10000);
    putU32(emf, quint32(headerSize + records.size()));
    putU32(emf, 8);  // records
    putU16(emf, 3);  // handles
    putU16(emf, 0);
    for (quint32 v : {0u, 0u, 0u}) putU32(emf, v);  // description, palette
    for (quint32 v : {1024u, 768u, 271u, 203u, 0u, 0u, 0u, 270933u, 203200u}) putU32(emf, v);
    return emf + records;
}

inline QByteArray sampleWmf()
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
    record(0x0000, {});              // end
    QByteArray header;
    putU16(header, 1);
    putU16(header, 9);
    putU16(header, 0x0300);
    putU32(header, quint32((18 + records.size()) / 2));
    putU16(header, 2);  // objects
    putU32(header, 7);  // longest record, in words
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
