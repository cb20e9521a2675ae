/*
 * Carries out the cleaner's commands and tells the user how they went, with no knowledge of the
 * main window. Commands that delete ask first and return an outcome; the icon functions only
 * compute the new flag and caption and leave the desktop to the caller. For the trash, one list of
 * items runs through the question, the progress view and the deletion, with ProgressBridge passing
 * the calls between the last two.
 */
#include "SweeperCommands.h"

#include "RecentDocuments.h"
#include "Services.h"

#include <QDir>

namespace kd::sweeper {
namespace {

const QString kError = QStringLiteral("エラー");
constexpr int kFailuresShown = 10;

// Hands the trash's progress on to the window.
class ProgressBridge : public shell::TrashProgress {
public:
    explicit ProgressBridge(TrashProgressView& view) : view_(view) {}
    bool item(int index, int count, const shell::TrashItem& item) override
    {
        // The view's false goes straight back to the trash, which is how a cancel ends the run.
        return view_.step(index, count, item.displayName());
    }
    void working() override { view_.working(); }

private:
    TrashProgressView& view_;
};

}  // namespace

QString tidyIconsCaption() { return QStringLiteral("デスクトップのアイコンをお片づけするよ (&E)"); }
QString restoreIconsCaption() { return QStringLiteral("デスクトップのアイコンを元に戻すよ (&E)"); }

// Tests for 1 where toggleIcons tests for 0, so other values part ways: 2 gives the tidy wording
// here, while the command then shows the icons and stores 0.
QString iconsCaption(int iconsHidden)
{
    return iconsHidden == 1 ? restoreIconsCaption() : tidyIconsCaption();
}

IconsToggle toggleIcons(int iconsHidden)
{
    if (iconsHidden == 0) return {1, false, restoreIconsCaption()};
    return {0, true, tidyIconsCaption()};
}

// Padded to two digits with zeros: 3 gives "wall/paper03.jpg".
QString wallpaperFile(int n) { return QStringLiteral("wall/paper%1.jpg").arg(n, 2, 10, QLatin1Char('0')); }

QString wallpaperPath(const QString& programFolder, const QString& file)
{
    QString folder = programFolder;
    // Adds a slash only where there is none, so "/" gives "/wall/..." and not "//wall/...".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + file;
}

bool changeWallpaper(shell::DesktopLook& desktop, const QString& picturePath)
{
    using Outcome = shell::WallpaperResult::Outcome;
    const shell::WallpaperResult r = desktop.setWallpaper(picturePath);
    switch (r.outcome) {
    case Outcome::Set:
        return true;
    case Outcome::PictureUnreadable:
        showMessage(kError, QStringLiteral("壁紙の画像を読み込めませんでした。\n%1").arg(r.detail),
                    MessageIcon::Error);
        return false;
    case Outcome::NotSet:
        showMessage(kError, QStringLiteral("壁紙を変更できませんでした。\n%1").arg(r.detail),
                    MessageIcon::Error);
        return false;
    // The picture was set here, yet the result is false because the user cannot see it.
    case Outcome::Covered:
        showMessage(QStringLiteral("壁紙の模様替え"),
                    QStringLiteral("壁紙を設定しましたが、このデスクトップは自分の背景で画面を覆っているため見えません。\n"
                                   "デスクトップの背景は、デスクトップ自身の設定（デスクトップを右クリックして出る"
                                   "メニューなど）で変えてください。\n画像: %1")
                        .arg(QDir::toNativeSeparators(picturePath)),
                    MessageIcon::Warning);
        return false;
    }
    return false;
}

RecentOutcome clearRecentDocuments(const QString& file)
{
    const Answer a = services().messages->show(QStringLiteral("履歴の削除"),
                                               QStringLiteral("最近使ったファイルの履歴を削除します"),
                                               MessageIcon::Question, MessageButtons::YesNo, Answer::Yes);
    // Any answer other than Yes leaves the file untouched.
    if (a != Answer::Yes) return RecentOutcome::Declined;
    const shell::ClearResult r = shell::clearRecentDocuments(file);
    if (r.ok) return RecentOutcome::Cleared;
    showMessage(kError,
                QStringLiteral("最近使ったファイルの履歴を削除できませんでした。\n%1\n%2")
                    .arg(QDir::toNativeSeparators(file), r.error),
                MessageIcon::Error);
    return RecentOutcome::Failed;
}

// Expects at least one item; emptyTrash has returned before this for an empty list.
QString trashQuestion(const QList<shell::TrashItem>& items)
{
    if (items.size() == 1)
        return QStringLiteral("「%1」を完全に削除しますか？").arg(items.first().displayName());
    return QStringLiteral("これらの %1 個の項目を完全に削除しますか？").arg(items.size());
}

TrashRun emptyTrash(const shell::Trash& trash, TrashProgressView& view)
{
    TrashRun run;
    // Read once and used for the question, the bar and the deletion, so the number the user agreed
    // to is the number handed to empty().
    const QList<shell::TrashItem> items = trash.items();
    if (items.isEmpty()) return run;
    if (!confirm(QStringLiteral("ごみ箱を空にする"), trashQuestion(items))) {
        run.outcome = TrashOutcome::Declined;
        return run;
    }

    view.begin(items.size());
    ProgressBridge bridge(view);
    const shell::EmptyResult r = trash.empty(items, bridge);
    // Hides the progress window before the sound and the error box below.
    view.end();
    run.removed = r.removed;
    run.failures = r.failures;
    // Also played after a stop or a partial failure, as long as something was removed.
    if (r.removed > 0) services().sound->play(QLatin1String(kEmptySound));

    // Failures outrank a stop: a run that was cancelled and also failed on an item ends as
    // SomeLeft.
    if (!r.failures.isEmpty()) {
        // With 12 failures the box lists ten and adds a line for the other 2; run.failures keeps
        // all 12.
        QStringList shown = r.failures.mid(0, kFailuresShown);
        if (r.failures.size() > kFailuresShown)
            shown << QStringLiteral("ほか %1 件").arg(r.failures.size() - kFailuresShown);
        showMessage(kError, QStringLiteral("ごみ箱の中に削除できなかったものがあります。\n%1").arg(shown.join(QLatin1Char('\n'))),
                    MessageIcon::Error);
        run.outcome = TrashOutcome::SomeLeft;
    } else {
        run.outcome = r.stopped ? TrashOutcome::Stopped : TrashOutcome::Emptied;
    }
    return run;
}

}  // namespace kd::sweeper
