// The .trashinfo reader on any bytes: it never fails; what it accepts has a non-empty path
// without NUL, and that path written back in the file's own form reads back the same.

#include "TrashFiles.h"
#include "FuzzCheck.h"


using kd::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const auto info = kd::shell::parseTrashInfo(bytes);
    if (!info) return 0;
    check(!info->path.isEmpty() && !info->path.contains('\0'));
    QByteArray again = "[Trash Info]\nPath=" + info->path.toPercentEncoding("/") + "\n";
    if (info->deletionDate.isValid())
        again += "DeletionDate=" + info->deletionDate.toString(Qt::ISODate).toLatin1() + "\n";
    const auto back = kd::shell::parseTrashInfo(again);
    check(back && back->path == info->path);
    check(back->deletionDate.isValid() == info->deletionDate.isValid());
    return 0;
}
