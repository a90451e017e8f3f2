// No keyed databases.
#include <errno.h>
#include <fcntl.h>
#include <ndbm.h>

#include "tests/harness/harness.h"

TEST(databases_cannot_be_opened)
{
    errno = 0;
    CHECK(dbm_open("/tmp/db", O_RDWR | O_CREAT, 0600) == nullptr);
    CHECK_EQ(errno, ENOSYS);
    datum key = {nullptr, 0};
    CHECK(dbm_fetch(nullptr, key).dptr == nullptr);
    CHECK_EQ(dbm_store(nullptr, key, key, DBM_INSERT), -1);
}
