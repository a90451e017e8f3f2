# Building code for the OS: hermetic, freestanding, fully static.
#
# os_library(NAME SOURCES...)   a static library of target code
# os_layer(NAME SOURCES...)     a layer: the archive oslibc_NAME (libc-NAME.a)
#                                whose public definitions replace libc.a's
# os_program(NAME SOURCES... [LAYERS name...] [HEAP bytes])
#                                a program for the OS linked with the library
#                                and the layers named (with a test of its
#                                shape when the tests are built); HEAP sets
#                                the arena's size (262144 unless given)
# os_test(NAME SOURCES... [LAYERS name...] [HEAP bytes]
#         [ARGS hostkernel-options...])
#                                a test program run by CTest under hostkernel
#
# These functions work from any project that includes this tree with
# add_subdirectory: everything they need is kept in the cache, not in the
# including directory's variables.

get_filename_component(OSLIBC_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(OSLIBC_SOURCE_DIR ${OSLIBC_SOURCE_DIR} CACHE INTERNAL "The oslibc source tree")

execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE compiler_include
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(OS_COMPILER_INCLUDE ${compiler_include} CACHE INTERNAL
  "The compiler's own freestanding headers")

set(OS_LINKER_SCRIPT ${OSLIBC_SOURCE_DIR}/cmake/os.ld CACHE INTERNAL
  "Linker script of every program for the OS")

# The code-generation flags of every object for the OS, in the library and
# in programs alike; the installed compiler wrappers add the same ones.
set(OS_CODEGEN_FLAGS
  -ffreestanding
  -fno-builtin
  -fno-tree-loop-distribute-patterns
  -fno-stack-protector
  -fno-stack-clash-protection
  -fcf-protection=none
  -fno-asynchronous-unwind-tables
  -fno-unwind-tables
  -fno-pie
  -fno-pic
  -fno-plt
  -fno-common
  -ffp-contract=off
  -fno-omit-frame-pointer
  -U_FORTIFY_SOURCE
  CACHE INTERNAL "Code generation for the OS")
set(OS_CXX_CODEGEN_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics
  CACHE INTERNAL "Code generation for C++ on the OS")

# Application code compiled through the installed wrappers, the toolchain
# file or pkg-config is hosted C and C++: the compiler's builtins, C's
# implicit return 0 from main, its own floating-point contraction and frame
# pointer.  It gets only what the OS needs: static code at fixed addresses
# and a stack-protector guard that is a global (the OS gives no thread
# pointer to reach one).
set(OS_APP_CODEGEN_FLAGS
  -fno-pie
  -fno-pic
  -mstack-protector-guard=global
  CACHE INTERNAL "Code generation of application code for the OS")
# In the library's own rules the printf family is not C's, so the compiler
# must not fold, replace or count its calls by C's rules (snprintf's result,
# printf of "x\n" as puts ...).
set(OS_APP_PRINTF_BUILTIN_FLAGS
  -fno-builtin-printf -fno-builtin-fprintf -fno-builtin-sprintf -fno-builtin-snprintf
  -fno-builtin-vprintf -fno-builtin-vfprintf -fno-builtin-vsprintf -fno-builtin-vsnprintf
  -fno-builtin-dprintf -fno-builtin-vdprintf -fno-builtin-asprintf -fno-builtin-vasprintf
  -fno-builtin-printf_unlocked -fno-builtin-fprintf_unlocked
  -fno-builtin-__printf_chk -fno-builtin-__fprintf_chk -fno-builtin-__sprintf_chk
  -fno-builtin-__snprintf_chk -fno-builtin-__vprintf_chk -fno-builtin-__vfprintf_chk
  -fno-builtin-__vsprintf_chk -fno-builtin-__vsnprintf_chk
  CACHE INTERNAL "The printf family's builtins, off in the library's own rules")

# Programs for the OS are not for Linux: portable code must not take its
# Linux branch.
set(OS_PREDEFINE_FLAGS -U__linux__ -U__linux -U__gnu_linux__ -Ulinux -D__oslibc__=1
  CACHE INTERNAL "Predefined macros of the OS target")

# C++ programs may use the compiler's C++ headers: its C++
# include directories come first, then the library's headers, so that its
# <cstdlib> and the rest reach the library's <stdlib.h> with #include_next.
# Ahead of them, libc/cxx/include holds the OS's bits/os_defines.h in place
# of the compiler's, which is written for Linux's C library.  The library
# itself uses none of them.
set(cxx_include_dirs)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  if(dir MATCHES "/c\\+\\+/[^/]+(/backward)?$")
    list(APPEND cxx_include_dirs ${dir})
  endif()
endforeach()
set(OS_CXX_INCLUDE_DIRS ${cxx_include_dirs} CACHE INTERNAL
  "The compiler's C++ include directories, for programs for the OS")
# Named as include directories they must come out on the command line,
# which CMake leaves out for the compiler's implicit ones: for this tree's
# programs they are not implicit (they are compiled -nostdinc).
list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES ${cxx_include_dirs})
set(OS_CXX_HEADER_DIRS ${OSLIBC_SOURCE_DIR}/libc/cxx/include ${cxx_include_dirs} CACHE INTERNAL
  "The include directories ahead of the library's for the C++ programs of this tree")

set(OS_LINK_FLAGS
  -nostdlib
  -static
  -no-pie
  -Wl,--build-id=none
  -Wl,-z,noexecstack
  -Wl,-z,norelro
  -Wl,--orphan-handling=error
  CACHE INTERNAL "Link flags of every program for the OS")

