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

}  // namespace norva::core
