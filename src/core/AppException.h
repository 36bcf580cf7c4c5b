// The program's general exception: carries the message shown to the user.
#pragma once

#include <QString>
#include <stdexcept>

class AppException : public std::runtime_error {
public:
    explicit AppException(const QString &message) : std::runtime_error(message.toStdString()), FText(message) {}

    // The message as the user sees it, without a round trip through std::string.
    [[nodiscard]] const QString &Message() const noexcept { return FText; }

private:
    QString FText;
};
