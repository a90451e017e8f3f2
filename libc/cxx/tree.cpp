// The red-black tree under map, set, multimap and multiset.  The headers
// own the nodes and the comparisons; these functions only walk and relink
// them.  The tree's header node is red and is the root's parent; its
// _M_parent is the root (null when empty), its _M_left and _M_right the
// leftmost and rightmost nodes (the header itself when empty).
#include "libc/cxx/support.h"

namespace std {

// The layout the headers give a node's links.
enum _Rb_tree_color { _S_red = false, _S_black = true };

struct _Rb_tree_node_base {
    _Rb_tree_color _M_color;
    _Rb_tree_node_base *_M_parent;
    _Rb_tree_node_base *_M_left;
    _Rb_tree_node_base *_M_right;
};

}  // namespace std

namespace libc {

using node = std::_Rb_tree_node_base;

static bool is_red(const node *x) { return x != nullptr && x->_M_color == std::_S_red; }
static bool is_black(const node *x) { return !is_red(x); }

static node *leftmost_below(node *x)
{
    while (x->_M_left != nullptr)
        x = x->_M_left;
    return x;
}

static node *rightmost_below(node *x)
{
    while (x->_M_right != nullptr)
        x = x->_M_right;
    return x;
}

// The only red node whose grandparent is itself: the root is black.
static bool is_header(const node *x)
{
    return x->_M_color == std::_S_red && x->_M_parent != nullptr && x->_M_parent->_M_parent == x;
}

static node *next_node(node *x)
{
    if (x->_M_right != nullptr)
        return leftmost_below(x->_M_right);
    node *up = x->_M_parent;
    while (x == up->_M_right) {
        x = up;
        up = up->_M_parent;
    }
    // Climbing from the rightmost node ends at the header (end()); where
    // the root has no right child, x is the header and up the root.
    return x->_M_right != up ? up : x;
}

static node *previous_node(node *x)
{
    if (is_header(x))
        return x->_M_right;
    if (x->_M_left != nullptr)
        return rightmost_below(x->_M_left);
    node *up = x->_M_parent;
    while (x == up->_M_left) {
        x = up;
        up = up->_M_parent;
    }
    return up;
}

// Puts child in old's place under old's parent.
static void replace_child(node *old, node *child, node *&root)
{
    if (old == root)
        root = child;
    else if (old == old->_M_parent->_M_left)
        old->_M_parent->_M_left = child;
    else
        old->_M_parent->_M_right = child;
}

static void rotate_left(node *x, node *&root)
{
    node *y = x->_M_right;
    x->_M_right = y->_M_left;
    if (y->_M_left != nullptr)
        y->_M_left->_M_parent = x;
    y->_M_parent = x->_M_parent;
    replace_child(x, y, root);
    y->_M_left = x;
    x->_M_parent = y;
}

static void rotate_right(node *x, node *&root)
{
    node *y = x->_M_left;
    x->_M_left = y->_M_right;
    if (y->_M_right != nullptr)
        y->_M_right->_M_parent = x;
    y->_M_parent = x->_M_parent;
    replace_child(x, y, root);
    y->_M_right = x;
    x->_M_parent = y;
}

// x is red and may have a red parent: recolour and rotate upwards.
static void balance_after_insert(node *x, node *&root)
{
    while (x != root && is_red(x->_M_parent)) {
        node *parent = x->_M_parent;
        node *grandparent = parent->_M_parent;
        bool parent_is_left = parent == grandparent->_M_left;
        node *uncle = parent_is_left ? grandparent->_M_right : grandparent->_M_left;
        if (is_red(uncle)) {
            parent->_M_color = std::_S_black;
            uncle->_M_color = std::_S_black;
            grandparent->_M_color = std::_S_red;
            x = grandparent;
            continue;
        }
        if (parent_is_left) {
            if (x == parent->_M_right) {
                x = parent;
                rotate_left(x, root);
            }
            x->_M_parent->_M_color = std::_S_black;
            grandparent->_M_color = std::_S_red;
            rotate_right(grandparent, root);
        } else {
            if (x == parent->_M_left) {
                x = parent;
                rotate_right(x, root);
            }
            x->_M_parent->_M_color = std::_S_black;
            grandparent->_M_color = std::_S_red;
            rotate_left(grandparent, root);
        }
    }
    root->_M_color = std::_S_black;
}

// A black node was removed above x (null or a node) under parent: the
// path through x is one black short until it is made up.
static void balance_after_erase(node *x, node *parent, node *&root)
{
    while (x != root && is_black(x)) {
        if (x == parent->_M_left) {
            node *sibling = parent->_M_right;
            if (is_red(sibling)) {
                sibling->_M_color = std::_S_black;
                parent->_M_color = std::_S_red;
                rotate_left(parent, root);
                sibling = parent->_M_right;
            }
            if (is_black(sibling->_M_left) && is_black(sibling->_M_right)) {
                sibling->_M_color = std::_S_red;
                x = parent;
                parent = parent->_M_parent;
                continue;
            }
            if (is_black(sibling->_M_right)) {
                sibling->_M_left->_M_color = std::_S_black;
                sibling->_M_color = std::_S_red;
                rotate_right(sibling, root);
                sibling = parent->_M_right;
            }
            sibling->_M_color = parent->_M_color;
            parent->_M_color = std::_S_black;
            sibling->_M_right->_M_color = std::_S_black;
            rotate_left(parent, root);
        } else {
            node *sibling = parent->_M_left;
            if (is_red(sibling)) {
                sibling->_M_color = std::_S_black;
                parent->_M_color = std::_S_red;
                rotate_right(parent, root);
                sibling = parent->_M_left;
            }
            if (is_black(sibling->_M_left) && is_black(sibling->_M_right)) {
                sibling->_M_color = std::_S_red;
                x = parent;
                parent = parent->_M_parent;
                continue;
            }
            if (is_black(sibling->_M_left)) {
                sibling->_M_right->_M_color = std::_S_black;
                sibling->_M_color = std::_S_red;
                rotate_left(sibling, root);
                sibling = parent->_M_left;
            }
            sibling->_M_color = parent->_M_color;
            parent->_M_color = std::_S_black;
            sibling->_M_left->_M_color = std::_S_black;
            rotate_right(parent, root);
        }
        break;
    }
    if (x != nullptr)
        x->_M_color = std::_S_black;
}

// Unlinks z, which has two children, by moving its successor into its
// place (with z's colour).  Returns the colour that left the tree and sets
// x and parent to where balance_after_erase starts.
static std::_Rb_tree_color unlink_with_two_children(node *z, node *&x, node *&parent, node *&root)
{
    node *successor = leftmost_below(z->_M_right);
    x = successor->_M_right;
    if (successor == z->_M_right) {
        parent = successor;
    } else {
        parent = successor->_M_parent;
        if (x != nullptr)
            x->_M_parent = parent;
        parent->_M_left = x;
        successor->_M_right = z->_M_right;
        z->_M_right->_M_parent = successor;
    }
    successor->_M_left = z->_M_left;
    z->_M_left->_M_parent = successor;
    replace_child(z, successor, root);
    successor->_M_parent = z->_M_parent;
    std::_Rb_tree_color removed = successor->_M_color;
    successor->_M_color = z->_M_color;
    return removed;
}

// Unlinks z, which has at most one child, keeping the header's leftmost
// and rightmost nodes right.
static std::_Rb_tree_color unlink_with_one_child(node *z, node *&x, node *&parent, node &header)
{
    x = z->_M_left != nullptr ? z->_M_left : z->_M_right;
    parent = z->_M_parent;
    if (x != nullptr)
        x->_M_parent = parent;
    replace_child(z, x, header._M_parent);
    if (header._M_left == z)
        header._M_left = x != nullptr ? leftmost_below(x) : parent;
    if (header._M_right == z)
        header._M_right = x != nullptr ? rightmost_below(x) : parent;
    return z->_M_color;
}

}  // namespace libc

