// The handlers pthread_atfork registers, run by fork.
#ifndef LIBC_PTHREAD_ATFORK_H
#define LIBC_PTHREAD_ATFORK_H

namespace libc {

constexpr int ATFORK_MAX = 32;

// Before the fork: the prepare handlers, last registered first.
void atfork_prepare();
// After it, on each side: that side's handlers, first registered first.
void atfork_parent();
void atfork_child();

}  // namespace libc

#endif
