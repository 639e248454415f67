// The base of every exception that the program throws on purpose.
#pragma once

#include <QString>
#include <stdexcept>

namespace korvel {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// The text to show the user for any exception.
inline QString MessageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

}  // namespace korvel
