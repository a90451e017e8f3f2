# CMake toolchain file for programs for the OS:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=PREFIX/lib/cmake/oslibc/oslibc-toolchain.cmake ...
#
# Compiles and links through the sysroot's compiler wrappers, finds
# libraries and packages only in the sysroot, and runs the project's own
# tests (add_test with a target as its command) under the sysroot's
# hostkernel.
#
# Link-time choices for every program of the project:
#   -DOSLIBC_HEAP_SIZE=SIZE        the allocator's arena (bytes, or with a K,
#                                  M or G suffix; 262144 unless given)
#   -DOSLIBC_MALLOC=bump|general   the allocator (bump unless given)
#   -DOSLIBC_ISO=ON                C's and POSIX's rules (--oslibc-iso), at
#                                  compile and link time: the iso layer, the
#                                  general allocator and a 64 MiB arena
#                                  unless the two above say otherwise
# and for one program, the wrappers' options themselves:
#   target_link_options(prog PRIVATE --oslibc-heap=64M --oslibc-malloc=general)
get_filename_component(OSLIBC_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER ${OSLIBC_PREFIX}/bin/oslibc-cc)
set(CMAKE_CXX_COMPILER ${OSLIBC_PREFIX}/bin/oslibc-c++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OSLIBC_PREFIX}/bin/hostkernel)

set(CMAKE_FIND_ROOT_PATH ${OSLIBC_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The choices reach the wrappers as their options, at link time only; the
# projects CMake configures to try the compiler see them too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSLIBC_HEAP_SIZE OSLIBC_MALLOC)
set(oslibc_choices)
if(OSLIBC_HEAP_SIZE)
  string(APPEND oslibc_choices " --oslibc-heap=${OSLIBC_HEAP_SIZE}")
endif()
if(OSLIBC_MALLOC)
  string(APPEND oslibc_choices " --oslibc-malloc=${OSLIBC_MALLOC}")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${oslibc_choices}")

# --oslibc-iso reaches every compilation and link.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSLIBC_ISO)
if(OSLIBC_ISO)
  string(APPEND CMAKE_C_FLAGS_INIT " --oslibc-iso")
  string(APPEND CMAKE_CXX_FLAGS_INIT " --oslibc-iso")
endif()
