#pragma once
// What the setup windows give the engine, for tests: the suite's recording fakes (message boxes
// answered from a script, a process starter that records) and a progress view that records the
// label and bar and runs a hook in each message step.

#include "Engine.h"
#include "Fakes.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kd::setup::testing {

class RecordingView : public ProgressView {
public:
    void setStatusText(const QString& t) override { text = t; }
    void setProgress(qint64 max, qint64 pos) override
    {
        maximum = max;
        position = pos;
    }
    void processMessages() override
    {
        ++steps;
        statuses << text;
        if (onStep) onStep();
    }
    QString text = QStringLiteral("unset");
    qint64 maximum = -1;
    qint64 position = -1;
    int steps = 0;
    QStringList statuses;  // the label at each message step
    std::function<void()> onStep;
};

// The recording fakes in place for one test.
using ScriptedHost = kd::fakes::ScopedServices;

}  // namespace kd::setup::testing
