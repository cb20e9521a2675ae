#pragma once
// The suite's error type: an exception whose message is meant for the user. The application
// object shows it in a box captioned with the program's title when it leaves an event handler.

#include <QString>
#include <stdexcept>

namespace kd {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace kd
