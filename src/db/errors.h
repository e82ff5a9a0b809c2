#pragma once

#include "core/error.h"

namespace norva::db {

// A failure of the database layer or of the engine; the message is the engine's own.
class DbError : public core::Error {
  public:
    using core::Error::Error;
};

}  // namespace norva::db
