#pragma once
// Errors that commands do not catch; the application's error box shows their text.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
    using EStreamError::EStreamError;
};
class EConvertError : public Exception {
    using Exception::Exception;
};
