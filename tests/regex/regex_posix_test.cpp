// Subexpression offsets against a brute-force enumerator of every parse,
// ranked by POSIX's rule as this library reads it (XBD 9.1: "each
// subpattern, from left to right, shall match the longest possible
// string", a null string counting as longer than no match): the subpatterns are
// the pattern's groups and repetitions and each iteration of a
// repetition, taken in the pattern's order (a repetition, then its
// iterations, earlier first, each followed by what is inside it); each is
// made as long as possible given the ones before it, no part at all
// counting as shorter than the empty string; an iteration beyond a
// repetition's minimum may be empty only when it is the first.  A group reports its last
// iteration's offsets, and a group inside a repeated one -1 when it took
// no part in that one's last iteration.  Patterns are small extended ones
// over "ab", subjects at most 6 bytes.  Both engines are checked: the
// automaton on P, the back-reference search on "(P)(Q*)\k" (k the group of
// Q*, which matches nothing here).
//
// For runs by hand, REGEX_POSIX_PATTERNS and REGEX_POSIX_SEED in the
// environment set the number of patterns and the generator's seed.
#include <regex.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"
#include "tests/regex/test_random.h"

namespace {

constexpr long PATTERNS = 3000;
constexpr uint32_t SEED = 20270105;
constexpr int SUBJECTS = 6;
constexpr int MAX_NODES = 64;
constexpr int MAX_GROUPS = 5;
constexpr int MAX_KEY = 256;
constexpr long MAX_PARSES = 20000;

enum kind { CHAR, ANY, GROUP, CONCAT, ALT, REPEAT };

struct node {
    kind k;
    char c;
    int group;
    int min, max;  // REPEAT; max -1 for none
    int child[4];
    int children;
};

struct pattern {
    node nodes[MAX_NODES];
    int count;
    int groups;
    char text[160];
    size_t length;
    bool truncated;
};

using test_random::generator;

void put(pattern &p, const char *s)
{
    size_t n = strlen(s);
    if (p.length + n < sizeof p.text) {
        memcpy(p.text + p.length, s, n);
        p.length += n;
    } else {
        p.truncated = true;
    }
    p.text[p.length] = '\0';
}

int new_node(pattern &p, kind k)
{
    if (p.count == MAX_NODES - 1) {  // the last node is scratch for a pattern too large
        p.truncated = true;
        p.nodes[p.count] = {};
        return p.count;
    }
    node &n = p.nodes[p.count];
    n = {};
    n.k = k;
    return p.count++;
}

int gen_alt(pattern &p, generator &g, int depth);

int gen_atom(pattern &p, generator &g, int depth)
{
    int r = g.pick(depth < 2 ? 6 : 4);
    int atom;
    if (r <= 2 || p.count > MAX_NODES - 16 || p.groups == MAX_GROUPS) {
        atom = new_node(p, r == 2 ? ANY : CHAR);
        p.nodes[atom].c = "ab"[g.pick(2)];
        char s[2] = {r == 2 ? '.' : p.nodes[atom].c, '\0'};
        put(p, s);
    } else {
        atom = new_node(p, GROUP);
        p.nodes[atom].group = ++p.groups;
        put(p, "(");
        p.nodes[atom].child[0] = gen_alt(p, g, depth + 1);
        p.nodes[atom].children = 1;
        put(p, ")");
    }
    static const char *const TEXT[] = {"", "", "*", "+", "?", "{2}", "{0,2}", "{1,}"};
    static const int MIN[] = {1, 1, 0, 1, 0, 2, 0, 1}, MAX[] = {1, 1, -1, -1, 1, 2, 2, -1};
    int k = g.pick(8);
    if (k < 2)
        return atom;
    put(p, TEXT[k]);
    int rep = new_node(p, REPEAT);
    p.nodes[rep].min = MIN[k];
    p.nodes[rep].max = MAX[k];
    p.nodes[rep].child[0] = atom;
    p.nodes[rep].children = 1;
    return rep;
}

int gen_branch(pattern &p, generator &g, int depth)
{
    int cat = new_node(p, CONCAT);
    int pieces = 1 + g.pick(3);
    for (int i = 0; i < pieces; ++i)
        p.nodes[cat].child[p.nodes[cat].children++] = gen_atom(p, g, depth);
    return cat;
}

int gen_alt(pattern &p, generator &g, int depth)
{
    int first = gen_branch(p, g, depth);
    if (g.pick(4) != 0 || depth > 2)
        return first;
    int alt = new_node(p, ALT);
    p.nodes[alt].child[0] = first;
    put(p, "|");
    p.nodes[alt].child[1] = gen_branch(p, g, depth + 1);
    p.nodes[alt].children = 2;
    return alt;
}

// ---- the enumerator ----
//
// A parse is recorded as it is made: its key (the subpatterns' lengths in
// order, -1 for one that took no part, and -1 after a repetition's last
// iteration) and the groups' offsets as reported.  The search goes
// depth first with an explicit record of choices, by recursion over the
// pattern, which is small.

struct parse_state {
    int key[MAX_KEY];
    int key_length;
    int offsets[2 * (MAX_GROUPS + 1)];
};

struct search {
    const pattern *p;
    const char *s;
    int length;
    long parses;
    bool overflow;
    // The best parse so far for the current start.
    int best_end;
    parse_state best;
    parse_state cur;
};

using continuation = void (*)(search &, int pos, void *);

struct frame {
    continuation k;
    void *data;
};

void emit(search &se, int v)
{
    if (se.cur.key_length < MAX_KEY)
        se.cur.key[se.cur.key_length++] = v;
    else
        se.overflow = true;
}

// The key a subtree that takes no part gives: -1 for each of its
// subpatterns, a repetition's iterations none.
void emit_absent(search &se, int at)
{
    const node &n = se.p->nodes[at];
    if (n.k == GROUP || n.k == REPEAT) {
        emit(se, -1);
        if (n.k == REPEAT) {
            emit(se, -1);  // no iterations
            return;
        }
    }
    for (int i = 0; i < n.children; ++i)
        emit_absent(se, n.child[i]);
}

// Clears the groups inside node at (an iteration that is not the last one
// leaves nothing behind).
void clear_groups(search &se, int at)
{
    const node &n = se.p->nodes[at];
    if (n.k == GROUP) {
        se.cur.offsets[2 * n.group] = -1;
        se.cur.offsets[2 * n.group + 1] = -1;
    }
    for (int i = 0; i < n.children; ++i)
        clear_groups(se, n.child[i]);
}

// Key slots are filled in at the start of a subpattern (its length is
// known only at its end), so each subpattern reserves one and fills it.
void match(search &se, int at, int pos, frame next);

struct seq_data {
    int at, index;
    frame next;
};

void seq_step(search &se, int pos, void *d)
{
    seq_data *sd = static_cast<seq_data *>(d);
    const node &n = se.p->nodes[sd->at];
    if (sd->index == n.children) {
        sd->next.k(se, pos, sd->next.data);
        return;
    }
    seq_data more = {sd->at, sd->index + 1, sd->next};
    match(se, n.child[sd->index], pos, {seq_step, &more});
}

struct group_data {
    int slot, start, group;
    frame next;
};

void group_end(search &se, int pos, void *d)
{
    group_data *gd = static_cast<group_data *>(d);
    int saved_key = se.cur.key[gd->slot];
    int saved_so = se.cur.offsets[2 * gd->group], saved_eo = se.cur.offsets[2 * gd->group + 1];
    se.cur.key[gd->slot] = pos - gd->start;
    se.cur.offsets[2 * gd->group] = gd->start;
    se.cur.offsets[2 * gd->group + 1] = pos;
    gd->next.k(se, pos, gd->next.data);
    se.cur.key[gd->slot] = saved_key;
    se.cur.offsets[2 * gd->group] = saved_so;
    se.cur.offsets[2 * gd->group + 1] = saved_eo;
}

struct repeat_data {
    int at, slot, start, count, iter_slot, iter_start;
    frame next;
};

void repeat_more(search &se, int pos, void *d);

void repeat_iteration_end(search &se, int pos, void *d)
{
    repeat_data *rd = static_cast<repeat_data *>(d);
    const node &n = se.p->nodes[rd->at];
    // An iteration beyond the minimum may be empty only when it is the
    // first, and is then the last.
    bool empty = pos == rd->iter_start;
    if (empty && rd->count > n.min && rd->count > 1)
        return;
    se.cur.key[rd->iter_slot] = pos - rd->iter_start;
    repeat_data more = *rd;
    if (empty && rd->count > n.min)
        more.count = -1;
    repeat_more(se, pos, &more);
}

void repeat_more(search &se, int pos, void *d)
{
    repeat_data *rd = static_cast<repeat_data *>(d);
    const node &n = se.p->nodes[rd->at];
    int count = rd->count < 0 ? -1 : rd->count;
    int done = rd->count < 0 ? 1 : 0;
    if (++se.parses > MAX_PARSES) {
        se.overflow = true;
        return;
    }
    // Another iteration.
    if (!done && (n.max < 0 || count < n.max)) {
        int key_mark = se.cur.key_length;
        repeat_data it = *rd;
        it.count = count + 1;
        it.iter_slot = se.cur.key_length;
        it.iter_start = pos;
        emit(se, 0);
        // Groups inside report the last iteration only.
        int saved[2 * (MAX_GROUPS + 1)];
        memcpy(saved, se.cur.offsets, sizeof saved);
        clear_groups(se, n.child[0]);
        match(se, n.child[0], pos, {repeat_iteration_end, &it});
        memcpy(se.cur.offsets, saved, sizeof saved);
        se.cur.key_length = key_mark;
    }
    // Or stop here.
    int stop_count = done ? n.min : count;
    if (stop_count >= n.min) {
        int key_mark = se.cur.key_length;
        emit(se, -1);
        int saved_key = se.cur.key[rd->slot];
        se.cur.key[rd->slot] = pos - rd->start;
        rd->next.k(se, pos, rd->next.data);
        se.cur.key[rd->slot] = saved_key;
        se.cur.key_length = key_mark;
    }
}

struct alt_data {
    int at, chosen;
    frame next;
};

void alt_end(search &se, int pos, void *d)
{
    alt_data *ad = static_cast<alt_data *>(d);
    const node &n = se.p->nodes[ad->at];
    int key_mark = se.cur.key_length;
    for (int i = ad->chosen + 1; i < n.children; ++i)
        emit_absent(se, n.child[i]);
    ad->next.k(se, pos, ad->next.data);
    se.cur.key_length = key_mark;
}

void match(search &se, int at, int pos, frame next)
{
    if (se.overflow)
        return;
    const node &n = se.p->nodes[at];
    switch (n.k) {
    case CHAR:
    case ANY:
        if (pos < se.length && (n.k == ANY || se.s[pos] == n.c))
            next.k(se, pos + 1, next.data);
        return;
    case CONCAT: {
        seq_data sd = {at, 0, next};
        seq_step(se, pos, &sd);
        return;
    }
    case ALT:
        for (int i = 0; i < n.children; ++i) {
            int key_mark = se.cur.key_length;
            for (int j = 0; j < i; ++j)
                emit_absent(se, n.child[j]);
            alt_data ad = {at, i, next};
            match(se, n.child[i], pos, {alt_end, &ad});
            se.cur.key_length = key_mark;
        }
        return;
    case GROUP: {
        int key_mark = se.cur.key_length;
        group_data gd = {se.cur.key_length, pos, n.group, next};
        emit(se, 0);
        match(se, n.child[0], pos, {group_end, &gd});
        se.cur.key_length = key_mark;
        return;
    }
    case REPEAT: {
        int key_mark = se.cur.key_length;
        repeat_data rd = {at, se.cur.key_length, pos, 0, -1, -1, next};
        emit(se, 0);
        repeat_more(se, pos, &rd);
        se.cur.key_length = key_mark;
        return;
    }
    }
}

bool key_before(const parse_state &a, const parse_state &b)
{
    int n = a.key_length < b.key_length ? a.key_length : b.key_length;
    for (int i = 0; i < n; ++i)
        if (a.key[i] != b.key[i])
            return a.key[i] > b.key[i];
    return false;
}

void at_end(search &se, int pos, void *)
{
    if (pos > se.best_end || (pos == se.best_end && key_before(se.cur, se.best))) {
        se.best_end = pos;
        se.best = se.cur;
    }
}

// POSIX's answer: false when there is no match or the parses are too many.
bool enumerate(const pattern &p, int root, const char *s, int *so, int *eo, int *offsets, bool *overflow)
{
    search se = {};
    se.p = &p;
    se.s = s;
    se.length = static_cast<int>(strlen(s));
    for (int start = 0; start <= se.length; ++start) {
        se.best_end = -1;
        se.cur.key_length = 0;
        for (int &o : se.cur.offsets)
            o = -1;
        match(se, root, start, {at_end, nullptr});
        if (se.overflow) {
            *overflow = true;
            return false;
        }
        if (se.best_end >= 0) {
            *so = start;
            *eo = se.best_end;
            memcpy(offsets, se.best.offsets, sizeof se.best.offsets);
            return true;
        }
    }
    return false;
}

// ---- patterns from text: letters, '.', "[ab]" (any byte of a subject
// over a and b), groups, '|', and the repetition operators ----

int parse_alt(pattern &p, const char **t);

int parse_atom(pattern &p, const char **t)
{
    int atom;
    if (**t == '(') {
        ++*t;
        atom = new_node(p, GROUP);
        p.nodes[atom].group = ++p.groups;
        p.nodes[atom].child[0] = parse_alt(p, t);
        p.nodes[atom].children = 1;
        ++*t;  // ')'
    } else if (strncmp(*t, "[ab]", 4) == 0 || **t == '.') {
        *t += **t == '.' ? 1 : 4;
        atom = new_node(p, ANY);
    } else {
        atom = new_node(p, CHAR);
        p.nodes[atom].c = *(*t)++;
    }
    while (**t == '*' || **t == '+' || **t == '?' || **t == '{') {
        int low = 0, high = -1;
        char op = *(*t)++;
        if (op == '+')
            low = 1;
        else if (op == '?')
            high = 1;
        else if (op == '{') {
            low = 0;
            while (**t >= '0' && **t <= '9')
                low = low * 10 + *(*t)++ - '0';
            high = low;
            if (**t == ',') {
                ++*t;
                high = -1;
                if (**t != '}') {
                    high = 0;
                    while (**t >= '0' && **t <= '9')
                        high = high * 10 + *(*t)++ - '0';
                }
            }
            ++*t;  // '}'
        }
        int rep = new_node(p, REPEAT);
        p.nodes[rep].min = low;
        p.nodes[rep].max = high;
        p.nodes[rep].child[0] = atom;
        p.nodes[rep].children = 1;
        atom = rep;
    }
    return atom;
}

int parse_alt(pattern &p, const char **t)
{
    int alt = new_node(p, ALT);
    for (;;) {
        int cat = new_node(p, CONCAT);
        while (**t != '\0' && **t != '|' && **t != ')' && p.nodes[cat].children < 4)
            p.nodes[cat].child[p.nodes[cat].children++] = parse_atom(p, t);
        p.nodes[alt].child[p.nodes[alt].children++] = cat;
        if (**t != '|')
            break;
        ++*t;
    }
    return alt;
}

}  // namespace

