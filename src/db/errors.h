#pragma once

#include "core/error.h"

namespace norva::db {

// A failure of the database layer or of the engine; the message is the engine's own. A
// server's failure also carries its SQLSTATE code (empty for the embedded engine).
class DbError : public core::Error {
  public:
    using core::Error::Error;
    DbError(const QString& message, const QString& sqlState)
        : core::Error(message), sqlState_(sqlState) {}
    const QString& sqlState() const noexcept { return sqlState_; }

  private:
    QString sqlState_;
};

// A statement stopped on request (interrupt() or a progress handler that returned false), so
// that callers can tell a cancel from a failure.
class Interrupted : public DbError {
  public:
    Interrupted() : DbError(QStringLiteral("Consulta cancelada pelo usuário.")) {}
};

}  // namespace norva::db
