#pragma once
// What the cleaner's menu commands do, apart from its window.
//
//   ごみ箱を空にしてくるよ ──> emptyTrash(trash, view)
//       nothing in any trash          ──> nothing shown, nothing done
//       the question, answered いいえ  ──> nothing done
//       はい ──> the progress window, every item deleted (file, then its .trashinfo), the
//             emptying sound; what could not be deleted is listed in an error box
//   最近使ったファイル履歴を空にしてくるよ ──> clearRecentDocuments(file): the question "履歴の削除";
//       はい ──> the list rewritten empty at once; いいえ ──> nothing
//   デスクトップのアイコン… ──> toggleIcons(flag): the new flag, whether the icons are shown, the
//       item's new caption; the desktop's windows change through shell::DesktopLook
//   壁紙の模様替え Image1..7 ──> wallpaperFile(n) below the program's folder ──> changeWallpaper:
//       the picture checked and set through shell::DesktopLook; a missing, unreadable or cut-short
//       picture or a desktop that refuses it gives an error box and leaves the wallpaper as it
//       was; a desktop whose own background covers the screen is said to hide it
//
// Boxes go through services().messages, the sound through services().sound; the trash, the list
// and the desktop are the seams given, so tests run on a temporary home and a fake desktop.

#include "DesktopLook.h"
#include "Trash.h"

#include <QString>
#include <QStringList>

namespace kd::sweeper {

// The captions of E1, for the hide and the restore command.
QString tidyIconsCaption();     // "デスクトップのアイコンをお片づけするよ (&E)"
QString restoreIconsCaption();  // "デスクトップのアイコンを元に戻すよ (&E)"

// The caption that a stored flag gives E1 at start: the restore wording only for 1.
QString iconsCaption(int iconsHidden);

struct IconsToggle {
    int iconsHidden;  // the flag after the command
    bool showIcons;   // the desktop's icons are shown (true) or hidden (false)
    QString caption;  // E1's caption after the command
};
// 0 hides the icons; any other value (1, or a stray 2) shows them.
IconsToggle toggleIcons(int iconsHidden);

// "wall/paper01.jpg" ... "wall/paper07.jpg" for n from 1 to 7.
QString wallpaperFile(int n);
constexpr int kWallpaperCount = 7;
// The file below the program's folder, whatever the current folder; any length.
QString wallpaperPath(const QString& programFolder, const QString& file);

// Sets the picture as the wallpaper; on failure an error box says why, and where the desktop's
// own background hides it a box says where to set it instead. True when it shows.
bool changeWallpaper(shell::DesktopLook& desktop, const QString& picturePath);

enum class RecentOutcome { Declined, Cleared, Failed };
RecentOutcome clearRecentDocuments(const QString& file);

// The progress window of emptying the trash.
class TrashProgressView {
public:
    virtual ~TrashProgressView() = default;
    virtual void begin(int count) = 0;
    // Before item index (from 0) of count, named as the user knew it; false: the user stopped.
    virtual bool step(int index, int count, const QString& name) = 0;
    // Now and then during a long item, so that the window stays alive.
    virtual void working() = 0;
    virtual void end() = 0;
};

enum class TrashOutcome {
    NothingThere,  // every trash empty: nothing asked, nothing shown
    Declined,      // いいえ
    Emptied,       // everything deleted
    Stopped,       // the user stopped it halfway
    SomeLeft,      // some items could not be deleted (listed in the error box)
};

struct TrashRun {
    TrashOutcome outcome = TrashOutcome::NothingThere;
    int removed = 0;
    QStringList failures;
};

// The question for count items: one item by name, more by number.
QString trashQuestion(const QList<shell::TrashItem>& items);
constexpr const char* kEmptySound = "gomibako.wav";

TrashRun emptyTrash(const shell::Trash& trash, TrashProgressView& view);

}  // namespace kd::sweeper
