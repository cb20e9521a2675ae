// The backup command: the data folder is copied into the day's backup folder beside it
// (core/DiaryBackup), and the message says where it went, or what failed.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryBackup.h"
#include "Services.h"

void TKdDiary_ma::B1Click()
{
    // What the page shows is in the copy too.
    SaveCurrentPage();
    const kd::diary::BackupResult result = kd::diary::backupDiary(store_.exeFolder(), kd::services().clock->now().date());
    kd::showMessage(kd::Application::title(), kd::diary::backupReport(result),
                    result.ok ? kd::MessageIcon::None : kd::MessageIcon::Error);
}