namespace std {

[[gnu::weak]] _Rb_tree_node_base *_Rb_tree_increment(_Rb_tree_node_base *x) noexcept
{
    return libc::next_node(x);
}

[[gnu::weak]] const _Rb_tree_node_base *_Rb_tree_increment(const _Rb_tree_node_base *x) noexcept
{
    return libc::next_node(const_cast<_Rb_tree_node_base *>(x));
}

[[gnu::weak]] _Rb_tree_node_base *_Rb_tree_decrement(_Rb_tree_node_base *x) noexcept
{
    return libc::previous_node(x);
}

[[gnu::weak]] const _Rb_tree_node_base *_Rb_tree_decrement(const _Rb_tree_node_base *x) noexcept
{
    return libc::previous_node(const_cast<_Rb_tree_node_base *>(x));
}

[[gnu::weak]] void _Rb_tree_insert_and_rebalance(const bool insert_left, _Rb_tree_node_base *x,
                                                 _Rb_tree_node_base *p,
                                                 _Rb_tree_node_base &header) noexcept
{
    x->_M_parent = p;
    x->_M_left = nullptr;
    x->_M_right = nullptr;
    x->_M_color = _S_red;
    if (insert_left) {
        // Into an empty tree p is the header, whose left is the leftmost.
        p->_M_left = x;
        if (p == &header) {
            header._M_parent = x;
            header._M_right = x;
        } else if (p == header._M_left) {
            header._M_left = x;
        }
    } else {
        p->_M_right = x;
        if (p == header._M_right)
            header._M_right = x;
    }
    libc::balance_after_insert(x, header._M_parent);
}

[[gnu::weak]] _Rb_tree_node_base *_Rb_tree_rebalance_for_erase(_Rb_tree_node_base *const z,
                                                               _Rb_tree_node_base &header) noexcept
{
    _Rb_tree_node_base *x = nullptr;
    _Rb_tree_node_base *parent = nullptr;
    _Rb_tree_color removed;
    if (z->_M_left != nullptr && z->_M_right != nullptr)
        removed = libc::unlink_with_two_children(z, x, parent, header._M_parent);
    else
        removed = libc::unlink_with_one_child(z, x, parent, header);
    if (removed == _S_black)
        libc::balance_after_erase(x, parent, header._M_parent);
    return z;
}

[[gnu::weak]] unsigned int _Rb_tree_black_count(const _Rb_tree_node_base *node,
                                                const _Rb_tree_node_base *root) noexcept
{
    unsigned int count = 0;
    for (; node != nullptr; node = node->_M_parent) {
        if (node->_M_color == _S_black)
            ++count;
        if (node == root)
            break;
    }
    return count;
}

}  // namespace std
