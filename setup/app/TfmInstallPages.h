#pragma once
// The two pages between the menu and the install: the information page, shown when the ".MSG"
// text lies beside the setup program, and the destination page, which asks for the install folder
// and shows the free space of its file system against the space the install needs.
//
//   information ─次へ─> destination ─開始─> install progress
//   destination ─戻る─> information (when the ".MSG" text exists) or the menu
//   戻る or キャンセル on the information page, キャンセル on the destination page, a close box:
//   the menu, with the backdrop hidden

#include "Destination.h"
#include "SetupPage.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TfmInstallInfo : public TSetupPage {
public:
    TfmInstallInfo();

    QLabel* lbInfo;
    QPlainTextEdit* mmInfo;
    QFrame* Bevel1;
    QPushButton* btBefore;
    QPushButton* btNext;
    QPushButton* btCancel;

    bool CloseToMenu = true;

    void btNextClick();

protected:
    void FormShow() override;
    void FormClose() override;
};

class TfmBrouse : public TSetupPage {
public:
    TfmBrouse();

    QLabel* StaticText1;
    QLabel* edDstFolderNameLabel;
    QLineEdit* edDstFolderName;
    QPushButton* btBrouse;
    QLabel* lbNeedSize;
    QLabel* lbFreeSize;
    QFrame* Bevel1;
    QPushButton* btBefore;
    QPushButton* btNext;
    QPushButton* btCancel;

    int SpaceState = kd::setup::SpaceShort;
    bool CloseToMenu = true;
    // Where the free space comes from (tests give their own).
    kd::setup::DiskFreeFunction DiskFree = kd::setup::DiskFree;

    void btBrouseClick();
    void edDstFolderNameExit();
    void btNextClick();
    void btBeforeClick();
    void UpdateSpaceLabels(const QString& path, quint64 need, QLabel* freeLabel, QLabel* needLabel);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
