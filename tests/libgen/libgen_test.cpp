// basename and dirname over the POSIX examples and the edges around them.
#include <libgen.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(basename_and_dirname_split_paths)
{
    struct {
        const char *path;
        const char *dir;
        const char *base;
    } rows[] = {
        {"usr", ".", "usr"},
        {"usr/", ".", "usr"},
        {"", ".", "."},
        {"/", "/", "/"},
        {"//", "/", "/"},
        {"///", "/", "/"},
        {"/usr/", "/", "usr"},
        {"/usr/lib", "/usr", "lib"},
        {"//usr//lib//", "//usr", "lib"},
        {"/home//dwc//test", "/home//dwc", "test"},
        {".", ".", "."},
        {"..", ".", ".."},
        {"a/b", "a", "b"},
        {"a//b/", "a", "b"},
        {"//x", "/", "x"},
        {"x/", ".", "x"},
    };
    for (const auto &row : rows) {
        th::set_case(row.path);
        char for_dir[32];
        char for_base[32];
        strcpy(for_dir, row.path);
        strcpy(for_base, row.path);
        CHECK_STR(dirname(for_dir), row.dir);
        CHECK_STR(basename(for_base), row.base);
    }
}

TEST(results_point_into_the_argument_or_at_a_fresh_dot)
{
    char path[] = "/usr/lib/";
    char *base = basename(path);
    CHECK(base == path + 5);
    CHECK_STR(path, "/usr/lib");
    char *dir = dirname(path);
    CHECK(dir == path);
    CHECK_STR(path, "/usr");

    // The "." a caller overwrote comes back whole.
    char *dot = dirname(nullptr);
    CHECK_STR(dot, ".");
    dot[0] = 'x';
    CHECK_STR(basename(nullptr), ".");
    char empty[] = "";
    CHECK_STR(dirname(empty), ".");
}
