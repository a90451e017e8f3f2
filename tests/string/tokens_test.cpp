// Tokenisers: strtok, strtok_r, strsep and getsubopt.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(strtok_skips_runs_of_delimiters_and_then_stays_at_the_end)
{
    char s[] = ",,a,,b,,";
    char *t = strtok(s, ",");
    CHECK(t == s + 2);
    CHECK_STR(t, "a");
    t = strtok(nullptr, ",");
    CHECK(t == s + 5);
    CHECK_STR(t, "b");
    CHECK(strtok(nullptr, ",") == nullptr);
    CHECK(strtok(nullptr, ",") == nullptr);
    CHECK(strtok(nullptr, ",") == nullptr);
}

TEST(strtok_with_several_delimiters_and_a_new_string)
{
    char s[] = "  one\ttwo  three";
    const char *expected[] = {"one", "two", "three"};
    char *t = strtok(s, " \t");
    for (const char *e : expected) {
        th::set_case(e);
        CHECK_STR(t, e);
        t = strtok(nullptr, " \t");
    }
    CHECK(t == nullptr);

    // A call with a string starts again, whatever the earlier one left.
    char s2[] = "x;y";
    CHECK_STR(strtok(s2, ";"), "x");
    // The delimiters may change between calls.
    char s3[] = "a;b,c";
    CHECK_STR(strtok(s3, ";"), "a");
    CHECK_STR(strtok(nullptr, ","), "b");
    CHECK_STR(strtok(nullptr, ","), "c");
    CHECK(strtok(nullptr, ",") == nullptr);
}

TEST(strtok_with_only_delimiters_or_an_empty_string_gives_nothing)
{
    char s[] = ",,,";
    CHECK(strtok(s, ",") == nullptr);
    CHECK(strtok(nullptr, ",") == nullptr);
    char e[] = "";
    CHECK(strtok(e, ",") == nullptr);
    CHECK(strtok(nullptr, ",") == nullptr);
}

TEST(strtok_with_an_empty_delimiter_set_returns_the_rest)
{
    char s[] = "a,b c";
    CHECK(strtok(s, "") == s);
    CHECK_STR(s, "a,b c");
    CHECK(strtok(nullptr, "") == nullptr);
}

TEST(strtok_r_sets_the_save_pointer_at_each_step)
{
    char s[] = "ab,cd";
    char *save = nullptr;
    char *t = strtok_r(s, ",", &save);
    CHECK(t == s);
    CHECK_STR(t, "ab");
    CHECK(save == s + 3);
    t = strtok_r(nullptr, ",", &save);
    CHECK(t == s + 3);
    CHECK_STR(t, "cd");
    CHECK(save == s + 5);  // its terminator
    CHECK(strtok_r(nullptr, ",", &save) == nullptr);
    CHECK(save == s + 5);
    CHECK(strtok_r(nullptr, ",", &save) == nullptr);
}

TEST(strtok_r_with_a_string_ignores_the_saved_position)
{
    // The first call with a string tokenises it however the save pointer
    // stands, a null one included.
    char s[] = "x y";
    char *save = nullptr;
    CHECK_STR(strtok_r(s, " ", &save), "x");
    char other[] = "elsewhere";
    save = other;
    char s2[] = "p q";
    CHECK_STR(strtok_r(s2, " ", &save), "p");
    CHECK(save == s2 + 2);
}

TEST(strtok_r_accepts_a_null_save_pointer)
{
    char s[] = ",,tok,en";
    CHECK(strtok_r(s, ",", nullptr) == s + 2);
    CHECK_STR(s + 2, "tok");
    CHECK(strtok_r(nullptr, ",", nullptr) == nullptr);
    char *save = nullptr;
    CHECK(strtok_r(nullptr, ",", &save) == nullptr);
}

TEST(strtok_r_leaves_the_save_pointer_at_the_end_of_used_up_strings)
{
    char e[] = "";
    char *save = nullptr;
    CHECK(strtok_r(e, ",", &save) == nullptr);
    CHECK(save == e);
    char d[] = ",,";
    CHECK(strtok_r(d, ",", &save) == nullptr);
    CHECK(save == d + 2);
    char r[] = "abc";
    CHECK(strtok_r(r, "", &save) == r);
    CHECK(save == r + 3);
}

TEST(strtok_r_keeps_two_sequences_apart)
{
    char a[] = "1 2";
    char b[] = "x y";
    char *sa = nullptr, *sb = nullptr;
    CHECK_STR(strtok_r(a, " ", &sa), "1");
    CHECK_STR(strtok_r(b, " ", &sb), "x");
    CHECK_STR(strtok_r(nullptr, " ", &sa), "2");
    CHECK_STR(strtok_r(nullptr, " ", &sb), "y");
    CHECK(strtok_r(nullptr, " ", &sa) == nullptr);
    CHECK(strtok_r(nullptr, " ", &sb) == nullptr);
}

