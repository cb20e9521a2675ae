#pragma once
// The setup program's engine: the object that carries a page's cancel request to a running
// routine, and the ways the routines talk to the world around them.
//
// The install and uninstall routines run on the GUI thread inside a timer event of their progress
// page. Each step they report goes through the page's ProgressView: the status text, the bar's
// maximum and position, then one turn of the event loop (processMessages), during which the page's
// Cancel button may call RequestCancel. At the points the routines name they then look at
// CancelFlag. Messages and questions go to the suite's message service with one of five fixed
// captions; a file or program is opened as the desktop opens it, never through a shell string, by
// the suite's process service (Services.h). Tests put the recording fakes in their place.

#include "Services.h"

#include <QString>
#include <QStringList>

namespace kd::setup {

struct Engine {
    bool CancelFlag = false;
};

// CancelFlag := true. The progress pages call it when they close.
void RequestCancel(Engine& engine);

// The status label and progress bar of the page running a routine, and its event loop.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setStatusText(const QString& text) = 0;
    // The bar's maximum, then its position.
    virtual void setProgress(qint64 maximum, qint64 position) = 0;
    // Lets the page's events run once (repaint, the Cancel button, the close box).
    virtual void processMessages() = 0;
};

// One message step: the text (where it changes), the bar, one turn of the event loop.
void MessageStep(ProgressView& view, const QString& text, qint64 maximum, qint64 position);
void MessageStep(ProgressView& view, qint64 maximum, qint64 position);
// What a routine leaves behind when it stops: an empty label and the bar at 0 of 100.
void ResetProgress(ProgressView& view);

enum class Caption { Error, Warning, Question, Success, Notice };
// "エラー", "警告", "確認", "成功", "メッセージ".
QString CaptionText(Caption caption);

// The application's message box (services().messages) with one of the five captions; the first
// button is the default.
Answer ShowMessage(const QString& text, Caption caption, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::None);

// Opens file with the given parameters, its working folder the file's own folder. When that
// fails, shows the path followed by "を開くのに失敗しました." as an error with the warning icon.
void OpenWithShell(const QString& file, const QStringList& parameters = {});

}  // namespace kd::setup
