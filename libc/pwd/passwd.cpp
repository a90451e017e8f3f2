// The user database, /etc/passwd, read a line at a time with the OS's file
// calls.  The _r forms copy the texts of the entry they find into the
// caller's buffer; the others share one static record and buffer, which
// every line fits.
#include <errno.h>
#include <pwd.h>
#include <string.h>

#include "libc/pwd/database.h"

namespace libc {

constexpr const char *PASSWD_PATH = "/etc/passwd";

struct passwd_line {
    char *fields[7];  // name, password, uid, gid, gecos, home, shell
    unsigned uid;
    unsigned gid;
};

static bool passwd_parse(char *line, passwd_line *out)
{
    return db_split(line, out->fields, 7) && out->fields[0][0] != '\0' &&
           db_parse_id(out->fields[2], &out->uid) && db_parse_id(out->fields[3], &out->gid);
}

static int passwd_fill(const passwd_line *in, struct passwd *pwd, char *buf, size_t buflen)
{
    db_space space = {buf, buflen};
    char *name = db_copy(&space, in->fields[0]);
    char *password = db_copy(&space, in->fields[1]);
    char *gecos = db_copy(&space, in->fields[4]);
    char *dir = db_copy(&space, in->fields[5]);
    char *shell = db_copy(&space, in->fields[6]);
    if (name == nullptr || password == nullptr || gecos == nullptr || dir == nullptr ||
        shell == nullptr)
        return ERANGE;
    pwd->pw_name = name;
    pwd->pw_passwd = password;
    pwd->pw_uid = in->uid;
    pwd->pw_gid = in->gid;
    pwd->pw_gecos = gecos;
    pwd->pw_dir = dir;
    pwd->pw_shell = shell;
    return 0;
}

// By name when name is not null, else by uid.
static int passwd_lookup(const char *name, uid_t uid, struct passwd *pwd, char *buf,
                         size_t buflen, struct passwd **result)
{
    *result = nullptr;
    db_reader reader;
    int error = db_open(&reader, PASSWD_PATH);
    if (error != 0)
        return error;
    char line[DB_LINE_MAX];
    int status;
    while ((status = db_next_line(&reader, line)) > 0) {
        passwd_line entry;
        if (!passwd_parse(line, &entry))
            continue;
        if (name != nullptr ? strcmp(entry.fields[0], name) != 0 : entry.uid != uid)
            continue;
        error = passwd_fill(&entry, pwd, buf, buflen);
        db_close(&reader);
        if (error == 0)
            *result = pwd;
        return error;
    }
    db_close(&reader);
    return -status;
}

constinit struct passwd passwd_record = {};
constinit char passwd_buffer[DB_LINE_MAX] = {};
constinit db_reader passwd_entries = {-1, 0, 0, {}};

static struct passwd *passwd_answer(int error, struct passwd *found)
{
    if (error != 0)
        errno = error;
    return found;
}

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
    return passwd_answer(error, found);
}

[[gnu::weak]] struct passwd *getpwuid(uid_t uid)
{
    struct passwd *found;
    int error = getpwuid_r(uid, &passwd_record, passwd_buffer, sizeof passwd_buffer, &found);
    return passwd_answer(error, found);
}

// The entries in file order; null with errno unchanged after the last.
[[gnu::weak]] struct passwd *getpwent(void)
{
    if (passwd_entries.fd < 0) {
        int error = db_open(&passwd_entries, PASSWD_PATH);
        if (error != 0)
            return passwd_answer(error, nullptr);
    }
    char line[DB_LINE_MAX];
    int status;
    while ((status = db_next_line(&passwd_entries, line)) > 0) {
        passwd_line entry;
        if (!passwd_parse(line, &entry))
            continue;
        int error = passwd_fill(&entry, &passwd_record, passwd_buffer, sizeof passwd_buffer);
        return passwd_answer(error, error == 0 ? &passwd_record : nullptr);
    }
    return passwd_answer(-status, nullptr);
}

[[gnu::weak]] void setpwent(void)
{
    if (passwd_entries.fd >= 0 && db_rewind(&passwd_entries) != 0)
        db_close(&passwd_entries);
}

[[gnu::weak]] void endpwent(void) { db_close(&passwd_entries); }

}  // extern "C"
