// pwd.h and grp.h over the fixture files in fixture/ (mapped over /etc):
// well-formed entries are found by name and id, malformed and overlong
// lines are skipped, the _r forms need exactly the room the entry takes,
// failed opens and reads come back as their error numbers, and every
// lookup closes what it opened.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

constexpr long OS_OPEN = 10;
constexpr long OS_CLOSE = 11;

struct user_row {
    const char *name;
    bool found;
    unsigned uid, gid;
    const char *password, *gecos, *dir, *shell;
};

const user_row USERS[] = {
    {"root", true, 0, 0, "x", "root", "/root", "/bin/sh"},
    {"alice", true, 1000, 100, "secret", "Alice Liddell,,,", "/home/alice", "/bin/bash"},
    {"alias", true, 1000, 100, "x", "", "/", "/bin/sh"},
    {"nobody", true, 4294967295u, 65534, "x", "", "/nonexistent", ""},
    {"bob", true, 1001, 100, "x", "Bob", "/home/bob", "/bin/sh"},  // no final newline
    {"daemon", false, 0, 0, "", "", "", ""},  // too few fields
    {"bad", false, 0, 0, "", "", "", ""},     // uid not a number
    {"big", false, 0, 0, "", "", "", ""},     // uid beyond 32 bits
    {"neg", false, 0, 0, "", "", "", ""},     // signed uid
    {"extra", false, 0, 0, "", "", "", ""},   // too many fields
    {"long", false, 0, 0, "", "", "", ""},    // longer than a line may be
    {"", false, 0, 0, "", "", "", ""},        // the line with an empty name
    {"# a comment is no entry", false, 0, 0, "", "", "", ""},
    {"carol", false, 0, 0, "", "", "", ""},
};

void check_user(const struct passwd *p, const user_row &row)
{
    CHECK(p != nullptr);
    if (p == nullptr)
        return;
    CHECK_STR(p->pw_name, row.name);
    CHECK_EQ(p->pw_uid, row.uid);
    CHECK_EQ(p->pw_gid, row.gid);
    CHECK_STR(p->pw_passwd, row.password);
    CHECK_STR(p->pw_gecos, row.gecos);
    CHECK_STR(p->pw_dir, row.dir);
    CHECK_STR(p->pw_shell, row.shell);
}

size_t room_for(const user_row &row)
{
    return strlen(row.name) + strlen(row.password) + strlen(row.gecos) + strlen(row.dir) +
           strlen(row.shell) + 5;
}

bool opens_equal_closes()
{
    return th::count_calls(OS_OPEN) == th::count_calls(OS_CLOSE) &&
           th::count_calls(OS_OPEN) > 0;
}

}  // namespace

TEST(getpwnam_finds_well_formed_entries_only)
{
    for (const user_row &row : USERS) {
        th::set_case(row.name);
        errno = 0;
        struct passwd *p = getpwnam(row.name);
        if (row.found)
            check_user(p, row);
        else
            CHECK(p == nullptr);
        CHECK_EQ(errno, 0);
    }
    CHECK(opens_equal_closes());
}

TEST(getpwuid_finds_the_first_entry_with_the_id)
{
    struct row {
        unsigned uid;
        const char *name;  // null: not found
    };
    static const row ROWS[] = {{0, "root"},  {1000, "alice"},       {4294967295u, "nobody"},
                               {1001, "bob"}, {1, nullptr},         {3000, nullptr},
                               {7, nullptr},  {8, nullptr},         {65534, nullptr}};
    for (const row &r : ROWS) {
        th::set_case(static_cast<long>(r.uid));
        struct passwd *p = getpwuid(r.uid);
        CHECK_STR(p == nullptr ? nullptr : p->pw_name, r.name);
    }
}

TEST(getpwnam_r_needs_exactly_the_room_the_entry_takes)
{
    for (const user_row &row : USERS) {
        if (!row.found)
            continue;
        size_t need = room_for(row);
        for (size_t size = 0; size <= need; ++size) {
            th::set_case(row.name);
            char *buf = static_cast<char *>(th::guard_buffer(size == 0 ? 1 : size));
            struct passwd record;
            struct passwd *result = &record;
            int error = getpwnam_r(row.name, &record, buf, size, &result);
            if (size < need) {
                CHECK_EQ(error, ERANGE);
                CHECK(result == nullptr);
            } else {
                CHECK_EQ(error, 0);
                CHECK(result == &record);
                check_user(result, row);
            }
            if (th::current_failed())
                return;
        }
    }
}

