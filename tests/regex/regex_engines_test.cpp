// The two engines against each other: for generated extended patterns P
// and subjects, the automaton's offsets for P and the back-reference
// search's for "(P)(Q*)\k" (k the group of Q*, which matches nothing here,
// so the whole match is P's) must be the same.  Patterns hold anchors now and
// then.
//
// For runs by hand, REGEX_ENGINES_PATTERNS and REGEX_ENGINES_SEED in the
// environment set the number of patterns and the generator's seed.
#include <regex.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"
#include "tests/regex/test_random.h"

namespace {

constexpr long PATTERNS = 4000;
constexpr uint32_t SEED = 20270104;
constexpr int SUBJECTS = 8;
constexpr int MAX_GROUPS = 7;

using test_random::generator;

struct builder {
    generator *gen;
    char text[128];
    size_t length;
    int groups;
    bool truncated;  // a piece did not fit: the text is not the pattern built

    void add(const char *s)
    {
        size_t n = strlen(s);
        if (length + n < sizeof text) {
            memcpy(text + length, s, n);
            length += n;
        } else {
            truncated = true;
        }
        text[length] = '\0';
    }
};

void alternation(builder &b, int depth);

void atom(builder &b, int depth)
{
    if (b.gen->pick(12) == 0)
        b.add(b.gen->pick(2) == 0 ? "^" : "$");
    int k = b.gen->pick(depth < 2 ? 8 : 5);
    if (k <= 2) {
        const char s[2] = {"ab"[b.gen->pick(2)], '\0'};
        b.add(s);
    } else if (k == 3) {
        b.add(".");
    } else if (k == 4) {
        b.add("[ab]");
    } else if (b.groups < MAX_GROUPS) {
        ++b.groups;
        b.add("(");
        alternation(b, depth + 1);
        b.add(")");
    } else {
        b.add("a");
    }
    static const char *const REPEATS[] = {"", "", "", "*", "+", "?", "{2}", "{0,2}", "{1,}"};
    b.add(REPEATS[b.gen->pick(sizeof REPEATS / sizeof REPEATS[0])]);
}

void alternation(builder &b, int depth)
{
    int pieces = 1 + b.gen->pick(3);
    for (int i = 0; i < pieces; ++i)
        atom(b, depth);
    if (b.gen->pick(4) == 0) {
        b.add("|");
        alternation(b, depth + 1 < 3 ? depth + 1 : 3);
    }
}

long environment_number(const char *name, long otherwise)
{
    const char *text = getenv(name);
    return text == nullptr ? otherwise : strtol(text, nullptr, 10);
}

}  // namespace

TEST(automaton_and_backtracking_give_the_same_offsets)
{
    long patterns = environment_number("REGEX_ENGINES_PATTERNS", PATTERNS);
    generator gen = {static_cast<uint32_t>(environment_number("REGEX_ENGINES_SEED", SEED))};
    long compared = 0, exhausted = 0;
    for (long p = 0; p < patterns; ++p) {
        builder b = {&gen, {}, 0, 0, false};
        alternation(b, 0);
        if (b.truncated)
            continue;
        char wrapped[160];
        snprintf(wrapped, sizeof wrapped, "(%s)(Q*)\\%d", b.text, b.groups + 2);
        th::set_case(b.text);
        regex_t plain, traced;
        if (regcomp(&plain, b.text, REG_EXTENDED) != 0)
            continue;
        CHECK_EQ(regcomp(&traced, wrapped, REG_EXTENDED), 0);
        for (int s = 0; s < SUBJECTS; ++s) {
            char subject[8];
            int n = gen.pick(7);
            for (int i = 0; i < n; ++i)
                subject[i] = "abb"[gen.pick(3)];
            subject[n] = '\0';
            regmatch_t m[MAX_GROUPS + 1], t[MAX_GROUPS + 3];
            int rc = regexec(&plain, subject, MAX_GROUPS + 1, m, 0);
            int rt = regexec(&traced, subject, MAX_GROUPS + 3, t, 0);
            // The search's step budget may run out on nested repetitions.
            if (rt == REG_ESPACE) {
                ++exhausted;
                continue;
            }
            CHECK_EQ(rt, rc);
            if (rc != 0 || rt != 0)
                continue;
            ++compared;
            CHECK_EQ(t[0].rm_so, m[0].rm_so);
            CHECK_EQ(t[0].rm_eo, m[0].rm_eo);
            for (int g = 1; g <= b.groups; ++g) {
                if (t[g + 1].rm_so != m[g].rm_so || t[g + 1].rm_eo != m[g].rm_eo) {
                    printf("pattern %s subject \"%s\" group %d: automaton (%d,%d), backtracking (%d,%d)\n",
                           b.text, subject, g, static_cast<int>(m[g].rm_so), static_cast<int>(m[g].rm_eo),
                           static_cast<int>(t[g + 1].rm_so), static_cast<int>(t[g + 1].rm_eo));
                    CHECK(false);
                }
            }
        }
        regfree(&plain);
        regfree(&traced);
    }
    CHECK(compared > patterns);
    CHECK(exhausted < compared / 20);
    printf("%ld matches compared, %ld searches out of steps\n", compared, exhausted);
}
