#pragma once
// The news server's address (NewsServer in KdNews.ini) as the user gives it and as messages
// show it:
//
//   the server dialog ──checkNewsServer(typed)──> the address to store, or why it cannot be one
//   KdNews.ini ──newsServerSet(stored)──> whether a server has been set at all (an empty value,
//       or the stand-in that earlier versions stored, is none)
//   an error text ──shortenLongWords()──> the same text with every long address cut in the
//       middle, so that a message box stays as wide as a message

#include <QString>

namespace kd::news {

struct ServerCheck {
    QString address;  // what to store: as typed, without blanks around it or a "/" at its end
    QString error;    // why it is no address of a news server (Japanese); empty when it is one
    bool ok() const { return error.isEmpty(); }
};

// An http or https address with a server name, no blanks in it and no "?" or "#" part.
ServerCheck checkNewsServer(const QString& typed);

// Whether stored names a news server.
bool newsServerSet(const QString& stored);

// text with every run of more than maxChars characters that are neither blanks nor Japanese
// (an address, a server's name) shortened to maxChars: its beginning, "…", its end.
QString shortenLongWords(const QString& text, int maxChars = 60);

}  // namespace kd::news
