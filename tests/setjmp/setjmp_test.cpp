// setjmp and longjmp: the registers the calling convention keeps come back
// from the buffer even when the function that jumps has overwritten them,
// the value passes through (0 becomes 1), the floating-point control
// settings return, and a jump leaves any depth of calls.
#include <setjmp.h>

#include "tests/harness/harness.h"

namespace {

// The values register_probe loads into rbx, rbp, r12 to r15 before setjmp.
constexpr unsigned long PATTERNS[6] = {0x1111111111111111, 0x2222222222222222,
                                       0x3333333333333333, 0x4444444444444444,
                                       0x5555555555555555, 0x6666666666666666};

}  // namespace

extern "C" {
// Loads PATTERNS into the kept registers, calls save(env) (setjmp itself, so
// its frame stays live), and on its first
// return calls jump(env), which must not return.  When save returns again it
// answers (value << 8) | mask, where bit i of mask is set when register i of
// PATTERNS (or, bit 6, the stack pointer) differs from what it held before.
int register_probe(long *env, int (*save)(long *), void (*jump)(long *));
// Overwrites every kept register, then jumps with jump_value.
void clobber_and_longjmp(long *env);
void clobber_and_underscore_longjmp(long *env);
void clobber_and_siglongjmp(long *env);
int save_with_sigsetjmp(long *env) __attribute__((returns_twice));
int jump_value;
unsigned long probe_saved_rsp;
}

asm(R"(
    .text
    .globl register_probe
register_probe:
    push %rbx
    push %rbp
    push %r12
    push %r13
    push %r14
    push %r15
    sub $24, %rsp
    mov %rdi, 0(%rsp)
    mov %rdx, 8(%rsp)
    mov %rsp, probe_saved_rsp(%rip)
    movabs $0x1111111111111111, %rbx
    movabs $0x2222222222222222, %rbp
    movabs $0x3333333333333333, %r12
    movabs $0x4444444444444444, %r13
    movabs $0x5555555555555555, %r14
    movabs $0x6666666666666666, %r15
    call *%rsi
    test %eax, %eax
    jnz 1f
    mov 0(%rsp), %rdi
    call *8(%rsp)
    ud2
1:
    xor %ecx, %ecx
    movabs $0x1111111111111111, %rdx
    cmp %rdx, %rbx
    je 2f
    or $1, %ecx
2:  movabs $0x2222222222222222, %rdx
    cmp %rdx, %rbp
    je 2f
    or $2, %ecx
2:  movabs $0x3333333333333333, %rdx
    cmp %rdx, %r12
    je 2f
    or $4, %ecx
2:  movabs $0x4444444444444444, %rdx
    cmp %rdx, %r13
    je 2f
    or $8, %ecx
2:  movabs $0x5555555555555555, %rdx
    cmp %rdx, %r14
    je 2f
    or $16, %ecx
2:  movabs $0x6666666666666666, %rdx
    cmp %rdx, %r15
    je 2f
    or $32, %ecx
2:  cmp probe_saved_rsp(%rip), %rsp
    je 2f
    or $64, %ecx
    mov probe_saved_rsp(%rip), %rsp
2:  shl $8, %eax
    or %ecx, %eax
    add $24, %rsp
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %rbp
    pop %rbx
    ret

    .macro clobber_kept_registers
    mov $-1, %rbx
    mov $-2, %rbp
    mov $-3, %r12
    mov $-4, %r13
    mov $-5, %r14
    mov $-6, %r15
    sub $4096, %rsp
    mov jump_value(%rip), %esi
    .endm

    .globl clobber_and_longjmp
clobber_and_longjmp:
    clobber_kept_registers
    jmp longjmp

    .globl clobber_and_underscore_longjmp
clobber_and_underscore_longjmp:
    clobber_kept_registers
    jmp _longjmp

    .globl clobber_and_siglongjmp
clobber_and_siglongjmp:
    clobber_kept_registers
    jmp siglongjmp

    .globl save_with_sigsetjmp
save_with_sigsetjmp:
    mov $1, %esi
    jmp sigsetjmp
)");

