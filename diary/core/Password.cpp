/*
 * Hashes passwords with libcrypt, checks entries against the value in the password file and stores
 * new ones. The form of the stored value decides how an entry is compared. The gate reads that
 * value, matches the entry and, if the value was plain, writes it back through the same routine
 * that stores a new password.
 */
#include "Password.h"

#include "IniFile.h"

#include <crypt.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace kd::diary {
namespace {

const char* const kPrefix = "$y$";

// crypt_r with its large work area on the heap. Empty on failure (libcrypt returns "*0"/"*1" or
// NULL for a setting it cannot use).
QByteArray cryptWith(const QByteArray& phrase, const QByteArray& setting)
{
    auto data = std::make_unique<crypt_data>();
    // crypt_r wants its work area zeroed before the first call.
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* out = crypt_r(phrase.constData(), setting.constData(), data.get());
    if (!out || out[0] == '*') return {};
    // out can point into data, so the result is copied before data is freed.
    return QByteArray(out);
}

}  // namespace

bool isProtectedPassword(const QString& stored)
{
    // "$y$" then parameters, salt and hash separated by "$": four "$" at least.
    return stored.startsWith(QLatin1String(kPrefix)) && stored.count(QLatin1Char('$')) >= 4;
}

QString hashPassword(const QString& password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Count 0 takes the library's default cost; with no random bytes given, libcrypt fetches its
    // own for the salt.
    if (!crypt_gensalt_rn(kPrefix, 0, nullptr, 0, setting, sizeof setting))
        throw std::runtime_error("パスワードの暗号化に失敗しました");
    const QByteArray hashed = cryptWith(password.toUtf8(), QByteArray(setting));
    if (hashed.isEmpty()) throw std::runtime_error("パスワードの暗号化に失敗しました");
    return QString::fromLatin1(hashed);
}

bool passwordMatches(const QString& stored, const QString& entry)
{
    if (stored.isEmpty()) return entry.isEmpty();
    if (isProtectedPassword(stored)) {
        // The stored hash serves as the setting: crypt_r takes parameters and salt from it, so the
        // right entry gives the same string again.
        const QByteArray hashed = cryptWith(entry.toUtf8(), stored.toLatin1());
        return !hashed.isEmpty() && hashed == stored.toLatin1();
    }
    return stored == entry;
}

GateResult enterAtGate(const QString& path, const QString& entry)
{
    GateResult result;
    const QString stored = readStoredPassword(path);
    result.accepted = passwordMatches(stored, entry);
    if (!result.accepted || stored.isEmpty() || isProtectedPassword(stored)) return result;
    try {
        // hashPassword can throw in here; the catch keeps the message, and accepted stays true.
        result.rehashed = writePassword(path, entry, &result.error);
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

QString readStoredPassword(const QString& path)
{
    return IniFile(path).readString(QStringLiteral("Pass"), QStringLiteral("1"));
}

bool writePassword(const QString& path, const QString& password, QString* error)
{
    IniFile ini(path, FileAccess::Private);  // the hash is nobody else's to read
    ini.writeString(QStringLiteral("Pass"), QStringLiteral("1"),
                    password.isEmpty() ? QString() : hashPassword(password));
    if (ini.updateFile()) return true;
    if (error) *error = ini.errorString();
    return false;
}

}  // namespace kd::diary
