// The group database, /etc/group, read a line at a time with the OS's file
// calls.  The _r forms put the member pointers and the texts of the entry
// they find into the caller's buffer; the others share one static record
// and a buffer that every line fits.
#include <errno.h>
#include <grp.h>

#include "libc/pwd/database.h"

namespace libc {

// The members are split at ',' in place; empty names are dropped.
static size_t group_count_members(const char *list)
{
    size_t count = 0;
    bool in_name = false;
    for (; *list != '\0'; ++list) {
        if (*list == ',') {
            in_name = false;
        } else if (!in_name) {
            in_name = true;
            ++count;
        }
    }
    return count;
}

static int group_fill(db_fields *in, void *record, char *buf, size_t buflen)
{
    db_space space = {buf, buflen};
    size_t count = group_count_members(in->field[3]);
    char **members = db_pointers(&space, count + 1);
    if (members == nullptr)
        return ERANGE;
    char *name = db_copy(&space, in->field[0]);
    char *password = db_copy(&space, in->field[1]);
    if (name == nullptr || password == nullptr)
        return ERANGE;
    size_t n = 0;
    char *p = in->field[3];
    while (*p != '\0') {
        char *start = p;
        while (*p != '\0' && *p != ',')
            ++p;
        bool more = *p == ',';
        *p = '\0';
        if (*start != '\0') {
            members[n] = db_copy(&space, start);
            if (members[n] == nullptr)
                return ERANGE;
            ++n;
        }
        if (more)
            ++p;
    }
    members[n] = nullptr;
    struct group *grp = static_cast<struct group *>(record);
    grp->gr_name = name;
    grp->gr_passwd = password;
    grp->gr_gid = in->id[0];
    grp->gr_mem = members;
    return 0;
}

// name, password, gid, members
constexpr db_format group_format = {"/etc/group", 4, 1, group_fill};

// By name when name is not null, else by gid.
static int group_lookup(const char *name, gid_t gid, struct group *grp, char *buf,
                        size_t buflen, struct group **result)
{
    int error;
    *result = static_cast<struct group *>(
        db_lookup(&group_format, name, gid, grp, buf, buflen, &error));
    return error;
}

// A line of DB_LINE_MAX bytes holds at most DB_LINE_MAX / 2 members.
constexpr size_t GROUP_BUFFER_SIZE =
    DB_LINE_MAX + (DB_LINE_MAX / 2 + 1) * sizeof(char *) + alignof(char *);

constinit struct group group_record = {};
alignas(char *) constinit char group_buffer[GROUP_BUFFER_SIZE] = {};
constinit db_reader group_entries = {-1, 0, 0, {}};

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int getgrnam_r(const char *name, struct group *grp, char *buf, size_t buflen,
                             struct group **result)
{
    if (name == nullptr) {
        *result = nullptr;
        return EINVAL;
    }
    return group_lookup(name, 0, grp, buf, buflen, result);
}

[[gnu::weak]] int getgrgid_r(gid_t gid, struct group *grp, char *buf, size_t buflen,
                             struct group **result)
{
    return group_lookup(nullptr, gid, grp, buf, buflen, result);
}

[[gnu::weak]] struct group *getgrnam(const char *name)
{
    struct group *found;
    int error = getgrnam_r(name, &group_record, group_buffer, sizeof group_buffer, &found);
    return db_answer(error, found);
}

[[gnu::weak]] struct group *getgrgid(gid_t gid)
{
    struct group *found;
    int error = getgrgid_r(gid, &group_record, group_buffer, sizeof group_buffer, &found);
    return db_answer(error, found);
}

// The entries in file order; null with errno unchanged after the last.
[[gnu::weak]] struct group *getgrent(void)
{
    return static_cast<struct group *>(db_next_entry(&group_format, &group_entries,
                                                     &group_record, group_buffer,
                                                     sizeof group_buffer));
}

[[gnu::weak]] void setgrent(void) { db_restart(&group_entries); }

[[gnu::weak]] void endgrent(void) { db_close(&group_entries); }

}  // extern "C"
