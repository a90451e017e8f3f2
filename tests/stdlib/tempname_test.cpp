// Temporary names: which templates are accepted, which bytes change, the
// flags and mode of the exclusive create (a file for the mkstemp family, a
// directory for mkdtemp), the retries on existing names and the fallback
// generator used when the kernel gives no entropy.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/stdlib/tempname.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

const char ALPHABET[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool in_alphabet(char c)
{
    for (int i = 0; i < 62; ++i)
        if (ALPHABET[i] == c)
            return true;
    return false;
}

void copy_text(char *to, const char *from)
{
    while ((*to++ = *from++) != '\0') {
    }
}

// The template after a fill keeps every byte of the original outside the
// six at `at`, and those six are alphabet characters.
bool only_six_changed(const char *before, const char *after, size_t at)
{
    size_t n = th::length(before);
    if (th::length(after) != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        bool in_run = i >= at && i < at + 6;
        if (in_run ? !in_alphabet(after[i]) : after[i] != before[i])
            return false;
    }
    return true;
}

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

uint32_t step(uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The inverse of step: each shift-and-xor undone by repeating it until
// every bit is settled, last shift first.
uint32_t undo_left(uint32_t y, int s)
{
    uint32_t x = y;
    for (int done = 0; done < 32; done += s)
        x = y ^ (x << s);
    return x;
}

uint32_t undo_right(uint32_t y, int s)
{
    uint32_t x = y;
    for (int done = 0; done < 32; done += s)
        x = y ^ (x >> s);
    return x;
}

uint32_t unstep(uint32_t x) { return undo_left(undo_right(undo_left(x, 5), 17), 13); }

// The six characters the fallback generator writes from state x; x ends as
// the state it leaves.
void expected_fallback(uint32_t &x, char *out)
{
    for (int i = 0; i < 6; ++i) {
        x = step(x);
        out[i] = ALPHABET[(x & 0xFF) % 62];
    }
    out[6] = '\0';
}

struct template_row {
    const char *label;
    const char *tmpl;
    int suffixlen;
    long x_at;  // offset of the six rewritten bytes; -1 for an invalid template
};

const template_row TEMPLATE_ROWS[] = {
    {"six X", "/tmp/XXXXXX", 0, 5},
    {"prefix", "/tmp/aXXXXXX", 0, 6},
    {"suffix 4", "/tmp/fooXXXXXX.txt", 4, 8},
    {"eight X, last six change", "/tmp/XXXXXXXX", 0, 7},
    {"suffix of X", "/tmp/aXXXXXXXX", 2, 6},
    {"suffix exactly fills", "/tmp/XXXXXXsuffix", 6, 5},
    {"five X", "/tmp/XXXXX", 0, -1},
    {"trailing Y", "/tmp/XXXXXXY", 0, -1},
    {"suffix too short", "/tmp/fooXXXXXX.txt", 3, -1},
    {"suffix too long", "/tmp/fooXXXXXX.txt", 5, -1},
    {"suffix longer than template", "XXXXXX", 7, -1},
    {"negative suffix", "/tmp/XXXXXX", -1, -1},
    {"huge suffix", "/tmp/XXXXXX", INT_MAX, -1},
    {"huge suffix minus six", "/tmp/XXXXXX", INT_MAX - 5, -1},
    {"empty", "", 0, -1},
    {"only five", "XXXXX", 0, -1},
};

}  // namespace

TEST(mkstemps_rewrites_exactly_the_six_x_or_rejects_the_template)
{
    for (const template_row &row : TEMPLATE_ROWS) {
        th::set_case(row.label);
        char buf[64];
        copy_text(buf, row.tmpl);
        th::calls_reset();
        errno = 0;
        int fd = mkstemps(buf, row.suffixlen);
        if (row.x_at < 0) {
            CHECK_EQ(fd, -1);
            CHECK_EQ(errno, EINVAL);
            CHECK_STR(buf, row.tmpl);
            CHECK_EQ(th::calls_count(), 0);
            continue;
        }
        CHECK_GE(fd, 0);
        CHECK(only_six_changed(row.tmpl, buf, static_cast<size_t>(row.x_at)));
        CHECK(exists(buf));
        close(fd);
        unlink(buf);
    }
}

namespace {

// The forms without a suffix, each on the same templates.
enum class maker { mkstemp, mkostemp, mkdtemp };

// Runs one form; a descriptor (or 0 for a directory) on success, else -1.
int make(maker m, char *tmpl)
{
    switch (m) {
    case maker::mkstemp: return mkstemp(tmpl);
    case maker::mkostemp: return mkostemp(tmpl, O_APPEND);
    case maker::mkdtemp: {
        char *r = mkdtemp(tmpl);
        if (r != nullptr && r != tmpl)
            th::fail(__FILE__, __LINE__, "mkdtemp returns its template");
        return r == nullptr ? -1 : 0;
    }
    }
    return -1;
}

}  // namespace

TEST(mkstemp_mkostemp_and_mkdtemp_rewrite_exactly_the_six_x_or_reject_the_template)
{
    const struct {
        maker m;
        const char *label;
        long call;
    } makers[] = {
        {maker::mkstemp, "mkstemp", SYS_open},
        {maker::mkostemp, "mkostemp", SYS_open},
        {maker::mkdtemp, "mkdtemp", SYS_mkdir},
    };
    for (const auto &form : makers) {
        for (const template_row &row : TEMPLATE_ROWS) {
            if (row.suffixlen != 0)
                continue;
            th::set_case(row.label);
            char buf[64];
            copy_text(buf, row.tmpl);
            th::calls_reset();
            errno = 0;
            int result = make(form.m, buf);
            if (row.x_at < 0) {
                CHECK_EQ(result, -1);
                CHECK_EQ(errno, EINVAL);
                CHECK_STR(buf, row.tmpl);
                CHECK_EQ(th::calls_count(), 0);
                continue;
            }
            CHECK_GE(result, 0);
            CHECK(only_six_changed(row.tmpl, buf, static_cast<size_t>(row.x_at)));
            CHECK_EQ(th::count_calls(form.call), 1);
            hk_call_record create;
            CHECK(th::find_call(form.call, 0, create));
            CHECK_EQ(create.args[0], reinterpret_cast<long>(buf));
            if (form.m == maker::mkdtemp) {
                CHECK_EQ(create.args[1], 0700);
                CHECK(is_directory(buf));
                CHECK_EQ(rmdir(buf), 0);
            } else {
                long flags = O_RDWR | O_CREAT | O_EXCL | (form.m == maker::mkostemp ? O_APPEND : 0);
                CHECK_EQ(create.args[1], flags);
                CHECK_EQ(create.args[2], 0600);
                CHECK(exists(buf) && !is_directory(buf));
                close(result);
                unlink(buf);
            }
        }
        th::set_case("null template");
        errno = 0;
        th::calls_reset();
        CHECK_EQ(make(form.m, nullptr), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK_EQ(th::calls_count(), 0);
    }
}

TEST(mkdtemp_retries_existing_names_as_the_file_forms_do)
{
    struct {
        const char *label;
        const char *rule;
        int errno_after;  // 0: success
        long attempts;
    } rows[] = {
        {"three exist", "mkdir:error=EEXIST:when=1..3", 0, 4},
        {"99 exist", "mkdir:error=EEXIST:when=1..99", 0, 100},
        {"every name exists", "mkdir:error=EEXIST", EEXIST, 100},
        {"other error at once", "mkdir:error=EACCES:when=1", EACCES, 1},
        {"other error after existing", "mkdir:error=EEXIST:when=1..2", ENOSPC, 3},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::inject_clear();
        CHECK(th::inject(row.rule));
        if (row.errno_after == ENOSPC)
            CHECK(th::inject("mkdir:error=ENOSPC:when=3"));
        char buf[] = "/tmp/dirXXXXXX";
        th::calls_reset();
        errno = 0;
        char *dir = mkdtemp(buf);
        CHECK_EQ(th::count_calls(SYS_mkdir), row.attempts);
        CHECK_EQ(th::count_calls(SYS_getrandom), row.attempts);
        CHECK_EQ(th::count_calls(SYS_open), 0);
        CHECK(only_six_changed("/tmp/dirXXXXXX", buf, 8));
        hk_call_record last;
        CHECK(th::find_call(SYS_mkdir, row.attempts - 1, last));
        CHECK_EQ(last.args[0], reinterpret_cast<long>(buf));
        CHECK_EQ(last.args[1], 0700);
        if (row.errno_after == 0) {
            CHECK(dir == buf);
            CHECK(is_directory(buf));
            rmdir(buf);
        } else {
            CHECK(dir == nullptr);
            CHECK_EQ(errno, row.errno_after);
            CHECK(!exists(buf));
        }
    }
}

TEST(mkdtemp_passes_over_a_directory_that_really_exists)
{
    CHECK(th::inject("getrandom:error=EIO"));
    const uint32_t seed = 0x13579BDFu;
    uint32_t x = seed;
    char first[7];
    expected_fallback(x, first);
    char taken[] = "/tmp/dXXXXXX";
    for (int i = 0; i < 6; ++i)
        taken[6 + i] = first[i];
    CHECK_EQ(mkdir(taken, 0755), 0);

    tmpname_state = seed;
    char buf[] = "/tmp/dXXXXXX";
    th::calls_reset();
    CHECK(mkdtemp(buf) == buf);
    CHECK_EQ(th::count_calls(SYS_mkdir), 2);
    char second[7];
    expected_fallback(x, second);
    CHECK_STR(buf + 6, second);
    CHECK(is_directory(buf));
    CHECK(is_directory(taken));
    rmdir(buf);
    rmdir(taken);
}

TEST(mkstemps_rejects_a_null_template)
{
    errno = 0;
    CHECK_EQ(mkstemps(nullptr, 0), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(mkostemps(nullptr, 0, O_APPEND), -1);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(mktemp_rewrites_without_creating_or_empties_an_invalid_template)
{
    for (const template_row &row : TEMPLATE_ROWS) {
        if (row.suffixlen != 0)
            continue;
        th::set_case(row.label);
        char buf[64];
        copy_text(buf, row.tmpl);
        th::calls_reset();
        errno = 0;
        CHECK(mktemp(buf) == buf);
        if (row.x_at < 0) {
            CHECK_EQ(errno, EINVAL);
            CHECK_STR(buf, "");
            CHECK_EQ(th::calls_count(), 0);
            continue;
        }
        CHECK(only_six_changed(row.tmpl, buf, static_cast<size_t>(row.x_at)));
        // The name is neither tested nor created: entropy is the only call.
        CHECK_EQ(th::calls_count(), 1);
        CHECK_EQ(th::count_calls(SYS_getrandom), 1);
        CHECK(!exists(buf));
    }
    errno = 0;
    CHECK(mktemp(nullptr) == nullptr);
    CHECK_EQ(errno, EINVAL);
}

TEST(the_create_opens_read_write_exclusive_with_mode_0600_keeping_other_flags)
{
    struct {
        const char *label;
        int flags;
        long seen;
    } rows[] = {
        {"none", 0, O_RDWR | O_CREAT | O_EXCL},
        {"write, truncate, append", O_WRONLY | O_TRUNC | O_APPEND, O_RDWR | O_CREAT | O_EXCL | O_APPEND},
        {"close on exec", O_RDONLY | O_CLOEXEC, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC},
        {"all it sets itself", O_RDWR | O_CREAT | O_EXCL | O_TRUNC, O_RDWR | O_CREAT | O_EXCL},
        {"both access bits", O_ACCMODE, O_RDWR | O_CREAT | O_EXCL},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        char buf[] = "/tmp/flagsXXXXXX.dat";
        th::calls_reset();
        int fd = mkostemps(buf, 4, row.flags);
        CHECK_GE(fd, 0);
        CHECK_EQ(th::count_calls(SYS_open), 1);
        hk_call_record open_call, entropy;
        CHECK(th::find_call(SYS_open, 0, open_call));
        CHECK_EQ(open_call.args[0], reinterpret_cast<long>(buf));
        CHECK_EQ(open_call.args[1], row.seen);
        CHECK_EQ(open_call.args[2], 0600);
        CHECK(th::find_call(SYS_getrandom, 0, entropy));
        CHECK_EQ(entropy.args[1], 6);
        CHECK_EQ(entropy.args[2], 0);
        // Readable as well as writable, whatever access the caller asked for.
        char back[3] = {};
        CHECK_EQ(write(fd, "abc", 3), 3);
        CHECK_EQ(lseek(fd, 0, SEEK_SET), 0);
        CHECK_EQ(read(fd, back, 3), 3);
        CHECK_EQ(back[2], 'c');
        close(fd);
        unlink(buf);
    }
    char plain[] = "/tmp/plainXXXXXX";
    th::calls_reset();
    int fd = mkstemps(plain, 0);
    CHECK_GE(fd, 0);
    hk_call_record open_call;
    CHECK(th::find_call(SYS_open, 0, open_call));
    CHECK_EQ(open_call.args[1], O_RDWR | O_CREAT | O_EXCL);
    CHECK_EQ(open_call.args[2], 0600);
    close(fd);
}

TEST(existing_names_are_retried_with_fresh_text_up_to_100_attempts)
{
    struct {
        const char *label;
        const char *rule;
        int result_ok;
        int errno_after;
        long opens;
    } rows[] = {
        {"three exist", "open:error=EEXIST:when=1..3", 1, 0, 4},
        {"99 exist", "open:error=EEXIST:when=1..99", 1, 0, 100},
        {"every name exists", "open:error=EEXIST", 0, EEXIST, 100},
        {"other error at once", "open:error=EACCES:when=1", 0, EACCES, 1},
        {"other error after existing", "open:error=EEXIST:when=1..2", 0, ENOSPC, 3},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::inject_clear();
        CHECK(th::inject(row.rule));
        if (row.errno_after == ENOSPC)
            CHECK(th::inject("open:error=ENOSPC:when=3"));
        char buf[] = "/tmp/retryXXXXXX";
        th::calls_reset();
        errno = 0;
        int fd = mkstemps(buf, 0);
        CHECK_EQ(th::count_calls(SYS_open), row.opens);
        CHECK_EQ(th::count_calls(SYS_getrandom), row.opens);
        // The template names the last attempt, success or not.
        CHECK(only_six_changed("/tmp/retryXXXXXX", buf, 10));
        hk_call_record last;
        CHECK(th::find_call(SYS_open, row.opens - 1, last));
        CHECK_EQ(last.args[0], reinterpret_cast<long>(buf));
        if (row.result_ok) {
            CHECK_GE(fd, 0);
            CHECK(exists(buf));
            close(fd);
            unlink(buf);
        } else {
            CHECK_EQ(fd, -1);
            CHECK_EQ(errno, row.errno_after);
            CHECK(!exists(buf));
        }
    }
}

TEST(a_name_that_really_exists_is_passed_over)
{
    // Without entropy the names follow the fallback generator, so the first
    // one can be created beforehand.
    CHECK(th::inject("getrandom:error=EIO"));
    const uint32_t seed = 0x2468ACE1u;
    uint32_t x = seed;
    char first[7];
    expected_fallback(x, first);
    char taken[] = "/tmp/takenXXXXXX";
    for (int i = 0; i < 6; ++i)
        taken[10 + i] = first[i];
    int fd = open(taken, O_WRONLY | O_CREAT | O_EXCL, 0644);
    CHECK_GE(fd, 0);
    close(fd);

    tmpname_state = seed;
    char buf[] = "/tmp/takenXXXXXX";
    th::calls_reset();
    fd = mkstemps(buf, 0);
    CHECK_GE(fd, 0);
    CHECK_EQ(th::count_calls(SYS_open), 2);
    char second[7];
    expected_fallback(x, second);
    CHECK_STR(buf + 10, second);
    CHECK(exists(taken));
    close(fd);
}

TEST(without_six_kernel_bytes_the_whole_name_comes_from_the_fallback_generator)
{
    const char *rules[] = {
        "getrandom:error=EIO",
        "getrandom:error=ENOSYS",
        "getrandom:retval=0",
        "getrandom:retval=5",
        "getrandom:retval=7",
    };
    for (const char *rule : rules) {
        th::set_case(rule);
        th::inject_clear();
        CHECK(th::inject(rule));
        const uint32_t seed = 0xC0FFEE11u;
        tmpname_state = seed;
        uint32_t x = seed;
        for (int round = 0; round < 2; ++round) {
            char buf[] = "nameXXXXXX";
            char want[7];
            expected_fallback(x, want);
            th::calls_reset();
            CHECK(mktemp(buf) == buf);
            CHECK_STR(buf + 4, want);
            CHECK_EQ(th::count_calls(SYS_getrandom), 1);
            // Each fill continues from the state the previous one stored.
            CHECK_EQ(tmpname_state, x);
        }
    }
}

TEST(fallback_text_follows_the_generator_and_the_alphabet_exactly)
{
    // 300 fills, 1800 characters: every alphabet position is reached.
    CHECK(th::inject("getrandom:error=EIO"));
    uint32_t x = 1;
    tmpname_state = 1;
    bool seen[62] = {};
    for (int round = 0; round < 300; ++round) {
        th::set_case(round);
        char buf[] = "XXXXXX";
        char want[7];
        expected_fallback(x, want);
        mktemp(buf);
        CHECK_STR(buf, want);
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 62; ++k)
                if (ALPHABET[k] == buf[i])
                    seen[k] = true;
    }
    th::set_case("coverage");
    for (int k = 0; k < 62; ++k)
        CHECK(seen[k]);
}

TEST(the_fallback_seeds_itself_once_from_a_stack_address)
{
    CHECK(th::inject("getrandom:error=EIO"));
    tmpname_state = 0;
    char a[] = "XXXXXX";
    char b[] = "XXXXXX";
    mktemp(a);
    uint32_t after_first = tmpname_state;
    CHECK_NE(after_first, 0u);
    CHECK(only_six_changed("XXXXXX", a, 0));
    // Six steps back lead to the seed: a 4-byte-aligned address near this
    // frame, XOR 0x9E3779B9, and the text is what that seed gives.
    uint32_t seed = after_first;
    for (int i = 0; i < 6; ++i)
        seed = unstep(seed);
    CHECK_EQ(unstep(step(0x12345678u)), 0x12345678u);
    uint32_t address = seed ^ 0x9E3779B9u;
    CHECK_EQ(address % 4, 0u);
    uint32_t here = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&seed));
    int32_t distance = static_cast<int32_t>(here - address);
    CHECK(distance > -65536 && distance < 65536);
    uint32_t replay = seed;
    char from_seed[7];
    expected_fallback(replay, from_seed);
    CHECK_STR(a, from_seed);
    CHECK_EQ(replay, after_first);
    // The second fill continues from the stored state, not a fresh seed.
    uint32_t x = after_first;
    char want[7];
    expected_fallback(x, want);
    mktemp(b);
    CHECK_STR(b, want);
}

TEST(kernel_entropy_leaves_the_fallback_state_alone)
{
    tmpname_state = 0;
    for (int round = 0; round < 50; ++round) {
        th::set_case(round);
        char buf[] = "/tmp/kXXXXXX";
        mktemp(buf);
        CHECK(only_six_changed("/tmp/kXXXXXX", buf, 6));
    }
    CHECK_EQ(tmpname_state, 0u);
    th::set_case("after a fallback");
    tmpname_state = 77;
    char buf[] = "XXXXXX";
    mktemp(buf);
    CHECK_EQ(tmpname_state, 77u);
}
