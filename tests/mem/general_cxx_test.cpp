// Under the general allocator, delete gives the memory back.
#include "libc/mem/general/general.h"
#include "tests/harness/harness.h"

namespace {

struct node {
    node *left;
    node *right;
    long value;
};

node *build(int depth)
{
    node *n = new node{nullptr, nullptr, depth};
    if (depth > 0) {
        n->left = build(depth - 1);
        n->right = build(depth - 1);
    }
    return n;
}

long sum_and_delete(node *n)
{
    if (n == nullptr)
        return 0;
    long s = n->value + sum_and_delete(n->left) + sum_and_delete(n->right);
    delete n;
    return s;
}

}  // namespace

TEST(trees_built_and_deleted_again_and_again_fit_a_small_arena)
{
    // A tree of depth 10 is 2047 nodes, about 64 KiB with headers.
    for (int round = 0; round < 200; ++round) {
        CHECK_EQ(sum_and_delete(build(10)), 2036l);
        CHECK_EQ(libc::general_heap_top(), 0u);
    }
    int *numbers = new int[1000];
    numbers[999] = 5;
    delete[] numbers;
    CHECK_EQ(libc::general_heap_top(), 0u);
}
