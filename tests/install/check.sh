#!/bin/sh
# Installs the sysroot into a scratch prefix and builds programs for the OS
# from outside the source tree, the ways an application developer would.
#
#   check.sh SOURCE_DIR BUILD_DIR PREFIX SCRATCH_DIR PART
#
# PART is one of
#   prefix      install the sysroot into PREFIX (the other parts use it)
#   sysroot     a library of the program's own, linked with -l, the pkg-config
#               flags with the plain compiler, the wrappers' refusals, and a
#               parent project that includes this tree
#   projects-gcc, projects-clang
#               a CMake project through the toolchain file (its own tests
#               run under the installed hostkernel) and a plain Makefile
#               with CC=oslibc-cc, built with that compiler, plain and with
#               -fstack-protector-strong -D_FORTIFY_SOURCE=2 -O2
#   toolchain   hosted code, the stack protector, fortification and the
#               check that stops a program started directly on Linux
set -eu
source_dir=$1
build_dir=$2
prefix=$3
scratch=$4
part=$5
here=$source_dir/tests/install

step() { echo "== $*"; }
fail() { echo "FAIL: $*"; exit 1; }
# PROGRAM [ARG...] under the installed hostkernel succeeds and prints
# exactly EXPECTED.
expect_output() {
    expected=$1
    shift
    out=$("$prefix/bin/hostkernel" "$@") || fail "$1 ended with status $?: $out"
    [ "$out" = "$expected" ] || fail "$1 printed: $out"
}

if [ "$part" = prefix ]; then
    rm -rf "$prefix"
    step install
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null
    for f in include/stdio.h lib/libc.a lib/libc-bump.a lib/libc-general.a lib/os.ld bin/hostkernel bin/oslibc-cc bin/oslibc-c++ \
        bin/oslibc-gdb share/oslibc/oslibc.gdb lib/cmake/oslibc/oslibc-config.cmake \
        lib/cmake/oslibc/oslibc-toolchain.cmake lib/pkgconfig/oslibc.pc lib/libc-iso.a \
        lib/pkgconfig/oslibc-iso.pc lib/pkgconfig/oslibc-c++.pc lib/pkgconfig/oslibc-iso-c++.pc \
        lib/oslibc/include/bits/os_defines.h lib/oslibc/include/syscall.h; do
        [ -e "$prefix/$f" ] || fail "the sysroot lacks $f"
    done
    echo "sysroot: PASS"
    exit 0
fi

rm -rf "$scratch"
mkdir -p "$scratch"
cp -R "$here/common" "$here/make-project" "$here/cmake-project" "$scratch/"
# What the C++ program on the compiler's containers prints when built for
# the host: its builds for the OS must print the same.
g++ -O2 -o "$scratch/containers-native" "$scratch/common/containers.cpp"
"$scratch/containers-native" >"$scratch/common/containers.expected"

# build_projects NAME CC CXX FLAGS: the CMake project through the toolchain
# file and the Makefile project, built with that compiler and those flags,
# and their programs' output.
build_projects() {
    label=$1 cc=$2 cxx=$3 flags=$4
    step "CMake project through the toolchain file: $label"
    cmake -S "$scratch/cmake-project" -B "$scratch/cmake-build-$label" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/oslibc/oslibc-toolchain.cmake" \
        ${cc:+-DCMAKE_C_COMPILER=$cc} ${cxx:+-DCMAKE_CXX_COMPILER=$cxx} -DOSLIBC_HEAP_SIZE=1M \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
    cmake --build "$scratch/cmake-build-$label"
    ctest --test-dir "$scratch/cmake-build-$label" --output-on-failure
    step "Makefile project with CC=oslibc-cc: $label"
    rm -rf "$scratch/make-$label"
    cp -R "$scratch/make-project" "$scratch/make-$label"
    OSLIBC_CC=${cc:-gcc} OSLIBC_CXX=${cxx:-g++} make -s -C "$scratch/make-$label" \
        CC="$prefix/bin/oslibc-cc" CXX="$prefix/bin/oslibc-c++" \
        CFLAGS="-O2 -Wall -Wextra $flags" CXXFLAGS="-O2 -Wall -Wextra $flags"
    expect_output "hello, world: 8 bits, 1024" "$scratch/make-$label/hello" world
    expect_output "shapes: total area 23, 2 destroyed" "$scratch/make-$label/shapes"
    expect_output "$(cat "$scratch/common/families.expected")" "$scratch/make-$label/families"
    expect_output "$(cat "$scratch/common/containers.expected")" "$scratch/make-$label/containers"
}