TEST(strsep_yields_empty_tokens_between_adjacent_delimiters)
{
    char s[] = "a,,b";
    char *p = s;
    const char *expected[] = {"a", "", "b"};
    for (const char *e : expected) {
        th::set_case(e);
        CHECK_STR(strsep(&p, ","), e);
    }
    CHECK(p == nullptr);
    CHECK(strsep(&p, ",") == nullptr);
}

TEST(strsep_edge_cases)
{
    CHECK(strsep(nullptr, ",") == nullptr);

    char e[] = "";
    char *p = e;
    CHECK(strsep(&p, ",") == e);  // one empty token
    CHECK(p == nullptr);

    char s[] = "a,b";
    p = s;
    CHECK(strsep(&p, "") == s);  // empty set: the whole string
    CHECK_STR(s, "a,b");
    CHECK(p == nullptr);

    char t[] = "k=v;w";
    p = t;
    CHECK_STR(strsep(&p, "=;"), "k");
    CHECK(p == t + 2);
    CHECK_STR(strsep(&p, "=;"), "v");
    CHECK_STR(strsep(&p, "=;"), "w");
    CHECK(p == nullptr);

    char u[] = "x,";
    p = u;
    CHECK_STR(strsep(&p, ","), "x");
    CHECK_STR(strsep(&p, ","), "");
    CHECK(p == nullptr);
}

TEST(getsubopt_walks_names_values_and_unknown_items)
{
    char options[] = "ro,rsize=512,,x";
    char *const tokens[] = {const_cast<char *>("ro"), const_cast<char *>("rsize"), nullptr};
    char *opt = options;
    char *value = options;  // anything non-null
    errno = 0;

    CHECK_EQ(getsubopt(&opt, tokens, &value), 0);
    CHECK(value == nullptr);
    CHECK(opt == options + 3);

    CHECK_EQ(getsubopt(&opt, tokens, &value), 1);
    CHECK(value == options + 9);
    CHECK_STR(value, "512");
    CHECK(opt == options + 13);

    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(value == options + 13);
    CHECK_STR(value, "");
    CHECK(opt == options + 14);

    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(value == options + 14);
    CHECK_STR(value, "x");
    CHECK(opt == options + 15);

    // Used up: -1 again, staying at the terminator.
    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(opt == options + 15);
    CHECK_EQ(errno, 0);
}

TEST(getsubopt_values_and_unknown_names)
{
    char *const tokens[] = {const_cast<char *>("a"), const_cast<char *>("bb"), nullptr};
    errno = 0;
    char o1[] = "bb=";  // an empty value
    char *opt = o1;
    char *value = nullptr;
    CHECK_EQ(getsubopt(&opt, tokens, &value), 1);
    CHECK(value == o1 + 3);
    CHECK(opt == o1 + 3);

    char o2[] = "a=b=c,bb";  // only the first '=' splits
    opt = o2;
    CHECK_EQ(getsubopt(&opt, tokens, &value), 0);
    CHECK_STR(value, "b=c");
    CHECK_EQ(getsubopt(&opt, tokens, &value), 1);
    CHECK(value == nullptr);

    char o3[] = "zz=9";  // unknown with a value: *valuep is the value
    opt = o3;
    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(value == o3 + 3);
    CHECK_STR(o3, "zz");

    char o4[] = "b";  // a prefix of a token is not the token
    opt = o4;
    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(value == o4);
    CHECK_EQ(errno, 0);
}

TEST(getsubopt_empty_items_match_only_an_empty_token)
{
    char *const tokens[] = {const_cast<char *>("x"), const_cast<char *>(""), nullptr};
    char options[] = ",x";
    char *opt = options;
    char *value = nullptr;
    CHECK_EQ(getsubopt(&opt, tokens, &value), 1);
    CHECK(value == nullptr);
    CHECK_EQ(getsubopt(&opt, tokens, &value), 0);
    // At the end of the string nothing matches, not even the empty token,
    // so a loop calling until -1 ends.
    CHECK_EQ(getsubopt(&opt, tokens, &value), -1);
    CHECK(opt == options + 2);
}

TEST(getsubopt_rejects_null_arguments_with_EINVAL)
{
    char options[] = "a";
    char *opt = options;
    char *none = nullptr;
    char *value = nullptr;
    char *const tokens[] = {const_cast<char *>("a"), nullptr};
    struct {
        const char *name;
        char **optionp;
        char *const *keylistp;
        char **valuep;
    } cases[] = {
        {"optionp", nullptr, tokens, &value},
        {"*optionp", &none, tokens, &value},
        {"keylistp", &opt, nullptr, &value},
        {"valuep", &opt, tokens, nullptr},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        errno = 0;
        CHECK_EQ(getsubopt(c.optionp, c.keylistp, c.valuep), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK(opt == options);
        CHECK_STR(options, "a");
    }
}
