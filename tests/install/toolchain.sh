# Sourced by check.sh for its "toolchain" part: what the wrappers give
# application code, with gcc and with clang.  Uses check.sh's source_dir,
# build_dir, prefix, scratch, step, fail and expect_output.  (The probes and
# the test programs, which start at _start, are checked by shape.*.)
common=$scratch/common

# expect_stop STATUS LINE PROGRAM [ARG...]: under hostkernel, the program
# ends with STATUS having written exactly LINE on standard error.
expect_stop() {
    want_status=$1 want_line=$2
    shift 2
    status=0
    "$prefix/bin/hostkernel" "$@" >/dev/null 2>"$scratch/stop.err" </dev/null || status=$?
    [ "$status" -eq "$want_status" ] || fail "$* ended with $status, not $want_status"
    [ "$(cat "$scratch/stop.err")" = "$want_line" ] || fail "$* said: $(cat "$scratch/stop.err")"
}

# Every installed header, in one C file and one C++ file.
(cd "$prefix/include" && find . -name '*.h' | sed 's|^\./||' | LC_ALL=C sort |
    sed 's/.*/#include <&>/') >"$scratch/all_headers.c"
cp "$scratch/all_headers.c" "$scratch/all_headers.cpp"

for pair in gcc:g++ clang:clang++; do
    cc=${pair%:*} cxx=${pair#*:}
    c() { OSLIBC_CC=$cc "$prefix/bin/oslibc-cc" "$@"; }
    cplusplus() { OSLIBC_CXX=$cxx "$prefix/bin/oslibc-c++" "$@"; }

    step "$cc: hosted code: main without a return gives 0, snprintf keeps the library's rules"
    for level in -O0 -O2 "-O2 -D_FORTIFY_SOURCE=2"; do
        # shellcheck disable=SC2086
        c $level -o "$scratch/noreturn-c" "$common/noreturn.c"
        expect_output "hosted 1, snprintf 1" "$scratch/noreturn-c"
        # shellcheck disable=SC2086
        cplusplus $level -o "$scratch/noreturn-cxx" "$common/noreturn.cpp"
        expect_output "hosted 1, snprintf 1" "$scratch/noreturn-cxx"
    done

    step "$cc: every header compiles, strict and gnu, C and C++, plain and fortified"
    for fortify in "" "-O2 -D_FORTIFY_SOURCE=2"; do
        for mode in "-std=c99 -pedantic-errors" "-std=c11 -D_XOPEN_SOURCE=700 -pedantic-errors" \
            -std=gnu17; do
            # shellcheck disable=SC2086
            c $mode $fortify -Wall -Werror -fsyntax-only "$scratch/all_headers.c" ||
                fail "$cc $mode $fortify: the headers do not compile"
        done
        # shellcheck disable=SC2086
        cplusplus -std=c++17 $fortify -Wall -Werror -fsyntax-only "$scratch/all_headers.cpp" ||
            fail "$cxx $fortify: the headers do not compile"
    done

    step "$cc: the compiler's builtins are on"
    c -O2 -c -o "$scratch/builtins.o" "$common/builtins.c"
    ! nm -u "$scratch/builtins.o" | grep -q -e strlen -e memcpy ||
        fail "strlen of a literal or an 8-byte memcpy is still a call: $(nm -u "$scratch/builtins.o")"

    step "$cc: a strict C99 program with names of its own that POSIX and GNU use"
    c -std=c99 -pedantic-errors -Werror -O2 -o "$scratch/own-names" \
        "$source_dir/tests/headers/own_names.c"
    expect_output "own names: one 3 STRICT 144 delta 7" "$scratch/own-names"

    step "$cc: a distribution's usual hardening flags"
    c -g -O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat \
        -Werror=format-security -D_FORTIFY_SOURCE=3 -Wl,-z,relro -Wl,-z,now \
        -o "$scratch/hardened" "$common/hello.c"
    expect_output "hello, hardened: 8 bits, 1024" "$scratch/hardened" hardened
    "$build_dir/tests/shape/shapecheck" "$scratch/hardened" --entry __oslibc_linux_guard \
        --trap-functions libc::sys_raw __oslibc_linux_guard >"$scratch/shape.out" ||
        fail "the hardened program's shape: $(cat "$scratch/shape.out")"

    step "$cc: the stack protector stops a smashed frame"
    for protector in -fstack-protector -fstack-protector-strong -fstack-protector-all; do
        c -O2 $protector -o "$scratch/smash" "$common/smash.c"
        expect_output "copied short" "$scratch/smash"
        expect_stop 134 "*** stack smashing detected ***: terminated" \
            "$scratch/smash" "a text far longer than eight bytes"
    done

    step "$cc: _FORTIFY_SOURCE's checked calls stop an overrun"
    for level in 1 2 3; do
        c -O2 -D_FORTIFY_SOURCE=$level -Wall -o "$scratch/fortified" "$common/fortified.c"
        expect_output "fortified: within bounds
fortified: 7" "$scratch/fortified"
        calls="memcpy read fgets snprintf vsnprintf"
        [ "$level" -eq 1 ] || calls="$calls strcpy strcat sprintf"
        for call in $calls; do
            expect_stop 134 "*** buffer overflow detected ***: terminated" "$scratch/fortified" "$call"
        done
    done
    cplusplus -x c++ -O2 -D_FORTIFY_SOURCE=2 -Wall -o "$scratch/fortified-cxx" "$common/fortified.c"
    for call in memcpy strcpy sprintf snprintf vsnprintf read fgets; do
        expect_stop 134 "*** buffer overflow detected ***: terminated" "$scratch/fortified-cxx" "$call"
    done
done

step "clang linking with lld: the guard's value and the stack protector"
OSLIBC_CC=clang "$prefix/bin/oslibc-cc" -fuse-ld=lld -O2 -fstack-protector-strong \
    -o "$scratch/smash-lld" "$common/smash.c"
expect_output "copied short" "$scratch/smash-lld"
"$build_dir/tests/shape/shapecheck" "$scratch/smash-lld" --entry __oslibc_linux_guard \
    --trap-functions libc::sys_raw __oslibc_linux_guard >"$scratch/shape.out" ||
    fail "the lld-linked program's shape: $(cat "$scratch/shape.out")"
expect_stop 134 "*** stack smashing detected ***: terminated" \
    "$scratch/smash-lld" "a text far longer than eight bytes"

step "gcc: the checked variants are what the compiler calls"
"$prefix/bin/oslibc-cc" -c -O2 -D_FORTIFY_SOURCE=2 -o "$scratch/fortified.o" "$common/fortified.c"
for name in __memcpy_chk __strcpy_chk __strcat_chk __sprintf_chk __snprintf_chk __vsnprintf_chk \
    __printf_chk __fprintf_chk __read_chk __fgets_chk; do
    nm -u "$scratch/fortified.o" | grep -qx " *U $name" || fail "the fortified object does not call $name"
done

step "each link chooses its own stack guard, its low byte zero"
"$prefix/bin/oslibc-cc" -o "$scratch/guard1" "$common/hello.c"
"$prefix/bin/oslibc-cc" -o "$scratch/guard2" "$common/hello.c"
g1=$(nm "$scratch/guard1" | awk '$3 == "__oslibc_stack_guard_value" { print $1 }')
g2=$(nm "$scratch/guard2" | awk '$3 == "__oslibc_stack_guard_value" { print $1 }')
[ -n "$g1" ] && [ "$g1" != "$g2" ] || fail "two links gave the guards $g1 and $g2"
case $g1$g2 in *00*00) ;; *) fail "a guard's low byte is not zero: $g1 $g2" ;; esac