// The enumerator's own answers for the cases that show the rule.
TEST(the_enumerator_reads_the_rule_as_stated)
{
    struct example {
        const char *pattern;
        const char *subject;
        int offsets[8];  // groups 1 to 4
    };
    static constexpr example EXAMPLES[] = {
        {"a*(a*)", "aa", {2, 2, -1, -1, -1, -1, -1, -1}},
        {"x?(x*)", "xx", {1, 2, -1, -1, -1, -1, -1, -1}},
        {"[ab]{0,2}(b+)", "abb", {2, 3, -1, -1, -1, -1, -1, -1}},
        {"(a*){2}(x)", "ax", {1, 1, 1, 2, -1, -1, -1, -1}},
        {"(a|ab)(c|bcd)(d*)", "abcd", {0, 2, 2, 3, 3, 4, -1, -1}},
        {"(a*)(ab)*(b*)", "abb", {0, 1, -1, -1, 1, 3, -1, -1}},
        {"(a(x*)|b)+(Q*)", "ab", {1, 2, -1, -1, 2, 2, -1, -1}},
        {"(a|(a))*(Q*)", "aa", {1, 2, 1, 2, 2, 2, -1, -1}},
        {"((a)|b)+", "ab", {1, 2, -1, -1, -1, -1, -1, -1}},
        {"(a*)*", "b", {0, 0, -1, -1, -1, -1, -1, -1}},
        {"x(a*)*y", "xaay", {1, 3, -1, -1, -1, -1, -1, -1}},
        // The first iteration takes the "c", the second is b* empty.
        {"((b*)|c){2}", "c", {1, 1, 1, 1, -1, -1, -1, -1}},
        {"(a*){2,}(x)", "ax", {1, 1, 1, 2, -1, -1, -1, -1}},
        {"(a*)+(x)", "ax", {0, 1, 1, 2, -1, -1, -1, -1}},
        {"(a*)*(x)", "x", {0, 0, 0, 1, -1, -1, -1, -1}},
        {"(a|ab)*(b*)", "abb", {0, 2, 2, 3, -1, -1, -1, -1}},
        {"(a*)?(a)", "aa", {0, 1, 1, 2, -1, -1, -1, -1}},
        {"(a*){0,2}(a)", "a", {0, 0, 0, 1, -1, -1, -1, -1}},
    };
    for (const example &e : EXAMPLES) {
        th::set_case(e.pattern);
        static pattern p;
        p.count = 0;
        p.groups = 0;
        const char *t = e.pattern;
        int root = parse_alt(p, &t);
        int so, eo, offsets[2 * (MAX_GROUPS + 1)];
        bool overflow = false;
        CHECK(enumerate(p, root, e.subject, &so, &eo, offsets, &overflow));
        for (int g = 1; g <= 4; ++g) {
            CHECK_EQ(offsets[2 * g], g <= p.groups ? e.offsets[2 * g - 2] : -1);
            CHECK_EQ(offsets[2 * g + 1], g <= p.groups ? e.offsets[2 * g - 1] : -1);
        }
    }
}

