/* Databases of keyed records.  The library has no database format of its
 * own: dbm_open fails with ENOSYS, and nothing else has a database to
 * work on. */
#ifndef _NDBM_H
#define _NDBM_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    void *dptr;
    size_t dsize;
} datum;

typedef struct __oslibc_dbm DBM;

#define DBM_INSERT 0
#define DBM_REPLACE 1

DBM *dbm_open(const char *file, int flags, mode_t mode);
void dbm_close(DBM *db);
int dbm_clearerr(DBM *db);
int dbm_delete(DBM *db, datum key);
int dbm_error(DBM *db);
datum dbm_fetch(DBM *db, datum key);
datum dbm_firstkey(DBM *db);
datum dbm_nextkey(DBM *db);
int dbm_store(DBM *db, datum key, datum content, int mode);

#ifdef __cplusplus
}
#endif

#endif
