#pragma once
// The diary's password, kept in the password file (section "Pass", key "1") in one of three forms:
//   - empty (or no key, no file): no password; only an empty entry is let in;
//   - a yescrypt hash from libcrypt ("$y$..."): the entry must hash to it;
//   - anything else: a plain password of an earlier installation, compared exactly.
// A new password is stored only in hashed form; an empty one is stored as an empty value. A plain
// password is replaced by its hash the first time it is entered at the gate.

#include <QString>

namespace kd::diary {

// True for the text form of a hash this program writes.
bool isProtectedPassword(const QString& stored);

// A new salted hash of password. Raises std::runtime_error when libcrypt cannot make one.
QString hashPassword(const QString& password);

// True when entry opens a diary whose password file holds stored.
bool passwordMatches(const QString& stored, const QString& entry);

// The gate's check of an entry against the password file at path. When the file holds a plain
// password and the entry matches it, the file is rewritten at once with the hash in its place,
// so the clear text leaves the disk at the first entry. A wrong entry changes nothing.
struct GateResult {
    bool accepted = false;
    bool rehashed = false;  // the plain password was replaced by its hash
    QString error;          // why the plain password could not be replaced (the user is in all the same)
};
GateResult enterAtGate(const QString& path, const QString& entry);

// The stored value of the password file at path (empty when the file or the key is missing).
QString readStoredPassword(const QString& path);

// Stores password (hashed; empty removes it). Returns false with error set when the file cannot
// be written; the old file then stays as it was.
bool writePassword(const QString& path, const QString& password, QString* error);

}  // namespace kd::diary
