// The stack protector's guard and its failure.  Programs are compiled with
// -mstack-protector-guard=global: each protected frame holds a copy of
// __stack_chk_guard and compares it before returning.  The guard is a
// read-only word of the image, so it is set before main without a call to
// the kernel and can never change while frames that hold it are live.  Its
// value is __oslibc_stack_guard_value, which the compiler wrappers choose
// at random at each link; os.ld gives a fixed one to programs linked
// without them.
#include <stdlib.h>

#include "libc/fortify/fortify_fail.h"
#include "libc/sys/syscall.h"

asm(".section .rodata.stack_guard,\"a\",@progbits\n\t"
    ".balign 8\n\t"
    ".weak __stack_chk_guard\n\t"
    ".type __stack_chk_guard, @object\n\t"
    ".size __stack_chk_guard, 8\n"
    "__stack_chk_guard:\n\t"
    ".quad __oslibc_stack_guard_value\n\t"
    ".previous\n");

namespace libc {

[[noreturn]] void fortify_fail(const char *line)
{
    long length = 0;
    while (line[length] != '\0')
        ++length;
    sys_raw3(SYS_write, 2, reinterpret_cast<long>(line), length);
    sys_raw1(SYS_exit, 134);
    for (;;)
        asm volatile("hlt");
}

}  // namespace libc

extern "C" [[gnu::weak, noreturn]] void __stack_chk_fail(void)
{
    libc::fortify_fail("*** stack smashing detected ***: terminated\n");
}
