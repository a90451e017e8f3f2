// The user database, /etc/passwd, read a line at a time with the OS's file
// calls.  The _r forms copy the texts of the entry they find into the
// caller's buffer; the others share one static record and buffer, which
// every line fits.
#include <errno.h>
#include <pwd.h>

#include "libc/pwd/database.h"

namespace libc {

static int passwd_fill(db_fields *in, void *record, char *buf, size_t buflen)
{
    db_space space = {buf, buflen};
    char *name = db_copy(&space, in->field[0]);
    char *password = db_copy(&space, in->field[1]);
    char *gecos = db_copy(&space, in->field[4]);
    char *dir = db_copy(&space, in->field[5]);
    char *shell = db_copy(&space, in->field[6]);
    if (name == nullptr || password == nullptr || gecos == nullptr || dir == nullptr ||
        shell == nullptr)
        return ERANGE;
    struct passwd *pwd = static_cast<struct passwd *>(record);
    pwd->pw_name = name;
    pwd->pw_passwd = password;
    pwd->pw_uid = in->id[0];
    pwd->pw_gid = in->id[1];
    pwd->pw_gecos = gecos;
    pwd->pw_dir = dir;
    pwd->pw_shell = shell;
    return 0;
}

// name, password, uid, gid, gecos, home, shell
constexpr db_format passwd_format = {"/etc/passwd", 7, 2, passwd_fill};

// By name when name is not null, else by uid.
static int passwd_lookup(const char *name, uid_t uid, struct passwd *pwd, char *buf,
                         size_t buflen, struct passwd **result)
{
    int error;
    *result = static_cast<struct passwd *>(
        db_lookup(&passwd_format, name, uid, pwd, buf, buflen, &error));
    return error;
}

constinit struct passwd passwd_record = {};
constinit char passwd_buffer[DB_LINE_MAX] = {};
constinit db_reader passwd_entries = {-1, 0, 0, {}};

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int getpwnam_r(const char *name, struct passwd *pwd, char *buf, size_t buflen,
                             struct passwd **result)
{
    if (name == nullptr) {
        *result = nullptr;
        return EINVAL;
    }
    return passwd_lookup(name, 0, pwd, buf, buflen, result);
}

[[gnu::weak]] int getpwuid_r(uid_t uid, struct passwd *pwd, char *buf, size_t buflen,
                             struct passwd **result)
{
    return passwd_lookup(nullptr, uid, pwd, buf, buflen, result);
}

[[gnu::weak]] struct passwd *getpwnam(const char *name)
{
    struct passwd *found;
    int error = getpwnam_r(name, &passwd_record, passwd_buffer, sizeof passwd_buffer, &found);
    return db_answer(error, found);
}

[[gnu::weak]] struct passwd *getpwuid(uid_t uid)
{
    struct passwd *found;
    int error = getpwuid_r(uid, &passwd_record, passwd_buffer, sizeof passwd_buffer, &found);
    return db_answer(error, found);
}

// The entries in file order; null with errno unchanged after the last.
[[gnu::weak]] struct passwd *getpwent(void)
{
    return static_cast<struct passwd *>(db_next_entry(&passwd_format, &passwd_entries,
                                                      &passwd_record, passwd_buffer,
                                                      sizeof passwd_buffer));
}

[[gnu::weak]] void setpwent(void) { db_restart(&passwd_entries); }

[[gnu::weak]] void endpwent(void) { db_close(&passwd_entries); }

}  // extern "C"