hardened="-fstack-protector-strong -D_FORTIFY_SOURCE=2 -O2"
case $part in
    projects-gcc)
        build_projects gcc "" "" ""
        build_projects gcc-hardened "" "" "$hardened"
        echo "sysroot: PASS"
        exit 0 ;;
    projects-clang)
        build_projects clang clang clang++ ""
        build_projects clang-hardened clang clang++ "$hardened"
        step "clang linking with lld"
        for program in hello:hello.c shapes:shapes.cpp; do
            source=${program#*:}
            case $source in
                *.c) OSLIBC_CC=clang "$prefix/bin/oslibc-cc" -fuse-ld=lld -O2 \
                        -o "$scratch/${program%%:*}-lld" "$scratch/common/$source" ;;
                *) OSLIBC_CXX=clang++ "$prefix/bin/oslibc-c++" -fuse-ld=lld -O2 \
                        -o "$scratch/${program%%:*}-lld" "$scratch/common/$source" ;;
            esac
        done
        expect_output "hello, lld: 8 bits, 1024" "$scratch/hello-lld" lld
        expect_output "shapes: total area 23, 2 destroyed" "$scratch/shapes-lld"
        echo "sysroot: PASS"
        exit 0 ;;
    toolchain)
        . "$here/toolchain.sh"
        echo "sysroot: PASS"
        exit 0 ;;
esac

[ "$part" = sysroot ] || fail "unknown part $part"

step a library of its own in the sysroot, linked with -l
"$prefix/bin/oslibc-cc" -c -o "$scratch/greet.o" "$scratch/common/greet.c"
ar rcs "$prefix/lib/libgreet.a" "$scratch/greet.o"
"$prefix/bin/oslibc-cc" -o "$scratch/greeter" "$scratch/common/greeter.c" -lgreet
expect_output "greetings, sysroot" "$scratch/greeter"

step the usual extra libraries link, and a source on standard input builds
"$prefix/bin/oslibc-cc" -o "$scratch/hello-lm" "$scratch/common/hello.c" -lm -lpthread -lrt -ldl
expect_output "hello, lm: 8 bits, 1024" "$scratch/hello-lm" lm
# configure's "checking for sin in -lm": a program declaring sin its own way links
printf 'char sin(void);\nint main(void) { return sin(); }\n' |
    "$prefix/bin/oslibc-cc" -x c -o "$scratch/sin-probe" - -lm || fail "the configure probe for sin in -lm did not link"
printf 'int main(void) { return 7; }\n' | "$prefix/bin/oslibc-cc" -x c -o "$scratch/stdin-built" -
status=0
"$prefix/bin/hostkernel" "$scratch/stdin-built" || status=$?
[ "$status" -eq 7 ] || fail "a program built from standard input ended with $status"

step pkg-config flags with the plain compiler
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs oslibc)
# shellcheck disable=SC2086
gcc -o "$scratch/hello-pc" "$scratch/common/hello.c" $flags
expect_output "hello, pc: 8 bits, 1024" "$scratch/hello-pc" pc
# shellcheck disable=SC2086
gcc -o "$scratch/heap-pc" "$scratch/common/heap.c" $flags
expect_output "heap: 262144 bytes given" "$scratch/heap-pc" 262144
expect_output "heap: 262145 bytes refused" "$scratch/heap-pc" 262145
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --define-variable=heap_size=2097152 \
    --cflags --libs oslibc)
# shellcheck disable=SC2086
gcc -o "$scratch/heap-pc" "$scratch/common/heap.c" $flags
expect_output "heap: 2000000 bytes given" "$scratch/heap-pc" 2000000
expect_output "heap: 2100000 bytes refused" "$scratch/heap-pc" 2100000
# C++ has modules of its own: the compiler's C++ headers ahead of the library's.
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs oslibc-c++)
# shellcheck disable=SC2086
g++ -O2 -o "$scratch/shapes-pc" "$scratch/common/shapes.cpp" $flags
expect_output "shapes: total area 23, 2 destroyed" "$scratch/shapes-pc"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs oslibc-iso-c++)
# shellcheck disable=SC2086
g++ -O2 -o "$scratch/containers-iso-pc" "$scratch/common/containers.cpp" $flags
expect_output "$(cat "$scratch/common/containers.expected")" "$scratch/containers-iso-pc"