TEST(not_found_is_zero_with_a_null_result)
{
    char buf[256];
    struct passwd record;
    struct passwd *result = &record;
    CHECK_EQ(getpwnam_r("carol", &record, buf, sizeof buf, &result), 0);
    CHECK(result == nullptr);
    result = &record;
    CHECK_EQ(getpwuid_r(42, &record, buf, sizeof buf, &result), 0);
    CHECK(result == nullptr);
    struct group grecord;
    struct group *gresult = &grecord;
    CHECK_EQ(getgrnam_r("nogroup", &grecord, buf, sizeof buf, &gresult), 0);
    CHECK(gresult == nullptr);
    gresult = &grecord;
    CHECK_EQ(getgrgid_r(4242, &grecord, buf, sizeof buf, &gresult), 0);
    CHECK(gresult == nullptr);
}

TEST(lookups_open_the_files_read_only_and_close_them)
{
    getpwnam("bob");
    getgrgid(50);
    hk_call_record call;
    CHECK(th::find_call(OS_OPEN, 0, call));
    CHECK_STR(reinterpret_cast<const char *>(call.args[0]), "/etc/passwd");
    CHECK_EQ(call.args[1], static_cast<long>(O_RDONLY | O_CLOEXEC));
    CHECK(th::find_call(OS_OPEN, 1, call));
    CHECK_STR(reinterpret_cast<const char *>(call.args[0]), "/etc/group");
    CHECK_EQ(th::count_calls(OS_OPEN), 2l);
    CHECK_EQ(th::count_calls(OS_CLOSE), 2l);
}

TEST(failed_opens_and_reads_give_their_error_numbers)
{
    struct row {
        const char *rule;
        int error;
    };
    static const row ROWS[] = {{"open:error=EACCES", EACCES},
                               {"open:error=ENOENT", ENOENT},
                               {"read:error=EIO", EIO},
                               {"read:error=EIO:when=2", EIO}};
    for (const row &r : ROWS) {
        th::set_case(r.rule);
        th::calls_reset();
        char buf[512];
        struct passwd record;
        struct passwd *result = &record;
        th::inject_clear();
        CHECK(th::inject(r.rule));
        CHECK_EQ(getpwnam_r("bob", &record, buf, sizeof buf, &result), r.error);
        CHECK(result == nullptr);
        struct group grecord;
        struct group *gresult = &grecord;
        th::inject_clear();
        CHECK(th::inject(r.rule));
        CHECK_EQ(getgrnam_r("last", &grecord, buf, sizeof buf, &gresult), r.error);
        CHECK(gresult == nullptr);
        th::inject_clear();
        CHECK(th::inject(r.rule));
        errno = 0;
        CHECK(getpwuid(1001) == nullptr);
        CHECK_EQ(errno, r.error);
        th::inject_clear();
        CHECK(th::inject(r.rule));
        errno = 0;
        CHECK(getgrgid(4294967295u) == nullptr);
        CHECK_EQ(errno, r.error);
        th::inject_clear();
        // A failed open leaves nothing to close; a failed read closes.
        CHECK_EQ(th::count_calls(OS_OPEN), 4l);
        CHECK_EQ(th::count_calls(OS_CLOSE), r.error == EIO ? 4l : 0l);
    }
}

TEST(getpwent_walks_the_valid_entries_in_order)
{
    static const char *const ORDER[] = {"root", "alice", "alias", "nobody", "bob"};
    for (int round = 0; round < 2; ++round) {
        th::set_case(round);
        for (const char *name : ORDER) {
            struct passwd *p = getpwent();
            CHECK_STR(p == nullptr ? nullptr : p->pw_name, name);
        }
        errno = 0;
        CHECK(getpwent() == nullptr);
        CHECK(getpwent() == nullptr);
        CHECK_EQ(errno, 0);
        setpwent();
    }
    endpwent();
    struct passwd *p = getpwent();
    CHECK_STR(p == nullptr ? nullptr : p->pw_name, "root");
    endpwent();
    CHECK_EQ(th::count_calls(OS_OPEN), th::count_calls(OS_CLOSE));
}

