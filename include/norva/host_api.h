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

/* Arguments marked "unused" are passed by the host and not read. */
typedef void(NORVA_CALL* NorvaDBSyncFn)(uint32_t unused1, NorvaDbHandle* handle, uint32_t unused3);
typedef void(NORVA_CALL* NorvaExRelatorioFn)(uint32_t unused, uint32_t modal);
typedef void(NORVA_CALL* NorvaLibExitFn)(void);

#ifdef __cplusplus
}
#endif

#endif
