// The uninstaller's argument on any bytes (split into arguments at zero bytes): what it accepts
// is an encoded name, the last word of the arguments, and encoding is the exact inverse of
// decoding for any bytes.

#include "InstallRecord.h"
#include "StandaloneUninstall.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0')) arguments << QString::fromUtf8(part);
    const QString encoded = kd::setup::ParseUninstallArgument(arguments);
    if (!encoded.isEmpty()) {
        check(encoded.size() >= 2 && encoded.size() <= 254 && encoded.size() % 2 == 0);
        for (QChar c : encoded) check(c >= QLatin1Char('A') && c <= QLatin1Char('P'));
        check(arguments.join(QLatin1Char(' ')).trimmed().endsWith(encoded));
        check(kd::setup::EncodeKeyBytes(kd::setup::DecodeKeyBytes(encoded)) == encoded);
    }
    check(kd::setup::DecodeKeyBytes(kd::setup::EncodeKeyBytes(bytes)) == bytes);
    return 0;
}