TEST(groups_are_found_with_their_members)
{
    struct row {
        const char *name;
        bool found;
        unsigned gid;
        const char *password;
        const char *members[3];
    };
    static const row ROWS[] = {
        {"root", true, 0, "x", {}},
        {"wheel", true, 10, "x", {"root", "alice"}},
        {"users", true, 100, "x", {"alice", "bob"}},  // empty names dropped
        {"staff", true, 50, "*", {"bob"}},
        {"last", true, 4294967295u, "x", {"carol"}},  // no final newline
        {"badgid", false, 0, "", {}},
        {"short", false, 0, "", {}},
        {"huge", false, 0, "", {}},  // longer than a line may be
        {"", false, 0, "", {}},
    };
    for (const row &r : ROWS) {
        th::set_case(r.name);
        struct group *g = getgrnam(r.name);
        CHECK_EQ(g != nullptr, r.found);
        if (g == nullptr)
            continue;
        CHECK_STR(g->gr_name, r.name);
        CHECK_EQ(g->gr_gid, r.gid);
        CHECK_STR(g->gr_passwd, r.password);
        int n = 0;
        while (g->gr_mem[n] != nullptr && n < 3) {
            CHECK_STR(g->gr_mem[n], r.members[n]);
            ++n;
        }
        CHECK(n == 3 || r.members[n] == nullptr);
        struct group *by_id = getgrgid(r.gid);
        CHECK_STR(by_id == nullptr ? nullptr : by_id->gr_name, r.name);
    }
    CHECK(getgrgid(200) == nullptr);
    CHECK(getgrgid(3000) == nullptr);
}

TEST(getgrnam_r_needs_exactly_the_room_the_entry_takes)
{
    // Pointers for alice, bob and the null, then "users", "x", "alice", "bob".
    const size_t need = 3 * sizeof(char *) + 6 + 2 + 6 + 4;
    for (size_t size = 0; size <= need + 8; ++size) {
        th::set_case(static_cast<long>(size));
        alignas(char *) char buf[64];
        memset(buf, '#', sizeof buf);
        struct group record;
        struct group *result = &record;
        int error = getgrnam_r("users", &record, buf, size, &result);
        if (size < need) {
            CHECK_EQ(error, ERANGE);
            CHECK(result == nullptr);
        } else {
            CHECK_EQ(error, 0);
            CHECK(result == &record && record.gr_mem[2] == nullptr);
            CHECK_STR(record.gr_mem[0], "alice");
            CHECK_STR(record.gr_mem[1], "bob");
            CHECK_STR(record.gr_name, "users");
        }
        for (size_t i = size; i < sizeof buf; ++i)
            CHECK_EQ(buf[i], '#');
        if (th::current_failed())
            return;
    }
}

TEST(getgrent_walks_the_valid_entries_in_order)
{
    static const char *const ORDER[] = {"root", "wheel", "users", "staff", "last"};
    for (int round = 0; round < 2; ++round) {
        th::set_case(round);
        for (const char *name : ORDER) {
            struct group *g = getgrent();
            CHECK_STR(g == nullptr ? nullptr : g->gr_name, name);
        }
        CHECK(getgrent() == nullptr);
        setgrent();
    }
    endgrent();
    CHECK_EQ(th::count_calls(OS_OPEN), th::count_calls(OS_CLOSE));
}

TEST(getlogin_answers_logname)
{
    CHECK_EQ(unsetenv("LOGNAME"), 0);
    errno = 0;
    CHECK(getlogin() == nullptr);
    CHECK_EQ(errno, ENXIO);
    char buf[8];
    CHECK_EQ(getlogin_r(buf, sizeof buf), ENXIO);
    CHECK_EQ(setenv("LOGNAME", "", 1), 0);
    CHECK(getlogin() == nullptr);
    CHECK_EQ(setenv("LOGNAME", "alice", 1), 0);
    CHECK_STR(getlogin(), "alice");
    struct row {
        size_t size;
        int error;
    };
    static const row ROWS[] = {{0, ERANGE}, {5, ERANGE}, {6, 0}, {8, 0}};
    for (const row &r : ROWS) {
        th::set_case(static_cast<long>(r.size));
        memset(buf, '#', sizeof buf);
        CHECK_EQ(getlogin_r(buf, r.size), r.error);
        if (r.error == 0)
            CHECK_STR(buf, "alice");
        else if (r.size > 0)
            CHECK_EQ(buf[r.size - 1], '#');
    }
}