namespace {

jmp_buf deep_env;

[[gnu::noinline]] void descend(int depth)
{
    volatile char frame[64];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return;
    if (depth > 0)
        descend(depth - 1);
    else
        longjmp(deep_env, 42);
    frame[1] = frame[0];
}

unsigned read_mxcsr()
{
    unsigned v;
    asm volatile("stmxcsr %0" : "=m"(v));
    return v;
}

void write_mxcsr(unsigned v) { asm volatile("ldmxcsr %0" : : "m"(v)); }

unsigned short read_x87_control()
{
    unsigned short v;
    asm volatile("fnstcw %0" : "=m"(v));
    return v;
}

void write_x87_control(unsigned short v) { asm volatile("fldcw %0" : : "m"(v)); }

jmp_buf fp_env;

[[gnu::noinline]] void change_fp_controls_and_jump()
{
    write_mxcsr(0x1f80);          // round to nearest, all exceptions masked
    write_x87_control(0x037f);    // the default
    longjmp(fp_env, 1);
}

}  // namespace

TEST(kept_registers_and_stack_pointer_come_back)
{
    struct row {
        const char *name;
        int (*save)(long *);
        void (*jump)(long *);
        int value, expected;
    };
    static const row ROWS[] = {
        {"setjmp/longjmp 5", setjmp, clobber_and_longjmp, 5, 5},
        {"setjmp/longjmp 0", setjmp, clobber_and_longjmp, 0, 1},
        {"setjmp/longjmp -7", setjmp, clobber_and_longjmp, -7, -7},
        {"_setjmp/_longjmp 9", _setjmp, clobber_and_underscore_longjmp, 9,
         9},
        {"_setjmp/_longjmp 0", _setjmp, clobber_and_underscore_longjmp, 0,
         1},
        {"sigsetjmp/siglongjmp 3", save_with_sigsetjmp, clobber_and_siglongjmp, 3, 3},
        {"sigsetjmp/siglongjmp 0", save_with_sigsetjmp, clobber_and_siglongjmp, 0, 1},
    };
    for (const row &r : ROWS) {
        th::set_case(r.name);
        jmp_buf env;
        jump_value = r.value;
        int answer = register_probe(env, r.save, r.jump);
        CHECK_EQ(answer & 0xff, 0);
        CHECK_EQ(answer >> 8, r.expected);
    }
    CHECK_EQ(PATTERNS[0], 0x1111111111111111ul);
}

TEST(longjmp_leaves_nested_calls_with_its_value)
{
    volatile int rounds = 0;
    int result = setjmp(deep_env);
    if (result == 0)
        descend(50);
    CHECK_EQ(result, 42);
    rounds = rounds + 1;
    if (rounds < 3)
        longjmp(deep_env, 42);
    CHECK_EQ(rounds, 3);
}

TEST(one_buffer_serves_many_jumps_with_locals_kept)
{
    jmp_buf env;
    volatile int count = 0;
    volatile long kept = 0x5a5a5a5a5a5al;
    int value = setjmp(env);
    CHECK_EQ(value, count);
    CHECK_EQ(kept, 0x5a5a5a5a5a5al);
    if (count < 4) {
        count = count + 1;
        longjmp(env, count);
    }
    CHECK_EQ(count, 4);
}

TEST(floating_point_control_settings_come_back)
{
    unsigned saved_mxcsr = read_mxcsr();
    unsigned short saved_x87 = read_x87_control();
    write_mxcsr(0x7f80);          // round toward zero
    write_x87_control(0x0c7f);    // round toward zero, single precision
    if (setjmp(fp_env) == 0)
        change_fp_controls_and_jump();
    unsigned mxcsr = read_mxcsr();
    unsigned short x87 = read_x87_control();
    write_mxcsr(saved_mxcsr);
    write_x87_control(saved_x87);
    CHECK_EQ(mxcsr & ~0x3fu, 0x7f80u);
    CHECK_EQ(x87 & 0x1f3f, 0x0c3f);
}

TEST(longjmp_keeps_the_current_exception_flags)
{
    write_mxcsr(0x1f80);
    if (setjmp(fp_env) == 0) {
        write_mxcsr(0x1f80 | 0x20);  // the precision flag, raised after setjmp
        longjmp(fp_env, 1);
    }
    unsigned mxcsr = read_mxcsr();
    write_mxcsr(0x1f80);
    CHECK_EQ(mxcsr, 0x1fa0u);
}
