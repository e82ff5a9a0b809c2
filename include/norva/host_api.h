/* Public interface between the host program and the deboning-yield report library. */
#ifndef NORVA_HOST_API_H
#define NORVA_HOST_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__i386__)
#define NORVA_CALL __attribute__((regparm(3)))
#else
#define NORVA_CALL
#endif

#define NORVA_DB_HANDLE_MAGIC 0x4E445248u /* "NDRH" */

enum NorvaDriverKind { NORVA_DRIVER_SQLITE = 1, NORVA_DRIVER_POSTGRES = 2 };

/* The host's open database connection, lent to the library by DBSync. The library never
 * closes the native connection. `session` names the database session that made the handle;
 * a handle of another session is refused. */
typedef struct NorvaDbHandle {
    uint32_t magic;   /* NORVA_DB_HANDLE_MAGIC */
    uint32_t driver;  /* enum NorvaDriverKind */
    uint64_t session; /* session token of the maker */
    void* native;     /* sqlite3* or PGconn* */
} NorvaDbHandle;

/* The library's three exports, found by name with dlsym. Arguments marked "unused" are
 * passed by the host and not read; of `modal` only the low byte counts (zero = modeless).
 *
 * Calling order: load the library (it creates its windows' application object when the
 * process has none, and otherwise uses the host's QApplication); DBSync before the first
 * Ex_F_RRendimentoDesossa; Ex_F_RRendimentoDesossa any number of times; LibExit once, last;
 * then unload. The exports run on the thread that loaded the library.
 *
 * A failure leaves an export as a C++ exception derived from std::exception, whose what()
 * holds the message in UTF-8; the host catches it around the call.
 *
 * The library registers the plant database's SQL functions on the lent connection, and they
 * run the library's code. After unloading the library, a host that goes on using the
 * connection registers its own functions again (plantdb::prepareConnection) before its next
 * statement, or closes the connection: a statement calling one of them would otherwise jump
 * into unloaded code. */
typedef void(NORVA_CALL* NorvaDBSyncFn)(uint32_t unused1, NorvaDbHandle* handle, uint32_t unused3);
typedef void(NORVA_CALL* NorvaExRelatorioFn)(uint32_t unused, uint32_t modal);
typedef void(NORVA_CALL* NorvaLibExitFn)(void);

#define NORVA_EXPORT __attribute__((visibility("default")))

/* Lends the host's open connection: the library adopts it without owning it, takes over the
 * session parameters the host left in norva.norva_session and sets the language. */
NORVA_EXPORT void NORVA_CALL DBSync(uint32_t unused1, NorvaDbHandle* handle, uint32_t unused3);
/* Opens the deboning-yield report window: modally (returns when it is closed) or modeless
 * (returns at once). */
NORVA_EXPORT void NORVA_CALL Ex_F_RRendimentoDesossa(uint32_t unused, uint32_t modal);
/* Frees what the library created when it was loaded. */
NORVA_EXPORT void NORVA_CALL LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