step "OSLIBC_STACK_GUARD fixes the guard, so that two links come out the same"
OSLIBC_STACK_GUARD=0123456789abcdef "$prefix/bin/oslibc-cc" -o "$scratch/fixed1" "$common/hello.c"
OSLIBC_STACK_GUARD=0x0123456789abcdef "$prefix/bin/oslibc-cc" -o "$scratch/fixed2" "$common/hello.c"
cmp -s "$scratch/fixed1" "$scratch/fixed2" || fail "two links with one OSLIBC_STACK_GUARD differ"
nm "$scratch/fixed1" | grep -q '^0123456789abcd00 A __oslibc_stack_guard_value$' ||
    fail "OSLIBC_STACK_GUARD gave: $(nm "$scratch/fixed1" | grep __oslibc_stack_guard_value)"
for bad in 12345 0x12345678abcdefgh 0123456789ABCDEF; do
    if OSLIBC_STACK_GUARD=$bad "$prefix/bin/oslibc-cc" -o "$scratch/bad" "$common/hello.c" \
        2>"$scratch/bad.err"; then
        fail "OSLIBC_STACK_GUARD=$bad was accepted"
    fi
    [ "$(cat "$scratch/bad.err")" = "oslibc-cc: OSLIBC_STACK_GUARD=$bad: the guard is 16 hex digits (0-9, a-f)" ] ||
        fail "OSLIBC_STACK_GUARD=$bad said: $(cat "$scratch/bad.err")"
done

step "started directly on Linux, a program stops at once with one line and 126"
program=$scratch/guard1
status=0
"$program" >"$scratch/linux.out" 2>"$scratch/linux.err" || status=$?
[ ! -s "$scratch/linux.out" ] || fail "run directly on Linux it printed: $(cat "$scratch/linux.out")"
if [ "$status" -eq 139 ] && [ ! -s "$scratch/linux.err" ]; then
    # A Linux without 32-bit emulation: the check's int 0x80 faults first.
    echo "(this Linux has no 32-bit emulation: the program ended with SIGSEGV, having done nothing)"
    linux_status=139
