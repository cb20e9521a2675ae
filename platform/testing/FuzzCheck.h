#pragma once
// What the fuzz targets share: the input as bytes, and a failed property ending the run so that
// libFuzzer keeps the input as a finding.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kd::fuzz {

inline void check(bool ok)
{
    if (!ok) std::abort();
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace kd::fuzz
