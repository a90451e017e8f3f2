# CMake toolchain file for programs for the OS:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=PREFIX/lib/cmake/oslibc/oslibc-toolchain.cmake ...
#
# Compiles and links through the sysroot's compiler wrappers, finds
# libraries and packages only in the sysroot, and runs the project's own
# tests (add_test with a target as its command) under the sysroot's
# hostkernel.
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
