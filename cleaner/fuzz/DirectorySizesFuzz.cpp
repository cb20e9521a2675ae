// The directorysizes reader on any bytes: every entry it keeps names something that can lie in
// files/ (no "/", no NUL, not "." or ".."), and what is written from the entries reads back to the
// same entries and is written again byte for byte.

#include "TrashFiles.h"
#include "FuzzCheck.h"


using kd::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QList<kd::shell::DirectorySize> entries = kd::shell::parseDirectorySizes(bytes);
    for (const kd::shell::DirectorySize& e : entries) {
        check(kd::shell::isTrashEntryName(e.name));
        check(e.size >= 0 && e.mtime >= 0);
    }
    const QByteArray written = kd::shell::formatDirectorySizes(entries);
    check(kd::shell::parseDirectorySizes(written) == entries);
    check(kd::shell::formatDirectorySizes(kd::shell::parseDirectorySizes(written)) == written);
    return 0;
}
