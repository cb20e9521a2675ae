// The cleaner's commands without its window: the settings file, the icon toggle, the wallpaper
// paths, and the trash and recent-documents commands on a temporary home with faked boxes.

#include "Fakes.h"
#include "RecentDocuments.h"
#include "ShellFakes.h"
#include "SweeperCommands.h"
#include "SweeperSettings.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace kd::sweeper;
using kd::Answer;
using kd::MessageButtons;
using kd::MessageIcon;

namespace {

// ASSERT_TRUE returns from this helper only, so after a failed write the calling test still runs
// on, already marked as failed.
void write(const QString& path, const QByteArray& bytes = "x")
{
    ASSERT_TRUE(kd::testing::writeFile(path, bytes)) << path.toStdString();
}

// The progress window's part, recorded.
class FakeProgress : public TrashProgressView {
public:
    // -1 means begin() was never called, which the tests use to show that no progress was started.
    int begun = -1;
    QStringList steps;
    bool ended = false;
    // No index is -1, so by default the run is never stopped.
    int stopAt = -1;
    void begin(int count) override { begun = count; }
    bool step(int index, int, const QString& name) override
    {
        // Refuses before recording, so steps holds only the items that were let through.
        if (index == stopAt) return false;
        steps << name;
        return true;
    }
    void working() override {}
    void end() override { ended = true; }
};

}  // namespace

// Covers three cases with one struct: no file yet, a file with odd contents, and a save into a
// fresh file. Values carry over from one part to the next.
TEST(SweeperSettings, ReadsDefaultsAndSavesEveryKeyInOrder)
{
    QTemporaryDir dir;
    kd::IniFile ini(dir.filePath(QStringLiteral("KdSweeper.ini")));
    SweeperSettings s;
    s.load(ini);
    EXPECT_EQ(s.Position, QPoint(200, 200));
    EXPECT_EQ(s.StayOnTop, 0);
    EXPECT_EQ(s.IconsHidden, 0);

    // Section and key names differ in case from the table's on purpose and must still match. Left
    // is negative but a number, so it is kept; "x" is not a number, so Top comes out as 200.
    ini.setBytes("[form1]\r\nleft=-40\r\nTop=x\r\n[FLAG]\r\n1=1\r\n2=2\r\n[Other]\r\nKeep=me\r\n");
    s.load(ini);
    EXPECT_EQ(s.Position, QPoint(-40, 200));  // used as stored, even off the screen
    EXPECT_EQ(s.StayOnTop, 1);
    EXPECT_EQ(s.IconsHidden, 2);  // kept as it stands; only 1 means hidden

    // A second, empty file, so the expected bytes hold the table's keys alone and nothing of
    // [Other]. StayOnTop is not set here: its 1 is left from the load above and shows up as "1=1".
    kd::IniFile fresh(dir.filePath(QStringLiteral("fresh.ini")));
    s.Position = QPoint(10, 20);
    s.IconsHidden = 0;
    s.save(fresh);
    EXPECT_EQ(fresh.toBytes(), QByteArray("[Form1]\r\nLeft=10\r\nTop=20\r\n\r\n[Flag]\r\n1=1\r\n2=0\r\n\r\n"));
}

// Checks the caption at start and the effect of the command side by side, because the two treat
// flags other than 0 and 1 differently.
TEST(DesktopIcons, StartCaptionAndToggleForEachStoredFlag)
{
    const QString tidy = QStringLiteral("デスクトップのアイコンをお片づけするよ (&E)");
    const QString restore = QStringLiteral("デスクトップのアイコンを元に戻すよ (&E)");
    struct Row {
        int flag;
        QString startCaption;
        int newFlag;
        bool shown;
        QString newCaption;
    };
    // For 2 and -1 the start caption is the tidy one, yet the command shows the icons and stores
    // 0. The caption then stays the same, and the next use would hide them as from a plain 0.
    const Row rows[] = {
        {0, tidy, 1, false, restore},   // hides them
        {1, restore, 0, true, tidy},    // shows them again
        {2, tidy, 0, true, tidy},       // a stray value: shows them, stores 0
        {-1, tidy, 0, true, tidy},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(iconsCaption(r.flag), r.startCaption) << r.flag;
        const IconsToggle t = toggleIcons(r.flag);
        EXPECT_EQ(t.iconsHidden, r.newFlag) << r.flag;
        EXPECT_EQ(t.showIcons, r.shown) << r.flag;
        EXPECT_EQ(t.caption, r.newCaption) << r.flag;
    }
}