namespace {

long environment_number(const char *name, long otherwise)
{
    const char *text = getenv(name);
    return text == nullptr ? otherwise : strtol(text, nullptr, 10);
}

// Whether pmatch from the group at first on holds the enumerator's
// offsets for groups 1 to groups; the difference is shown.
bool same_offsets(const char *engine, const pattern &p, const char *s, const regmatch_t *m, int first,
                  const int *offsets)
{
    bool same = true;
    for (int gr = 1; gr <= p.groups; ++gr)
        same = same && m[first + gr - 1].rm_so == offsets[2 * gr] && m[first + gr - 1].rm_eo == offsets[2 * gr + 1];
    if (!same) {
        printf("%s, %s on \"%s\":", engine, p.text, s);
        for (int gr = 1; gr <= p.groups; ++gr)
            printf(" %d: (%d,%d) want (%d,%d)", gr, static_cast<int>(m[first + gr - 1].rm_so),
                   static_cast<int>(m[first + gr - 1].rm_eo), offsets[2 * gr], offsets[2 * gr + 1]);
        printf("\n");
    }
    return same;
}

}  // namespace

TEST(offsets_by_posix_rule_against_every_parse)
{
    long patterns = environment_number("REGEX_POSIX_PATTERNS", PATTERNS);
    generator g = {static_cast<uint32_t>(environment_number("REGEX_POSIX_SEED", SEED))};
    long compared = 0, skipped = 0, exhausted = 0;
    for (long i = 0; i < patterns; ++i) {
        static pattern p;
        p.count = 0;
        p.groups = 0;
        p.length = 0;
        p.text[0] = '\0';
        p.truncated = false;
        int root = gen_alt(p, g, 0);
        if (p.truncated)
            continue;
        regex_t re, traced;
        char wrapped[sizeof p.text + 16];
        snprintf(wrapped, sizeof wrapped, "(%s)(Q*)\\%d", p.text, p.groups + 2);
        th::set_case(p.text);
        CHECK_EQ(regcomp(&re, p.text, REG_EXTENDED), 0);
        CHECK_EQ(regcomp(&traced, wrapped, REG_EXTENDED), 0);
        for (int k = 0; k < SUBJECTS; ++k) {
            char s[8];
            int n = g.pick(7);
            for (int j = 0; j < n; ++j)
                s[j] = "ab"[g.pick(2)];
            s[n] = '\0';
            int so, eo, offsets[2 * (MAX_GROUPS + 1)];
            bool overflow = false;
            bool found = enumerate(p, root, s, &so, &eo, offsets, &overflow);
            if (overflow) {
                ++skipped;
                continue;
            }
            regmatch_t m[MAX_GROUPS + 1], t[MAX_GROUPS + 3];
            int rc = regexec(&re, s, MAX_GROUPS + 1, m, 0);
            int rt = regexec(&traced, s, MAX_GROUPS + 3, t, 0);
            CHECK_EQ(rc, found ? 0 : REG_NOMATCH);
            if (!found || rc != 0)
                continue;
            ++compared;
            CHECK_EQ(m[0].rm_so, so);
            CHECK_EQ(m[0].rm_eo, eo);
            CHECK(same_offsets("automaton", p, s, m, 1, offsets));
            // The search's step budget may run out on nested repetitions.
            if (rt == REG_ESPACE) {
                ++exhausted;
                continue;
            }
            CHECK_EQ(rt, 0);
            CHECK(rt != 0 || same_offsets("backtracking", p, s, t, 2, offsets));
        }
        regfree(&re);
        regfree(&traced);
    }
    printf("%ld matches compared, %ld too many parses, %ld searches out of steps\n", compared, skipped, exhausted);
    CHECK(compared > patterns);
    CHECK(exhausted < compared / 20);
}
