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

// The engine's own text about a statement or a session (a missing column, a damaged file, a
// lost server), as the engine wrote it: whoever shows it says which plant it is about.
class EngineError : public DbError {
  public:
    using DbError::DbError;
};

// A statement stopped on request (interrupt() or a progress handler that returned false), so
// that callers can tell a cancel from a failure.
class Interrupted : public DbError {
  public:
    Interrupted() : DbError(QStringLiteral("Consulta cancelada pelo usuário.")) {}
};

}  // namespace norva::db