TEST(Wallpapers, FilesBelowTheProgramsFolderOfAnyLength)
{
    EXPECT_EQ(wallpaperFile(1), QStringLiteral("wall/paper01.jpg"));
    EXPECT_EQ(wallpaperFile(3), QStringLiteral("wall/paper03.jpg"));
    EXPECT_EQ(wallpaperFile(7), QStringLiteral("wall/paper07.jpg"));
    EXPECT_EQ(wallpaperPath(QStringLiteral("/opt/kd/KdSweeper"), wallpaperFile(3)),
              QStringLiteral("/opt/kd/KdSweeper/wall/paper03.jpg"));
    // The root already ends in a slash and must not get a second one.
    EXPECT_EQ(wallpaperPath(QStringLiteral("/"), wallpaperFile(3)), QStringLiteral("/wall/paper03.jpg"));
    // Two characters plus 150 times three make 452; with the 17 of "/wall/paper05.jpg" the path
    // has 469, well over the 259 checked below.
    const QString deep = QStringLiteral("/a") + QStringLiteral("/深い").repeated(150);
    const QString path = wallpaperPath(deep, wallpaperFile(5));
    EXPECT_GT(path.size(), 259);
    EXPECT_EQ(path, deep + QStringLiteral("/wall/paper05.jpg"));  // whole, not emptied
}

TEST(Wallpapers, AFailureSaysWhyAndASuccessSaysNothing)
{
    using Outcome = kd::shell::WallpaperResult::Outcome;
    // caption and icon have defaults, so only the row for the covered desktop, which warns instead
    // of reporting an error, has to name them.
    struct Row {
        Outcome outcome;
        const char* detail;
        const char* shown;  // nullptr: no box
        const char* caption = "エラー";
        MessageIcon icon = MessageIcon::Error;
    };
    const Row rows[] = {
        {Outcome::Set, "", nullptr},
        {Outcome::PictureUnreadable, "/x/wall/paper01.jpg\nNo such file",
         "壁紙の画像を読み込めませんでした。\n/x/wall/paper01.jpg\nNo such file"},
        {Outcome::NotSet, "The key is not writable", "壁紙を変更できませんでした。\nThe key is not writable"},
        {Outcome::Covered, "",
         "壁紙を設定しましたが、このデスクトップは自分の背景で画面を覆っているため見えません。\n"
         "デスクトップの背景は、デスクトップ自身の設定（デスクトップを右クリックして出るメニューなど）で"
         "変えてください。\n画像: /x/wall/paper01.jpg",
         "壁紙の模様替え", MessageIcon::Warning},
    };
    for (const Row& r : rows) {
        // Made anew for every row, so the count of boxes starts at zero each time.
        kd::fakes::ScopedServices fakes;
        kd::fakes::FakeDesktopLook desktop;
        // The fake desktop gives this answer whatever the path, so no picture has to exist.
        desktop.answer = {r.outcome, QString::fromUtf8(r.detail)};
        EXPECT_EQ(changeWallpaper(desktop, QStringLiteral("/x/wall/paper01.jpg")), r.outcome == Outcome::Set);
        // The desktop was asked exactly once, with the path unchanged.
        EXPECT_EQ(desktop.wallpapers, QStringList{"/x/wall/paper01.jpg"});
        if (!r.shown) {
            EXPECT_TRUE(fakes.messages.shown.empty());
            continue;
        }
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].caption, QString::fromUtf8(r.caption));
        EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8(r.shown));
        EXPECT_EQ(fakes.messages.shown[0].icon, r.icon);
    }
}

// Runs the command twice on the same file: the first answer must leave it byte for byte, the
// second must empty it.
TEST(RecentDocuments, ClearedWithYesKeptWithNo)
{
    kd::testing::TempHome home;
    const QString file = kd::shell::recentDocumentsFile();
    const QByteArray list = "<xbel version=\"1.0\"><bookmark href=\"file:///home/u/a.txt\"/></xbel>";
    write(file, list);

    kd::fakes::ScopedServices fakes;
    // Used up in order, one for each question.
    fakes.messages.answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(clearRecentDocuments(file), RecentOutcome::Declined);
    EXPECT_EQ(kd::testing::readFile(file), list);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    // Refers into the list of shown boxes, so it is read only before the second command adds
    // another.
    const kd::fakes::ShownMessage& q = fakes.messages.shown[0];
    EXPECT_EQ(q.caption, QStringLiteral("履歴の削除"));
    EXPECT_EQ(q.text, QStringLiteral("最近使ったファイルの履歴を削除します"));
    EXPECT_EQ(q.icon, MessageIcon::Question);
    EXPECT_EQ(q.buttons, MessageButtons::YesNo);

    EXPECT_EQ(clearRecentDocuments(file), RecentOutcome::Cleared);
    // The reader returns an optional, so this also fails if the file could no longer be read as a
    // list; empty but valid is what is wanted.
    EXPECT_EQ(kd::shell::readRecentBookmarks(kd::testing::readFile(file)), QStringList());
    EXPECT_EQ(fakes.messages.shown.size(), 2u);  // the question only
}

// Gives each test a trash in a temporary home, faked boxes and sound, and a recording progress
// view. The order of the members matters: trash is worked out from home, which must be built
// before it.
class EmptyTrashTest : public ::testing::Test {
protected:
    kd::testing::TempHome home;
    kd::fakes::ScopedServices fakes;
    QString trash = home.path(QStringLiteral("data")) + QStringLiteral("/Trash");
    FakeProgress progress;

    kd::shell::Trash userTrash() const
    {
        return kd::shell::Trash(kd::shell::findTrashFolders(trash, {}, ::geteuid()));
    }
    // Makes the pair that forms one trashed item: the file itself and the .trashinfo of the same
    // name that tells where it came from. original is written as it stands, so it must already be
    // percent-encoded.
    void put(const QString& name, const QByteArray& original)
    {
        write(trash + "/files/" + name);
        write(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=" + original + "\n");
    }
};

TEST_F(EmptyTrashTest, AnEmptyTrashAsksNothing)
{
    const TrashRun run = emptyTrash(userTrash(), progress);
    EXPECT_EQ(run.outcome, TrashOutcome::NothingThere);
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_EQ(progress.begun, -1);
    EXPECT_TRUE(fakes.sound.played.empty());
}

// Two items, so the question gives their number and not a name.
TEST_F(EmptyTrashTest, NoKeepsEverything)
{
    put("a.txt", "/home/u/a.txt");
    put("b.txt", "/home/u/b.txt");
    fakes.messages.answers = {Answer::No};
    const TrashRun run = emptyTrash(userTrash(), progress);
    EXPECT_EQ(run.outcome, TrashOutcome::Declined);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, QStringLiteral("ごみ箱を空にする"));
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("これらの 2 個の項目を完全に削除しますか？"));
    EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/a.txt"));
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/b.txt.trashinfo"));
    EXPECT_EQ(progress.begun, -1);
    EXPECT_TRUE(fakes.sound.played.empty());
}

TEST_F(EmptyTrashTest, YesEmptiesWithProgressAndTheSound)
{
    // The name in the trash differs from the original one. The escapes decode to 手紙, so the
    // question and the progress step below prove that the user sees the original name, not
    // letter.txt.
    put("letter.txt", "/home/u/%E6%89%8B%E7%B4%99.txt");
    fakes.messages.answers = {Answer::Yes};
    const TrashRun run = emptyTrash(userTrash(), progress);
    EXPECT_EQ(run.outcome, TrashOutcome::Emptied);
    EXPECT_EQ(run.removed, 1);
    // Comparing the whole list also shows that no error box followed the question.
    EXPECT_EQ(fakes.messages.texts(), QStringList{"「手紙.txt」を完全に削除しますか？"});
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.steps, QStringList{"手紙.txt"});
    EXPECT_TRUE(progress.ended);
    ASSERT_EQ(fakes.sound.played.size(), 1u);
    EXPECT_EQ(fakes.sound.played[0].name, QStringLiteral("gomibako.wav"));
    EXPECT_FALSE(QFileInfo::exists(trash + "/files/letter.txt"));
    EXPECT_FALSE(QFileInfo::exists(trash + "/info/letter.txt.trashinfo"));
}

TEST_F(EmptyTrashTest, StoppingLeavesTheRest)
{
    put("a", "/home/u/a");
    put("b", "/home/u/b");
    put("c", "/home/u/c");
    // Indexes 0 and 1 go through and index 2 is refused, hence two removed. That c is the one left
    // relies on the items coming in the order of their names.
    progress.stopAt = 2;
    const TrashRun run = emptyTrash(userTrash(), progress);  // はい is the default answer
    EXPECT_EQ(run.outcome, TrashOutcome::Stopped);
    EXPECT_EQ(run.removed, 2);
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/c"));
    // end() is called after a stop too; otherwise the window would stay up.
    EXPECT_TRUE(progress.ended);
}

TEST_F(EmptyTrashTest, WhatCouldNotBeDeletedIsListed)
{
    put("a", "/home/u/a");
    // Made while files/ is still a real folder; the swap happens later, in begin().
    const kd::shell::Trash t = userTrash();
    // The trash's files/ turns into a link to a folder elsewhere after the trash was looked at.
    kd::fakes::FakeMessageBoxes& boxes = fakes.messages;
    const QString elsewhere = home.path(QStringLiteral("elsewhere"));
    write(elsewhere + "/a", "keep");
    // begin() is called after the items have been read and confirmed but before the first
    // deletion, so replacing files/ there hits exactly the gap between looking and deleting.
    class Swapper : public FakeProgress {
    public:
        QString trash, elsewhere;
        void begin(int count) override
        {
            FakeProgress::begin(count);
            QDir(trash + "/files").removeRecursively();
            QFile::link(elsewhere, trash + "/files");
        }
    } swapper;
    swapper.trash = trash;
    swapper.elsewhere = elsewhere;
    const TrashRun run = emptyTrash(t, swapper);
    EXPECT_EQ(run.outcome, TrashOutcome::SomeLeft);
    // The question comes first and the error box second, hence index 1 below.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("エラー"));
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("ごみ箱の中に削除できなかったものがあります。\n")));
    // The reason is given in the program's own words; the system's English text must not appear,
    // as the check after this one makes sure.
    EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("/files/a: フォルダがあるべき所にファイルがあります。")))
        << boxes.shown[1].text.toStdString();
    EXPECT_FALSE(boxes.shown[1].text.contains(QStringLiteral("Not a directory")));
    // The deletion must not follow the link: the file of the same name in the other folder keeps
    // its contents.
    EXPECT_EQ(kd::testing::readFile(elsewhere + "/a"), QByteArray("keep"));
}
