#include "tests/harness/harness.h"

namespace th {

namespace {

// The kernel's call numbers the harness itself needs.
constexpr long CALL_EXIT = 0;
constexpr long CALL_WRITE = 1;
constexpr long CALL_DUP2 = 16;
// A descriptor far above anything a test opens.
constexpr long REPORT_FD = 63;

constinit long report_fd = 1;
constinit const char *case_label = nullptr;
constinit long case_index = -1;
constinit bool failed = false;
constinit const test_record *running = nullptr;

}  // namespace

constinit int start_argc = 0;
constinit char **start_argv = nullptr;
constinit char **start_envp = nullptr;

__attribute__((naked, noinline)) long trap0(long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long trap1(long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long trap2(long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long trap3(long, long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "mov %rcx, %rdx\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

size_t length(const char *s)
{
    size_t n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

bool same_text(const char *a, const char *b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    for (size_t i = 0;; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == '\0')
            return true;
    }
}

bool same_bytes(const void *a, const void *b, size_t n)
{
    const volatile unsigned char *x = static_cast<const unsigned char *>(a);
    const volatile unsigned char *y = static_cast<const unsigned char *>(b);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

void put_n(const char *s, size_t n)
{
    while (n > 0) {
        long r = trap3(CALL_WRITE, report_fd, reinterpret_cast<long>(s), static_cast<long>(n));
        if (r <= 0)
            return;
        s += r;
        n -= static_cast<size_t>(r);
    }
}

void put(const char *s) { put_n(s, length(s)); }

void put_long(long v)
{
    char digits[24];
    int at = sizeof digits;
    unsigned long magnitude = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0)
        digits[--at] = '-';
    put_n(digits + at, sizeof digits - at);
}

void put_hex(unsigned long v)
{
    char digits[18];
    int at = sizeof digits;
    do {
        digits[--at] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v != 0);
    digits[--at] = 'x';
    digits[--at] = '0';
    put_n(digits + at, sizeof digits - at);
}

static void put_quoted(const char *s)
{
    if (s == nullptr) {
        put("(null)");
        return;
    }
    put("\"");
    for (size_t i = 0; s[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            char esc[2] = {'\\', static_cast<char>(c)};
            put_n(esc, 2);
        } else if (c >= 0x20 && c < 0x7f) {
            put_n(&s[i], 1);
        } else {
            char esc[4] = {'\\', 'x', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
            put_n(esc, 4);
        }
    }
    put("\"");
}

static void begin_failure(const char *file, int line)
{
    failed = true;
    put(file);
    put(":");
    put_long(line);
    put(": ");
    if (running != nullptr) {
        put("[");
        put(running->name);
        if (case_label != nullptr) {
            put(" / ");
            put(case_label);
        } else if (case_index >= 0) {
            put(" / case ");
            put_long(case_index);
        }
        put("] ");
    }
}

void fail(const char *file, int line, const char *expr)
{
    begin_failure(file, line);
    put("CHECK(");
    put(expr);
    put(") failed\n");
}

static void put_value(long long v)
{
    put_long(v);
    put(" (");
    put_hex(static_cast<unsigned long>(v));
    put(")");
}

void fail_values(const char *file, int line, const char *check, const char *ea, const char *eb,
                 long long va, long long vb)
{
    begin_failure(file, line);
    put(check);
    put("(");
    put(ea);
    put(", ");
    put(eb);
    put(") failed: ");
    put_value(va);
    put(" vs ");
    put_value(vb);
    put("\n");
}

void fail_texts(const char *file, int line, const char *ea, const char *eb, const char *va,
                const char *vb)
{
    begin_failure(file, line);
    put("CHECK_STR(");
    put(ea);
    put(", ");
    put(eb);
    put(") failed: ");
    put_quoted(va);
    put(" vs ");
    put_quoted(vb);
    put("\n");
}

void fail_bytes(const char *file, int line, const char *ea, const char *eb, const void *va,
                const void *vb, size_t n)
{
    begin_failure(file, line);
    put("CHECK_MEM(");
    put(ea);
    put(", ");
    put(eb);
    put(") failed");
    const unsigned char *x = static_cast<const unsigned char *>(va);
    const unsigned char *y = static_cast<const unsigned char *>(vb);
    for (size_t i = 0; i < n; ++i) {
        if (x[i] != y[i]) {
            put(" at byte ");
            put_long(static_cast<long>(i));
            put(": ");
            put_hex(x[i]);
            put(" vs ");
            put_hex(y[i]);
            break;
        }
    }
    put("\n");
}

void set_case(const char *label)
{
    case_label = label;
    case_index = -1;
}

void set_case(long index)
{
    case_label = nullptr;
    case_index = index;
}

bool current_failed() { return failed; }

void calls_reset() { trap0(HK_TEST_LOG_RESET); }

long calls_count() { return trap0(HK_TEST_LOG_COUNT); }

bool call_at(long index, hk_call_record &out)
{
    out = hk_call_record{};
    return trap2(HK_TEST_LOG_READ, index, reinterpret_cast<long>(&out)) == 0;
}

long count_calls(long nr)
{
    long total = calls_count();
    long matches = 0;
    hk_call_record record;
    for (long i = 0; i < total; ++i)
        if (call_at(i, record) && record.nr == nr)
            ++matches;
    return matches;
}

bool find_call(long nr, long nth, hk_call_record &out)
{
    out = hk_call_record{};
    long total = calls_count();
    for (long i = 0; i < total; ++i) {
        if (call_at(i, out) && out.nr == nr) {
            if (nth == 0)
                return true;
            --nth;
        }
    }
    return false;
}

bool inject(const char *spec) { return trap1(HK_TEST_INJECT, reinterpret_cast<long>(spec)) == 0; }

void inject_clear() { trap0(HK_TEST_INJECT_CLEAR); }

void *guard_buffer(size_t size)
{
    long r = trap1(HK_TEST_GUARD_BUFFER, static_cast<long>(size));
    if (r < 0 && r > -4096)
        return nullptr;
    return reinterpret_cast<void *>(r);
}

bool queue_call(void (*fn)(void *), void *arg)
{
    return trap2(HK_TEST_QUEUE_CALL, reinterpret_cast<long>(fn), reinterpret_cast<long>(arg)) == 0;
}

// The compiler need not emit a file's records in the order of their
// definitions, so the cases are run sorted by file (in link order) and line.
constexpr long MAX_CASES = 4096;
constinit const test_record *ordered[MAX_CASES] = {};

}  // namespace th

extern "C" const th::test_record __start_test_cases[];
extern "C" const th::test_record __stop_test_cases[];

namespace th {

// Records of one file lie together in the section, so records of different
// files keep their section order and those of one file go by line.
static bool runs_before(const test_record &a, const test_record &b)
{
    if (a.file != b.file && !same_text(a.file, b.file))
        return &a < &b;
    return a.line < b.line;
}

static long put_in_order()
{
    long total = 0;
    for (const test_record *record = __start_test_cases;
         record != __stop_test_cases && total < MAX_CASES; ++record) {
        long at = total++;
        while (at > 0 && runs_before(*record, *ordered[at - 1])) {
            ordered[at] = ordered[at - 1];
            --at;
        }
        ordered[at] = record;
    }
    return total;
}

static bool selected(const test_record &record, int argc, char **argv)
{
    if (argc <= 1)
        return true;
    for (int i = 1; i < argc; ++i)
        if (same_text(argv[i], record.name))
            return true;
    return false;
}

}  // namespace th

extern "C" int main(int argc, char **argv, char **envp)
{
    using namespace th;
    start_argc = argc;
    start_argv = argv;
    start_envp = envp;
    if (trap2(CALL_DUP2, 1, REPORT_FD) == REPORT_FD)
        report_fd = REPORT_FD;
    long passed = 0;
    long failures = 0;
    long total = put_in_order();
    // Cases beyond the table would never run: the program fails instead.
    bool overflow = __start_test_cases + total != __stop_test_cases;
    if (overflow)
        put("more test cases than the harness can order\n");
    for (long k = 0; k < total; ++k) {
        const test_record *record = ordered[k];
        if (!selected(*record, argc, argv))
            continue;
        running = record;
        failed = false;
        case_label = nullptr;
        case_index = -1;
        inject_clear();
        calls_reset();
        record->run();
        inject_clear();
        if (failed) {
            ++failures;
            put("FAIL ");
        } else {
            ++passed;
            put("ok   ");
        }
        put(record->name);
        put("\n");
    }
    running = nullptr;
    put_long(passed);
    put(" passed, ");
    if (overflow)
        ++failures;
    put_long(failures);
    put(" failed\n");
    if (passed + failures == 0) {
        put("no test case ran\n");
        return 1;
    }
    trap1(CALL_EXIT, failures == 0 ? 0 : 1);
    return failures == 0 ? 0 : 1;
}
