#pragma once
// The user's trash as freedesktop.org's trash layout has it, found and emptied.
//
//   userTrashFolders() ──> TrashLocations: the home trash ($XDG_DATA_HOME/Trash) and, on each
//       mounted volume, $top/.Trash/$uid (only when $top/.Trash is a real folder with the sticky
//       bit) and $top/.Trash-$uid; a volume's trash that is a symbolic link, not a folder or not
//       the user's own is refused and never touched
//   Trash::items() ──> what lies there: one item per name in files/ or info/ (orphans in files/
//       and .trashinfo files whose file has gone included)
//   Trash::empty(items, progress) ──> for each item files/NAME (a folder with everything in it),
//       then info/NAME.trashinfo; then directorysizes keeps only folders still there
//
// Deleting never follows a symbolic link and never leaves the file system of the trash: a link in
// the trash is removed as a link, whatever it points to, and a folder is opened relative to its
// parent without following links, so a folder swapped for a link halfway is not entered either.
// A folder of the user's own without write permission is made writable first, as it is the
// user's to delete.

#include "TrashFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kd::shell {

struct TrashFolder {
    enum class Kind { Home, VolumeShared, VolumeOwn };  // Trash, $top/.Trash/$uid, $top/.Trash-$uid
    Kind kind = Kind::Home;
    QString path;    // the folder holding files/ and info/
    QString topDir;  // the volume's top folder; empty for the home trash
};

enum class TrashRefusal { NotAFolder, SymbolicLink, NotSticky, NotOwned };

struct RefusedTrash {
    QString path;
    TrashRefusal reason;
};

struct TrashLocations {
    QList<TrashFolder> folders;
    QList<RefusedTrash> refused;
};

// The trashes of user uid: homeTrash and those of the volumes whose top folders are given. A
// trash that does not exist is left out; one that fails its checks is listed as refused.
TrashLocations findTrashFolders(const QString& homeTrash, const QStringList& volumeTops, uint uid);

// The trashes of the user running the program, on every mounted volume.
TrashLocations userTrashFolders();
QString homeTrashFolder();  // $XDG_DATA_HOME/Trash

struct TrashItem {
    int folder = 0;           // index into TrashLocations::folders
    QByteArray name;          // its name in files/ (and in info/ with ".trashinfo")
    QByteArray originalPath;  // from its .trashinfo, absolute; empty when it has none
    bool hasFile = false;
    bool hasInfo = false;

    // The original file name, or the name in files/ for an item without a readable .trashinfo.
    QString displayName() const;
};

class TrashProgress {
public:
    virtual ~TrashProgress() = default;
    // Called before item index (from 0) of count is deleted; returning false stops there.
    virtual bool item(int index, int count, const TrashItem& item) = 0;
    // Called now and then while a large folder is being deleted.
    virtual void working() {}
};

struct EmptyResult {
    int removed = 0;      // items deleted whole
    bool stopped = false; // the progress asked to stop
    QStringList failures; // one line per item or file left behind, with the reason
};

class Trash {
public:
    explicit Trash(TrashLocations where) : where_(std::move(where)) {}

    const TrashLocations& locations() const { return where_; }

    // What the trashes hold, by folder and name. Reads only.
    QList<TrashItem> items() const;

    // Deletes the items (as items() gave them) and brings each trash's directorysizes up to date.
    EmptyResult empty(const QList<TrashItem>& items, TrashProgress& progress) const;

private:
    TrashLocations where_;
};

}  // namespace kd::shell
