/*
 * Links a running routine to its page, the message service and the desktop. Cancelling is
 * cooperative: RequestCancel only sets a flag, and nothing stops until the routine tests it after
 * a MessageStep has let the page's events run.
 */
#include "Engine.h"

#include "Helpers.h"
#include "ShellOpen.h"

namespace kd::setup {

void RequestCancel(Engine& engine) { engine.CancelFlag = true; }

void MessageStep(ProgressView& view, const QString& text, qint64 maximum, qint64 position)
{
    view.setStatusText(text);
    // The text goes first so that the event turn at the end of this call can paint it together
    // with the bar.
    MessageStep(view, maximum, position);
}

void MessageStep(ProgressView& view, qint64 maximum, qint64 position)
{
    view.setProgress(maximum, position);
    view.processMessages();
}

void ResetProgress(ProgressView& view)
{
    // Runs no event turn, so no page event can come in between here and the caller's next
    // statement.
    view.setStatusText(QString());
    view.setProgress(100, 0);
}

QString CaptionText(Caption caption)
{
    switch (caption) {
    case Caption::Error: return QStringLiteral("エラー");
    case Caption::Warning: return QStringLiteral("警告");
    case Caption::Question: return QStringLiteral("確認");
    case Caption::Success: return QStringLiteral("成功");
    case Caption::Notice: return QStringLiteral("メッセージ");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

Answer ShowMessage(const QString& text, Caption caption, MessageButtons buttons, MessageIcon icon)
{
    // OkCancel falls under Ok too, so the default button there agrees to go on.
    const Answer first = buttons == MessageButtons::YesNo ? Answer::Yes : Answer::Ok;
    return services().messages->show(CaptionText(caption), text, icon, buttons, first);
}

void OpenWithShell(const QString& file, const QStringList& parameters)
{
    // A file given without any "/" yields an empty working folder.
    if (!shell::openWithDesktop(file, parameters, ExtractFilePathMbcs(file)))
        ShowMessage(file + QStringLiteral("を開くのに失敗しました."), Caption::Error,
                    MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace kd::setup
