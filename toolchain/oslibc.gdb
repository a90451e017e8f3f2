# gdb commands for a program for the OS running under hostkernel.
#
# hostkernel loads the program into its own process at the program's link
# addresses and then jumps to it.  This file, read by oslibc-gdb, makes every
# `run` stop once the program is in memory (at hk_enter_program, the jump),
# replace hostkernel's symbols by the program's, and stop again at the
# program's main.  From there breakpoints, `bt`, `next` and `step` work on
# the program alone.  `start` and `starti` would stop in hostkernel itself:
# use `run`.
#
# oslibc-gdb sets, before the first run:
#   $oslibc_program      the program's file, as an absolute path
#   $oslibc_hostkernel   hostkernel's file
# each escaped for a double-quoted file name (\ and " preceded by \).

# Every call of the program reaches hostkernel as SIGSYS (seccomp), and
# hostkernel's handler carries it out.  (On a host without 32-bit call
# emulation the calls arrive as SIGSEGV instead; then add
# `handle SIGSEGV nostop noprint pass`, at the cost of not stopping at the
# program's own faults.)
handle SIGSYS nostop noprint pass

# hostkernel's own libraries would add their own printf, write, malloc ...
# beside the program's.
set auto-solib-add off
set auto-load libthread-db off

# A breakpoint set before the program's symbols are loaded waits for them.
set breakpoint pending on

define oslibc-quiet
  set logging file /dev/null
  set logging overwrite on
  set logging redirect on
  set logging enabled on
end
document oslibc-quiet
Sends gdb's messages to /dev/null until oslibc-loud.
end

define oslibc-loud
  set logging enabled off
  set logging redirect off
end
document oslibc-loud
Ends oslibc-quiet.
end

define oslibc-take-program-symbols
  oslibc-quiet
  set confirm off
  symbol-file
  eval "add-symbol-file \"%s\"", $oslibc_program
  set confirm on
  oslibc-loud
end
document oslibc-take-program-symbols
Replaces hostkernel's symbols by the program's, at the program's link addresses.
end

# Before every run: hostkernel's symbols, to find the hand-over point; once
# there, the program's symbols and a stop at its main.
define hook-run
  oslibc-quiet
  set confirm off
  eval "file \"%s\"", $oslibc_hostkernel
  set confirm on
  tbreak hk_enter_program
  commands
    silent
    oslibc-take-program-symbols
    tbreak main
    continue
  end
  oslibc-loud
end
