// search.h: linear search, queues, the balanced tree family and the hash
// table, each against a table of cases or a plain reference kept here.
#include <errno.h>
#include <search.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

int compare_ints(const void *a, const void *b)
{
    int x = *static_cast<const int *>(a);
    int y = *static_cast<const int *>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int key_of(const void *node) { return **static_cast<int *const *>(node); }

// What a walk saw: the keys in order of their postorder or leaf visit (the
// sorted order), the deepest level, and every visit of a small tree.
struct walk_record {
    int in_order[2048];
    int count;
    int deepest;
    int visits[32][3];
    int visit_count;
};
walk_record walked;

void record_visit(const void *node, VISIT visit, int depth)
{
    if (walked.visit_count < 32) {
        walked.visits[walked.visit_count][0] = key_of(node);
        walked.visits[walked.visit_count][1] = visit;
        walked.visits[walked.visit_count][2] = depth;
        ++walked.visit_count;
    }
    if (depth > walked.deepest)
        walked.deepest = depth;
    if ((visit == postorder || visit == leaf) && walked.count < 2048)
        walked.in_order[walked.count++] = key_of(node);
}

void walk(void *root)
{
    walked = {};
    twalk(root, record_visit);
}

unsigned next_random(unsigned &x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

}  // namespace

TEST(lfind_and_lsearch_find_or_append)
{
    int table[8] = {5, 3, 9, 3};
    size_t n = 4;
    struct row {
        int key;
        int found_at;  // -1: not there
    };
    static const row ROWS[] = {{5, 0}, {3, 1}, {9, 2}, {4, -1}, {-5, -1}};
    for (const row &r : ROWS) {
        th::set_case(r.key);
        int *found = static_cast<int *>(lfind(&r.key, table, &n, sizeof(int), compare_ints));
        CHECK(found == (r.found_at < 0 ? nullptr : &table[r.found_at]));
        CHECK_EQ(n, 4ul);
    }
    int key = 9;
    CHECK(lsearch(&key, table, &n, sizeof(int), compare_ints) == &table[2]);
    CHECK_EQ(n, 4ul);
    key = 7;
    CHECK(lsearch(&key, table, &n, sizeof(int), compare_ints) == &table[4]);
    CHECK_EQ(n, 5ul);
    CHECK_EQ(table[4], 7);
    size_t none = 0;
    CHECK(lfind(&key, table, &none, sizeof(int), compare_ints) == nullptr);
}

TEST(insque_and_remque_link_and_unlink)
{
    struct element {
        element *next;
        element *prev;
        int value;
    };
    element a = {nullptr, nullptr, 1}, b = {nullptr, nullptr, 2}, c = {nullptr, nullptr, 3};
    a.next = &a;  // insque with a null pred must clear both links
    insque(&a, nullptr);
    CHECK(a.next == nullptr && a.prev == nullptr);
    insque(&c, &a);
    insque(&b, &a);  // between a and c
    CHECK(a.next == &b && b.next == &c && c.next == nullptr);
    CHECK(c.prev == &b && b.prev == &a && a.prev == nullptr);
    remque(&b);
    CHECK(a.next == &c && c.prev == &a);
    remque(&c);
    CHECK(a.next == nullptr);
    // A circular queue: a lone element linked to itself.
    element head = {nullptr, nullptr, 0};
    head.next = head.prev = &head;
    insque(&b, &head);
    CHECK(head.next == &b && b.next == &head && head.prev == &b && b.prev == &head);
    remque(&b);
    CHECK(head.next == &head && head.prev == &head);
}

TEST(twalk_visits_each_node_in_order_with_depths)
{
    static int keys[] = {1, 2, 3};
    void *root = nullptr;
    for (int &k : keys)
        CHECK(tsearch(&k, &root, compare_ints) != nullptr);
    // Ascending insertion rebalances to 2 over 1 and 3.
    CHECK_EQ(key_of(root), 2);
    walk(root);
    static const int EXPECTED[][3] = {{2, preorder, 0}, {1, leaf, 1}, {2, postorder, 0},
                                      {3, leaf, 1},     {2, endorder, 0}};
    CHECK_EQ(walked.visit_count, 5);
    for (int i = 0; i < 5; ++i) {
        th::set_case(i);
        CHECK_EQ(walked.visits[i][0], EXPECTED[i][0]);
        CHECK_EQ(walked.visits[i][1], EXPECTED[i][1]);
        CHECK_EQ(walked.visits[i][2], EXPECTED[i][2]);
    }
    walk(nullptr);
    CHECK_EQ(walked.visit_count, 0);
}

TEST(the_tree_stays_balanced_and_agrees_with_a_reference)
{
    constexpr int KEYS = 1024;
    static int keys[KEYS];
    bool present[KEYS] = {};
    void *root = nullptr;
    // Ascending insertion: a plain binary tree would be 1023 levels deep.
    for (int i = 0; i < KEYS; ++i) {
        keys[i] = i;
        void *node = tsearch(&keys[i], &root, compare_ints);
        CHECK(node != nullptr && *static_cast<int **>(node) == &keys[i]);
        present[i] = true;
    }
    walk(root);
    CHECK_EQ(walked.count, KEYS);
    CHECK_LE(walked.deepest, 14);  // 1.44 log2(1026)
    // A second tsearch of an equal key answers the first key's node.
    int twin = 500;
    void *node = tsearch(&twin, &root, compare_ints);
    CHECK(*static_cast<int **>(node) == &keys[500]);

    unsigned x = 2463534242u;
    for (int step = 0; step < 6000; ++step) {
        int k = static_cast<int>(next_random(x) % KEYS);
        th::set_case(step);
        if (next_random(x) % 2 == 0) {
            void *parent = tdelete(&k, &root, compare_ints);
            CHECK_EQ(parent != nullptr, present[k]);
            present[k] = false;
        } else {
            CHECK(tsearch(&keys[k], &root, compare_ints) != nullptr);
            present[k] = true;
        }
        void *found = tfind(&k, &root, compare_ints);
        CHECK_EQ(found != nullptr, present[k]);
        if (found != nullptr)
            CHECK_EQ(key_of(found), k);
        if (th::current_failed())
            break;
    }
    th::set_case("final walk");
    int expected_count = 0;
    for (bool p : present)
        expected_count += p;
    walk(root);
    CHECK_EQ(walked.count, expected_count);
    for (int i = 1; i < walked.count; ++i)
        CHECK_LT(walked.in_order[i - 1], walked.in_order[i]);
    CHECK_LE(walked.deepest, 14);
}

TEST(tdelete_answers_the_parent_or_null)
{
    static int keys[] = {20, 10, 30};
    void *root = nullptr;
    for (int &k : keys)
        tsearch(&k, &root, compare_ints);
    int missing = 15;
    CHECK(tdelete(&missing, &root, compare_ints) == nullptr);
    int ten = 10;
    void *parent = tdelete(&ten, &root, compare_ints);
    CHECK(parent != nullptr && key_of(parent) == 20);
    int twenty = 20;
    CHECK(tdelete(&twenty, &root, compare_ints) != nullptr);  // the root
    CHECK_EQ(key_of(root), 30);
    int thirty = 30;
    CHECK(tdelete(&thirty, &root, compare_ints) != nullptr);
    CHECK(root == nullptr);
    CHECK(tdelete(&thirty, &root, compare_ints) == nullptr);
    CHECK(tfind(&thirty, &root, compare_ints) == nullptr);
    CHECK(tsearch(&thirty, nullptr, compare_ints) == nullptr);
}

int freed_keys;

void count_freed(void *key)
{
    CHECK(key != nullptr);
    ++freed_keys;
}

TEST(tdestroy_frees_every_key_and_keeps_the_nodes_for_reuse)
{
    static int keys[100];
    void *root = nullptr;
    for (int i = 0; i < 100; ++i) {
        keys[i] = i * 7 % 100;
        tsearch(&keys[i], &root, compare_ints);
    }
    freed_keys = 0;
    tdestroy(root, count_freed);
    CHECK_EQ(freed_keys, 100);
    // The next 100 nodes come from the ones just released, not from malloc.
    char *before = static_cast<char *>(malloc(1));
    root = nullptr;
    for (int i = 0; i < 100; ++i)
        CHECK(tsearch(&keys[i], &root, compare_ints) != nullptr);
    char *after = static_cast<char *>(malloc(1));
    CHECK_EQ(after - before, 16l);
    walk(root);
    CHECK_EQ(walked.count, 100);
}

TEST(hsearch_enters_finds_and_fills_up)
{
    static char names[200][8];
    CHECK_EQ(hsearch(ENTRY{names[0], nullptr}, FIND), nullptr);
    CHECK_EQ(hcreate(100), 1);
    CHECK_EQ(hcreate(100), 0);  // one table at a time
    for (int i = 0; i < 100; ++i) {
        names[i][0] = 'k';
        names[i][1] = static_cast<char>('0' + i / 10);
        names[i][2] = static_cast<char>('0' + i % 10);
        ENTRY *e = hsearch(ENTRY{names[i], &names[i][1]}, ENTER);
        CHECK(e != nullptr && e->key == names[i]);
    }
    char probe[8] = "k42";
    ENTRY *found = hsearch(ENTRY{probe, nullptr}, FIND);
    CHECK(found != nullptr && found->key == names[42] && found->data == &names[42][1]);
    // Entering an existing key answers the entry already there.
    ENTRY *again = hsearch(ENTRY{probe, nullptr}, ENTER);
    CHECK(again == found && again->data == &names[42][1]);
    char absent[8] = "k100";
    CHECK(hsearch(ENTRY{absent, nullptr}, FIND) == nullptr);

    // Beyond the estimate entries go in until one slot is left, then ENOMEM.
    int entered = 100;
    errno = 0;
    for (int i = 100; i < 200; ++i) {
        names[i][0] = 'x';
        names[i][1] = static_cast<char>('0' + i / 10 % 10);
        names[i][2] = static_cast<char>('0' + i % 10);
        if (hsearch(ENTRY{names[i], nullptr}, ENTER) == nullptr)
            break;
        ++entered;
    }
    CHECK_EQ(errno, ENOMEM);
    CHECK_GE(entered, 125);
    CHECK_LT(entered, 200);
    for (int i = 0; i < entered; ++i) {
        th::set_case(i);
        CHECK(hsearch(ENTRY{names[i], nullptr}, FIND) != nullptr);
    }

    hdestroy();
    CHECK(hsearch(ENTRY{probe, nullptr}, FIND) == nullptr);
    errno = 0;
    CHECK(hsearch(ENTRY{probe, nullptr}, ENTER) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    // A new table of no greater size takes the old block, empty.
    char *before = static_cast<char *>(malloc(1));
    CHECK_EQ(hcreate(10), 1);
    char *after = static_cast<char *>(malloc(1));
    CHECK_EQ(after - before, 16l);
    CHECK(hsearch(ENTRY{probe, nullptr}, FIND) == nullptr);
    CHECK(hsearch(ENTRY{probe, nullptr}, ENTER) != nullptr);
    hdestroy();
}

TEST(hcreate_refuses_an_impossible_size)
{
    errno = 0;
    CHECK_EQ(hcreate(static_cast<size_t>(-1)), 0);
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(hcreate(1), 1);
    errno = 0;
    CHECK(hsearch(ENTRY{nullptr, nullptr}, ENTER) == nullptr);
    CHECK_EQ(errno, EINVAL);
    hdestroy();
}
