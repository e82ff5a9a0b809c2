#pragma once

#include <QString>
#include <stdexcept>

namespace norva::core {

// Every failure the user may read is an Error carrying the text to show.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

  private:
    QString message_;
};

// The text a user reads for any exception: an Error's message, else what().
inline QString messageOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

}  // namespace norva::core
