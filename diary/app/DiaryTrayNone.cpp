// Used while the program is built without the tray icon component: there is never a tray, so the
// window is never hidden into one.
#include "DiaryTray.h"

namespace {
class NoTray : public DiaryTray {
public:
    void setVisible(bool on) override { visible_ = on; }
    bool visible() const override { return visible_; }
    bool isDocked(int) override { return false; }

private:
    bool visible_ = false;
};
}  // namespace

std::unique_ptr<DiaryTray> makeDiaryTray(QWidget*, const QIcon&) { return std::make_unique<NoTray>(); }
