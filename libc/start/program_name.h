// The program's name as _start found it: argv[0], or null when argc is 0.
#ifndef LIBC_START_PROGRAM_NAME_H
#define LIBC_START_PROGRAM_NAME_H

namespace libc {

// _start stores into it by this assembler name.
extern const char *program_path asm("libc_program_path");

}  // namespace libc

#endif
