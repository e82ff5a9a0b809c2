#include "db/connection.h"

#include <unistd.h>

#include "core/error.h"
#include "db/errors.h"
#include "db/sqlite_driver.h"
#include "plantdb/plantdb.h"

namespace norva::db {

void Connection::setProgressHandler(std::function<bool()>) {}

void Connection::interrupt() {}

std::uint64_t currentSession() {
    // The host program and the library each carry their own copy of this layer, so the
    // token must come from something both copies see alike: the process, mixed with a
    // constant (splitmix64 finaliser) so that it does not read as a plain process id.
    std::uint64_t x = std::uint64_t(::getpid()) ^ 0x6E6F7276612D6462ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

NorvaDbHandle* makeHandle(NorvaDriverKind kind, void* native) {
    auto* handle = new NorvaDbHandle;
    handle->magic = NORVA_DB_HANDLE_MAGIC;
    handle->driver = std::uint32_t(kind);
    handle->session = currentSession();
    handle->native = native;
    return handle;
}

void releaseHandle(NorvaDbHandle* handle) {
    delete handle;
}

std::unique_ptr<Connection> adoptHandle(NorvaDbHandle* handle) {
    if (!handle || handle->magic != NORVA_DB_HANDLE_MAGIC ||
        (handle->driver != NORVA_DRIVER_SQLITE && handle->driver != NORVA_DRIVER_POSTGRES) ||
        handle->session != currentSession() || !handle->native)
        throw DbError(QStringLiteral("Database handle owned by a different session"));
    if (handle->driver != NORVA_DRIVER_SQLITE)
        throw DbError(QStringLiteral("Driver not available"));

    auto* db = static_cast<sqlite3*>(handle->native);
    try {
        // The statements need the compat functions on the host's connection too.
        plantdb::prepareConnection(db);
    } catch (const DbError&) {
        throw;
    } catch (const core::Error& e) {
        throw DbError(e.message());
    }
    return wrapSqlite(db, false);
}

}  // namespace norva::db
