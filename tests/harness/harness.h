// A small test harness for programs for the OS.  It depends on nothing of
// the library under test: it has its own trap into the kernel, its own
// writer and its own byte helpers, so a broken library cannot hide a
// failure.
//
//   TEST(name) { CHECK_EQ(strlen("abc"), 3); }
//
// Test cases register themselves as records in the `test_cases` section, so
// no constructor runs.  The records keep their natural alignment (alignas(8)
// stops the compiler from padding them), so the section reads as one array.
// The harness's main runs the cases in the order they stand in each file,
// resets the kernel's call log and fault rules before each, and ends with the
// line "N passed, N failed".  With arguments, only the named cases run.
#ifndef TESTS_HARNESS_H
#define TESTS_HARNESS_H

#include <stddef.h>

#include "hostkernel/test_calls.h"

namespace th {

struct test_record {
    const char *name;
    void (*run)();
    const char *file;
    long line;
};

// Traps straight into the kernel, bypassing the library's gate.
long trap0(long nr);
long trap1(long nr, long a1);
long trap2(long nr, long a1, long a2);
long trap3(long nr, long a1, long a2, long a3);

// Output on the harness's own descriptor (a copy of descriptor 1 taken
// before any test runs, so tests may close or redirect 0, 1 and 2).
void put(const char *s);
void put_n(const char *s, size_t n);
void put_long(long v);
void put_hex(unsigned long v);

size_t length(const char *s);
bool same_text(const char *a, const char *b);
bool same_bytes(const void *a, const void *b, size_t n);

// Failure reports; they mark the running case as failed and continue.
void fail(const char *file, int line, const char *expr);
void fail_values(const char *file, int line, const char *check, const char *ea, const char *eb,
                 long long va, long long vb);
void fail_texts(const char *file, int line, const char *ea, const char *eb, const char *va,
                const char *vb);
void fail_bytes(const char *file, int line, const char *ea, const char *eb, const void *va,
                const void *vb, size_t n);

// Names the row of a table being checked; printed with every failure
// until the next call or the end of the case.
void set_case(const char *label);
void set_case(long index);

bool current_failed();

// The arguments the harness's main received.
extern int start_argc;
extern char **start_argv;
extern char **start_envp;

// What the kernel saw.  Records are those since the case started (or the
// last calls_reset).
void calls_reset();
long calls_count();
bool call_at(long index, hk_call_record &out);
long count_calls(long nr);
// The n-th (0-based) recorded call with number nr.
bool find_call(long nr, long nth, hk_call_record &out);

// Fault rules, written as for hostkernel's --inject option.
bool inject(const char *spec);
void inject_clear();

// size usable bytes that end right before an inaccessible page.
void *guard_buffer(size_t size);

// Queues fn(arg) for the kernel's next_call.
bool queue_call(void (*fn)(void *), void *arg);

template <class T> inline long long value_of(T v) { return (long long)v; }
template <class T> inline long long value_of(T *p) { return (long long)(unsigned long)p; }
inline long long value_of(decltype(nullptr)) { return 0; }

}  // namespace th

#define TH_CAT2(a, b) a##b
#define TH_CAT(a, b) TH_CAT2(a, b)

#define TEST(name)                                                                     \
    static void name();                                                                \
    [[gnu::used, gnu::section("test_cases")]] alignas(8) static constinit const    \
        th::test_record TH_CAT(name, _record) = {#name, name, __FILE__, __LINE__};     \
    static void name()

#define CHECK(expr)                                   \
    do {                                              \
        if (!(expr))                                  \
            th::fail(__FILE__, __LINE__, #expr);      \
    } while (0)

#define TH_COMPARE(op, opname, a, b)                                                          \
    do {                                                                                      \
        auto th_a_ = (a);                                                                     \
        auto th_b_ = (b);                                                                     \
        if (!(th_a_ op th_b_))                                                                \
            th::fail_values(__FILE__, __LINE__, opname, #a, #b, th::value_of(th_a_),          \
                            th::value_of(th_b_));                                             \
    } while (0)

#define CHECK_EQ(a, b) TH_COMPARE(==, "CHECK_EQ", a, b)
#define CHECK_NE(a, b) TH_COMPARE(!=, "CHECK_NE", a, b)
#define CHECK_LT(a, b) TH_COMPARE(<, "CHECK_LT", a, b)
#define CHECK_LE(a, b) TH_COMPARE(<=, "CHECK_LE", a, b)
#define CHECK_GT(a, b) TH_COMPARE(>, "CHECK_GT", a, b)
#define CHECK_GE(a, b) TH_COMPARE(>=, "CHECK_GE", a, b)

// Both sides are NUL-terminated texts (or null pointers).
#define CHECK_STR(a, b)                                                   \
    do {                                                                  \
        const char *th_a_ = (a);                                          \
        const char *th_b_ = (b);                                          \
        if (!th::same_text(th_a_, th_b_))                                 \
            th::fail_texts(__FILE__, __LINE__, #a, #b, th_a_, th_b_);     \
    } while (0)

#define CHECK_MEM(a, b, n)                                                    \
    do {                                                                      \
        const void *th_a_ = (a);                                              \
        const void *th_b_ = (b);                                              \
        size_t th_n_ = (n);                                                   \
        if (!th::same_bytes(th_a_, th_b_, th_n_))                             \
            th::fail_bytes(__FILE__, __LINE__, #a, #b, th_a_, th_b_, th_n_);  \
    } while (0)

#endif