else
    [ "$status" -eq 126 ] || fail "run directly on Linux it ended with $status"
    [ "$(cat "$scratch/linux.err")" = "$program: a program for the OS: run it with hostkernel" ] ||
        fail "run directly on Linux it said: $(cat "$scratch/linux.err")"
    linux_status=126
fi
if [ "$linux_status" -eq 126 ] && command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null; then
    strace -qq -s 4096 -o "$scratch/linux.strace" "$program" 2>/dev/null || true
    calls=$(grep -v -e '^execve(' -e '^\[' -e '^+++' "$scratch/linux.strace" | sed 's/ *= .*//')
    expected='write(-1, NULL, 0)
write(2, "'"$program"': a program for the OS: run it with hostkernel\n", '$(( ${#program} + 47 ))')
exit(126)'
    [ "$calls" = "$expected" ] || fail "run directly on Linux it made the calls: $calls"
else
    echo "(strace cannot trace here: the calls made on Linux are not checked)"
fi

step "under hostkernel the check is one getpid, then the program"
"$prefix/bin/hostkernel" --trace="$scratch/guarded.trace" "$program" traced >/dev/null
head -n 1 "$scratch/guarded.trace" | grep -q '^getpid() = [1-9][0-9]*$' ||
    fail "the trace starts with: $(head -n 1 "$scratch/guarded.trace")"
[ "$(grep -c '^getpid()' "$scratch/guarded.trace")" -eq 1 ] || fail "more than one getpid"
expect_output "hello, direct: 8 bits, 1024" --direct "$program" direct
# Should the check ever take the OS for Linux, its two further calls are
# getpid and a write to descriptor -1, and the program then starts as usual.
status=0
"$prefix/bin/hostkernel" --trace --inject=getpid:retval=-9:when=1 \
    "$program" misfired >"$scratch/misfire.out" 2>"$scratch/misfire.trace" || status=$?
[ "$status" -eq 0 ] || fail "a misfiring check ended the program with $status"
[ "$(cat "$scratch/misfire.out")" = "hello, misfired: 8 bits, 1024" ] ||
    fail "after a misfiring check the program printed: $(cat "$scratch/misfire.out")"
calls=$(grep -v '^hostkernel:' "$scratch/misfire.trace" | sed 's/(.*//' | head -n 3)
[ "$calls" = "getpid
getpid
write" ] && grep -q '^write(-1, .*EBADF' "$scratch/misfire.trace" ||
    fail "a misfiring check made the calls: $(cat "$scratch/misfire.trace")"

step "a guarded program has the shape the OS runs, entered at the check"
"$build_dir/tests/shape/shapecheck" "$program" --entry __oslibc_linux_guard \
    --trap-functions libc::sys_raw __oslibc_linux_guard >"$scratch/shape.out" ||
    fail "the guarded program's shape: $(cat "$scratch/shape.out")"

step "--oslibc-no-guard leaves the check out; pkg-config links it in"
"$prefix/bin/oslibc-cc" --oslibc-no-guard -o "$scratch/unguarded" "$common/hello.c"
entry=$(readelf -h "$scratch/unguarded" | awk '/Entry point/ { print $4 }')
start=$(nm "$scratch/unguarded" | awk '$3 == "_start" { print "0x" $1 }' | sed 's/0x0*/0x/')
[ "$entry" = "$start" ] || fail "without the guard the entry is $entry, not _start at $start"
! nm "$scratch/unguarded" | grep -q __oslibc_linux_guard || fail "--oslibc-no-guard linked the check"
"$build_dir/tests/shape/shapecheck" "$scratch/unguarded" --trap-functions libc::sys_raw \
    >"$scratch/shape.out" || fail "the unguarded program's shape: $(cat "$scratch/shape.out")"
"$prefix/bin/hostkernel" --trace="$scratch/unguarded.trace" "$scratch/unguarded" >/dev/null
! grep -q '^getpid' "$scratch/unguarded.trace" || fail "without the guard a getpid is made"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs oslibc)
# shellcheck disable=SC2086
gcc -o "$scratch/hello-pc" "$common/hello.c" $flags
status=0
"$scratch/hello-pc" 2>/dev/null || status=$?
[ "$status" -eq "$linux_status" ] || fail "a program linked with pkg-config's flags ended on Linux with $status"

step "C++ with the compiler's containers and algorithms prints what a native build prints"
native=$(cat "$common/containers.expected")
for cxx in g++ clang++; do
    OSLIBC_CXX=$cxx "$prefix/bin/oslibc-c++" --oslibc-iso -O2 -o "$scratch/containers-$cxx" \
        "$common/containers.cpp"
    expect_output "$native" "$scratch/containers-$cxx"
    OSLIBC_CXX=$cxx "$prefix/bin/oslibc-c++" --oslibc-iso -std=c++20 -O0 -o "$scratch/containers-$cxx-20" \
        "$common/containers.cpp"
    expect_output "$native" "$scratch/containers-$cxx-20"
done
