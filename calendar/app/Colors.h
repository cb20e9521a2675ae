#pragma once
// The settings file's colours, 0x00BBGGRR (255 is red), as the windows' colours.

#include <QColor>

inline QColor colorOf(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
inline int valueOf(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }
