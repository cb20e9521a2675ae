// Message boxes that come in a row, each in front of the page it belongs to and answering the
// keyboard: the setup program on an X display of the test's own, without a window manager and
// under Debian's openbox (the window manager of LXDE and LXQt), whose stacking puts a window
// without an owner behind the stay-on-top progress page and the full-screen backdrop.

#include "Application.h"
#include "PrivateDisplay.h"
#include "SetupMedium.h"
#include "SetupUser.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <memory>
#include <string>

using namespace kd::setup::testing;

namespace {

const QString kMenu = QStringLiteral("Setup");

// The setup program on a medium in a temporary home, started by the test; openbox running when
// the parameter says so.
class BoxesInFront : public ::testing::TestWithParam<bool> {
protected:
    BoxesInFront() : medium(home.path("media"))
    {
        if (GetParam()) openbox = std::make_unique<Openbox>();
        const QString program = medium.programPath();
        QFile::copy(QStringLiteral(KD_SETUP_PROGRAM), program);
        QFile::setPermissions(program, QFile::permissions(QStringLiteral(KD_SETUP_PROGRAM)));
        medium.write("SETUP/prog", "#!/bin/sh\n", 0755);
        medium.write("SETUP/readme.txt", "read me");
    }
    ~BoxesInFront() override
    {
        if (setup.state() != QProcess::NotRunning) {
            setup.kill();
            setup.waitForFinished(kd::fakes::kLongWait);
        }
    }

    // Starts setup and goes by keys from its menu through the destination page to the progress
    // page, whose routine then shows its first box.
    void install()
    {
        if (GetParam()) {
            ASSERT_TRUE(openbox->isRunning());
        }
        setup.setWorkingDirectory(medium.folder());
        setup.start(medium.programPath(), {});
        ASSERT_TRUE(waitShown(kMenu));
        ASSERT_TRUE(press(kMenu, QStringLiteral("Return")));  // Install
        ASSERT_TRUE(waitShown(QStringLiteral("インストール先")));
        ASSERT_TRUE(press(QStringLiteral("インストール先"), QStringLiteral("Return")));  // 開始
        ASSERT_TRUE(waitShown(QStringLiteral("進行状況")));
    }

    // The box of caption shows in front of every other window and takes the key the user
    // presses, without being given the keyboard first.
    static void answerInFront(const QString& caption, const QString& key = QStringLiteral("Return"))
    {
        ASSERT_TRUE(waitShown(caption));
        EXPECT_EQ(titleInFront().toStdString(), caption.toStdString());
        ASSERT_TRUE(kd::fakes::xdotool({QStringLiteral("key"), key}));
        ASSERT_TRUE(waitGone(caption));
    }

    QString installFolder() const { return home.root() + "/home/.local/opt/ソフト"; }

    kd::testing::TempHome home;
    std::unique_ptr<Openbox> openbox;
    SetupMedium medium;
    QProcess setup;
};

TEST_P(BoxesInFront, TheFolderNoticeThenTheFailureToMakeIt)
{
    medium.writeIni("ソフト", "prog");
    QDir().mkpath(home.root() + "/home/.local");
    ASSERT_TRUE(kd::testing::writeFile(home.root() + "/home/.local/opt", "a file where the folder goes"));
    install();
    answerInFront(QStringLiteral("メッセージ"));  // フォルダ … がありません
    answerInFront(QStringLiteral("エラー"));      // フォルダの作成に失敗しました
    EXPECT_TRUE(waitShown(kMenu));
    EXPECT_TRUE(waitGone(QStringLiteral("進行状況")));
}

TEST_P(BoxesInFront, NoToAFailedWriteThenTheNoticeThatTheInstallStopped)
{
    medium.writeIni("ソフト", "prog");
    QDir().mkpath(installFolder() + "/readme.txt");  // a folder where the file goes
    install();
    answerInFront(QStringLiteral("確認"));                           // the folder exists: go on
    answerInFront(QStringLiteral("エラー"), QStringLiteral("alt+n"));  // 書き込みに失敗: いいえ
    answerInFront(QStringLiteral("警告"));                           // the install stopped
    EXPECT_TRUE(waitShown(kMenu));
}

TEST_P(BoxesInFront, TheQuestionAfterTheInstallAndTheFileItCannotFind)
{
    medium.writeIni("ソフト", "prog", "AfterOpen=missing.txt\nAfterOpenDialog=1");
    install();
    answerInFront(QStringLiteral("メッセージ"));  // the folder is made
    answerInFront(QStringLiteral("成功"));
    answerInFront(QStringLiteral("確認"));        // missing.txt を開きますか？
    answerInFront(QStringLiteral("エラー"));      // missing.txt が見つかりません
    EXPECT_TRUE(waitShown(kMenu));
    EXPECT_TRUE(QFileInfo::exists(installFolder() + "/prog"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, BoxesInFront, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrivateDisplay display;
    if (!display.isValid()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    kd::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
