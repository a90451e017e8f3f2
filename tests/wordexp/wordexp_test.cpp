// Word expansion without a shell.
#include <stdlib.h>
#include <string.h>
#include <wordexp.h>

#include "tests/harness/harness.h"

namespace {

// The words joined with '|', or the error number as "E<n>".
void expand_words(const char *words, int flags, char *out, size_t size)
{
    wordexp_t w;
    int error = wordexp(words, &w, flags);
    if (error != 0) {
        out[0] = 'E';
        out[1] = static_cast<char>('0' + error);
        out[2] = '\0';
        return;
    }
    out[0] = '\0';
    for (size_t i = 0; i < w.we_wordc; ++i) {
        if (i > 0)
            strncat(out, "|", size - strlen(out) - 1);
        strncat(out, w.we_wordv[i], size - strlen(out) - 1);
    }
    wordfree(&w);
}

}  // namespace

TEST(expansions_splitting_and_quotes)
{
    setenv("HOME", "/home/me", 1);
    setenv("TWO", "a  b", 1);
    setenv("EMPTY", "", 1);
    unsetenv("UNSET");
    unsetenv("NEWVAR");
    unsetenv("IFS");
    struct row {
        const char *words;
        int flags;
        const char *expected;
    } rows[] = {
        {"one two\tthree", 0, "one|two|three"},
        {"  'a b' \"c d\" e\\ f  ", 0, "a b|c d|e f"},
        {"$TWO", 0, "a|b"},
        {"\"$TWO\"", 0, "a  b"},
        {"x${TWO}y", 0, "xa|by"},
        {"$EMPTY \"\" ''", 0, "|"},
        {"${UNSET:-dflt} ${EMPTY-set} ${TWO:+alt}", 0, "dflt|alt"},
        {"${NEWVAR=new} $NEWVAR", 0, "new|new"},
        {"${#TWO}", 0, "4"},
        {"~ ~/x a~", 0, "/home/me|/home/me/x|a~"},
        {"'$TWO' \\$TWO", 0, "$TWO|$TWO"},
        {"\"a\\\"b\\x\"", 0, "a\"b\\x"},
        {"cost: $ 5", 0, "cost:|$|5"},
        {"/tmp/*.none", 0, "/tmp/*.none"},
        {"a|b", 0, "E2"},
        {"a;b", 0, "E2"},
        {"'open", 0, "E5"},
        {"\"open", 0, "E5"},
        {"${TWO", 0, "E5"},
        {"$UNSET", WRDE_UNDEF, "E3"},
        {"${UNSET:?gone}", 0, "E3"},
        {"$(ls)", 0, "E6"},
        {"`ls`", WRDE_NOCMD, "E4"},
        {"$((1+2))", 0, "E6"},
        {"${TWO#a}", 0, "E6"},
        {"$1 $#", 0, "E6"},
    };
    for (const row &r : rows) {
        th::set_case(r.words);
        char out[128];
        expand_words(r.words, r.flags, out, sizeof out);
        CHECK_STR(out, r.expected);
    }
    setenv("IFS", ":", 1);
    setenv("PATHS", "a::b", 1);
    char out[128];
    expand_words("$PATHS", 0, out, sizeof out);
    CHECK_STR(out, "a||b");
}

TEST(offsets_appending_and_reuse)
{
    wordexp_t w;
    w.we_offs = 2;
    CHECK_EQ(wordexp("a b", &w, WRDE_DOOFFS), 0);
    CHECK_EQ(w.we_wordc, 2u);
    CHECK(w.we_wordv[0] == nullptr);
    CHECK_STR(w.we_wordv[2], "a");
    CHECK_EQ(wordexp("c", &w, WRDE_DOOFFS | WRDE_APPEND), 0);
    CHECK_EQ(w.we_wordc, 3u);
    CHECK_STR(w.we_wordv[4], "c");
    CHECK(w.we_wordv[5] == nullptr);
    CHECK_EQ(wordexp("d", &w, WRDE_REUSE), 0);
    CHECK_EQ(w.we_wordc, 1u);
    CHECK_STR(w.we_wordv[0], "d");
    // A failure leaves the result as it was.
    CHECK_EQ(wordexp("a|b", &w, WRDE_APPEND), WRDE_BADCHAR);
    CHECK_EQ(w.we_wordc, 1u);
    wordfree(&w);
}