step the arena size chosen with --oslibc-heap, and bad sizes refused in one line
"$prefix/bin/oslibc-cc" -o "$scratch/heap" "$scratch/common/heap.c"
expect_output "heap: 262144 bytes given" "$scratch/heap" 262144
expect_output "heap: 262145 bytes refused" "$scratch/heap" 262145
"$prefix/bin/oslibc-cc" --oslibc-heap=3M -o "$scratch/heap" "$scratch/common/heap.c"
expect_output "heap: 3000000 bytes given" "$scratch/heap" 3000000
expect_output "heap: 3200000 bytes refused" "$scratch/heap" 3200000
"$prefix/bin/oslibc-cc" -c -o "$scratch/heap.o" "$scratch/common/heap.c"
"$prefix/bin/oslibc-cc" -o "$scratch/heap" "$scratch/heap.o" --oslibc-heap=1000000
expect_output "heap: 1000000 bytes given" "$scratch/heap" 1000000
for bad in 12X 0 15 '' K -5 1.5M 2000G 99999999999999; do
    if "$prefix/bin/oslibc-cc" "--oslibc-heap=$bad" -o "$scratch/bad" "$scratch/common/heap.c" \
        2>"$scratch/bad.err"; then
        fail "--oslibc-heap=$bad was accepted"
    fi
    [ "$(wc -l <"$scratch/bad.err")" -eq 1 ] || fail "--oslibc-heap=$bad: not one line: $(cat "$scratch/bad.err")"
    grep -q "^oslibc-cc: --oslibc-heap=$bad: " "$scratch/bad.err" ||
        fail "--oslibc-heap=$bad said: $(cat "$scratch/bad.err")"
done
step the allocator chosen with --oslibc-malloc and pkg-config
"$prefix/bin/oslibc-cc" -o "$scratch/churn" "$scratch/common/churn.c"
expect_output "churn: 260 rounds" "$scratch/churn"
"$prefix/bin/oslibc-cc" --oslibc-malloc=bump -o "$scratch/churn" "$scratch/common/churn.c"
expect_output "churn: 260 rounds" "$scratch/churn"
"$prefix/bin/oslibc-cc" --oslibc-malloc=general -o "$scratch/churn" "$scratch/common/churn.c"
expect_output "churn: 10000 rounds" "$scratch/churn"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --define-variable=malloc=general \
    --cflags --libs oslibc)
# shellcheck disable=SC2086
gcc -o "$scratch/churn-pc" "$scratch/common/churn.c" $flags
expect_output "churn: 10000 rounds" "$scratch/churn-pc"
for bad in --oslibc-malloc=fast --oslibc-frobnicate; do
    if "$prefix/bin/oslibc-cc" "$bad" -o "$scratch/bad" "$scratch/common/heap.c" 2>"$scratch/bad.err"; then
        fail "$bad was accepted"
    fi
    [ "$(wc -l <"$scratch/bad.err")" -eq 1 ] || fail "$bad: not one line: $(cat "$scratch/bad.err")"
done

step "C's rules: --oslibc-iso, pkg-config's oslibc-iso and the toolchain file's OSLIBC_ISO"
"$prefix/bin/oslibc-cc" -o "$scratch/modes" "$scratch/common/modes.c"
expect_output "default: 1 Error 2 0 0" "$scratch/modes"
"$prefix/bin/oslibc-cc" --oslibc-iso -o "$scratch/modes" "$scratch/common/modes.c"
expect_output "iso: 0001 No such file or directory 1 1" "$scratch/modes"
"$prefix/bin/oslibc-cc" --oslibc-iso -c -o "$scratch/modes.o" "$scratch/common/modes.c"
# Compiling with C's rules defines __OSLIBC_ISO__ and keeps the printf builtins.
commands=$("$prefix/bin/oslibc-cc" --oslibc-iso -### -c -o "$scratch/x.o" "$scratch/common/modes.c" 2>&1)
case $commands in *__OSLIBC_ISO__=1*) ;; *) fail "--oslibc-iso does not define __OSLIBC_ISO__" ;; esac
case $commands in *-fno-builtin-printf*) fail "--oslibc-iso turns the printf builtins off" ;; esac
case $("$prefix/bin/oslibc-cc" -### -c -o "$scratch/x.o" "$scratch/common/modes.c" 2>&1) in
    *-fno-builtin-printf*) ;;
    *) fail "the default keeps the printf builtins" ;;
