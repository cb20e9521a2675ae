/*
 * Routes the setup engine's messages and program launches through one process-wide host, a pair of
 * pointers to a message shower and an opener. Until a ScopedHost puts another pair in place,
 * messages go to standard error and get a fixed answer, and files go to the desktop's opener. The
 * progress helpers write to whatever view the caller passes and keep no state here.
 */
#include "Engine.h"

#include "Helpers.h"
#include "ShellOpen.h"


#include <cstdio>

namespace kd::setup {
namespace {

class StandardErrorMessages : public SetupMessages {
public:
    Answer show(const QString& text, Caption caption, Buttons buttons, Icon) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(CaptionText(caption)), qPrintable(text));
        // Nobody is there to ask, so a question gets the declining answer: OkCancel gives Cancel
        // and YesNo gives No.
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::OkCancel: return Answer::Cancel;
        case Buttons::YesNo: return Answer::No;
        }
        return Answer::Cancel;
    }
};

class DetachedOpener : public ProgramOpener {
public:
    bool open(const QString& file, const QStringList& parameters,
              const QString& workingFolder) override
    {
        return shell::openWithDesktop(file, parameters, workingFolder);
    }
};

Host& current()
{
    // Built at the first call and kept until the program ends, so the default pointers stay valid.
    // The reference returned lets ScopedHost assign to the host.
    static StandardErrorMessages messages;
    static DetachedOpener opener;
    static Host h{&messages, &opener};
    return h;
}

}  // namespace

// Interrupts nothing: the running routine goes on until it looks at the flag.
void RequestCancel(Engine& engine) { engine.CancelFlag = true; }

void MessageStep(ProgressView& view, const QString& text, qint64 maximum, qint64 position)
{
    view.setStatusText(text);
    MessageStep(view, maximum, position);
}

void MessageStep(ProgressView& view, qint64 maximum, qint64 position)
{
    view.setProgress(maximum, position);
    // Events are served only after the new position is set, and their handlers may change state
    // before this returns.
    view.processMessages();
}

void ResetProgress(ProgressView& view)
{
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
    return QString();
}

Host& host() { return current(); }

// The old host is saved before it is overwritten. Only pointers are copied, so the objects behind
// the replacement must outlive this scope, and nested scopes must end in reverse order.
ScopedHost::ScopedHost(const Host& replacement) : saved_(current()) { current() = replacement; }

ScopedHost::~ScopedHost() { current() = saved_; }

Answer ShowMessage(const QString& text, Caption caption, Buttons buttons, Icon icon)
{
    return host().messages->show(text, caption, buttons, icon);
}

void OpenWithShell(const QString& file, const QStringList& parameters)
{
    // The file's own folder becomes the working folder. A failure is told to the user here and not
    // to the caller.
    if (!host().opener->open(file, parameters, ExtractFilePathMbcs(file)))
        ShowMessage(file + QStringLiteral("を開くのに失敗しました."), Caption::Error, Buttons::Ok,
                    Icon::Warning);
}

}  // namespace kd::setup