function(os_target_settings target)
  target_compile_options(${target} PRIVATE
    -nostdinc -isystem ${OS_COMPILER_INCLUDE}
    ${OS_CODEGEN_FLAGS}
    "$<$<COMPILE_LANGUAGE:CXX>:${OS_CXX_CODEGEN_FLAGS}>"
    ${OS_PREDEFINE_FLAGS}
    -O2 -g
    -Wall -Wextra)
  target_include_directories(${target} BEFORE PRIVATE
    ${OSLIBC_SOURCE_DIR}/libc/include
    ${OSLIBC_SOURCE_DIR}
    ${OSLIBC_SOURCE_DIR}/hostkernel/include)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS ON
    POSITION_INDEPENDENT_CODE OFF)
endfunction()

function(os_library name)
  add_library(${name} STATIC ${ARGN})
  os_target_settings(${name})
endfunction()

# A layer is linked whole and ahead of libc.a: its definitions are weak
# like every public one, and the linker keeps the first weak definition it
# meets, so the layer's replace libc.a's (and a program's own still
# replaces either).
function(os_layer name)
  os_library(oslibc_${name} ${ARGN})
  set_target_properties(oslibc_${name} PROPERTIES OUTPUT_NAME c-${name})
endfunction()

function(os_program name)
  cmake_parse_arguments(P "" "HEAP" "LAYERS" ${ARGN})
  set(sources ${P_UNPARSED_ARGUMENTS})
  add_executable(${name} ${sources})
  os_target_settings(${name})
  target_include_directories(${name} BEFORE PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${OS_CXX_HEADER_DIRS}>")
  target_link_options(${name} PRIVATE ${OS_LINK_FLAGS} -Wl,-T,${OS_LINKER_SCRIPT}
    -Wl,--no-undefined)
  if(P_HEAP)
    target_link_options(${name} PRIVATE -Wl,--defsym=__oslibc_heap_size=${P_HEAP})
  endif()
  foreach(layer IN LISTS P_LAYERS)
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,oslibc_${layer}>")
  endforeach()
  # The library first, then the compiler's support library for what the
  # compiler itself calls (__popcountdi2, __udivti3 ...).
  target_link_libraries(${name} PRIVATE oslibc gcc)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${OS_LINKER_SCRIPT})
  if(OSLIBC_BUILD_TESTS)
    # Every program for the OS must have the shape the OS runs.  Its traps
    # stand in the library's gate, and in the harness's own for a test
    # program.
    set(trap_functions "libc::sys_raw")
    if("$<TARGET_OBJECTS:os_test_harness>" IN_LIST sources)
      list(APPEND trap_functions "th::trap")
    endif()
    add_test(NAME shape.${name}
      COMMAND $<TARGET_FILE:shapecheck> $<TARGET_FILE:${name}>
        --trap-functions ${trap_functions})
  endif()
endfunction()

# A test program: the harness's main runs every test case it holds.
#   os_test(NAME SOURCES... [LAYERS name...] [HEAP bytes]
#           [ARGS hostkernel-options...] [PROGRAM_ARGS ...])
# builds the program NAME (as os_program does) and runs it as the test NAME;
#   os_test_run(NAME PROGRAM target [ARGS ...] [PROGRAM_ARGS ...])
# runs an already built test program once more under other options.
# Each program runs as NAME with every call trapped (--trapped) and again
# as NAME.direct with the gates calling hostkernel directly (--direct, the
# default).
# Each run gets its own scratch directory mapped over /tmp, so test runs in
# parallel never share a file.
function(os_test name)
  cmake_parse_arguments(T "" "HEAP" "SOURCES;ARGS;PROGRAM_ARGS;LAYERS" ${ARGN})
  if(NOT T_SOURCES)
    set(T_SOURCES ${T_UNPARSED_ARGUMENTS})
  endif()
  set(program_options)
  if(T_HEAP)
    list(APPEND program_options HEAP ${T_HEAP})
  endif()
  if(T_LAYERS)
    list(APPEND program_options LAYERS ${T_LAYERS})
  endif()
  os_program(${name} ${T_SOURCES} $<TARGET_OBJECTS:os_test_harness> ${program_options})
  os_test_run(${name} PROGRAM ${name} ARGS ${T_ARGS} PROGRAM_ARGS ${T_PROGRAM_ARGS})
endfunction()

# One run of a test program under hostkernel, in its own scratch directory.
function(os_test_run_in_mode name)
  cmake_parse_arguments(T "" "PROGRAM" "ARGS;PROGRAM_ARGS" ${ARGN})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && exec \"$@\"" ${scratch}
      $<TARGET_FILE:hostkernel> --test-calls --map=/tmp=${scratch} ${T_ARGS}
      $<TARGET_FILE:${T_PROGRAM}> ${T_PROGRAM_ARGS})
  # The summary line is the verdict, and it must be the last thing printed:
  # a program that ends early with status 0 (a stray exit, a child that
  # returns into the tests) or prints after its summary must not pass.
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "(^|\n)[1-9][0-9]* passed, 0 failed\n$")
endfunction()

# Every run happens twice: as NAME with every call trapped (--trapped),
# and as NAME.direct with the library's gates calling hostkernel directly
# (--direct, hostkernel's default); both must pass.  An option naming the run's scratch directory
# (NAME.tmp) names the direct run's own.
function(os_test_run name)
  cmake_parse_arguments(T "" "PROGRAM" "ARGS;PROGRAM_ARGS" ${ARGN})
  os_test_run_in_mode(${name} PROGRAM ${T_PROGRAM} ARGS --trapped ${T_ARGS} PROGRAM_ARGS ${T_PROGRAM_ARGS})
  string(REPLACE "${name}.tmp" "${name}.direct.tmp" direct_args "${T_ARGS}")
  os_test_run_in_mode(${name}.direct PROGRAM ${T_PROGRAM} ARGS --direct ${direct_args}
    PROGRAM_ARGS ${T_PROGRAM_ARGS})
endfunction()
