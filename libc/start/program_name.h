// The program's name as _start found it: argv[0], or null when argc is 0.
#ifndef LIBC_START_PROGRAM_NAME_H
#define LIBC_START_PROGRAM_NAME_H

namespace libc {

// _start stores into it by its mangled name, _ZN4libc12program_pathE.
extern const char *program_path;

}  // namespace libc

#endif