esac
"$prefix/bin/oslibc-cc" -o "$scratch/modes" "$scratch/modes.o" --oslibc-iso --oslibc-heap=1M
expect_output "iso: 0001 No such file or directory 1 0" "$scratch/modes"
# The general allocator comes with it, unless --oslibc-malloc says otherwise.
"$prefix/bin/oslibc-cc" --oslibc-iso --oslibc-heap=262144 -o "$scratch/churn" "$scratch/common/churn.c"
expect_output "churn: 10000 rounds" "$scratch/churn"
"$prefix/bin/oslibc-cc" --oslibc-malloc=bump --oslibc-iso --oslibc-heap=262144 -o "$scratch/churn" \
    "$scratch/common/churn.c"
expect_output "churn: 260 rounds" "$scratch/churn"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs oslibc-iso)
# shellcheck disable=SC2086
gcc -o "$scratch/modes-pc" "$scratch/common/modes.c" $flags
expect_output "iso: 0001 No such file or directory 1 1" "$scratch/modes-pc"
cp -R "$here/iso-project" "$scratch/"
cmake -S "$scratch/iso-project" -B "$scratch/iso-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/oslibc/oslibc-toolchain.cmake" -DOSLIBC_ISO=ON >/dev/null
cmake --build "$scratch/iso-build"
ctest --test-dir "$scratch/iso-build" --output-on-failure

step the wrappers refuse what the OS cannot run and drop the Linux predefines
for bad in -shared -pie -rdynamic -fPIC; do
    if "$prefix/bin/oslibc-cc" $bad -o "$scratch/bad" "$scratch/common/hello.c" 2>"$scratch/bad.err"; then
        fail "oslibc-cc $bad was accepted"
    fi
    [ "$(wc -l <"$scratch/bad.err")" -eq 1 ] || fail "oslibc-cc $bad: not one line: $(cat "$scratch/bad.err")"
    grep -q "^oslibc-cc: $bad: " "$scratch/bad.err" || fail "oslibc-cc $bad said: $(cat "$scratch/bad.err")"
done
"$prefix/bin/oslibc-cc" -fPIC -c -o "$scratch/pic.o" "$scratch/common/hello.c" ||
    fail "oslibc-cc -fPIC -c of an object was refused"
macros=$("$prefix/bin/oslibc-cc" -dM -E - </dev/null)
for m in __linux__ __linux __gnu_linux__ linux; do
    if echo "$macros" | grep -q "^#define $m "; then fail "oslibc-cc predefines $m"; fi
done
echo "$macros" | grep -q "^#define __oslibc__ 1" || fail "oslibc-cc does not predefine __oslibc__"

step a static object that needs a constructor is refused at link, naming its object
"$prefix/bin/oslibc-c++" -c -o "$scratch/constructed.o" "$scratch/common/constructed.cpp"
if "$prefix/bin/oslibc-c++" -o "$scratch/constructed" "$scratch/constructed.o" 2>"$scratch/constructed.err"; then
    fail "a static constructor was linked"
fi
grep -q "orphan section \`.init_array' from \`$scratch/constructed.o'" "$scratch/constructed.err" ||
    fail "the refusal does not name the object: $(cat "$scratch/constructed.err")"
libs=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs oslibc)
# shellcheck disable=SC2086
if g++ -o "$scratch/constructed-pc" "$scratch/constructed.o" $libs 2>"$scratch/constructed-pc.err"; then
    fail "a static constructor was linked with pkg-config's flags"
fi
grep -q "orphan section \`.init_array'" "$scratch/constructed-pc.err" ||
    fail "pkg-config's link refused it for another reason: $(cat "$scratch/constructed-pc.err")"

step parent project with add_subdirectory
cmake -S "$here/parent-project" -B "$scratch/parent-build" -G Ninja \
    -DOSLIBC_SOURCE="$source_dir" >/dev/null
cmake --build "$scratch/parent-build"
ctest --test-dir "$scratch/parent-build" --output-on-failure

echo "sysroot: PASS"
