/*
 * Thin wrappers over the POSIX file calls, each passing its path through kd::encodeFileName so
 * that the system gets the name's own bytes; failures come back as false or an empty string, with
 * no message shown.
 */
#include "NativeFiles.h"

#include "FileNames.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kd::setup {

bool PathExists(const QString& path)
{
    struct stat st;
    return ::lstat(kd::encodeFileName(path).constData(), &st) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat st;
    return ::stat(kd::encodeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString& path)
{
    struct stat st;
    return ::stat(kd::encodeFileName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolder(const QString& path)
{
    return ::mkdir(kd::encodeFileName(path).constData(), 0777) == 0;
}

bool RemoveFile(const QString& path) { return ::unlink(kd::encodeFileName(path).constData()) == 0; }

bool RemoveFolder(const QString& path) { return ::rmdir(kd::encodeFileName(path).constData()) == 0; }

QString RealPath(const QString& path)
{
    // Given a null buffer, realpath allocates the result itself, so it must be freed here, after
    // the text has been made from it.
    char* resolved = ::realpath(kd::encodeFileName(path).constData(), nullptr);
    if (!resolved) return QString();
    const QString real = kd::decodeFileName(QByteArray(resolved));
    std::free(resolved);
    return real;
}

int NativeLength(const QString& path) { return int(kd::encodeFileName(path).size()); }

}  // namespace kd::setup
