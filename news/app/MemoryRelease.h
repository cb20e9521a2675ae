#pragma once
// When the news window gives memory back that it holds for nothing:
//   - the pages of the font files (FontPages.h), which laying out and drawing text leave mapped
//     long after its glyphs are in Qt's caches;
//   - the free pages inside the heap (malloc_trim), which a page build, a download, a decoded
//     picture or a closed menu leave behind.
//
//   PageView::pageDrawn (a headline page drawn whole) ──soon()──┐
//   another window of the program hides (the menu, a box, a    ├──> a moment later, once for
//     dialog), or a part of the main window hides (its look    │    all: both let go
//     changes: talking or quiet) ───────────────────────────────┘
//
// The moment lets the paints and the let-go of decoded pictures that follow such an event come
// first; nothing is done while the program only scrolls its headlines.

#include <QObject>
#include <QTimer>

namespace kd::news {

class MemoryRelease : public QObject {
public:
    // Watches the windows of the application for main, the program's main window.
    explicit MemoryRelease(QWidget* main);
    ~MemoryRelease() override;

    void soon();
    int releases() const { return releases_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* main_;
    QTimer timer_;
    int releases_ = 0;
};

}  // namespace kd::news
