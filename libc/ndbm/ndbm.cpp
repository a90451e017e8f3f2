// Keyed databases, which the library does not provide: no DBM is ever
// opened, so every call on one finds nothing.
#include <errno.h>
#include <ndbm.h>

extern "C" {

[[gnu::weak]] DBM *dbm_open(const char *, int, mode_t)
{
    errno = ENOSYS;
    return nullptr;
}

[[gnu::weak]] void dbm_close(DBM *) {}

[[gnu::weak]] int dbm_clearerr(DBM *) { return 0; }

[[gnu::weak]] int dbm_error(DBM *) { return 0; }

[[gnu::weak]] int dbm_delete(DBM *, datum)
{
    errno = EBADF;
    return -1;
}

[[gnu::weak]] datum dbm_fetch(DBM *, datum) { return {nullptr, 0}; }

[[gnu::weak]] datum dbm_firstkey(DBM *) { return {nullptr, 0}; }

[[gnu::weak]] datum dbm_nextkey(DBM *) { return {nullptr, 0}; }

[[gnu::weak]] int dbm_store(DBM *, datum, datum, int)
{
    errno = EBADF;
    return -1;
}

}  // extern "C"
