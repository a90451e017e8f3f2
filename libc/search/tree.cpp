// Binary search trees for tsearch and its family, kept balanced as AVL
// trees: the heights of a node's two subtrees differ by at most one, so a
// tree of n keys is at most about 1.44 log2(n) deep and the recursion
// below stays shallow.
//
// A node's first member is the key pointer, so the node pointer these
// functions return reads as a pointer to the key, as callers expect.
// Nodes are relinked, never copied, so a node keeps its key for as long as
// it is in the tree.  Removed nodes go on a spare list that later tsearch
// calls draw from before they call malloc.
#include <search.h>
#include <stdlib.h>

namespace libc {

struct tree_node {
    const void *key;
    tree_node *left;
    tree_node *right;
    int height;
};

using tree_compare = int (*)(const void *, const void *);

constinit tree_node *tree_spare_nodes = nullptr;

static tree_node *tree_new_node(const void *key)
{
    tree_node *n = tree_spare_nodes;
    if (n != nullptr)
        tree_spare_nodes = n->left;
    else
        n = static_cast<tree_node *>(malloc(sizeof(tree_node)));
    if (n == nullptr)
        return nullptr;
    n->key = key;
    n->left = nullptr;
    n->right = nullptr;
    n->height = 1;
    return n;
}

static void tree_release_node(tree_node *n)
{
    n->key = nullptr;
    n->right = nullptr;
    n->left = tree_spare_nodes;
    tree_spare_nodes = n;
}

static int tree_height(const tree_node *n) { return n == nullptr ? 0 : n->height; }

static void tree_update_height(tree_node *n)
{
    int l = tree_height(n->left);
    int r = tree_height(n->right);
    n->height = (l > r ? l : r) + 1;
}

static tree_node *tree_rotate_right(tree_node *n)
{
    tree_node *l = n->left;
    n->left = l->right;
    l->right = n;
    tree_update_height(n);
    tree_update_height(l);
    return l;
}

static tree_node *tree_rotate_left(tree_node *n)
{
    tree_node *r = n->right;
    n->right = r->left;
    r->left = n;
    tree_update_height(n);
    tree_update_height(r);
    return r;
}

// Restores the balance of n after one of its subtrees changed height by
// one; answers the subtree's new root.
static tree_node *tree_rebalance(tree_node *n)
{
    tree_update_height(n);
    int balance = tree_height(n->left) - tree_height(n->right);
    if (balance > 1) {
        if (tree_height(n->left->left) < tree_height(n->left->right))
            n->left = tree_rotate_left(n->left);
        return tree_rotate_right(n);
    }
    if (balance < -1) {
        if (tree_height(n->right->right) < tree_height(n->right->left))
            n->right = tree_rotate_right(n->right);
        return tree_rotate_left(n);
    }
    return n;
}

struct tree_insert_result {
    tree_node *node;  // the key's node, or null when malloc failed
};

static tree_node *tree_insert(tree_node *n, const void *key, tree_compare compar,
                              tree_insert_result *result)
{
    if (n == nullptr) {
        result->node = tree_new_node(key);
        return result->node;
    }
    int c = compar(key, n->key);
    if (c == 0) {
        result->node = n;
        return n;
    }
    if (c < 0) {
        tree_node *sub = tree_insert(n->left, key, compar, result);
        if (sub == nullptr)
            return n;
        n->left = sub;
    } else {
        tree_node *sub = tree_insert(n->right, key, compar, result);
        if (sub == nullptr)
            return n;
        n->right = sub;
    }
    return tree_rebalance(n);
}

// Unlinks the leftmost node of the subtree n into *min; answers the
// subtree's new root.
static tree_node *tree_unlink_min(tree_node *n, tree_node **min)
{
    if (n->left == nullptr) {
        *min = n;
        return n->right;
    }
    n->left = tree_unlink_min(n->left, min);
    return tree_rebalance(n);
}

struct tree_delete_result {
    bool found;
    tree_node *parent;  // of the removed node; null when it was the root
};

static tree_node *tree_remove(tree_node *n, tree_node *parent, const void *key,
                              tree_compare compar, tree_delete_result *result)
{
    if (n == nullptr)
        return nullptr;
    int c = compar(key, n->key);
    if (c < 0) {
        n->left = tree_remove(n->left, n, key, compar, result);
    } else if (c > 0) {
        n->right = tree_remove(n->right, n, key, compar, result);
    } else {
        result->found = true;
        result->parent = parent;
        tree_node *replacement;
        if (n->left == nullptr) {
            replacement = n->right;
        } else if (n->right == nullptr) {
            replacement = n->left;
        } else {
            tree_node *successor = nullptr;
            tree_node *right = tree_unlink_min(n->right, &successor);
            successor->left = n->left;
            successor->right = right;
            replacement = tree_rebalance(successor);
        }
        tree_release_node(n);
        return replacement;
    }
    return tree_rebalance(n);
}

static void tree_walk(const tree_node *n, void (*action)(const void *, VISIT, int), int depth)
{
    if (n->left == nullptr && n->right == nullptr) {
        action(n, leaf, depth);
        return;
    }
    action(n, preorder, depth);
    if (n->left != nullptr)
        tree_walk(n->left, action, depth + 1);
    action(n, postorder, depth);
    if (n->right != nullptr)
        tree_walk(n->right, action, depth + 1);
    action(n, endorder, depth);
}

static void tree_destroy(tree_node *n, void (*free_node)(void *))
{
    if (n == nullptr)
        return;
    tree_destroy(n->left, free_node);
    tree_destroy(n->right, free_node);
    if (free_node != nullptr)
        free_node(const_cast<void *>(n->key));
    tree_release_node(n);
}

}  // namespace libc

using libc::tree_node;

extern "C" {

[[gnu::weak]] void *tsearch(const void *key, void **rootp,
                            int (*compar)(const void *, const void *))
{
    if (rootp == nullptr)
        return nullptr;
    libc::tree_insert_result result = {nullptr};
    tree_node *root = libc::tree_insert(static_cast<tree_node *>(*rootp), key, compar, &result);
    if (root != nullptr)
        *rootp = root;
    return result.node;
}

[[gnu::weak]] void *tfind(const void *key, void *const *rootp,
                          int (*compar)(const void *, const void *))
{
    if (rootp == nullptr)
        return nullptr;
    tree_node *n = static_cast<tree_node *>(*rootp);
    while (n != nullptr) {
        int c = compar(key, n->key);
        if (c == 0)
            return n;
        n = c < 0 ? n->left : n->right;
    }
    return nullptr;
}

// Answers the removed node's parent, or rootp itself (some pointer that is
// not null) when the root was removed; null when the key is not there.
[[gnu::weak]] void *tdelete(const void *key, void **rootp,
                            int (*compar)(const void *, const void *))
{
    if (rootp == nullptr || *rootp == nullptr)
        return nullptr;
    libc::tree_delete_result result = {false, nullptr};
    *rootp = libc::tree_remove(static_cast<tree_node *>(*rootp), nullptr, key, compar, &result);
    if (!result.found)
        return nullptr;
    if (result.parent == nullptr)
        return rootp;
    return result.parent;
}

[[gnu::weak]] void twalk(const void *root, void (*action)(const void *, VISIT, int))
{
    if (root == nullptr || action == nullptr)
        return;
    libc::tree_walk(static_cast<const tree_node *>(root), action, 0);
}

[[gnu::weak]] void tdestroy(void *root, void (*free_node)(void *))
{
    libc::tree_destroy(static_cast<tree_node *>(root), free_node);
}

}  // extern "C"
