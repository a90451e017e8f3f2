// The out-of-line pieces the compiler's C++ headers call and a C++ library
// would otherwise hold: the error paths of the containers (there are no
// exceptions), the red-black tree of map and set, the hashing and bucket
// policy of the unordered containers, and std::terminate.  The library is
// built without those headers; these declarations are theirs, written
// again, and tests/cxx/declarations.cpp compiles them beside the headers,
// so a name or a parameter type that differs does not build.
#ifndef LIBC_CXX_SUPPORT_H
#define LIBC_CXX_SUPPORT_H

#include <stddef.h>

namespace std {

// Each ends the program with one line on descriptor 2 naming what would
// have been thrown, and abort's status.
[[noreturn]] void __throw_bad_exception(void);
[[noreturn]] void __throw_bad_alloc(void);
[[noreturn]] void __throw_bad_array_new_length(void);
[[noreturn]] void __throw_bad_cast(void);
[[noreturn]] void __throw_bad_typeid(void);
[[noreturn]] void __throw_logic_error(const char *what);
[[noreturn]] void __throw_domain_error(const char *what);
[[noreturn]] void __throw_invalid_argument(const char *what);
[[noreturn]] void __throw_length_error(const char *what);
[[noreturn]] void __throw_out_of_range(const char *what);
// format's only conversions are %s, %zu and %%.
[[noreturn]] void __throw_out_of_range_fmt(const char *format, ...);
[[noreturn]] void __throw_runtime_error(const char *what);
[[noreturn]] void __throw_range_error(const char *what);
[[noreturn]] void __throw_overflow_error(const char *what);
[[noreturn]] void __throw_underflow_error(const char *what);
[[noreturn]] void __throw_ios_failure(const char *what);
[[noreturn]] void __throw_ios_failure(const char *what, int error);
[[noreturn]] void __throw_system_error(int error);
[[noreturn]] void __throw_future_error(int code);
[[noreturn]] void __throw_bad_function_call();

// A failed check of -D_GLIBCXX_ASSERTIONS: one line with where and what,
// then abort's status.
[[noreturn]] void __glibcxx_assert_fail(const char *file, int line, const char *function,
                                        const char *condition) noexcept;

using terminate_handler = void (*)();
terminate_handler set_terminate(terminate_handler handler) noexcept;
terminate_handler get_terminate() noexcept;
[[noreturn]] void terminate() noexcept;
int uncaught_exceptions() noexcept;

// A node of map's and set's tree; the tree's header node holds the root
// (_M_parent), the leftmost node (_M_left) and the rightmost (_M_right).
struct _Rb_tree_node_base;

_Rb_tree_node_base *_Rb_tree_increment(_Rb_tree_node_base *x) noexcept;
const _Rb_tree_node_base *_Rb_tree_increment(const _Rb_tree_node_base *x) noexcept;
_Rb_tree_node_base *_Rb_tree_decrement(_Rb_tree_node_base *x) noexcept;
const _Rb_tree_node_base *_Rb_tree_decrement(const _Rb_tree_node_base *x) noexcept;
// Links the new node x as p's left (insert_left) or right child and
// restores the tree's balance.
void _Rb_tree_insert_and_rebalance(const bool insert_left, _Rb_tree_node_base *x,
                                   _Rb_tree_node_base *p, _Rb_tree_node_base &header) noexcept;
// Unlinks z, restores the balance and returns z, for the caller to free.
_Rb_tree_node_base *_Rb_tree_rebalance_for_erase(_Rb_tree_node_base *const z,
                                                 _Rb_tree_node_base &header) noexcept;
// The black nodes from node up to root, both counted.
unsigned int _Rb_tree_black_count(const _Rb_tree_node_base *node,
                                  const _Rb_tree_node_base *root) noexcept;

// std::hash of strings and other byte sequences.
size_t _Hash_bytes(const void *p, size_t n, size_t seed);
size_t _Fnv_hash_bytes(const void *p, size_t n, size_t seed);

}  // namespace std

#endif
